// The tool runs: the scan-and-update command, the start of the target program and the exchange
// files of the converter.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/Application.h"
#include "app/MyMessage.h"
#include "platform/exceptions.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "editor/progressdisplay.h"
#include "project/FileSnapshot.h"
#include "project/ProjectFile.h"
#include "project/ScanCommand.h"
#include "project/TargetRun.h"
#include "project/ToolRunner.h"

#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {


// That the scanner's settings left out every text of the program, for the message window,
// naming the setting of the scanner settings tab that did it.
QString everyTextLeftOutText(TLeftOut How)
{
    return ResStr(Unit1::rsEveryTextLeftOut) + QStringLiteral("<br><br>")
        + ResStr(How == TLeftOut::ByRequiredChars ? Unit1::rsLeftOutByRequiredChars : Unit1::rsLeftOutBySkipLists);
}

// How a tool ended that did not end well, what that means for the language files, and the
// tool's own console text as it is.
QString toolFailureText(const TToolRunner &Runner, const QString &Tool, const QString &Consequence,
                        const QString &Output)
{
    const QString how = Runner.Crashed() ? ResStr(Unit1::rsToolCrashed).arg(Tool)
                                         : ResStr(Unit1::rsToolExitCode).arg(Tool).arg(Runner.ExitCode());
    QString text = how + QStringLiteral("<br><br>") + Consequence;
    if (!IsEmptyToolOutput(Output))
        text += QStringLiteral("<br><br>") + PlainTextMessage(Output.trimmed());
    return text;
}

// That the file the command needs is missing.
QString noFileText(const QString &Path)
{
    return ResStr(Unit1::rsNoFile) + QStringLiteral(": \"") + PlainTextMessage(Path) + QLatin1Char('"');
}

// Why the scan-and-update command does not run, for the message window.
QString scanRefusalText(const TScanCheck &Check)
{
    const QString path = PlainTextMessage(Check.Path);
    switch (Check.Refusal) {
    case TScanRefusal::TableModified:
        return ResStr(Unit1::rsSaveBeforeScan);
    case TScanRefusal::NoScanner:
        return ResStr(Unit1::rsNoToolFile) + QLatin1Char(' ') + ScannerName + QStringLiteral(":<br><br>") + path;
    case TScanRefusal::NoTarget:
        return ResStr(Unit1::rsNoTargetFile) + QStringLiteral(":<br><br>") + path;
    case TScanRefusal::NoLanguageFolder:
        return ResStr(Unit1::rsNoLanguageFolder) + QStringLiteral(":<br><br>") + path;
    case TScanRefusal::UntranslatedLanguage:
        return ResStr(Unit1::rsInLanguageFile) + QStringLiteral("<br><br>\"") + path + QStringLiteral("\"<br><br>")
            + ResStr(Unit1::rsHasRedRows) + QLatin1Char(' ') + ResStr(Unit1::rsCannotUpdateTranslations);
    case TScanRefusal::None:
        break;
    }
    return QString();
}

} // namespace

void TForm1::connectScanHandlers()
{
    ToolRunner = new TToolRunner(this);
    connect(ToolRunner, &TToolRunner::closeRefused, this,
            [this] { StatusBar(ResStr(Unit1::rsProgramRunning), spMessage); });


    connect(sButton2, &QPushButton::clicked, this, &TForm1::sButton2Click);
    connect(N19, &QAction::triggered, this, &TForm1::N19Click);
    connect(sBitBtn1, &QPushButton::clicked, this, &TForm1::sBitBtn1Click);
    connect(N20, &QAction::triggered, this, &TForm1::N20Click);
    connect(sButton5, &QPushButton::clicked, this, &TForm1::sButton5Click);
    connect(sButtonExport, &QPushButton::clicked, this, &TForm1::sButtonExportClick);
    connect(sButtonImport, &QPushButton::clicked, this, &TForm1::sButtonImportClick);

    connect(E1, &QAction::triggered, this, &TForm1::E1Click);
    connect(MenuItem6, &QAction::triggered, this, &TForm1::E1Click);
    connect(L1, &QAction::triggered, this, &TForm1::L1Click);
}

