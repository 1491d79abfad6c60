// The translation grid: its set-up, the drawing of every cell, the column roles and widths,
// the right-button menus, the hints and the mouse wheel.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "editor/gridcolumns.h"
#include "editor/gridlook.h"
#include "editor/gridwheel.h"
#include "editor/translationtable.h"
#include "platform/seam.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

namespace {

constexpr int GridColCount = 5;
constexpr int MarkerColWidth = 16;
constexpr int DesignRowHeight = 48;

// The grid's widths follow its own size: the window's resize would come too early, and
// while another tab shows the grid keeps its old size.
class TGridResizeWatch : public QObject
{
public:
    TGridResizeWatch(TForm1 *form)
        : QObject(form), m_form(form)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_form->StringGrid1Resize();
        return QObject::eventFilter(watched, event);
    }

private:
    TForm1 *m_form;
};

} // namespace

void TForm1::connectGridHandlers()
{
    TStringGrid::TGridOptions options;
    options.RangeSelect = true;
    options.DrawFocusSelected = true;
    options.ColSizing = true;
    options.RowSizing = true;
    options.ColMoving = true;
    options.Editing = true;
    options.ThumbTracking = true;
    options.FixedColClick = true;
    // Every cell is drawn by StringGrid1DrawCell.
    options.DefaultDrawing = false;
    StringGrid1->SetOptions(options);
    StringGrid1->SetColCount(GridColCount);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetDefaultRowHeight(DesignRowHeight);
    StringGrid1->SetColWidth(TGridColumns::Marker, MarkerColWidth);

    const auto menu = [this](const char *name, std::initializer_list<QAction *> items) {
        auto *popup = new QMenu(this);
        popup->setObjectName(QLatin1String(name));
        popup->addActions(items);
        return popup;
    };
    PopupMenu5 = menu("PopupMenu5", {N21, N24, UndoEdit, RedoEdit});
    PopupMenu6 = menu("PopupMenu6", {CurrentRowNumber, TotalRowCount});
    PopupMenu7 = menu("PopupMenu7", {MenuItem2});

    connect(StringGrid1, &TStringGrid::DrawCell, this, &TForm1::StringGrid1DrawCell);
    connect(StringGrid1, &TStringGrid::ColumnMoved, this, &TForm1::StringGrid1ColumnMoved);
    connect(StringGrid1, &TStringGrid::ColWidthsChanged, this, &TForm1::ColWidthsChanged);
    connect(StringGrid1, &TStringGrid::CellRightClick, this, &TForm1::StringGrid1MouseDown);
    connect(StringGrid1, &TStringGrid::ContextMenuKey, this, &TForm1::StringGrid1ContextMenuKey);
    connect(StringGrid1, &TStringGrid::MouseMove, this, &TForm1::StringGrid1MouseMove);
    connect(StringGrid1, &TStringGrid::MouseWheelDown, this, &TForm1::StringGrid1MouseWheelDown);
    connect(StringGrid1, &TStringGrid::MouseWheelUp, this, &TForm1::StringGrid1MouseWheelUp);
    StringGrid1->installEventFilter(new TGridResizeWatch(this));
    connect(MenuItem2, &QAction::triggered, this, &TForm1::MenuItem2Click);
    connect(sCheckBox4, &QCheckBox::toggled, this, &TForm1::sCheckBox4Click);
    connect(sCheckBox5, &QCheckBox::toggled, this, &TForm1::sCheckBox5Click);
    // The drawing follows the colour sets and the line-break sequence at once.
    for (QGroupBox *set : {sGroupBox6, sGroupBox7})
        connect(set, &QGroupBox::toggled, StringGrid1->viewport(), qOverload<>(&QWidget::update));
    for (TColorSelect *color : {sColorSelect1, sColorSelect2, sColorSelect3, sColorSelect4, sColorSelect5,
                                sColorSelect6, sColorSelect7, sColorSelect8})
        connect(color, &TColorSelect::colorValueChanged, StringGrid1->viewport(), qOverload<>(&QWidget::update));
    connect(sEdit2, &QLineEdit::textChanged, StringGrid1->viewport(), qOverload<>(&QWidget::update));

    connectCellEditHandlers();
}

TMarkerColors TForm1::markerColors() const
{
    if (sGroupBox6->isChecked())
        return {ColorFromInt(sColorSelect1->colorValue()), ColorFromInt(sColorSelect2->colorValue()),
                ColorFromInt(sColorSelect3->colorValue()), ColorFromInt(sColorSelect4->colorValue())};
    return {ColorFromInt(sColorSelect5->colorValue()), ColorFromInt(sColorSelect6->colorValue()),
            ColorFromInt(sColorSelect7->colorValue()), ColorFromInt(sColorSelect8->colorValue())};
}

