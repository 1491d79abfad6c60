/*
 * Shows a table of strings in a scroll area. The text is held column by column in m_cells, and
 * sizes, hidden rows and scroll position go to two TGridAxis objects, one per direction. The
 * scroll bars count cells, not pixels: updateScrollBars sets them from the axes under the
 * m_syncingScrollBars guard, and scrollContentsBy reads them back into SetTopRow and SetLeftCol.
 * The current cell and the anchor span the selection; moves by keys, mouse, wheel, SetCol and
 * SetRow go through moveCurrent, which clamps, passes over hidden rows and lets SelectCell refuse.
 * A mouse press sets m_mouseState, which move and release events act on, and changes to the
 * table's shape end in fitView.
 */
#include "platform/grid/stringgrid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QWheelEvent>

#include <utility>

namespace {

// The sizes the original grid starts with.
constexpr int InitialColCount = 5;
constexpr int InitialRowCount = 5;
constexpr int InitialColWidth = 64;
constexpr int InitialRowHeight = 24;

// How near a border the pointer must be to drag it, and the smallest size a drag leaves.
constexpr int SizingGrip = 3;
constexpr int MinDraggedSize = 2;
// The indent of the text the grid writes itself.
constexpr int TextMargin = 2;
// One notch of a common wheel reports 120 in angleDelta, in eighths of a degree; smaller deltas
// are added up until they reach a notch.
constexpr int WheelNotch = 120;

} // namespace

// m_cells starts with the same column and row counts the axes are built with; later changes resize
// both together.
TStringGrid::TStringGrid(QWidget *parent)
    : QAbstractScrollArea(parent),
      m_cells(InitialColCount, QStringList(InitialRowCount)),
      m_cols(FixedCols, InitialColCount, InitialColWidth),
      m_rows(FixedRows, InitialRowCount, InitialRowHeight)
{
    setFocusPolicy(Qt::StrongFocus);
    // Moves with no button down are needed for the sizing cursor and for the MouseMove signal.
    viewport()->setMouseTracking(true);
    // The bars count cells, so an arrow click scrolls one cell.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    // Applies the default options' thumb tracking to the bars.
    SetOptions(m_options);
}

void TStringGrid::SetColCount(int count)
{
    // At least one data column always remains, and an unchanged count returns before any signal.
    count = qMax(count, FixedCols + 1);
    if (count == ColCount())
        return;
    // New columns come with RowCount empty strings, so all columns stay the same length.
    m_cells.resize(count, QStringList(RowCount()));
    m_cols.SetCount(count);
    tableChanged();
    emit ColWidthsChanged();
}

void TStringGrid::SetRowCount(int count)
{
    // As with columns, one data row always remains; each column is then padded or cut to the new
    // count.
    count = qMax(count, FixedRows + 1);
    if (count == RowCount())
        return;
    for (QStringList &column : m_cells)
        column.resize(count);
    m_rows.SetCount(count);
    tableChanged();
}

QString TStringGrid::Cells(int col, int row) const
{
    // Out-of-range cells read as an empty string.
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    return m_cells.at(col).at(row);
}

void TStringGrid::SetCells(int col, int row, const QString &text)
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return;
    m_cells[col][row] = text;
    // Only this cell is repainted. CellRect is empty for a cell out of view, which needs no
    // repaint.
    const QRect rect = CellRect(col, row);
    if (!rect.isEmpty())
        viewport()->update(rect);
}

QStringList TStringGrid::Cols(int col) const
{
    return col >= 0 && col < ColCount() ? m_cells.at(col) : QStringList();
}

void TStringGrid::SetCols(int col, QStringList texts)
{
    if (col < 0 || col >= ColCount())
        return;
    // resize() detaches a shared list even at the same length; a caller's list is adopted as it is.
    if (texts.size() != RowCount())
        texts.resize(RowCount());
    m_cells[col] = std::move(texts);
    viewport()->update();
}