TToolRunner::TResult TForm1::ExecAndWait(const QString &Exe, const QStringList &Params, QString &Output,
                                         const QString &WorkDir, const QProcessEnvironment &Environment)
{
    TToolRunner::TResult result;
    {
        // The window repaints and its clock runs while the program runs, and shows that it
        // runs, but takes no input but the Cancel: an edit, a save or another project would
        // change what the command works on.
        ProgressDisplay->Begin(ResStr(Unit1::rsToolRuns).arg(ExtractFileName(Exe)), [this] { ToolRunner->Cancel(); });
        const auto resume = qScopeGuard([this] { ProgressDisplay->End(); });
        result = ToolRunner->Run(Exe, Params, WorkDir, Output, Environment);
    }
    if (result == TToolRunner::TResult::NotStarted)
        Mess(this, ResStr(Unit1::rsCannotStartProcess) + QStringLiteral(": ") + PlainTextMessage(Exe), MessageCaption, mbOk);
    return result;
}

bool TForm1::toolCommandRefused()
{
    if (!toolCommandRunning)
        return false;
    StatusBar(ResStr(Unit1::rsProgramRunning), spMessage);
    return true;
}

// Scan the program and update (or create) every checked language file.
void TForm1::sButton2Click()
{
    // An open cell editor is closed by its own rules first (a committed edit then stops the
    // command below); left open, it would write into a row of the reloaded table.
    if (toolCommandRefused() || !cellEditorClosed())
        return;
    const QScopedValueRollback<bool> command(toolCommandRunning, true);

    // Taken once: the window stays usable while the tools run, and the files of this scan must
    // not move with it.
    TScanRequest request;
    request.Scanner = FileNameFull_zelwinscan;
    request.Updater = FileNameFull_zelwinmerge;
    request.Target = FileNameFull_progect;
    request.Folder = Dir_lng;
    request.HeadName = FileName_lng;
    request.Names = languageNames();
    request.NativeLanguageFile = sComboBox5->currentText();
    for (int i = 0; i < sComboBox2->count(); ++i)
        request.LanguageFiles.append(sComboBox2->itemText(i));
    request.KeepDeleted = sCheckBox3->isChecked();
    request.TableModified = flagModifyGrid;
    const TScanCheck check = CheckScanRequest(request, [this](const QString &File) { return TestNoTranslate(File); });
    if (check.Refusal != TScanRefusal::None) {
        Mess(this, scanRefusalText(check), MessageCaption, mbOk);
        return;
    }

    const auto run = [this, &request](const QString &Tool, const QStringList &Arguments, QString &Output, int &ExitCode) {
        const TToolRunner::TResult result = ExecAndWait(Tool, Arguments, Output, request.Folder);
        ExitCode = ToolRunner->ExitCode();
        return result;
    };
    TScanEvents events;
    events.ScannerSaid = [this](const QString &Output) {
        if (sCheckBox17->isChecked())
            Mess(this, PlainTextMessage(Output), MessageCaption, mbOk);
    };
    events.HeadCopied = [this](const QString &, QFileDevice::FileError Error) {
        if (Error == QFileDevice::NoError)
            StatusBar(ResStr(Unit1::rsLanguageFileCopied), spMessage);
        else
            StatusBar(ResStr(Unit1::rsCopyFailed) + QStringLiteral(": ") + QString::number(Error), spMessage);
    };
    events.UpdaterSaid = [this](const QString &, const QString &Output) {
        if (sCheckBox18->isChecked())
            Mess(this, PlainTextMessage(Output), MessageCaption, mbOk);
    };
    // What the tools may replace, kept so that a cancelled scan puts every file back.
    QStringList replaced{request.Head()};
    for (const QString &name : LanguageFilesToUpdate(request))
        replaced << request.Folder + name << request.Folder + name + QStringLiteral(".bak");
    TFileSnapshot snapshot(request.Folder, replaced);
    const TScanOutcome outcome = RunScanAndUpdate(request, run, events);

    switch (outcome.Stop) {
    case TScanStop::Canceled: {
        QString reason;
        if (snapshot.Ok() && snapshot.Restore(&reason))
            StatusBar(ResStr(Unit1::rsScanCanceled), spMessage);
        else
            Mess(this, ResStr(Unit1::rsScanCanceledFilesChanged) + QStringLiteral("<br><br>") + PlainTextMessage(reason),
                 MessageCaption, mbOk);
        return;
    }
    case TScanStop::ScannerSilent:
    case TScanStop::UpdaterSilent:
        return;
    case TScanStop::ScannerFailed:
        Mess(this, toolFailureText(*ToolRunner, ScannerName, ResStr(Unit1::rsNoLanguageFileChanged), outcome.Output),
             MessageCaption, mbOk);
        return;
    case TScanStop::EveryTextLeftOut:
        Mess(this, everyTextLeftOutText(outcome.LeftOut), MessageCaption, mbOk);
        return;
    case TScanStop::NoHeadFile:
        Mess(this, noFileText(outcome.Path), MessageCaption, mbOk);
        return;
    case TScanStop::UpdaterFailed: {
        const QString failure = toolFailureText(
            *ToolRunner, UpdaterName,
            ResStr(Unit1::rsLanguageFileNotUpdated) + QStringLiteral(": ") + PlainTextMessage(outcome.Path), outcome.Output);
        // Files updated before this one are shown as they are now; the table held no unsaved
        // changes.
        if (outcome.Updated > 0)
            reloadLanguageFiles();
        Mess(this, failure, MessageCaption, mbOk);
        StatusBar(ResStr(Unit1::rsLanguageFileNotUpdated) + QStringLiteral(": ") + outcome.Path, spMessage);
        return;
    }
    case TScanStop::Done:
        break;
    }

    const int loaded = reloadLanguageFiles();
    if (m_loadCanceled)
        return;
    StatusBar(ResStr(Unit1::rsRowsLoaded) + QStringLiteral(": ") + QString::number(loaded), spMessage);
    MenuItem1Click();
}

