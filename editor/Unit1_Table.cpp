// The translation table: loading a language file with its backup and head files into the
// grid, and the class index of its section rows.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/MyMessage.h"
#include "editor/progressdisplay.h"
#include "editor/tableload.h"
#include "editor/translationtable.h"
#include "langfile/StringUtils.h"
#include "langfile/LangFile.h"
#include "platform/exceptions.h"
#include "platform/freedmemory.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <array>
#include <optional>

void TForm1::connectBackgroundWork()
{
    BackgroundTask = new TBackgroundTask(this);
    ProgressDisplay = new TProgressDisplay(BackgroundTask, this, sStatusBar1);
    sStatusBar1->addPermanentWidget(ProgressDisplay);
}

int TForm1::LoadTranslate()
{
    m_loadCanceled = false;
    if (sComboBox2->count() == 0)
        return 0;
    const QString fileName = Dir_lng + sComboBox2->currentText();
    const TTableFiles files{fileName, fileName + QStringLiteral(".bak"), Dir_lng + FileName_lng};
    // What keeps the shown table company — its suggestion index or a build still making one,
    // the search's copies of its columns — goes before the files are read: at a million rows
    // each costs hundreds of megabytes. The table itself stays until the new one replaces it,
    // so that a cancelled load leaves it as it was; the new one shares its equal texts.
    m_suggestions->Stop();
    m_textSearch.Clear();
    // An empty grid still has a row: only a loaded table has texts to share.
    const TTableTexts shown = m_loadedTranslation.IsLoaded() ? tableTexts() : TTableTexts();
    TTableLoad load;
    const auto read = [&load, &files, &shown](TBackgroundTask::TControl &Control) {
        // Beside the window: giving back what was freed walks the whole heap.
        ReleaseFreedMemory();
        std::optional<TSharedColumns> shared;
        if (shown.Names.size() > 1)
            shared.emplace(TSharedColumns{TSharedTexts(shown.Names), TSharedTexts(shown.Translations),
                                          TSharedTexts(shown.Programs)});
        load = ReadTableLoad(files, shared ? &*shared : nullptr, Control);
    };
    const QString title = ResStr(Unit1::rsLoadingTranslation) + QStringLiteral(": ") + sComboBox2->currentText();
    if (BackgroundTask->Run(title, read) != TBackgroundTask::TOutcome::Done) {
        m_loadCanceled = true;
        StatusBar(ResStr(Unit1::rsLoadingCanceled), spMessage);
        QTimer::singleShot(0, this, &TForm1::PrepareSearch);
        buildSuggestions();
        return 0;
    }
    // The table of the previous file must not stay: it would be saved into this one.
    if (load.Lines == 0) {
        forgetTranslation(fileName);
        return 0;
    }
    UndoStack->clear();
    placeTableRows(std::move(load.Rows), fileName);
    m_loadedTranslation = std::move(load.Stamps);
    // A freshly loaded table holds no unsaved changes, whatever the previous file held.
    setTranslationSaved();
    watchLoadedFiles();
    if (load.HasBackup)
        placePreviousColumn(std::move(load.Previous), files.Backup);
    setProgramColumnCaption(files.Head);
    if (load.HeadFailure)
        std::rethrow_exception(load.HeadFailure);
    placeProgramColumn(std::move(load.Programs));
    const QStringList classes = LoadClasses(StringGrid1, HashedStringList);
    sComboBox3->clear();
    sComboBox3->addItems(classes);
    if (!classes.isEmpty())
        sComboBox3->setCurrentIndex(0);
    ReleaseFreedMemory();
    // The filter goes on with the new file: the grid's hidden rows were the old file's.
    hideFilteredRows();
    QTimer::singleShot(0, this, &TForm1::PrepareSearch);
    buildSuggestions();
    // A running target program shows the file the table shows.
    sendLiveChanges();
    return load.Lines;
}

void TForm1::forgetTranslation(const QString &FileName)
{
    clearTranslationGrid();
    StringGrid1->SetHiddenRows({});
    UndoStack->clear();
    sComboBox3->clear();
    HashedStringList.clear();
    // Nothing is loaded, so there is nothing Save could write.
    setTranslationSaved();
    StatusBar(ResStr(Unit1::rsTranslationNotLoaded) + QStringLiteral(": ") + FileName, spMessage);
}

int TForm1::LoadTranslateFile(const QString &FileNameTranslate)
{
    TTranslationRows rows = TranslationRows(ReadEditorLangLines(FileNameTranslate));
    // Without a section line the file holds no translation: random bytes, another kind of file.
    if (rows.Names.size() <= 1)
        return 0;
    const int lineCount = int(rows.Header.size() + rows.Names.size() - 1);
    placeTableRows(std::move(rows), FileNameTranslate);
    return lineCount;
}

void TForm1::placeTableRows(TTranslationRows Rows, const QString &FileNameTranslate)
{
    IniStringListHeader(Rows.Header);
    QList<QStringList> columns(StringGrid1->ColCount());
    columns[0] = std::move(Rows.Markers);
    columns[GridColumns.Comp] = std::move(Rows.Names);
    columns[GridColumns.Dest] = std::move(Rows.Translations);
    StringGrid1->SetTable(std::move(columns));
    StringGrid1->SetCells(GridColumns.Dest, 0, ResStr(Unit1::rsTranslation) + CRLF + QFileInfo(FileNameTranslate).fileName());
    StringGrid1->SetCells(GridColumns.Comp, 0, ResStr(Unit1::rsStringProperties));
    fitDefaultColumnWidths();
}

