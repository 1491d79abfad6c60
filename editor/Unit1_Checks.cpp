// The checks of the translated rows: the mark in the marker column, its hint, the jump to the
// next row with a remark and the switches of the options, one per check of the table.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "editor/translationchecks.h"
#include "langfile/FileNames.h"
#include "platform/resstrings.h"

#include <QPainter>

namespace {

// Fill of the dot that drawRemarkMark paints in the marker cell of a row with remarks.
const QColor RemarkColor(0xE0, 0x70, 0x00);


// A text of the program's messages by its name; the runtime's translation applies.
QString messageNamed(const QString &Name)
{
    // Linear search of the program's string table for an entry of unit Unit1 with that name. The
    // first match is loaded through LoadResString, so the loaded translation applies. No match
    // gives an empty string.
    for (const ResStringEntry &entry : ProgramStringTable())
        if (entry.Unit == QLatin1String("Unit1") && entry.Name == Name) {
            const TResStringRec rec{nullptr, entry.Identifier};
            return LoadResString(&rec);
        }
    return QString();
}

QString checkMessage(const TCheck &Check, const char *Prefix)
{
    // The message name is the prefix followed by the check's name: prefix "rsCheck" and a check
    // named "Spaces" look up "rsCheckSpaces".
    return messageNamed(QLatin1String(Prefix) + QLatin1String(Check.Name));
}

} // namespace

void TForm1::connectCheckHandlers()
{
    addAction(FindRemark);
    connect(FindRemark, &QAction::triggered, this, &TForm1::FindRemarkClick);
    // One switch per check of the table, in its order, on the settings tab.
    for (const TCheck &check : CheckTable()) {
        // m_checkSwitches is filled in CheckTable's order, so switch i belongs to check i.
        // retitleCheckSwitches, checkSwitch, enabledChecks and setEnabledChecks index by that and
        // need this loop to have run first.
        auto *kind = new QCheckBox(sGroupBoxChecks);
        kind->setObjectName(QStringLiteral("checkSwitch") + QLatin1String(check.Name));
        kind->setChecked(true);
        sGroupBoxChecks->layout()->addWidget(kind);
        // Toggling a switch repaints the grid, so the marks follow the enabled checks at once.
        connect(kind, &QCheckBox::toggled, StringGrid1->viewport(), qOverload<>(&QWidget::update));
        m_checkSwitches.append(kind);
    }
    retitleCheckSwitches();
}

void TForm1::retitleCheckSwitches()
{
    const std::span<const TCheck> checks = CheckTable();
    // The '&' is doubled so that the box shows it as a literal character instead of taking it as a
    // mnemonic.
    for (size_t i = 0; i < checks.size(); ++i)
        m_checkSwitches[qsizetype(i)]->setText(checkMessage(checks[i], "rsCheckSwitch").replace(QLatin1Char('&'), QStringLiteral("&&")));
}

QCheckBox *TForm1::checkSwitch(TCheckKind Kind) const
{
    const std::span<const TCheck> checks = CheckTable();
    for (size_t i = 0; i < checks.size(); ++i)
        if (checks[i].Kind == Kind)
            return m_checkSwitches[qsizetype(i)];
    // nullptr when no check of the table has that kind.
    return nullptr;
}

TCheckKinds TForm1::enabledChecks() const
{
    // ORs the kinds of the checked switches: checked switches of kinds 1 and 4 give 5.
    TCheckKinds kinds = 0;
    const std::span<const TCheck> checks = CheckTable();
    for (size_t i = 0; i < checks.size(); ++i)
        if (m_checkSwitches[qsizetype(i)]->isChecked())
            kinds |= checks[i].Kind;
    return kinds;
}

void TForm1::setEnabledChecks(TCheckKinds Kinds)
{
    const std::span<const TCheck> checks = CheckTable();
    // A switch ends up checked when any bit of its kind is in Kinds.
    for (size_t i = 0; i < checks.size(); ++i)
        m_checkSwitches[qsizetype(i)]->setChecked(Kinds & checks[i].Kind);
}

