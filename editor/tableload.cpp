#include "editor/tableload.h"

#include "langfile/LangFile.h"
#include "platform/exceptions.h"

#include <QFileInfo>

#include <future>

TTableLoad ReadTableLoad(const TTableFiles &Files, const TSharedColumns *Shared, TBackgroundTask::TControl &Control)
{
    TTableLoad load;
    const QFileInfo language(Files.Language);
    const QFileInfo backup(Files.Backup);
    const QFileInfo head(Files.Head);
    load.HasBackup = backup.isFile();
    Control.SetTotal((language.isFile() ? language.size() : 0) + (load.HasBackup ? backup.size() : 0)
                     + (head.isFile() ? head.size() : 0));
    // Stamped before reading: a change made while the files are read counts as a change.
    load.Stamps.Loaded(Files.Language, {Files.Backup, Files.Head});
    Control.CheckCanceled();
    if (!language.isFile())
        return load;
    try {
        load.Rows = TranslationRows(ReadEditorLangLines(Files.Language), Shared);
    } catch (const EFOpenError &) {
        return load;
    }
    // Without a section line the file holds no translation: random bytes, another kind of file.
    if (load.Rows.Names.size() <= 1)
        return load;
    load.Lines = int(load.Rows.Header.size() + load.Rows.Names.size() - 1);
    // The backup is merged on a thread of its own while this one merges the head file: each
    // only reads the rows and writes a column of its own.
    std::future<void> previous;
    if (load.HasBackup) {
        previous = Control.Beside([&load, &Files] {
            int changed = 0;
            load.Previous = PreviousTranslations(load.Rows.Names, load.Rows.Translations,
                                                 ReadEditorLangLines(Files.Backup), &changed);
        });
    }
    try {
        load.Programs = ProgramStrings(load.Rows.Names, ReadEditorLangLines(Files.Head),
                                       Shared ? &Shared->Programs : nullptr);
    } catch (const EFOpenError &) {
        load.HeadFailure = std::current_exception();
    }
    if (previous.valid())
        previous.get();
    // The merges read nothing towards their end: a cancel asked meanwhile still counts.
    Control.CheckCanceled();
    return load;
}
