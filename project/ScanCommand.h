#pragma once

#include "project/ScanRequest.h"
#include "project/ToolRunner.h"

#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>

// The sequence of the scan-and-update command without its window: the scanner makes the head
// file, then the updater brings each language file in step with it. The window checks the
// request first (CheckScanRequest), runs the tools its own way and turns the outcome into
// messages.

// The file names of the tools in the tool folder.
inline const QString ScannerName = QStringLiteral("zelwinscan");
inline const QString UpdaterName = QStringLiteral("zelwinmerge");
inline const QString ConverterName = QStringLiteral("zelwinconv");

// Runs one tool to its end in the language folder and gives its console text and exit code.
using TToolRun = std::function<TToolRunner::TResult(const QString &Program, const QStringList &Arguments, QString &Output,
                                                    int &ExitCode)>;

// What happens on the way, in the order it happens; any of them may be left empty.
struct TScanEvents
{
    // The scanner ended and said Output.
    std::function<void(const QString &Output)> ScannerSaid;
    // A language file that did not exist was made as a copy of the head file (Error: why not).
    std::function<void(const QString &LanguageFile, QFileDevice::FileError Error)> HeadCopied;
    // The updater ended on a language file and said Output.
    std::function<void(const QString &LanguageFile, const QString &Output)> UpdaterSaid;
};

enum class TScanStop {
    Done,             // every language file was updated
    ScannerFailed,    // Output: the scanner's; no language file changed
    ScannerSilent,    // the scanner said nothing (also when it did not start): nothing more is done
    EveryTextLeftOut, // Output: the scanner's; LeftOut: which of its settings left no text of the program
    NoHeadFile,       // Path: the head file the scanner should have made
    UpdaterFailed,    // Path: the language file; Output: the updater's
    UpdaterSilent,    // Path: the language file the updater said nothing on; nothing more is done
    Canceled,         // a tool was ended by a cancel; nothing more is done
};

enum class TLeftOut { Nothing, ByRequiredChars, BySkipLists };

struct TScanOutcome
{
    TScanStop Stop = TScanStop::Done;
    TLeftOut LeftOut = TLeftOut::Nothing;
    QString Path;
    QString Output;
    int Updated = 0; // language files the updater ended on well before the stop
};

// A tool's console text that holds nothing but blanks and control characters.
bool IsEmptyToolOutput(const QString &Output);

// The tool folder to use: Stored, the one the settings keep, unless it holds no scanner while
// BesideProgram (the tool folder of this installation) does. A folder kept from another
// installation that is gone then gives way to the tools that came with the program.
QString UsableToolFolder(const QString &Stored, const QString &BesideProgram);

// Which settings of the scanner left out every text of the program, as its exit code says.
TLeftOut EveryTextLeftOut(int ScannerExitCode);

// Runs the scanner and then the updater on each language file of LanguageFilesToUpdate. A
// language file that does not exist yet starts as a copy of the head file; when the updater
// then fails on it, the copy is removed again (it holds no translation).
TScanOutcome RunScanAndUpdate(const TScanRequest &Request, const TToolRun &Run, const TScanEvents &Events = {});