void TStringGrid::SetTable(QList<QStringList> columns)
{
    // The row count is the length of the longest list, and never less than one data row. For
    // example, lists of 3 and 7 strings give 7 rows when 7 exceeds FixedRows, and the shorter list
    // gets 4 empty strings.
    qsizetype rows = FixedRows + 1;
    for (const QStringList &column : columns)
        rows = qMax(rows, column.size());
    // Columns are added, empty, until there is at least one data column; the loop below pads them
    // like the rest.
    columns.resize(qMax<qsizetype>(columns.size(), FixedCols + 1));
    for (QStringList &column : columns) {
        if (column.size() != rows)
            column.resize(rows);
    }
    // Decided before the move-assignment replaces the old column count.
    const bool colsChanged = columns.size() != m_cells.size();
    m_cells = std::move(columns);
    // The axes keep the sizes and hidden flags of the cells that remain.
    m_cols.SetCount(int(m_cells.size()));
    m_rows.SetCount(int(rows));
    tableChanged();
    if (colsChanged)
        emit ColWidthsChanged();
}

void TStringGrid::InsertRow(int row)
{
    // Inserting at RowCount appends; no row can be inserted among the fixed rows.
    if (row < FixedRows || row > RowCount())
        return;
    for (QStringList &column : m_cells)
        column.insert(row, QString());
    m_rows.Insert(row);
    // A current cell or anchor at or below the new row moves down with its row, so the selection
    // stays on the same text.
    if (m_current.y() >= row)
        m_current.ry()++;
    if (m_anchor.y() >= row)
        m_anchor.ry()++;
    tableChanged();
}

void TStringGrid::SetHiddenRows(const QList<bool> &hidden)
{
    m_rows.SetHiddenCells(hidden);
    // When the current row is now hidden, the current cell moves to the nearest shown row below
    // it, or above it when none is below. It stays put when every data row is hidden or when
    // SelectCell refuses.
    if (m_rows.Hidden(Row())) {
        if (const int shown = m_rows.Shown(Row(), 1); shown >= 0)
            moveCurrent(Col(), shown, true);
    }
    // Hidden rows change how far the view can scroll, so the first row and the bars are refitted
    // before the current cell is scrolled into view.
    geometryChanged();
    ScrollIntoView(Col(), Row());
}

void TStringGrid::RemoveRow(int row)
{
    if (row < FixedRows || row >= RowCount())
        return;
    // With a single data row left, the row is emptied instead of removed, since the axis keeps at
    // least one scrolled cell.
    if (RowCount() == FixedRows + 1) {
        for (QStringList &column : m_cells)
            column[row].clear();
        viewport()->update();
        return;
    }
    for (QStringList &column : m_cells)
        column.remove(row);
    m_rows.Remove(row);
    // Points past the removed row move up with their rows. A point on the removed row keeps its
    // index and so lands on the next row; when it was the last row, tableChanged clamps it.
    if (m_current.y() > row)
        m_current.ry()--;
    if (m_anchor.y() > row)
        m_anchor.ry()--;
    tableChanged();
}

void TStringGrid::MoveColumn(int fromIndex, int toIndex)
{
    // Both ends must be data columns; FixedRows serves as the row because a data row always
    // exists.
    if (fromIndex == toIndex || !isDataCell(fromIndex, FixedRows) || !isDataCell(toIndex, FixedRows))
        return;
    m_cells.move(fromIndex, toIndex);
    m_cols.Move(fromIndex, toIndex);
    // The current cell and the anchor follow their columns: for example, moving column 2 to 4
    // takes current column 3 to 2 and column 2 to 4.
    m_current.setX(IndexAfterMove(m_current.x(), fromIndex, toIndex));
    m_anchor.setX(IndexAfterMove(m_anchor.x(), fromIndex, toIndex));
    geometryChanged();
    emit ColumnMoved(fromIndex, toIndex);
    emit ColWidthsChanged();
}

void TStringGrid::SetCol(int col)
{
    // Scrolls only when moveCurrent accepted the cell; when SelectCell refuses, everything stays
    // as it was.
    if (col != Col() && moveCurrent(col, Row(), true))
        ScrollIntoView(Col(), Row());
}

void TStringGrid::SetRow(int row)
{
    if (row != Row() && moveCurrent(Col(), row, true))
        ScrollIntoView(Col(), Row());
}

