#pragma once

// Reading a translation as the window loads it — the language file, its backup and the head
// file — into lists the window then puts into its grid. Plain code for a worker thread.

#include "editor/backgroundtask.h"
#include "editor/loadedfiles.h"
#include "editor/translationtable.h"

#include <QStringList>

#include <exception>
#include <optional>

// The three files of a translation.
struct TTableFiles
{
    QString Language;
    QString Backup;
    QString Head;
};

struct TTableLoad
{
    int Lines = 0;             // the language file's lines; 0 when it holds no table
    TTranslationRows Rows;
    bool HasBackup = false;
    QStringList Previous;      // when there is a backup: the previous translations by row
    QStringList Programs;      // the program's texts by row, unless the head file failed
    std::exception_ptr HeadFailure; // why the head file could not be read
    TLoadedTranslation Stamps; // the three files as they were before they were read
};

// Reads Files; texts equal to those of Shared share their strings. The progress is the bytes
// read of the three files' sizes. A language file that cannot be read or holds no section
// gives no table. Throws what the task's cancel throws.
TTableLoad ReadTableLoad(const TTableFiles &Files, const TSharedColumns *Shared, TBackgroundTask::TControl &Control);
