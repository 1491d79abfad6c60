// Saving the translation table as the selected language file, the automatic marking of the
// native-language file and the check of the project's other language files.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/MyMessage.h"
#include "editor/translationsave.h"
#include "langfile/LangFile.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QUndoStack>

#include <utility>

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
    const QStringList lines = TranslationFileLines(StringListHeader, StringGrid1->Cols(MarkerColumn),
                                                   StringGrid1->Cols(CurrentColumnComp),
                                                   StringGrid1->Cols(CurrentColumnDest), lineBreakSequences());
    WriteLangFile(path, lines);
    m_loadedTranslation.Saved(path);
    if (sCheckBox11->isChecked() && !Dir_lng2.isEmpty() && Dir_lng2 != Dir_lng)
        WriteLangFile(Dir_lng2 + fileName, lines);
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
        const QString text = ResStr(Unit1::rsInLanguageFile) + QStringLiteral("<br><br>\"") + Dir_lng + item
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
    const int index = sComboBox2->findText(FileName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (FileName.isEmpty() || index < 0)
        return;
    const QString selected = sComboBox2->currentText();
    // The shown file comes back as it was just saved, so its history stays valid: the loads of
    // this trip work on a history of their own.
    QUndoStack trip;
    QUndoStack *const history = FileName != selected ? std::exchange(UndoStack, &trip) : nullptr;
    const auto restoreHistory = qScopeGuard([this, history] {
        if (history)
            UndoStack = history;
    });
    sComboBox2->setCurrentIndex(index);
    const int loaded = selectTranslationFile();
    QCoreApplication::processEvents();
    // Nothing loaded leaves the previous file's table in place; marking and saving it would
    // write that file's rows over the native-language file.
    if (loaded > 0) {
        G4Click();
        QCoreApplication::processEvents();
        SaveTranslate(false, false);
        QCoreApplication::processEvents();
    }
    sComboBox2->setCurrentIndex(sComboBox2->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));
    const int reloaded = selectTranslationFile();
    QCoreApplication::processEvents();
    if (history && reloaded <= 0)
        history->clear();
}

bool TForm1::TestNoTranslate(const QString &FileNameTranslate)
{
    return HasUntranslatedEntries(ReadEditorLangFile(FileNameTranslate));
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
