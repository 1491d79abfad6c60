// The scanner settings tab, the scan-and-update command and the runs of the target program.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "app/Application.h"
#include "app/MyMessage.h"
#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZelwinLiveReload.h"
#include "platform/exceptions.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/seam.h"
#include "platform/stacktrace.h"
#include "project/ProjectFile.h"
#include "project/ScanRequest.h"
#include "project/ScanSettings.h"
#include "project/ToolRunner.h"

#include <QApplication>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextLayout>

namespace {

const QString MessageCaption = QStringLiteral("Сообщение");
const QString ScannerName = QStringLiteral("zelwinscan");
const QString UpdaterName = QStringLiteral("zelwinmerge");
const QString ConverterName = QStringLiteral("zelwinconv");

constexpr int MemoHeight = 48;
constexpr int MemoOpenHeight = 79;
constexpr int MemoOpenAfterLines = 3;

// Lines as the memo shows them, wrapped lines included as far as they are laid out.
int shownLines(const QPlainTextEdit *Memo)
{
    int lines = 0;
    for (QTextBlock block = Memo->document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 0);
    return lines;
}

void setMemoHeight(QPlainTextEdit *Memo, int Height)
{
    Memo->setMinimumHeight(Height);
    Memo->setMaximumHeight(Height);
}

bool isEmptyOutput(const QString &Output)
{
    return std::all_of(Output.cbegin(), Output.cend(), [](QChar c) { return c.unicode() <= 0x20; });
}

// What the scanner's output says when its settings left out every text of the program, for
// the message window, naming the setting on this tab that did it; empty when texts are left.
QString everyTextLeftOutText(const QString &Output)
{
    if (!Output.contains(QStringLiteral("Warning: every text of the program was left out by the settings")))
        return QString();
    const bool byChars = Output.contains(QStringLiteral("characters of MustHaveChars"));
    return ResStr(Unit1::rsEveryTextLeftOut) + QStringLiteral("<br><br>")
        + ResStr(byChars ? Unit1::rsLeftOutByRequiredChars : Unit1::rsLeftOutBySkipLists);
}

// How a tool ended that did not end well, what that means for the language files, and the
// tool's own console text as it is.
QString toolFailureText(const TToolRunner &Runner, const QString &Tool, const QString &Consequence,
                        const QString &Output)
{
    const QString how = Runner.Crashed() ? ResStr(Unit1::rsToolCrashed).arg(Tool)
                                         : ResStr(Unit1::rsToolExitCode).arg(Tool).arg(Runner.ExitCode());
    QString text = how + QStringLiteral("<br><br>") + Consequence;
    if (!isEmptyOutput(Output))
        text += QStringLiteral("<br><br>") + PlainTextMessage(Output.trimmed());
    return text;
}

// Why the scan-and-update command does not run, for the message window.
QString scanRefusalText(const TScanCheck &Check)
{
    const QString path = PlainTextMessage(Check.Path);
    switch (Check.Refusal) {
    case TScanRefusal::TableModified:
        return ResStr(Unit1::rs64743);
    case TScanRefusal::NoScanner:
        return ResStr(Unit1::rs64737) + QLatin1Char(' ') + ScannerName + QStringLiteral(":<br><br>") + path;
    case TScanRefusal::NoTarget:
        return ResStr(Unit1::rs64738) + QStringLiteral(":<br><br>") + path;
    case TScanRefusal::NoLanguageFolder:
        return ResStr(Unit1::rs64739) + QStringLiteral(":<br><br>") + path;
    case TScanRefusal::UntranslatedLanguage:
        return ResStr(Unit1::rs64798) + QStringLiteral("<br><br>\"") + path + QStringLiteral("\"<br><br>")
            + ResStr(Unit1::rs64799) + QLatin1Char(' ') + ResStr(Unit1::rs64769);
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
            [this] { StatusBar(ResStr(Unit1::rsProgramRunning), 2); });

    connect(sDirectoryEdit2, &TPathEdit::afterDialog, this, &TForm1::sDirectoryEdit2AfterDialog);
    connect(sCheckBox1, &QCheckBox::toggled, this, &TForm1::sCheckBox1Click);
    connect(sCheckBox2, &QCheckBox::toggled, this, &TForm1::sCheckBox2Click);
    connect(sEdit1, &QLineEdit::textChanged, this, &TForm1::sEdit1Change);
    connect(sEdit2, &QLineEdit::textChanged, this, &TForm1::sEdit2Change);
    connect(sEdit3, &QLineEdit::textChanged, this, &TForm1::sEdit3Change);
    for (QPlainTextEdit *memo : scanMemos())
        connect(memo, &QPlainTextEdit::textChanged, this, &TForm1::sMemo2Change);
    // The list memos grow while they have the focus; the substitution memo does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *Old, QWidget *Now) {
        const QList<QPlainTextEdit *> growing{sMemo2, sMemo3, sMemo4, sMemo5, sMemo6};
        if (auto *memo = qobject_cast<QPlainTextEdit *>(Old); memo && growing.contains(memo))
            sMemo3Exit(memo);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(Now); memo && growing.contains(memo))
            sMemo3Enter(memo);
    });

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