int TForm1::reloadLanguageFiles()
{
    m_loadCanceled = false;
    FillComboTrans();
    if (sComboBox2->currentIndex() < 0 && sComboBox2->count() > 0)
        sComboBox2->setCurrentIndex(0);
    int lines = 0;
    if (!sComboBox2->currentText().isEmpty()) {
        lines = LoadTranslate();
        // The table shown before stays, and so does its name in the list.
        if (m_loadCanceled)
            showLoadedFileInList();
    }
    // Counted after the load, so that the shown file's counts are those of its new table.
    showTranslationStatistics();
    return lines;
}

// Menu: scan and update the language files (as sButton2).
void TForm1::N19Click()
{
    sButton2Click();
}

// Saves the translation and starts the target program on it, beside the window; a program
// already running is brought forward instead, which only its runtime can do, over the channel.
void TForm1::sBitBtn1Click()
{
    if (toolCommandRefused() || !cellEditorClosed())
        return;
    if (TargetRun->Running()) {
        if (TargetRun->Connected()) {
            TargetRun->Raise();
            StatusBar(ResStr(Unit1::rsTargetBroughtForward), spMessage);
        } else {
            StatusBar(ResStr(Unit1::rsTargetNotConnected), spMessage);
        }
        return;
    }
    {
        const QScopedValueRollback<bool> command(toolCommandRunning, true);
        // The Save button's own work, whether or not the button is enabled; a save that was
        // cancelled or not made leaves the target unstarted, since it would show the file on disk.
        if (!SaveTranslate(true, false))
            return;
    }
    startTarget();
    if (sPageControl1->currentWidget() == sTabSheet2)
        StringGrid1->setFocus();
}

QString TForm1::shownLanguageFile() const
{
    if (sComboBox2->count() == 0 || sComboBox2->currentText().isEmpty())
        return QString();
    const QFileInfo file(Dir_lng + sComboBox2->currentText());
    return file.isFile() ? file.absoluteFilePath() : QString();
}

// Menu: start the target program (F9, as sBitBtn1).
void TForm1::N20Click()
{
    sBitBtn1Click();
}

// Opens the language folder in the file manager.
void TForm1::sButton5Click()
{
    if (QFileInfo(Dir_lng).isDir())
        ShellOpenOrSay(this, QUrl::fromLocalFile(Dir_lng));
    else
        Mess(this, ResStr(Unit1::rsLanguageFolderMissing), MessageCaption, mbOk);
}

// Exchange files for translators' tools: the converter does the work, the window asks for the
// file and shows the converter's report.

