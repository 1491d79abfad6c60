#pragma once

#include "testfiles.h"

#include "platform/stringtable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What the tool tests share: running the built tools as processes, reading their files, and
// making target programs with Zelwin resources of the test's choosing.

struct ToolRun
{
    int ExitCode = -1;
    QString Output; // standard output and standard error together
};

// The built program folder (ZELWIN_BIN_DIR) and the tool folder in it.
QString BinDir();
QString ToolDir();

// Runs a program in WorkDir and waits for it (at most 30 s).
ToolRun RunTool(const QString &Program, const QStringList &Args, const QString &WorkDir);

// A tool folder of its own: copies of both tools and a settings file with the given lines.
// Returns the folder with a trailing "/".
QString MakeToolFolder(const QString &Dir, const QStringList &SettingsLines);
// The lines of the installed settings file, to start a variant from.
QStringList InstalledSettings();

// The lines of a language file as the editor reads it.
QStringList ReadLines(const QString &Path);
void WriteLines(const QString &Path, const QStringList &Lines);
// The value of the entry line that starts with NamePart + "=" in section [Section]; a null
// QString when there is none.
QString EntryValue(const QStringList &Lines, const QString &Section, const QString &NamePart);
// The lines of one section, without its section line.
QStringList SectionLines(const QStringList &Lines, const QString &Section);


// A target program: a copy of a small executable with a Zelwin resource section made from
// forms, resource strings and a version.
struct TargetFiles
{
    QString Version = QStringLiteral("1.0.0.1");
    QList<QPair<QString, QByteArray>> Forms; // class, .ui
    QList<ResStringEntry> Strings;
    QByteArray TrTable; // the tr() texts as lupdate writes them ("trtexts.ts"); none when empty
};
// Builds the target at Path (rcc, then objcopy); false with a message on failure.
bool BuildTarget(const TargetFiles &Files, const QString &Path, QString *Error);
// A minimal form .ui with labels: each pair is an object name and its text.
QByteArray LabelForm(const QString &Class, const QList<QPair<QString, QString>> &Labels);