QList<QPlainTextEdit *> TForm1::scanMemos() const
{
    return {sMemo2, sMemo3, sMemo4, sMemo5, sMemo6, sMemo7};
}

void TForm1::ScanSettingsFormCreate()
{
    // Connected only now: the settings file has already set the folder, and the tool folder
    // is read once, here.
    connect(sDirectoryEdit2, &QLineEdit::textChanged, this, &TForm1::sDirectoryEdit2Change);
    try {
        sDirectoryEdit2Change();
    } catch (...) {
        // As for an error in any handler: reported, and the window opens all the same.
        TApplicationEvents::Dispatch(this, CurrentException());
    }
}

void TForm1::ScanSettingsFormDestroy()
{
    if (!flagModifyScan)
        return;
    try {
        SaveScanSettings();
    } catch (...) {
        TApplicationEvents::Dispatch(this, CurrentException());
    }
}

// Scanner settings

void TForm1::sDirectoryEdit2Change()
{
    QString folder = sDirectoryEdit2->text();
    if (!folder.isEmpty() && !folder.endsWith(PathDelim))
        folder += PathDelim;
    FileNameFull_zelwinscan = folder + ScannerName;
    FileNameFull_zelwinscanIni = ScanSettingsPath(folder);
    FileNameFull_zelwinmerge = folder + UpdaterName;
    FileNameFull_zelwinconv = folder + ConverterName;

    // Changes not yet saved belonged to the settings file read before; they are gone with it.
    StringListIni.reset();
    if (!QFileInfo(FileNameFull_zelwinscanIni).isFile()) {
        ScanFieldEnabled(false);
        sLabel19->setVisible(true);
        flagModifyScan = false;
        return;
    }
    StringListIni = TLineFile::Read(FileNameFull_zelwinscanIni);
    const TScanSettingsValues values = ReadScanSettingsValues(StringListIni->Lines);
    sCheckBox1->setChecked(values.SkipEmpty);
    sMemo2->setPlainText(values.MustHaveChars);
    sMemo3->setPlainText(values.SkipNames);
    sMemo4->setPlainText(values.SkipObjects);
    sMemo5->setPlainText(values.SkipClasses);
    sMemo6->setPlainText(values.SkipUnits);
    sMemo7->setPlainText(values.Subst);
    // The line-break option cannot be switched off (sCheckBox2Click): shown on whatever the file says.
    sCheckBox2->setChecked(true);
    sEdit1->setText(values.HumanizedCR);
    sEdit2->setText(values.HumanizedCRLF);
    sEdit3->setText(values.HumanizedLF);

    sLabel19->setVisible(false);
    flagModifyScan = false;
    ScanFieldEnabled(true);
}