// Paints one cell of the grid.
void TForm1::StringGrid1DrawCell(QPainter *painter, int ACol, int ARow, const QRect &Rect,
                                 TStringGrid::TGridDrawState State)
{
    Q_UNUSED(State);
    const TCellContext context{GridColumns, markerColors(), sCheckBox4->isChecked(), sEdit2->text()};
    const TCellLook look = CellLook(ACol, ARow, StringGrid1->Cells(ACol, ARow), Rect, context);
    painter->fillRect(Rect, painter->brush());
    if (look.Fill)
        painter->fillRect(look.FillRect, *look.Fill);
    if (ACol == TGridColumns::Marker && rowRemarks(ARow) != 0)
        drawRemarkMark(painter, Rect);
    if (!look.HasText || look.Text.isEmpty())
        return;

    QFont font = painter->font();
    font.setBold(look.Bold);
    painter->setFont(font);
    if (look.TextColor)
        painter->setPen(*look.TextColor);
    const int flags = Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::AlignTop
        | (look.Centred ? Qt::AlignHCenter : Qt::AlignLeft);
    // Only CR LF breaks a line.
    const QString text = QString(look.Text).replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
    const QRect textRect = TextRect(Rect);
    const int height = painter->boundingRect(textRect, flags, text).height();
    const int top = TextTop(textRect, height);
    const QRect laidOut(textRect.left(), top, textRect.width(), textRect.bottom() - top + 1);
    painter->drawText(laidOut, flags, text);
    DrawTermUnderlines(painter, laidOut, flags, LaidOutText(look.Text), cellTerms(ACol, ARow, look.Text));
    // Only a prefix of a very long text is laid out; its cut end would not show in the cell,
    // so the cell's corner says that the text goes on.
    if (look.Shortened && height > textRect.height()) {
        const QString more(QChar(0x2026));
        const int alignment = Qt::AlignRight | Qt::AlignBottom;
        const QRect mark = painter->boundingRect(textRect, alignment, more);
        painter->fillRect(mark, look.Fill ? *look.Fill : painter->brush().color());
        painter->drawText(mark, alignment, more);
    }
}

// A data column was dragged: the columns' roles follow their places.
void TForm1::StringGrid1ColumnMoved(int FromIndex, int ToIndex)
{
    GridColumns.Move(FromIndex, ToIndex);
}

void TForm1::getColumnProcent(double &Comp, double &Sour, double &Dest, double &Old)
{
    const TColumnShares shares = ColumnSharesFromWidths(
        {StringGrid1->ColWidths(GridColumns.Comp), StringGrid1->ColWidths(GridColumns.Sour),
         StringGrid1->ColWidths(GridColumns.Dest), StringGrid1->ColWidths(GridColumns.Old)},
        StringGrid1->width());
    Comp = shares[0];
    Sour = shares[1];
    Dest = shares[2];
    Old = shares[3];
}

void TForm1::SetColumnWidth(double Comp, double Sour, double Dest, double Old)
{
    if (GridColumns.Comp <= 0 || GridColumns.Sour <= 0 || GridColumns.Dest <= 0 || GridColumns.Old <= 0)
        return;
    const TColumnShares shares{Comp, Sour, Dest, Old};
    const bool defaults = AreDefaultShares(shares);
    const TColumnWidths widths = defaults ? DefaultColumnWidths(StringGrid1->width(), namesColumnNeed())
                                          : ColumnWidthsFromShares(shares, StringGrid1->width());
    // Default widths are stored as the new percentages; widths set from the percentages
    // leave them as they are.
    ColumnWidthGuard = !defaults;
    const std::array<int, 4> columns = GridColumns.Positions();
    for (size_t i = 0; i < columns.size(); ++i)
        StringGrid1->SetColWidth(columns[i], widths[i]);
    ColumnWidthGuard = false;
    if (defaults)
        ColumnWidthsDefault = true;
}

int TForm1::namesColumnNeed() const
{
    QFont bold = StringGrid1->font();
    bold.setBold(true);
    const QFontMetrics plain(StringGrid1->font());
    const QFontMetrics sections(bold);
    // The text's room is the cell less its margins.
    const int margins = -TextRect(QRect(0, 0, 0, 0)).width();
    return margins + NamesColumnNeed(StringGrid1->Cols(GridColumns.Comp), [&](const QString &Name) {
        return (RowKind(Name) == TRowKind::Section ? sections : plain).horizontalAdvance(Name);
    });
}

void TForm1::fitDefaultColumnWidths()
{
    if (ColumnWidthsDefault)
        SetColumnWidth(0, 0, 0, 0);
}

void TForm1::ColWidthsChanged()
{
    if (ColumnWidthGuard)
        return;
    // A width the user set stays; defaults being set come here too and mark themselves after.
    ColumnWidthsDefault = false;
    getColumnProcent(ColumnPercents.Comp, ColumnPercents.Sour, ColumnPercents.Dest, ColumnPercents.Old);
}

// The grid was resized: the data columns keep their shares of the width.
void TForm1::StringGrid1Resize()
{
    SetColumnWidth(ColumnPercents.Comp, ColumnPercents.Sour, ColumnPercents.Dest, ColumnPercents.Old);
}

// Grid menu: the default column widths.
void TForm1::MenuItem2Click()
{
    SetColumnWidth(0, 0, 0, 0);
}