bool TForm1::exchangeFilesReady(const QString &SaveFirstText, QString *LanguageFile)
{
    // The converter works on the file on disk: unsaved edits of the table would be missing
    // from an export and overwritten by the reload after an import.
    if (flagModifyGrid) {
        Mess(this, SaveFirstText, MessageCaption, mbOk);
        return false;
    }
    if (!QFileInfo(FileNameFull_zelwinconv).isFile()) {
        Mess(this, ResStr(Unit1::rsNoToolFile) + QLatin1Char(' ') + ConverterName + QStringLiteral(":<br><br>")
                 + PlainTextMessage(FileNameFull_zelwinconv), MessageCaption, mbOk);
        return false;
    }
    const QString name = sComboBox2->currentText();
    if (name.isEmpty() || !IsBareFileName(name) || !QFileInfo(Dir_lng + name).isFile()) {
        Mess(this, ResStr(Unit1::rsNoLanguageFileChosen), MessageCaption, mbOk);
        return false;
    }
    *LanguageFile = Dir_lng + name;
    return true;
}

void TForm1::sButtonExportClick()
{
    if (toolCommandRefused() || !cellEditorClosed())
        return;
    const QScopedValueRollback<bool> command(toolCommandRunning, true);
    QString language;
    if (!exchangeFilesReady(ResStr(Unit1::rsSaveBeforeExport), &language))
        return;
    const QString head = Dir_lng + FileName_lng;
    if (!QFileInfo(head).isFile()) {
        Mess(this, noFileText(head), MessageCaption, mbOk);
        return;
    }
    const QString preset = Dir_lng + QFileInfo(language).completeBaseName() + QStringLiteral(".po");
    const QString out = SaveFileDialog(this, ResStr(Unit1::rsExportCaption), preset, ResStr(Unit1::rsExportFilter),
                                       QStringLiteral("po"));
    if (out.isEmpty())
        return;
    if (QFileInfo::exists(out) && Mess(this, ResStr(Unit1::rsReplaceFile) + QStringLiteral("<br><br>") + PlainTextMessage(out),
                                       MessageCaption, mbYesNo) != mrYes)
        return;
    QString output;
    const auto result = ExecAndWait(FileNameFull_zelwinconv, {QStringLiteral("export"), QStringLiteral("--"), language, head, out},
                                    output, Dir_lng);
    if (result == TToolRunner::TResult::Failed)
        Mess(this, toolFailureText(*ToolRunner, ConverterName, ResStr(Unit1::rsExchangeFileNotWritten), output), MessageCaption, mbOk);
    else if (result == TToolRunner::TResult::Ended)
        Mess(this, PlainTextMessage(output.trimmed()), MessageCaption, mbOk);
}

void TForm1::sButtonImportClick()
{
    if (toolCommandRefused() || !cellEditorClosed())
        return;
    const QScopedValueRollback<bool> command(toolCommandRunning, true);
    QString language;
    if (!exchangeFilesReady(ResStr(Unit1::rsSaveBeforeImport), &language))
        return;
    const QString in = OpenFileDialog(this, ResStr(Unit1::rsImportCaption), Dir_lng, ResStr(Unit1::rsImportFilter));
    if (in.isEmpty())
        return;
    QString output;
    const auto result = ExecAndWait(FileNameFull_zelwinconv, {QStringLiteral("import"), QStringLiteral("--"), in, language},
                                    output, Dir_lng);
    // An import that left out some units exits 1 after writing the rest; its report names them.
    const bool partial = result == TToolRunner::TResult::Failed && !ToolRunner->Crashed() && ToolRunner->ExitCode() == 1
                      && output.contains(QLatin1String("; not imported: ")) && !output.contains(QLatin1String("No file was changed."));
    if (result == TToolRunner::TResult::Failed && !partial) {
        Mess(this, toolFailureText(*ToolRunner, ConverterName, ResStr(Unit1::rsNoLanguageFileChanged), output), MessageCaption, mbOk);
        return;
    }
    if (result != TToolRunner::TResult::Ended && !partial)
        return;
    reloadLanguageFiles();
    Mess(this, PlainTextMessage(output.trimmed()), MessageCaption, mbOk);
}