void TForm1::sDirectoryEdit2AfterDialog(QString &Name)
{
    if (!Name.isEmpty() && !Name.endsWith(PathDelim))
        Name += PathDelim;
}

void TForm1::ScanFieldEnabled(bool Enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{sCheckBox1, sCheckBox2, sCheckBox3, sCheckBox5, sEdit1,
                                                             sEdit2, sEdit3})
        control->setEnabled(Enabled);
    for (QPlainTextEdit *memo : scanMemos())
        memo->setEnabled(Enabled);
}

void TForm1::SaveScanSettings()
{
    // Only a file that was read is written back: the file is the scanner's, and a file made
    // up from the tab alone would hold none of its other lines. Without one the scan command
    // reports the missing scanner itself.
    if (!StringListIni)
        return;
    TScanSettingsValues values;
    values.SkipEmpty = sCheckBox1->isChecked();
    values.MustHaveChars = sMemo2->toPlainText();
    values.SkipNames = sMemo3->toPlainText();
    values.SkipObjects = sMemo4->toPlainText();
    values.SkipClasses = sMemo5->toPlainText();
    values.SkipUnits = sMemo6->toPlainText();
    values.Subst = sMemo7->toPlainText();
    values.Humanize = sCheckBox2->isChecked();
    values.HumanizedCR = sEdit1->text();
    values.HumanizedCRLF = sEdit2->text();
    values.HumanizedLF = sEdit3->text();
    WriteScanSettingsValues(StringListIni->Lines, values);
    StringListIni->Write(FileNameFull_zelwinscanIni);
    flagModifyScan = false;
    StatusBar(ResStr(Unit1::rs64774), 2);
}

void TForm1::sCheckBox1Click()
{
    flagModifyScan = true;
}

void TForm1::sEdit1Change()
{
    flagModifyScan = true;
}

void TForm1::sEdit2Change()
{
    flagModifyScan = true;
}

void TForm1::sEdit3Change()
{
    flagModifyScan = true;
}

void TForm1::sMemo2Change()
{
    flagModifyScan = true;
}

void TForm1::sCheckBox2Click()
{
    if (!isVisible())
        return;
    flagModifyScan = true;
    if (!sCheckBox2->isChecked()) {
        Mess(this, ResStr(Unit1::rs64745), ResStr(Unit1::rs64746), 0);
        sCheckBox2->setChecked(true);
    }
}

void TForm1::sMemo3Enter(QPlainTextEdit *Sender)
{
    Sender->raise();
    if (shownLines(Sender) > MemoOpenAfterLines)
        setMemoHeight(Sender, MemoOpenHeight);
}

void TForm1::sMemo3Exit(QPlainTextEdit *Sender)
{
    setMemoHeight(Sender, MemoHeight);
}

// Tool runs

TToolRunner::TResult TForm1::ExecAndWait(const QString &Exe, const QStringList &Params, QString &Output,
                                         const QString &WorkDir, const QProcessEnvironment &Environment)
{
    TToolRunner::TResult result;
    {
        // The window repaints and its clock runs while the program runs, but takes no input:
        // an edit, a save or another project would change what the command works on.
        const QPointer<QWidget> focus = focusWidget();
        setEnabled(false);
        const auto resume = qScopeGuard([this, &focus] {
            setEnabled(true);
            if (focus)
                focus->setFocus();
        });
        result = ToolRunner->Run(Exe, Params, WorkDir, Output, Environment);
    }
    if (result == TToolRunner::TResult::NotStarted)
        Mess(this, ResStr(Unit1::rs64736) + QStringLiteral(": ") + PlainTextMessage(Exe), MessageCaption, 0);
    return result;
}

