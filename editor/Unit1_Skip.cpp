// Adding the class, the object or the property of a table row to the scanner's skip lists,
// followed by a rescan in which the strings concerned are gone.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "langfile/LangReader.h"
#include "project/SkipList.h"

void TForm1::addToSkipList(QPlainTextEdit *List, const QString &Noun, const QString &Name, const QString &AddedText)
{
    if (isItemInMemo(Name, List->toPlainText())) {
        StatusBar(Noun + QLatin1Char(' ') + Name + QLatin1Char(' ') + ResStr(Unit1::rsAlreadyInSkipList), spMessage);
    } else {
        List->setPlainText(AppendSkipItem(List->toPlainText(), Name));
        SaveScanSettings();
        StatusBar(Noun + QLatin1Char(' ') + Name + QLatin1Char(' ') + AddedText, spMessage);
    }
    sButton2Click();
}

// Grid menu: the property or class of the row added to the scanner's skip lists.
void TForm1::E1Click()
{
    const QString nameCell = StringGrid1->Cells(GridColumns.Comp, StringGrid1->Row());
    if (IsSectionLine(nameCell))
        addToSkipList(sMemo5, ResStr(Unit1::rsClass), SkipClassName(nameCell), ResStr(Unit1::rsAddedToSkipList));
    else
        addToSkipList(sMemo3, ResStr(Unit1::rsProperty), SkipPropertyName(nameCell), ResStr(Unit1::rsAddedToSkipListNeuter));
}

// Grid menu: the object of the row added to the scanner's skip list.
void TForm1::L1Click()
{
    const QString object = SkipObjectName(StringGrid1->Cells(GridColumns.Comp, StringGrid1->Row()));
    if (object.isEmpty()) {
        StatusBar(ResStr(Unit1::rsObjectNotFound), spMessage);
        return;
    }
    addToSkipList(sMemo4, ResStr(Unit1::rsObject), object, ResStr(Unit1::rsAddedToSkipList));
}