QRect TStringGrid::Selection() const
{
    // With RowSelect, the selection spans every data column whatever the current column. Otherwise
    // it is the rectangle between the anchor and the current cell: for example, anchor (3, 5) and
    // current (1, 2) give columns 1 to 3 and rows 2 to 5.
    const int left = m_options.RowSelect ? FixedCols : qMin(m_anchor.x(), m_current.x());
    const int right = m_options.RowSelect ? ColCount() - 1 : qMax(m_anchor.x(), m_current.x());
    const int top = qMin(m_anchor.y(), m_current.y());
    const int bottom = qMax(m_anchor.y(), m_current.y());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void TStringGrid::SetSelection(const QRect &cells)
{
    const auto clamp = [this](QPoint p) {
        return QPoint(qBound(FixedCols, p.x(), ColCount() - 1), qBound(FixedRows, p.y(), RowCount() - 1));
    };
    // The top-left corner becomes the anchor and the bottom-right the current cell. They are set
    // directly, so SelectCell is not asked, hidden rows are not passed over and the view does not
    // scroll.
    m_anchor = clamp(cells.topLeft());
    m_current = clamp(cells.bottomRight());
    viewport()->update();
}

void TStringGrid::SetTopRow(int row)
{
    // setFirst clamps the row, and only when the top row changes does it update the bars and emit
    // TopLeftChanged.
    setFirst(m_rows, row, viewHeight());
}

void TStringGrid::SetLeftCol(int col)
{
    setFirst(m_cols, col, viewWidth());
}

int TStringGrid::VisibleRowCount() const
{
    return m_rows.FullyVisibleCount(viewHeight());
}

int TStringGrid::VisibleColCount() const
{
    return m_cols.FullyVisibleCount(viewWidth());
}

void TStringGrid::SetColWidth(int col, int width)
{
    // The comparison uses the clamped width the axis will store, so a negative width on a
    // zero-width column changes nothing and emits nothing.
    if (col < 0 || col >= ColCount() || ColWidths(col) == qMax(0, width))
        return;
    m_cols.SetSize(col, width);
    geometryChanged();
    emit ColWidthsChanged();
}

void TStringGrid::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= RowCount() || RowHeights(row) == qMax(0, height))
        return;
    m_rows.SetSize(row, height);
    geometryChanged();
    emit RowHeightsChanged();
}

void TStringGrid::SetDefaultColWidth(int width)
{
    // Every column takes the new width, including columns sized one by one, and the signal is
    // emitted even when nothing changed.
    m_cols.SetDefaultSize(width);
    geometryChanged();
    emit ColWidthsChanged();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    m_rows.SetDefaultSize(height);
    geometryChanged();
    emit RowHeightsChanged();
}

QRect TStringGrid::CellRect(int col, int row) const
{
    // Start gives -1 for a cell that is out of view or hidden, and then the rect is empty. The
    // rect leaves out the grid lines and may reach past the view's edge.
    const int x = m_cols.Start(col, viewWidth());
    const int y = m_rows.Start(row, viewHeight());
    if (x < 0 || y < 0)
        return {};
    return QRect(x, y, ColWidths(col), RowHeights(row));
}

void TStringGrid::MouseToCell(const QPoint &pos, int &col, int &row) const
{
    col = m_cols.IndexAt(pos.x(), viewWidth());
    row = m_rows.IndexAt(pos.y(), viewHeight());
    // A position off either axis leaves both values at -1, so callers need test only one.
    if (col < 0 || row < 0)
        col = row = -1;
}

void TStringGrid::SetOptions(const TGridOptions &options)
{
    m_options = options;
    // Without tracking, dragging the thumb changes the bar value, and so scrolls the grid, only on
    // release.
    verticalScrollBar()->setTracking(options.ThumbTracking);
    horizontalScrollBar()->setTracking(options.ThumbTracking);
    viewport()->update();
}

bool TStringGrid::event(QEvent *event)
{
    // An emptied hint withdraws the hint on display, as the pointer has left the place the
    // hint was about. The hint changes only while the pointer is over the grid, so the hint
    // on display is the grid's, whatever form the window's hint component gave its text.
    if (event->type() == QEvent::ToolTipChange) {
        const bool hadHint = !m_hint.isEmpty();
        m_hint = toolTip();
        if (m_hint.isEmpty() && hadHint && QToolTip::isVisible())
            QToolTip::hideText();
    }
    return QAbstractScrollArea::event(event);
}

void TStringGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    // Mid, not Dark: a style sheet sets Dark to a shade of its background, which a dark skin
    // cannot tell from its cells.
    const QColor line = palette().color(QPalette::Mid);
    // Only the cells in view are walked, and a cell is skipped when its area with its lines misses
    // the dirty rectangle.
    const auto rows = m_rows.VisibleCells(viewHeight());
    const auto cols = m_cols.VisibleCells(viewWidth());
    for (const auto &[row, y] : rows) {
        for (const auto &[col, x] : cols) {
            const QRect rect(x, y, ColWidths(col), RowHeights(row));
            const QRect withLines = rect.adjusted(0, 0, TGridAxis::LineWidth, TGridAxis::LineWidth);
            if (!withLines.intersects(dirty))
                continue;
            // A zero-size cell still gets its lines, so a column sized to nothing shows as a
            // single line.
            if (!rect.isEmpty())
                paintCell(painter, col, row, rect);
            // Each cell draws the line to its right and the line below it, at rect.right() + 1 and
            // rect.bottom() + 1, which matches the room TGridAxis gives each cell.
            painter.fillRect(QRect(rect.right() + 1, rect.top(), TGridAxis::LineWidth, withLines.height()), line);
            painter.fillRect(QRect(rect.left(), rect.bottom() + 1, withLines.width(), TGridAxis::LineWidth), line);
        }
    }
    // The move mark is drawn last, so it lies over the cells.
    if (m_mouseState == TMouseState::MovingCol)
        paintMoveMark(painter);
}

void TStringGrid::paintCell(QPainter &painter, int col, int row, const QRect &rect)
{
    const TGridDrawState state = drawState(col, row);
    // A selected cell is highlighted unless it is the focused one; DrawFocusSelected or RowSelect
    // highlight the focused cell too.
    const bool highlighted = state.testFlag(gdSelected)
        && (!state.testFlag(gdFocused) || m_options.DrawFocusSelected || m_options.RowSelect);
    QPalette::ColorRole background = QPalette::Base;
    QPalette::ColorRole text = QPalette::Text;
    if (state.testFlag(gdFixed)) {
        background = QPalette::Button;
        text = QPalette::ButtonText;
    } else if (highlighted) {
        background = QPalette::Highlight;
        text = QPalette::HighlightedText;
    }

    // The state is saved so that the clip, font, pen and brush set for this cell, and anything a
    // DrawCell handler changes, end with the cell.
    painter.save();
    painter.setClipRect(rect);
    painter.setFont(font());
    painter.setPen(palette().color(text));
    // The pen and brush carry the colours for the cell's state, for a DrawCell handler to draw
    // with.
    painter.setBrush(palette().color(background));
    if (m_options.DefaultDrawing) {
        painter.fillRect(rect, painter.brush());
        painter.drawText(rect.adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_cells.at(col).at(row));
    }
    // Emitted for every painted cell, after the default drawing when that option is on, so a
    // handler can draw over the cell or in place of the default drawing.
    emit DrawCell(&painter, col, row, rect, state);
    painter.restore();

    // The focus frame is drawn after restore, so no clip applies and it lies over any DrawCell
    // drawing. It is drawn only with default drawing and only when a single current cell is shown.
    if (m_options.DefaultDrawing && state.testFlag(gdFocused) && !m_options.RowSelect) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect;
        option.backgroundColor = palette().color(background);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

TStringGrid::TGridDrawState TStringGrid::drawState(int col, int row) const
{
    // Fixed cells report only gdFixed, never selected or focused.
    if (col < FixedCols || row < FixedRows)
        return gdFixed;
    TGridDrawState state;
    if (Selection().contains(col, row))
        state |= gdSelected;
    // gdFocused needs the grid to hold keyboard focus, which is why focus in and out repaint the
    // view.
    if (hasFocus() && col == m_current.x() && row == m_current.y())
        state |= gdFocused;
    return state;
}

void TStringGrid::paintMoveMark(QPainter &painter) const
{
    const int target = m_moveTarget;
    // No mark is drawn when the target column is out of view.
    const int x = m_cols.Start(target, viewWidth());
    if (x < 0)
        return;
    // The mark stands on the side where the dragged column will land.
    const int from = m_pressCell.x();
    // The mark is a 3-pixel band centred on markX: the target's right edge when the column moves
    // right, and its left edge otherwise.
    const int markX = target > from ? x + ColWidths(target) - 1 : x;
    painter.fillRect(QRect(markX - 1, 0, 3, viewHeight()), palette().color(QPalette::Highlight));
}

void TStringGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The view's size changes MaxFirst, so the first cells and the bars are refitted.
    fitView();
}