bool TForm1::toolCommandRefused()
{
    if (!toolCommandRunning)
        return false;
    StatusBar(ResStr(Unit1::rsProgramRunning), 2);
    return true;
}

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
        Mess(this, scanRefusalText(check), MessageCaption, 0);
        return;
    }
    const QString &folder = request.Folder;

    QString output;
    // A scanner that failed may have left no head file, or the one of the last scan: the
    // updater must not spread either into the language files.
    if (ExecAndWait(request.Scanner, ScannerArguments(request), output, folder) == TToolRunner::TResult::Failed) {
        Mess(this, toolFailureText(*ToolRunner, ScannerName, ResStr(Unit1::rsNoLanguageFileChanged), output),
             MessageCaption, 0);
        return;
    }
    if (isEmptyOutput(output))
        return;
    if (sCheckBox17->isChecked())
        Mess(this, PlainTextMessage(output), MessageCaption, 0);
    // An empty head file would turn every translation into an obsolete entry.
    if (const QString leftOut = everyTextLeftOutText(output); !leftOut.isEmpty()) {
        Mess(this, leftOut, MessageCaption, 0);
        return;
    }

    const QString head = request.Head();
    int updated = 0;
    for (const QString &name : LanguageFilesToUpdate(request)) {
        if (!QFileInfo(head).isFile()) {
            Mess(this, ResStr(Unit1::rs64742) + QStringLiteral(": \"") + PlainTextMessage(head) + QLatin1Char('"'),
                 MessageCaption, 0);
            return;
        }
        const QString languageFile = folder + name;
        bool copied = false;
        if (!QFileInfo::exists(languageFile)) {
            QFile copy(head);
            copied = copy.copy(languageFile);
            if (copied)
                StatusBar(ResStr(Unit1::rs64740), 2);
            else
                StatusBar(ResStr(Unit1::rs64741) + QStringLiteral(": ") + QString::number(copy.error()), 2);
        }
        if (ExecAndWait(request.Updater, UpdaterArguments(request, name), output, folder) == TToolRunner::TResult::Failed) {
            // The copy made for this run holds no translation yet; it goes with the failed run.
            if (copied)
                QFile::remove(languageFile);
            const QString failure = toolFailureText(
                *ToolRunner, UpdaterName, ResStr(Unit1::rsLanguageFileNotUpdated) + QStringLiteral(": ") + PlainTextMessage(languageFile),
                output);
            // Files updated before this one are shown as they are now; the table held no
            // unsaved changes.
            if (updated > 0)
                reloadLanguageFiles();
            Mess(this, failure, MessageCaption, 0);
            StatusBar(ResStr(Unit1::rsLanguageFileNotUpdated) + QStringLiteral(": ") + languageFile, 2);
            return;
        }
        if (isEmptyOutput(output))
            return;
        ++updated;
        if (sCheckBox18->isChecked())
            Mess(this, PlainTextMessage(output), MessageCaption, 0);
    }

    const int loaded = reloadLanguageFiles();
    StatusBar(ResStr(Unit1::rs64793) + QStringLiteral(": ") + QString::number(loaded), 2);
    MenuItem1Click();
}

int TForm1::reloadLanguageFiles()
{
    FillComboTrans();
    if (sComboBox2->currentIndex() < 0 && sComboBox2->count() > 0)
        sComboBox2->setCurrentIndex(0);
    return sComboBox2->currentText().isEmpty() ? 0 : LoadTranslate();
}

void TForm1::N19Click()
{
    sButton2Click();
}

