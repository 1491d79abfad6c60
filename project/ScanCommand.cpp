/*
 * Runs the scan-and-update sequence through a tool runner the caller supplies and reports each
 * step through optional callbacks. Helpers judge a tool folder, a tool's console text and the
 * scanner's exit code. RunScanAndUpdate stops at the first cancel, failure or silent tool and
 * returns the outcome as filled in so far.
 */
#include "project/ScanCommand.h"

#include "platform/paths.h"
#include "tools/common/scanexit.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString UsableToolFolder(const QString &Stored, const QString &BesideProgram)
{
    const auto holdsScanner = [](QString folder) {
        if (!folder.isEmpty() && !folder.endsWith(PathDelim))
            folder += PathDelim;
        return !folder.isEmpty() && QFileInfo(folder + ScannerName).isFile();
    };
    // Stored wins when it holds the scanner or when neither folder does; BesideProgram is taken
    // only when it alone holds one.
    return holdsScanner(Stored) || !holdsScanner(BesideProgram) ? Stored : BesideProgram;
}

bool IsEmptyToolOutput(const QString &Output)
{
    // An empty text counts as empty output, since all_of holds over no characters.
    return std::all_of(Output.cbegin(), Output.cend(), [](QChar c) { return c.unicode() <= 0x20; });
}

TLeftOut EveryTextLeftOut(int ScannerExitCode)
{
    switch (ScannerExitCode) {
    case ScanExit::EveryTextLeftOutBySkipLists:
        return TLeftOut::BySkipLists;
    case ScanExit::EveryTextLeftOutByRequiredChars:
        return TLeftOut::ByRequiredChars;
    default:
        return TLeftOut::Nothing;
    }
}

TScanOutcome RunScanAndUpdate(const TScanRequest &Request, const TToolRun &Run, const TScanEvents &Events)
{
    TScanOutcome outcome;
    // Each stop records why and where and hands back a copy of the outcome; its Output, LeftOut
    // and Updated stay as the earlier steps left them.
    const auto stop = [&outcome](TScanStop Stop, const QString &Path = QString()) {
        outcome.Stop = Stop;
        outcome.Path = Path;
        return outcome;
    };

    // A scanner that failed may have left no head file, or the one of the last scan: the
    // updater must not spread either into the language files.
    int exitCode = 0;
    const TToolRunner::TResult scanned = Run(Request.Scanner, ScannerArguments(Request), outcome.Output, exitCode);
    if (scanned == TToolRunner::TResult::Canceled)
        return stop(TScanStop::Canceled);
    // The left-out exit codes are read before the failure test, so a run reported as Failed with
    // one of these codes is not treated as a scanner failure.
    outcome.LeftOut = EveryTextLeftOut(exitCode);
    if (scanned == TToolRunner::TResult::Failed && outcome.LeftOut == TLeftOut::Nothing)
        return stop(TScanStop::ScannerFailed);
    if (IsEmptyToolOutput(outcome.Output))
        return stop(TScanStop::ScannerSilent);
    if (Events.ScannerSaid)
        Events.ScannerSaid(outcome.Output);
    // An empty head file would turn every translation into an obsolete entry.
    if (outcome.LeftOut != TLeftOut::Nothing)
        return stop(TScanStop::EveryTextLeftOut);

    const QString head = Request.Head();
    for (const QString &name : LanguageFilesToUpdate(Request)) {
        // The head file is checked before each language file, so with no file to update the
        // command ends Done without looking for it.
        if (!QFileInfo(head).isFile())
            return stop(TScanStop::NoHeadFile, head);
        const QString languageFile = Request.Folder + name;
        bool copied = false;
        // Only a file made here is removed after an updater failure; an existing language file is
        // left as the updater left it.
        if (!QFileInfo::exists(languageFile)) {
            QFile copy(head);
            copied = copy.copy(languageFile);
            if (Events.HeadCopied)
                Events.HeadCopied(languageFile, copied ? QFileDevice::NoError : copy.error());
        }
        const TToolRunner::TResult updated = Run(Request.Updater, UpdaterArguments(Request, name), outcome.Output, exitCode);
        if (updated == TToolRunner::TResult::Canceled)
            return stop(TScanStop::Canceled, languageFile);
        if (updated == TToolRunner::TResult::Failed) {
            if (copied)
                QFile::remove(languageFile);
            return stop(TScanStop::UpdaterFailed, languageFile);
        }
        if (IsEmptyToolOutput(outcome.Output))
            return stop(TScanStop::UpdaterSilent, languageFile);
        ++outcome.Updated;
        if (Events.UpdaterSaid)
            Events.UpdaterSaid(languageFile, outcome.Output);
    }
    return stop(TScanStop::Done);
}