void TStringGrid::scrollContentsBy(int, int)
{
    // Set while updateScrollBars writes ranges and values, which would otherwise call back here
    // with half-updated bars.
    if (m_syncingScrollBars)
        return;
    // The pixel deltas are ignored: the bar values are cell indexes and are taken as the new top
    // row and left column.
    SetTopRow(verticalScrollBar()->value());
    SetLeftCol(horizontalScrollBar()->value());
}

void TStringGrid::keyPressEvent(QKeyEvent *event)
{
    // Keys left over by a child laid over the grid are not the grid's.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // The Menu key and Shift+F10 ask for a context menu at the current cell.
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        requestContextMenu();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Shift with RangeSelect keeps the anchor and so extends the selection. Ctrl changes what
        // the key does, and navigationTarget returns no target when it only scrolled.
        if (const std::optional<QPoint> target =
                navigationTarget(event->key(), event->modifiers().testFlag(Qt::ControlModifier)))
            moveCurrentIntoView(*target, !(shift && m_options.RangeSelect));
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!m_options.Tabs) {
            event->ignore();
            return;
        }
        // Tab moves forward only without Shift; Backtab always moves backward.
        moveCurrentIntoView(tabTarget(event->key() == Qt::Key_Tab && !shift), true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // With Editing on, GetEditText is emitted for the current cell; otherwise the key goes on
        // to the parent.
        if (m_options.Editing)
            emit GetEditText(Col(), Row());
        else
            event->ignore();
        return;
    default:
        typeIntoEditor(event);
        return;
    }
}

std::optional<QPoint> TStringGrid::navigationTarget(int key, bool ctrl)
{
    // A page is the number of rows fully in view, at least 1 so that paging always moves.
    const int page = qMax(1, VisibleRowCount());
    QPoint target = m_current;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = key == Qt::Key_Up ? -1 : 1;
        // Ctrl+Up and Ctrl+Down scroll by one row without moving the current cell.
        if (ctrl) {
            SetTopRow(TopRow() + step);
            return std::nullopt;
        }
        target.ry() += step;
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = key == Qt::Key_Left ? -1 : 1;
        // With RowSelect the whole row is selected, so Left and Right only scroll the columns.
        if (ctrl || m_options.RowSelect) {
            SetLeftCol(LeftCol() + step);
            return std::nullopt;
        }
        target.rx() += step;
        break;
    }
    case Qt::Key_PageUp:
        // Ctrl+PageUp and Ctrl+PageDown go to the top row in view or to the last row fully in
        // view.
        if (ctrl) {
            target.setY(TopRow());
        } else {
            // Paging moves both the current row and the view by one page. The target may fall
            // outside the rows and is clamped by moveCurrent: for example, row 3 with a page of 10
            // aims at -7 and lands on the first data row.
            target.ry() -= page;
            SetTopRow(TopRow() - page);
        }
        break;
    case Qt::Key_PageDown:
        if (ctrl) {
            target.setY(TopRow() + page - 1);
        } else {
            target.ry() += page;
            SetTopRow(TopRow() + page);
        }
        break;
    case Qt::Key_Home:
        // Ctrl goes to the first data cell. With RowSelect, where the column does not matter, Home
        // goes to the first data row; otherwise it goes to the first data column.
        if (ctrl)
            target = QPoint(FixedCols, FixedRows);
        else if (m_options.RowSelect)
            target.setY(FixedRows);
        else
            target.setX(FixedCols);
        break;
    case Qt::Key_End:
        if (ctrl)
            target = QPoint(ColCount() - 1, RowCount() - 1);
        else if (m_options.RowSelect)
            target.setY(RowCount() - 1);
        else
            target.setX(ColCount() - 1);
        break;
    default:
        return std::nullopt;
    }
    return target;
}

void TStringGrid::moveCurrentIntoView(QPoint target, bool moveAnchor)
{
    if (moveCurrent(target.x(), target.y(), moveAnchor))
        ScrollIntoView(Col(), Row());
}

void TStringGrid::typeIntoEditor(QKeyEvent *event)
{
    const QString typed = event->text();
    // Keys with Ctrl, Alt or Meta count as commands, and text that does not start with a printable
    // character opens no editor.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!m_options.Editing || command || typed.isEmpty() || !typed.at(0).isPrint()) {
        event->ignore();
        return;
    }
    emit GetEditText(Col(), Row());
    // The editor that opened takes the character that opened it.
    QWidget *editor = QApplication::focusWidget();
    // The event is re-sent only to a focused widget inside the grid other than the grid itself, so
    // a key is never looped back into keyPressEvent.
    if (editor && editor != this && isAncestorOf(editor))
        QCoreApplication::sendEvent(editor, event);
}

