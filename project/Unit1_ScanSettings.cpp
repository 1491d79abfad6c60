// The scanner settings tab: the settings file of the tool folder, shown and edited in its controls.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/Application.h"
#include "app/MyMessage.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
#include "project/ScanCommand.h"
#include "project/ScanSettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextLayout>

namespace {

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

} // namespace

void TForm1::connectScanSettingsHandlers()
{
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

// The tool folder changed: its scanner settings file is read into the tab.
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

// A tool folder chosen in the dialog ends with a delimiter.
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
    // A tool folder the user may not write (an installed program's) is told, and the changes
    // stay to be saved.
    try {
        StringListIni->Write(FileNameFull_zelwinscanIni);
    } catch (const Exception &E) {
        Mess(this, FailureText(ResStr(Unit1::rsCannotSaveSettings), E), MessageCaption, mbOk);
        return;
    }
    flagModifyScan = false;
    StatusBar(ResStr(Unit1::rsScanSettingsSaved), spMessage);
}

// Scanner setting changed: skip empty texts.
void TForm1::sCheckBox1Click()
{
    flagModifyScan = true;
}

// Scanner setting changed: the text for CR.
void TForm1::sEdit1Change()
{
    flagModifyScan = true;
}

// Scanner setting changed: the text for CRLF.
void TForm1::sEdit2Change()
{
    flagModifyScan = true;
}

// Scanner setting changed: the text for LF.
void TForm1::sEdit3Change()
{
    flagModifyScan = true;
}

// Scanner setting changed: one of the lists.
void TForm1::sMemo2Change()
{
    flagModifyScan = true;
}

// The line-break option of the scanner cannot be switched off.
void TForm1::sCheckBox2Click()
{
    if (!isVisible())
        return;
    flagModifyScan = true;
    if (!sCheckBox2->isChecked()) {
        Mess(this, ResStr(Unit1::rsOptionCannotBeOff), ResStr(Unit1::rsAttention), mbOk);
        sCheckBox2->setChecked(true);
    }
}

// A list of the scanner tab grows while it has the focus.
void TForm1::sMemo3Enter(QPlainTextEdit *Sender)
{
    Sender->raise();
    if (shownLines(Sender) > MemoOpenAfterLines)
        setMemoHeight(Sender, MemoOpenHeight);
}

// A list of the scanner tab shrinks back when it loses the focus.
void TForm1::sMemo3Exit(QPlainTextEdit *Sender)
{
    setMemoHeight(Sender, MemoHeight);
}