TTranslationChecks TForm1::translationChecks() const
{
    // A new checker is built on each call from the current switches, header decoder, language,
    // glossary and speller, so a change to any of them shows at the next call.
    return TTranslationChecks(enabledChecks(), ValueDecoderFromHeader(StringListHeader), shownLanguage(), glossary(),
                              speller());
}

TTableTexts TForm1::tableTexts() const
{
    // Columns are read by their current role positions, so a dragged column is still read as the
    // right role.
    return {StringGrid1->Cols(TGridColumns::Marker), StringGrid1->Cols(GridColumns.Comp), StringGrid1->Cols(GridColumns.Sour),
            StringGrid1->Cols(GridColumns.Dest), StringGrid1->Cols(GridColumns.Old)};
}

TCheckKinds TForm1::rowRemarks(int Row) const
{
    // Row 0 is the header. Any row outside the grid, such as -1 for a point over no cell, has no
    // remarks.
    if (Row <= 0 || Row >= StringGrid1->RowCount())
        return 0;
    return translationChecks().RowProblems(StringGrid1->Cells(TGridColumns::Marker, Row), StringGrid1->Cells(GridColumns.Comp, Row),
                                           StringGrid1->Cells(GridColumns.Sour, Row),
                                           StringGrid1->Cells(GridColumns.Dest, Row));
}

QStringList TForm1::remarkLines(TCheckKinds Kinds)
{
    QStringList lines;
    for (const TCheck &check : CheckTable())
        if (Kinds & check.Kind)
            lines.append(checkMessage(check, "rsCheck"));
    return lines;
}

QString TForm1::remarksText(TCheckKinds Kinds)
{
    QStringList lines = remarkLines(Kinds);
    for (QString &line : lines)
        line = QStringLiteral("• ") + line.toHtmlEscaped();
    // Each line is HTML-escaped before the bullet and the <br> joins, because the result is rich
    // text for a hint.
    return lines.join(QStringLiteral("<br>"));
}

void TForm1::drawRemarkMark(QPainter *painter, const QRect &Rect)
{
    // The dot is at most 8 px and 4 px smaller than the cell's smaller side: a 16×48 cell gives 8,
    // a 10×48 cell gives 6. A side of 4 px or less draws nothing.
    const int size = qMin(8, qMin(Rect.width(), Rect.height()) - 4);
    if (size <= 0)
        return;
    // save and restore keep the pen and brush that StringGrid1DrawCell uses for the text it draws
    // afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(RemarkColor);
    painter->drawEllipse(QRect(Rect.center().x() - size / 2, Rect.bottom() - size - 2, size, size));
    painter->restore();
}

// Alt+Q: the next row with a remark of the checks.
void TForm1::FindRemarkClick()
{
    if (sPageControl1->currentWidget() != sTabSheet2 || !cellEditorClosed())
        return;
    const TTranslationChecks checks = translationChecks();
    const TTableTexts texts = tableTexts();
    // shownRow receives the found row together with the same search, so that it can continue from
    // a row it does not take.
    const int row = shownRow(checks.NextProblemRow(texts, StringGrid1->Row()),
                             [&](int hiddenRow) { return checks.NextProblemRow(texts, hiddenRow); });
    // A result below 1 means that no row after the current one has a remark.
    if (row < 1) {
        StatusBar(ResStr(Unit1::rsNoRemarks), spMessage);
        return;
    }
    moveToCell(GridColumns.Dest, row, row);
    StatusBar(ResStr(Unit1::rsRemarkFound) + QLatin1Char(' ') + QString::number(row) + QStringLiteral(": ")
                  + remarkLines(rowRemarks(row)).join(QStringLiteral("; ")), spMessage);
}

void TForm1::reportRemarksAfterSave()
{
    // Counts remarks over the whole table with the enabled checks. Nothing is reported when there
    // are none.
    const int count = translationChecks().Count(tableTexts());
    if (count > 0)
        StatusBar(ResStr(Unit1::rsRemarksAfterSave) + QStringLiteral(": ") + QString::number(count) + QStringLiteral(" (")
                      + FindRemark->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'),
                  spMessage);
}
