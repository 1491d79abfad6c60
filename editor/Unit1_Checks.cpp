// The checks of the translated rows: the mark in the marker column, its hint, the jump to the
// next row with a remark and the switches of the options.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "editor/translationchecks.h"

#include <QPainter>

namespace {

const QColor RemarkColor(0xE0, 0x70, 0x00);

} // namespace

void TForm1::connectCheckHandlers()
{
    addAction(MenuItem7);
    connect(MenuItem7, &QAction::triggered, this, &TForm1::MenuItem7Click);
    for (QCheckBox *kind : checkSwitches())
        connect(kind, &QCheckBox::toggled, StringGrid1->viewport(), qOverload<>(&QWidget::update));
}

QList<QCheckBox *> TForm1::checkSwitches() const
{
    return {sCheckBox20, sCheckBox21, sCheckBox22, sCheckBox23, sCheckBox24};
}

TCheckKinds TForm1::enabledChecks() const
{
    TCheckKinds kinds = 0;
    const QList<QCheckBox *> switches = checkSwitches();
    for (int i = 0; i < switches.size(); ++i)
        if (switches[i]->isChecked())
            kinds |= CheckKindOrder[i];
    return kinds;
}

void TForm1::setEnabledChecks(TCheckKinds Kinds)
{
    const QList<QCheckBox *> switches = checkSwitches();
    for (int i = 0; i < switches.size(); ++i)
        switches[i]->setChecked(Kinds & CheckKindOrder[i]);
}

TTranslationChecks TForm1::translationChecks() const
{
    return TTranslationChecks(enabledChecks(), ValueDecoderFromHeader(StringListHeader));
}

TTableTexts TForm1::tableTexts() const
{
    return {StringGrid1->Cols(MarkerColumn), StringGrid1->Cols(CurrentColumnComp), StringGrid1->Cols(CurrentColumnSour),
            StringGrid1->Cols(CurrentColumnDest), StringGrid1->Cols(CurrentColumnOld)};
}

TCheckKinds TForm1::rowRemarks(int Row) const
{
    if (Row <= 0 || Row >= StringGrid1->RowCount())
        return 0;
    return translationChecks().RowProblems(StringGrid1->Cells(MarkerColumn, Row), StringGrid1->Cells(CurrentColumnComp, Row),
                                           StringGrid1->Cells(CurrentColumnSour, Row),
                                           StringGrid1->Cells(CurrentColumnDest, Row));
}

QString TForm1::remarksText(TCheckKinds Kinds)
{
    static const TResStringRec *const reasons[] = {&Unit1::rsCheckAccelerators, &Unit1::rsCheckPlaceholders,
                                                   &Unit1::rsCheckSpaces, &Unit1::rsCheckLineBreaks,
                                                   &Unit1::rsCheckPunctuation};
    QStringList lines;
    for (size_t i = 0; i < std::size(CheckKindOrder); ++i)
        if (Kinds & CheckKindOrder[i])
            lines.append(QStringLiteral("• ") + ResStr(*reasons[i]));
    return lines.join(QStringLiteral("<br>"));
}

void TForm1::drawRemarkMark(QPainter *painter, const QRect &Rect)
{
    const int size = qMin(8, qMin(Rect.width(), Rect.height()) - 4);
    if (size <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(RemarkColor);
    painter->drawEllipse(QRect(Rect.center().x() - size / 2, Rect.bottom() - size - 2, size, size));
    painter->restore();
}

// Alt+Q: the next row with a remark of the checks.
void TForm1::MenuItem7Click()
{
    if (sPageControl1->currentWidget() != sTabSheet2 || !cellEditorClosed())
        return;
    const int row = translationChecks().NextProblemRow(tableTexts(), StringGrid1->Row());
    if (row < 1) {
        StatusBar(ResStr(Unit1::rsNoRemarks), spMessage);
        return;
    }
    moveToCell(CurrentColumnDest, row, row);
    StatusBar(ResStr(Unit1::rsRemarkFound) + QLatin1Char(' ') + QString::number(row) + QStringLiteral(": ")
                  + remarksText(rowRemarks(row)).replace(QStringLiteral("<br>"), QStringLiteral(" ")), spMessage);
}

void TForm1::reportRemarksAfterSave()
{
    const int count = translationChecks().Count(tableTexts());
    if (count > 0)
        StatusBar(ResStr(Unit1::rsRemarksAfterSave) + QStringLiteral(": ") + QString::number(count) + QStringLiteral(" (")
                      + MenuItem7->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'),
                  spMessage);
}