void TForm1::sBitBtn1Click()
{
    if (toolCommandRefused() || !cellEditorClosed())
        return;
    const QScopedValueRollback<bool> command(toolCommandRunning, true);

    // The Save button's own work, whether or not the button is enabled; a save that was
    // cancelled or not made leaves the target unstarted, since it would show the file on disk.
    if (!SaveTranslate(true, false))
        return;
    const QString target = FileNameFull_progect;
    if (QFileInfo(target).isFile()) {
        // The target shows the language file of the grid, whatever its own choice would be;
        // without one it chooses by itself, also when this program was given a file.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString language = shownLanguageFile();
        if (language.isEmpty()) {
            environment.remove(QString::fromLatin1(ZelwinLanguageFileVariable));
        } else {
            environment.insert(QString::fromLatin1(ZelwinLanguageFileVariable), language);
            // ... and reloads it at each save: the translation shows in place while it is made.
            environment.insert(QString::fromLatin1(ZelwinLiveReloadVariable), QStringLiteral("1"));
            StatusBar(ResStr(Unit1::rsStartedWithLanguageFile) + QStringLiteral(": ") + language, 2);
        }
        QString output;
        ExecAndWait(target, {}, output, ExcludeTrailingPathDelimiter(ExtractFilePath(target)), environment);
    }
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

void TForm1::N20Click()
{
    sBitBtn1Click();
}

void TForm1::sButton5Click()
{
    if (QFileInfo(Dir_lng).isDir())
        ShellOpenOrSay(this, QUrl::fromLocalFile(Dir_lng));
    else
        Mess(this, ResStr(Unit1::rs64744), MessageCaption, 0);
}

// Exchange files for translators' tools: the converter does the work, the window asks for the
// file and shows the converter's report.

bool TForm1::exchangeFilesReady(const QString &SaveFirstText, QString *LanguageFile)
{
    // The converter works on the file on disk: unsaved edits of the table would be missing
    // from an export and overwritten by the reload after an import.
    if (flagModifyGrid) {
        Mess(this, SaveFirstText, MessageCaption, 0);
        return false;
    }
    if (!QFileInfo(FileNameFull_zelwinconv).isFile()) {
        Mess(this, ResStr(Unit1::rs64737) + QLatin1Char(' ') + ConverterName + QStringLiteral(":<br><br>")
                 + PlainTextMessage(FileNameFull_zelwinconv), MessageCaption, 0);
        return false;
    }
    const QString name = sComboBox2->currentText();
    if (name.isEmpty() || !IsBareFileName(name) || !QFileInfo(Dir_lng + name).isFile()) {
        Mess(this, ResStr(Unit1::rsNoLanguageFileChosen), MessageCaption, 0);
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
        Mess(this, ResStr(Unit1::rs64742) + QStringLiteral(": \"") + PlainTextMessage(head) + QLatin1Char('"'), MessageCaption, 0);
        return;
    }
    const QString preset = Dir_lng + QFileInfo(language).completeBaseName() + QStringLiteral(".po");
    const QString out = SaveFileDialog(this, ResStr(Unit1::rsExportCaption), preset, ResStr(Unit1::rsExportFilter),
                                       QStringLiteral("po"));
    if (out.isEmpty())
        return;
    if (QFileInfo::exists(out) && Mess(this, ResStr(Unit1::rsReplaceFile) + QStringLiteral("<br><br>") + PlainTextMessage(out),
                                       MessageCaption, 4) != 6)
        return;
    QString output;
    const auto result = ExecAndWait(FileNameFull_zelwinconv, {QStringLiteral("export"), QStringLiteral("--"), language, head, out},
                                    output, Dir_lng);
    if (result == TToolRunner::TResult::Failed)
        Mess(this, toolFailureText(*ToolRunner, ConverterName, ResStr(Unit1::rsExchangeFileNotWritten), output), MessageCaption, 0);
    else if (result == TToolRunner::TResult::Ended)
        Mess(this, PlainTextMessage(output.trimmed()), MessageCaption, 0);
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
    if (result == TToolRunner::TResult::Failed) {
        Mess(this, toolFailureText(*ToolRunner, ConverterName, ResStr(Unit1::rsNoLanguageFileChanged), output), MessageCaption, 0);
        return;
    }
    if (result != TToolRunner::TResult::Ended)
        return;
    reloadLanguageFiles();
    Mess(this, PlainTextMessage(output.trimmed()), MessageCaption, 0);
}
