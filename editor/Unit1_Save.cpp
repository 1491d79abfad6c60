// Saving the translation table as the selected language file, the automatic marking of the
// native-language file and the check of the project's other language files.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/MyMessage.h"
#include "editor/translationsave.h"
#include "langfile/LangFile.h"
#include "platform/exceptions.h"

#include <QUndoStack>

bool TForm1::SaveTranslate(bool CheckOthers, bool AskToContinue)
{
    // Only a table with changes is written: written unchanged, it would undo whatever another
    // program wrote into the file since it was loaded. Without a loaded file there is nothing
    // to lose and nothing to write.
    const bool written = !m_loadedTranslation.IsLoaded() || !flagModifyGrid || writeTranslation();
    const bool result = written && (!CheckOthers || checkOtherTranslations(AskToContinue));
    if (sPageControl1->currentWidget() == sTabSheet2)
        StringGrid1->setFocus();
    return result;
}

bool TForm1::writeTranslation()
{
    const QString fileName = sComboBox2->currentText();
    const QString path = Dir_lng + fileName;
    if (m_loadedTranslation.ChangedOnDisk(path)) {
        const QString question = ResStr(Unit1::rsFileChangedOnDisk) + QStringLiteral("<br><br>\"") + PlainTextMessage(path)
                                 + QStringLiteral("\"<br><br>") + ResStr(Unit1::rsReloadOrOverwrite);
        switch (Mess(this, question, ResStr(Unit1::rsConfirmation), mbYesNoCancel)) {
        case mrYes:
            selectTranslationFile();
            return false;
        case mrNo:
            break;
        default:
            return false;
        }
    }
    const QStringList lines = TranslationFileLines(StringListHeader, StringGrid1->Cols(TGridColumns::Marker),
                                                   StringGrid1->Cols(GridColumns.Comp),
                                                   StringGrid1->Cols(GridColumns.Dest), lineBreakSequences());
    // A write the system refuses (permissions, a full disk, a folder gone) is told with the
    // path and the reason; the table keeps its changes and stays unsaved.
    try {
        WriteLangFile(path, lines);
        m_loadedTranslation.Saved(path);
        if (duplicatingFiles())
            WriteLangFile(Dir_lng2 + fileName, lines);
    } catch (const Exception &E) {
        Mess(this, FailureText(ResStr(Unit1::rsCannotSaveTranslation), E), MessageCaption, mbOk);
        return false;
    }
    setTranslationSaved();
    reportRemarksAfterSave();
    return true;
}

bool TForm1::checkOtherTranslations(bool AskToContinue)
{
    const int count = sComboBox2->count();
    for (int i = 0; i < count; ++i) {
        const QString item = sComboBox2->itemText(i);
        if (item == sComboBox5->currentText()) {
            DoAllTranslated(sComboBox5->currentText());
            continue;
        }
        if (!TestNoTranslate(Dir_lng + item))
            continue;
        const QString text = ResStr(Unit1::rsInLanguageFile) + QStringLiteral("<br><br>\"") + PlainTextMessage(Dir_lng + item)
                             + QStringLiteral("\"<br><br>") + ResStr(Unit1::rsHasRedRows) + QLatin1Char(' ')
                             + ResStr(Unit1::rsLanguageSwitchMayFail);
        if (AskToContinue) {
            if (Mess(this, text + QStringLiteral("<br><br>") + ResStr(Unit1::rsContinueQuestion), ResStr(Unit1::rsConfirmation), mbYesNo) == mrNo)
                return false;
        } else {
            Mess(this, text, MessageCaption, mbOk);
        }
    }
    return true;
}

void TForm1::DoAllTranslated(const QString &FileName)
{
    if (FileName.isEmpty() || sComboBox2->findText(FileName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        return;
    // The file is marked where it lies, byte for byte: read and written as a table it would
    // come back in another encoding, with its other lines rewritten.
    const QString path = Dir_lng + FileName;
    try {
        int marked = 0;
        const std::optional<QByteArray> bytes = WithEntriesMarkedTranslated(ReadLangFileBytes(path), &marked);
        if (!bytes) {
            Mess(this, ResStr(Unit1::rsEncodingUnknown) + QStringLiteral("<br><br>\"") + PlainTextMessage(path) + QLatin1Char('"'),
                 MessageCaption, mbOk);
            return;
        }
        if (marked == 0)
            return;
        WriteLangFileBytes(path, *bytes);
        if (duplicatingFiles())
            WriteLangFileBytes(Dir_lng2 + FileName, *bytes);
    } catch (const Exception &E) {
        Mess(this, FailureText(ResStr(Unit1::rsCannotSaveTranslation), E), MessageCaption, mbOk);
        return;
    }
    // The grid shows the file as it now is; its changes were saved before.
    if (path == m_loadedTranslation.Language())
        selectTranslationFile();
}

bool TForm1::TestNoTranslate(const QString &FileNameTranslate)
{
    return HasUntranslatedEntries(ReadEditorLangFile(FileNameTranslate));
}

bool TForm1::duplicatingFiles() const
{
    return sCheckBox11->isChecked() && !Dir_lng2.isEmpty() && Dir_lng2 != Dir_lng;
}

TLineBreakSequences TForm1::lineBreakSequences() const
{
    return {sEdit1->text(), sEdit2->text(), sEdit3->text()};
}

void TForm1::setTranslationSaved()
{
    if (UndoStack)
        UndoStack->setClean();
    flagModifyGrid = false;
    sButton3->setEnabled(false);
    C2->setEnabled(false);
    N20->setEnabled(true);
}
