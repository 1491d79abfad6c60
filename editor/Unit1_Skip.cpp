// Adding the class, the object or the property of a table row to the scanner's skip lists,
// followed by a rescan in which the strings concerned are gone.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "project/SkipList.h"

void TForm1::addToSkipList(QPlainTextEdit *List, const QString &Noun, const QString &Name, const QString &AddedText)
{
    if (isItemInMemo(Name, List->toPlainText())) {
        StatusBar(Noun + QLatin1Char(' ') + Name + QLatin1Char(' ') + ResStr(Unit1::rs64757), 2);
    } else {
        List->setPlainText(AppendSkipItem(List->toPlainText(), Name));
        SaveScanSettings();
        StatusBar(Noun + QLatin1Char(' ') + Name + QLatin1Char(' ') + AddedText, 2);
    }
    sButton2Click();
}

void TForm1::E1Click()
{
    const QString nameCell = StringGrid1->Cells(CurrentColumnComp, StringGrid1->Row());
    if (nameCell.startsWith(QLatin1Char('[')))
        addToSkipList(sMemo5, ResStr(Unit1::rs64758), SkipClassName(nameCell), ResStr(Unit1::rs64756));
    else
        addToSkipList(sMemo3, ResStr(Unit1::rs64759), SkipPropertyName(nameCell), ResStr(Unit1::rs64760));
}

void TForm1::L1Click()
{
    const QString object = SkipObjectName(StringGrid1->Cells(CurrentColumnComp, StringGrid1->Row()));
    if (object.isEmpty()) {
        StatusBar(ResStr(Unit1::rs64762), 2);
        return;
    }
    addToSkipList(sMemo4, ResStr(Unit1::rs64761), object, ResStr(Unit1::rs64756));
}