QPoint TStringGrid::tabTarget(bool forward) const
{
    QPoint target = m_current;
    // Tab walks row by row and wraps: past the last column it goes to the first data column of the
    // next row, and past the last row back to the first. For example, forward from the last cell
    // goes to (FixedCols, FixedRows).
    if (forward) {
        if (++target.rx() >= ColCount()) {
            target.setX(FixedCols);
            if (++target.ry() >= RowCount())
                target.setY(FixedRows);
        }
    } else if (--target.rx() < FixedCols) {
        target.setX(ColCount() - 1);
        if (--target.ry() < FixedRows)
            target.setY(RowCount() - 1);
    }
    return target;
}

bool TStringGrid::focusNextPrevChild(bool next)
{
    // While the grid itself has focus and Tabs is on, returning false leaves Tab and Backtab to
    // keyPressEvent instead of moving focus. From a child, the usual focus chain applies.
    if (m_options.Tabs && hasFocus())
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TStringGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    int col;
    int row;
    MouseToCell(pos, col, row);
    // A right click only reports the cell, both -1 outside the cells, and the screen point; it
    // neither selects nor moves the current cell.
    if (event->button() == Qt::RightButton) {
        emit CellRightClick(col, row, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;

    m_pressPos = pos;
    m_pressCell = QPoint(col, row);
    // A press in the fixed rows near a column border starts sizing that column. Borders are tested
    // before the cell, so such a press never selects.
    if (m_options.ColSizing && pos.y() < m_rows.FixedExtent()) {
        m_sizingIndex = m_cols.BorderAt(pos.x(), viewWidth(), SizingGrip);
        if (m_sizingIndex >= 0) {
            m_mouseState = TMouseState::SizingCol;
            return;
        }
    }
    // Likewise, a press in the fixed columns near a row border starts sizing that row.
    if (m_options.RowSizing && pos.x() < m_cols.FixedExtent()) {
        m_sizingIndex = m_rows.BorderAt(pos.y(), viewHeight(), SizingGrip);
        if (m_sizingIndex >= 0) {
            m_mouseState = TMouseState::SizingRow;
            return;
        }
    }
    if (col < 0)
        return;
    if (!isDataCell(col, row)) {
        // Only a fixed-row cell of a data column can start a column move, and only after the
        // pointer has moved far enough; other fixed presses just wait for the release.
        const bool movable = row < FixedRows && col >= FixedCols && m_options.ColMoving;
        m_mouseState = movable ? TMouseState::MovePending : TMouseState::FixedPressed;
        return;
    }
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier) && m_options.RangeSelect;
    // Remembered so that releasing on the same, already current cell opens the editor, while a
    // click that makes a cell current does not.
    m_pressOnCurrent = !extend && m_pressCell == m_current;
    m_mouseState = TMouseState::Selecting;
    if (moveCurrent(col, row, !extend))
        ScrollIntoView(Col(), Row());
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click comes as this event alone; the scroll area would
    // drop it, and with it the click on the cell the first press made current.
    mousePressEvent(event);
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    switch (m_mouseState) {
    case TMouseState::Idle:
        // With no button down, the pointer only updates the sizing cursor.
        updateSizingCursor(pos);
        break;
    case TMouseState::Selecting: {
        int col;
        int row;
        MouseToCell(pos, col, row);
        // Dragging keeps the anchor and so extends the selection; fixed cells and the space
        // outside the cells are passed over.
        if (isDataCell(col, row) && QPoint(col, row) != m_current && moveCurrent(col, row, false))
            ScrollIntoView(Col(), Row());
        break;
    }
    case TMouseState::SizingCol:
        // The new size is the pointer's distance from the cell's start, at least MinDraggedSize:
        // for example, a column starting at 100 with the pointer at 160 becomes 60 wide.
        SetColWidth(m_sizingIndex, qMax(MinDraggedSize, pos.x() - m_cols.Start(m_sizingIndex, viewWidth())));
        break;
    case TMouseState::SizingRow:
        SetRowHeight(m_sizingIndex, qMax(MinDraggedSize, pos.y() - m_rows.Start(m_sizingIndex, viewHeight())));
        break;
    case TMouseState::MovePending:
        // The move starts only once the pointer has moved the platform's drag distance, so a plain
        // click on a fixed cell stays a click.
        if ((pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_mouseState = TMouseState::MovingCol;
            m_moveTarget = columnDropTarget(pos.x());
            viewport()->update();
        }
        break;
    case TMouseState::MovingCol:
        m_moveTarget = columnDropTarget(pos.x());
        viewport()->update();
        break;
    case TMouseState::FixedPressed:
        break;
    }
    // MouseMove is emitted in every state, after the grid's own handling.
    emit MouseMove(pos, event->modifiers());
}

void TStringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    int col;
    int row;
    MouseToCell(event->position().toPoint(), col, row);
    const QPoint cell(col, row);
    // The state is reset before acting, so MoveColumn and the signals below run with the grid
    // idle, and a release with no press before it does nothing.
    const TMouseState state = std::exchange(m_mouseState, TMouseState::Idle);
    switch (state) {
    case TMouseState::Selecting:
        // The editor opens only when both press and release are on a cell that was already
        // current.
        if (m_options.Editing && m_pressOnCurrent && cell == m_current)
            emit GetEditText(Col(), Row());
        break;
    case TMouseState::MovingCol:
        // The mark is cleared even when MoveColumn does nothing, as happens for a drop on the
        // dragged column itself.
        viewport()->update();
        MoveColumn(m_pressCell.x(), m_moveTarget);
        break;
    case TMouseState::MovePending:
    case TMouseState::FixedPressed:
        // A fixed-cell click counts only when the release is on the pressed cell and the option
        // for fixed columns or fixed rows is on.
        if (cell == m_pressCell
            && ((col < FixedCols && m_options.FixedColClick) || (row < FixedRows && m_options.FixedRowClick)))
            emit FixedCellClick(col, row);
        break;
    case TMouseState::Idle:
    case TMouseState::SizingCol:
    case TMouseState::SizingRow:
        break;
    }
    m_pressOnCurrent = false;
}

int TStringGrid::columnDropTarget(int x) const
{
    // Over the fixed columns, the target is the column just before the view, never a fixed one.
    if (x < m_cols.FixedExtent())
        return qMax(FixedCols, LeftCol() - 1);
    const int col = m_cols.IndexAt(x, viewWidth());
    if (col >= 0)
        return col;
    // Past the last column in view: the last column, or the one beyond the view's edge.
    return qMin(ColCount() - 1, LeftCol() + VisibleColCount());
}

void TStringGrid::updateSizingCursor(const QPoint &pos)
{
    // Shows the sizing cursor exactly where mousePressEvent would start sizing, with the same grip
    // and the same fixed bands.
    if (m_options.ColSizing && pos.y() < m_rows.FixedExtent()
        && m_cols.BorderAt(pos.x(), viewWidth(), SizingGrip) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (m_options.RowSizing && pos.x() < m_cols.FixedExtent()
             && m_rows.BorderAt(pos.y(), viewHeight(), SizingGrip) >= 0)
        viewport()->setCursor(Qt::SplitVCursor);
    else
        viewport()->unsetCursor();
}

void TStringGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click has already been told by CellRightClick; the event stops here so that no
    // window behind the grid opens a menu of its own.
    if (event->reason() != QContextMenuEvent::Mouse)
        requestContextMenu();
    event->accept();
}

void TStringGrid::requestContextMenu()
{
    // The menu goes at the bottom-left of the visible part of the current cell, or at the view's
    // centre when that cell is out of view.
    const QRect cell = CellRect(Col(), Row()).intersected(viewport()->rect());
    const QPoint at = cell.isEmpty() ? viewport()->rect().center() : cell.bottomLeft();
    emit ContextMenuKey(Col(), Row(), viewport()->mapToGlobal(at));
}

void TStringGrid::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // A vertical delta is used when present, else the horizontal one. The remainder carries over
    // between events, so small deltas from a smooth wheel add up: two events of 60 make one step.
    m_wheelRemainder += delta.y() != 0 ? delta.y() : delta.x();
    const QPoint pos = event->position().toPoint();
    while (qAbs(m_wheelRemainder) >= WheelNotch) {
        // A negative delta turns the wheel toward the user and counts as down.
        const bool down = m_wheelRemainder < 0;
        m_wheelRemainder += down ? WheelNotch : -WheelNotch;
        bool handled = false;
        if (down)
            emit MouseWheelDown(event->modifiers(), pos, &handled);
        else
            emit MouseWheelUp(event->modifiers(), pos, &handled);
        // When no handler claims a notch, the current cell moves one row and is scrolled into
        // view.
        if (!handled && moveCurrent(Col(), Row() + (down ? 1 : -1), true))
            ScrollIntoView(Col(), Row());
    }
    // The event is always accepted, so a scroll area behind the grid does not scroll as well.
    event->accept();
}

void TStringGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Focus changes how the current cell is drawn, so the view repaints on focus in and on focus
    // out.
    viewport()->update();
}

void TStringGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

int TStringGrid::viewWidth() const
{
    return viewport()->width();
}

int TStringGrid::viewHeight() const
{
    return viewport()->height();
}

bool TStringGrid::isDataCell(int col, int row) const
{
    return col >= FixedCols && col < ColCount() && row >= FixedRows && row < RowCount();
}

bool TStringGrid::moveCurrent(int col, int row, bool moveAnchor)
{
    // Coordinates are clamped to the data cells, so callers may pass targets past either end.
    col = qBound(FixedCols, col, ColCount() - 1);
    row = qBound(FixedRows, row, RowCount() - 1);
    // A hidden row is passed over in the direction of the move.
    if (m_rows.AnyHidden() && m_rows.Hidden(row)) {
        const int shown = m_rows.Shown(row, row < m_current.y() ? -1 : 1);
        if (shown < 0)
            return false;
        row = shown;
    }
    if (col != m_current.x() || row != m_current.y()) {
        bool canSelect = true;
        // A SelectCell handler may refuse the cell; then nothing changes and false is returned.
        emit SelectCell(col, row, &canSelect);
        if (!canSelect)
            return false;
        m_current = QPoint(col, row);
    }
    // Without RangeSelect the anchor follows every move, so the selection stays a single cell.
    if (moveAnchor || !m_options.RangeSelect)
        m_anchor = m_current;
    viewport()->update();
    // Also true when the cell did not change, so callers still scroll it into view.
    return true;
}