// A click on the grid: the context menu of the column under the mouse.
void TForm1::StringGrid1MouseDown(int ACol, int ARow, const QPoint &GlobalPos)
{
    if (ARow <= 0 || ACol < 0) {
        PopupMenuAt(PopupMenu7, GlobalPos);
        return;
    }
    if (ACol == GridColumns.Dest) {
        if (RowKind(StringGrid1->Cells(GridColumns.Comp, ARow)) != TRowKind::Entry)
            return;
        StringGrid1->SetCol(ACol);
        StringGrid1->SetRow(ARow);
        PopupMenuAt(PopupMenu5, GlobalPos);
        return;
    }
    CurrentRowNumber->setText(ResStr(Unit1::rsRow) + QStringLiteral(": ") + QString::number(ARow));
    TotalRowCount->setText(ResStr(Unit1::rsRowsTotal) + QStringLiteral(": ") + QString::number(StringGrid1->RowCount() - 1));
    PopupMenuAt(PopupMenu6, GlobalPos);
}

// The menu key on the grid: on a translation cell the cell's menu, as a right click opens it;
// on any other cell the row's marker menu, whose commands a keyboard user cannot reach by
// clicking the marker. The marker commands then work on the current row.
void TForm1::StringGrid1ContextMenuKey(int ACol, int ARow, const QPoint &GlobalPos)
{
    if (ARow <= 0)
        return;
    if (ACol == GridColumns.Dest && RowKind(StringGrid1->Cells(GridColumns.Comp, ARow)) == TRowKind::Entry) {
        PopupMenuAt(PopupMenu5, GlobalPos);
        return;
    }
    if (QMenu *menu = markerMenuFor(ARow)) {
        const QPoint cell(ACol, ARow);
        StringGrid1->SetSelection(QRect(cell, cell));
        PopupMenuAt(menu, GlobalPos);
    }
}

// The hint of the part of the grid under the mouse.
void TForm1::StringGrid1MouseMove(const QPoint &Pos, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Shift);
    QString hint;
    if (Pos.y() < StringGrid1->RowHeights(0))
        hint = ResStr(Unit1::rsGridHint);
    else if (Pos.x() < StringGrid1->ColWidths(TGridColumns::Marker)) {
        hint = ResStr(Unit1::rsFixedColumnHint);
        int col = -1, row = -1;
        StringGrid1->MouseToCell(Pos, col, row);
        if (const TCheckKinds remarks = rowRemarks(row))
            hint = QStringLiteral("<b>") + ResStr(Unit1::rsRemarks) + QStringLiteral("</b><br>") + remarksText(remarks)
                   + QStringLiteral("<br><br>") + hint;
    } else {
        int col = -1, row = -1;
        StringGrid1->MouseToCell(Pos, col, row);
        hint = rowHint(row);
    }
    if (StringGrid1->toolTip() != hint)
        StringGrid1->setToolTip(hint);
}

// Wheel turned down over the grid.
void TForm1::StringGrid1MouseWheelDown(Qt::KeyboardModifiers Shift, const QPoint &MousePos, bool *Handled)
{
    Q_UNUSED(MousePos);
    turnWheel(true, Shift, Handled);
}

// Wheel turned up over the grid.
void TForm1::StringGrid1MouseWheelUp(Qt::KeyboardModifiers Shift, const QPoint &MousePos, bool *Handled)
{
    Q_UNUSED(MousePos);
    turnWheel(false, Shift, Handled);
}

void TForm1::turnWheel(bool Down, Qt::KeyboardModifiers Shift, bool *Handled)
{
    if (sMemo1->isVisible()) {
        *Handled = true;
        return;
    }
    const TWheelView view{StringGrid1->Col(), StringGrid1->LeftCol(), StringGrid1->TopRow()};
    const TWheelTurn turn = WheelTurn(Down, Shift.testFlag(Qt::ControlModifier), Shift.testFlag(Qt::ShiftModifier),
                                      view, StringGrid1->ColCount());
    if (turn.View.TopRow != view.TopRow)
        StringGrid1->SetTopRow(turn.View.TopRow);
    if (turn.View.LeftCol != view.LeftCol)
        StringGrid1->SetLeftCol(turn.View.LeftCol);
    if (turn.View.Col != view.Col)
        StringGrid1->SetCol(turn.View.Col);
    *Handled = !turn.OwnStep;
}

// Real line breaks for #13#10 shown in the grid (GUI settings tab; kept in step with the scanner tab's box).
void TForm1::sCheckBox4Click()
{
    if (sCheckBox5->isChecked() != sCheckBox4->isChecked())
        sCheckBox5->setChecked(sCheckBox4->isChecked());
    StringGrid1->viewport()->update();
}

// Real line breaks for #13#10 shown in the grid (kept in step with the GUI settings tab's box).
void TForm1::sCheckBox5Click()
{
    if (sCheckBox4->isChecked() != sCheckBox5->isChecked())
        sCheckBox4->setChecked(sCheckBox5->isChecked());
    StringGrid1->viewport()->update();
}