int TForm1::LoadTranslateBakFile(const QString &FileNameTranslateBak)
{
    int changed = 0;
    QStringList old = PreviousTranslations(StringGrid1->Cols(GridColumns.Comp), StringGrid1->Cols(GridColumns.Dest),
                                           ReadEditorLangLines(FileNameTranslateBak), &changed);
    placePreviousColumn(std::move(old), FileNameTranslateBak);
    return changed;
}

void TForm1::placePreviousColumn(QStringList Previous, const QString &FileNameTranslateBak)
{
    Previous[0] = ResStr(Unit1::rsPreviousTranslation) + CRLF + QFileInfo(FileNameTranslateBak).fileName();
    StringGrid1->SetCols(GridColumns.Old, std::move(Previous));
}

void TForm1::LoadOrigTransFile(const QString &FileNameTranslate)
{
    setProgramColumnCaption(FileNameTranslate);
    placeProgramColumn(ProgramStrings(StringGrid1->Cols(GridColumns.Comp), ReadEditorLangLines(FileNameTranslate)));
}

void TForm1::setProgramColumnCaption(const QString &FileNameTranslate)
{
    StringGrid1->SetCells(GridColumns.Sour, 0, ResStr(Unit1::rsTextInProgram) + CRLF + QFileInfo(FileNameTranslate).fileName());
}

void TForm1::placeProgramColumn(QStringList Programs)
{
    Programs[0] = StringGrid1->Cells(GridColumns.Sour, 0);
    StringGrid1->SetCols(GridColumns.Sour, std::move(Programs));
}

void TForm1::retitleColumnCaptions()
{
    const std::array<std::pair<int, const TResStringRec *>, 4> captions{{{GridColumns.Comp, &Unit1::rsStringProperties},
                                                                         {GridColumns.Sour, &Unit1::rsTextInProgram},
                                                                         {GridColumns.Dest, &Unit1::rsTranslation},
                                                                         {GridColumns.Old, &Unit1::rsPreviousTranslation}}};
    for (const auto &[col, caption] : captions) {
        const QString cell = StringGrid1->Cells(col, 0);
        if (cell.isEmpty())
            continue;
        const qsizetype fileName = cell.indexOf(CRLF);
        StringGrid1->SetCells(col, 0, ResStr(*caption) + (fileName < 0 ? QString() : cell.mid(fileName)));
    }
}

int TForm1::IniStringListHeader(const QStringList &StringList)
{
    StringListHeader = StringList.mid(0, FirstSectionLine(StringList));
    return LastHeaderLine(StringList);
}

QStringList TForm1::LoadClasses(const TStringGrid *StringGrid, QHash<QString, int> &HashedStringList)
{
    HashedStringList.clear();
    QStringList classes;
    // Names are looked up without regard to letter case: every spelling of a name leads to
    // the first row of any of its spellings.
    QHash<QString, int> firstRow;
    const QStringList names = StringGrid->Cols(GridColumns.Comp);
    for (qsizetype r = 1; r < names.size(); ++r) {
        const QString &name = names[r];
        if (RowKind(name) != TRowKind::Section)
            continue;
        const int row = *firstRow.insert(name.toCaseFolded(), firstRow.value(name.toCaseFolded(), int(r)));
        if (!HashedStringList.contains(name))
            HashedStringList.insert(name, row);
        classes.append(name);
    }
    return classes;
}

// Watching the loaded files

void TForm1::connectFileWatch()
{
    m_fileWatcher = new QFileSystemWatcher(this);
    m_diskCheck = new QTimer(this);
    m_diskCheck->setSingleShot(true);
    // Writers replace a file in several steps; one look after they are done is enough.
    m_diskCheck->setInterval(300);
    connect(m_diskCheck, &QTimer::timeout, this, &TForm1::offerReloadOfChangedFiles);
    connect(m_fileWatcher, &QFileSystemWatcher::fileChanged, m_diskCheck, qOverload<>(&QTimer::start));
    connect(m_fileWatcher, &QFileSystemWatcher::directoryChanged, m_diskCheck, qOverload<>(&QTimer::start));
}

void TForm1::watchLoadedFiles()
{
    if (!m_fileWatcher)
        return;
    const QStringList watched = m_fileWatcher->files() + m_fileWatcher->directories();
    if (!watched.isEmpty())
        m_fileWatcher->removePaths(watched);
    // A file replaced by a rename is no longer the one watched, and a deleted one may come
    // back: their folders are watched too.
    QStringList paths;
    for (const QString &path : m_loadedTranslation.Paths()) {
        const QFileInfo info(path);
        if (info.isFile())
            paths.append(info.absoluteFilePath());
        if (info.absoluteDir().exists() && !paths.contains(info.absolutePath()))
            paths.append(info.absolutePath());
    }
    if (!paths.isEmpty())
        m_fileWatcher->addPaths(paths);
}

void TForm1::offerReloadOfChangedFiles()
{
    // No question in the middle of another one or of a started program: look again later.
    if (toolCommandRunning || BackgroundTask->Running() || QApplication::activeModalWidget() || QApplication::activePopupWidget()
        || sMemo1->isVisible()) {
        m_diskCheck->start();
        return;
    }
    watchLoadedFiles();
    const QStringList changed = m_loadedTranslation.TakeNewChanges();
    if (changed.isEmpty())
        return;
    QString text = ResStr(Unit1::rsFilesChangedOnDisk) + QStringLiteral(":<br><br>");
    for (const QString &path : changed)
        text += QLatin1Char('"') + PlainTextMessage(path) + QStringLiteral("\"<br>");
    text += QStringLiteral("<br>") + ResStr(Unit1::rsReloadTranslation);
    if (flagModifyGrid)
        text += QLatin1Char(' ') + ResStr(Unit1::rsUnsavedChangesLost);
    if (Mess(this, text, ResStr(Unit1::rsConfirmation), mbYesNo) == mrYes)
        selectTranslationFile();
}