void TStringGrid::ScrollIntoView(int col, int row)
{
    SetTopRow(m_rows.FirstToShow(row, viewHeight()));
    // With RowSelect only the rows scroll; the columns stay where they are.
    if (!m_options.RowSelect)
        SetLeftCol(m_cols.FirstToShow(col, viewWidth()));
}

void TStringGrid::setFirst(TGridAxis &axis, int first, int extent)
{
    if (axis.SetFirst(first, extent))
        topLeftMoved();
}

void TStringGrid::topLeftMoved()
{
    updateScrollBars();
    viewport()->update();
    emit TopLeftChanged();
}

void TStringGrid::clampCurrent()
{
    const auto clamp = [this](QPoint &p) {
        // Only the upper end is clamped here; the counts never drop below one data cell.
        p.setX(qMin(p.x(), ColCount() - 1));
        p.setY(qMin(p.y(), RowCount() - 1));
    };
    clamp(m_current);
    clamp(m_anchor);
}

void TStringGrid::tableChanged()
{
    // Clamping comes first, so the refit and repaint see a current cell inside the table.
    clampCurrent();
    geometryChanged();
}

void TStringGrid::geometryChanged()
{
    fitView();
    viewport()->update();
}

void TStringGrid::fitView()
{
    // The non-short-circuit | refits the columns even when the rows already moved. Re-applying the
    // current first cells pulls them back when the view or the table shrank.
    const bool moved = m_rows.SetFirst(TopRow(), viewHeight()) | m_cols.SetFirst(LeftCol(), viewWidth());
    updateScrollBars();
    if (moved)
        emit TopLeftChanged();
}

void TStringGrid::updateScrollBars()
{
    // The guard stops scrollContentsBy from acting on the values set here, and it is restored on
    // return.
    const QScopedValueRollback guard(m_syncingScrollBars, true);
    QScrollBar *vertical = verticalScrollBar();
    // Ranges and values are cell indexes, from the first scrolled cell up to MaxFirst; the page
    // step is the number of cells fully in view, at least 1.
    vertical->setRange(FixedRows, m_rows.MaxFirst(viewHeight()));
    vertical->setPageStep(qMax(1, VisibleRowCount()));
    vertical->setValue(TopRow());
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setRange(FixedCols, m_cols.MaxFirst(viewWidth()));
    horizontal->setPageStep(qMax(1, VisibleColCount()));
    horizontal->setValue(LeftCol());
}
