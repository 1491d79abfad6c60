#pragma once

#include "platform/grid/gridaxis.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <optional>

class QPainter;

// A grid of texts with one fixed header row and one fixed column, in the manner of the
// string grid of the program's original class library. Cells are addressed (column, row);
// row 0 and column 0 are the fixed cells. The view scrolls by whole rows and columns:
// TopRow and LeftCol are the first scrolled row and column in view, and the view never
// scrolls past the last row or column.
//
// Coordinates (CellRect, MouseToCell, the mouse signals) are those of viewport(); a widget
// laid over a cell, such as an overlay editor, is a child of viewport().
//
// Cells are stored column by column as plain string lists, so a table of a hundred thousand
// rows costs one QString per cell and nothing per row but its height.
class TStringGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum TGridDrawStateFlag {
        gdSelected = 0x1, // inside the selection
        gdFocused = 0x2,  // the current cell while the grid has the focus
        gdFixed = 0x4,    // a cell of the fixed row or the fixed column
    };
    Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
    Q_FLAG(TGridDrawState)

    struct TGridOptions
    {
        bool RangeSelect = true;         // Shift and dragging select a range of cells
        bool RowSelect = false;          // the selection always spans all scrolled columns
        bool DrawFocusSelected = false;  // the focused cell is drawn in the selection colours
        bool ColSizing = false;          // column borders in the fixed row can be dragged
        bool RowSizing = false;          // row borders in the fixed column can be dragged
        bool ColMoving = false;          // a scrolled column moves by dragging its fixed-row cell
        bool Editing = false;            // Enter, F2, a typed character or a click on the current cell emit
                                         // GetEditText; a typed character goes on to the editor that opened
        bool Tabs = false;               // Tab and Shift+Tab move between cells instead of the focus
        bool ThumbTracking = false;      // the view follows the scroll bar thumb while it is dragged
        bool FixedColClick = false;      // clicks on fixed-column cells emit FixedCellClick
        bool FixedRowClick = false;      // clicks on fixed-row cells emit FixedCellClick
        bool DefaultDrawing = true;      // the grid fills each cell and writes its text before DrawCell
    };

    static constexpr int FixedCols = 1;
    static constexpr int FixedRows = 1;

    explicit TStringGrid(QWidget *parent = nullptr);

    // At least one scrolled column and one scrolled row; cells that stay keep their text.
    int ColCount() const { return int(m_cells.size()); }
    void SetColCount(int count);
    int RowCount() const { return m_rows.Count(); }
    void SetRowCount(int count);

    // Cells outside the table read as empty; writes to them are dropped.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);
    QStringList Cols(int col) const;
    // Replaces a whole column; the list is cut or padded to RowCount.
    void SetCols(int col, QStringList texts);
    // Replaces every cell from a list of columns: ColCount becomes the number of columns,
    // RowCount the length of the longest; shorter columns are padded with empty cells.
    void SetTable(QList<QStringList> columns);

    // Inserts an empty row before `row` (FixedRows .. RowCount).
    void InsertRow(int row);
    // Removes a scrolled row; the rows below move up. The last scrolled row is only emptied.
    void RemoveRow(int row);
    // Hidden rows keep their cells and heights but are not shown; the current cell and the
    // view pass over them. Hidden is indexed by row; rows past its end are shown. The current
    // cell, when its row is hidden, moves to the nearest shown row below (else above).
    bool RowHidden(int row) const { return row >= 0 && row < RowCount() && m_rows.Hidden(row); }
    void SetHiddenRows(const QList<bool> &hidden);
    // Moves a scrolled column to another scrolled position with its cells and width; the
    // columns between shift by one toward `fromIndex`. Emits ColumnMoved, then ColWidthsChanged.
    void MoveColumn(int fromIndex, int toIndex);

    // The current cell. Setting it asks SelectCell, collapses the selection onto it and
    // scrolls it into view.
    int Col() const { return m_current.x(); }
    void SetCol(int col);
    int Row() const { return m_current.y(); }
    void SetRow(int row);
    // Left, Top, Right, Bottom are cell indexes, corners included. Setting it puts the anchor
    // at the top left and the current cell at the bottom right without asking SelectCell.
    QRect Selection() const;
    void SetSelection(const QRect &cells);

    int TopRow() const { return m_rows.First(); }
    void SetTopRow(int row);
    int LeftCol() const { return m_cols.First(); }
    void SetLeftCol(int col);
    // Scrolls the least needed to bring a cell fully into view, as far as the view allows.
    void ScrollIntoView(int col, int row);
    // Scrolled rows and columns fully in view from TopRow and LeftCol.
    int VisibleRowCount() const;
    int VisibleColCount() const;

    int ColWidths(int col) const { return m_cols.Size(col); }
    void SetColWidth(int col, int width);
    int RowHeights(int row) const { return m_rows.Size(row); }
    void SetRowHeight(int row, int height);
    // Setting a default size gives it to every column or row.
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return m_rows.DefaultSize(); }
    void SetDefaultRowHeight(int height);

    // The whole rectangle of a cell in view (it may reach past the edge of the view);
    // an empty rectangle when the cell is scrolled out of view.
    QRect CellRect(int col, int row) const;
    // The cell under a point; both -1 when the point is outside the cells.
    void MouseToCell(const QPoint &pos, int &col, int &row) const;

    const TGridOptions &Options() const { return m_options; }
    void SetOptions(const TGridOptions &options);

signals:
    // Paints one cell. The painter is clipped to the cell and prepared for its state: the
    // grid's font, the pen in the text colour and the brush in the background colour of a
    // fixed, selected or normal cell. With DefaultDrawing the grid has already filled the
    // cell and written its text; without it the receiver draws everything.
    void DrawCell(QPainter *painter, int col, int row, const QRect &rect, TStringGrid::TGridDrawState state);
    // The current cell is about to move to (col, row); clear *canSelect to keep it where it is.
    void SelectCell(int col, int row, bool *canSelect);
    // The user asks to edit the current cell (see TGridOptions::Editing).
    void GetEditText(int col, int row);
    // A left click pressed and released on the same fixed cell.
    void FixedCellClick(int col, int row);
    // The right button went down; col and row are -1 outside the cells. The current cell
    // does not move.
    void CellRightClick(int col, int row, const QPoint &globalPos);
    // The menu key or Shift+F10 asks for the menu of the current cell; globalPos is the
    // cell's lower left corner (inside the view).
    void ContextMenuKey(int col, int row, const QPoint &globalPos);
    void MouseMove(const QPoint &pos, Qt::KeyboardModifiers modifiers);
    // One notch of the wheel. Set *handled to replace the grid's own step, which moves the
    // current row by one.
    void MouseWheelDown(Qt::KeyboardModifiers modifiers, const QPoint &pos, bool *handled);
    void MouseWheelUp(Qt::KeyboardModifiers modifiers, const QPoint &pos, bool *handled);
    void ColumnMoved(int fromIndex, int toIndex);
    void ColWidthsChanged();
    void RowHeightsChanged();
    void TopLeftChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class TMouseState { Idle, Selecting, SizingCol, SizingRow, FixedPressed, MovePending, MovingCol };

    int viewWidth() const;
    int viewHeight() const;
    bool isDataCell(int col, int row) const;
    // Moves the current cell (clamped to the scrolled cells) if SelectCell allows it.
    bool moveCurrent(int col, int row, bool moveAnchor);
    void setFirst(TGridAxis &axis, int first, int extent);
    void topLeftMoved();
    void clampCurrent();
    // After the cell count changed: the current cell stays inside, the view re-fits.
    void tableChanged();
    // After sizes or order changed: the view re-fits and repaints.
    void geometryChanged();
    // Keeps the first row and column within the view's bounds and the scroll bars in step.
    void fitView();
    void updateScrollBars();
    void paintCell(QPainter &painter, int col, int row, const QRect &rect);
    TGridDrawState drawState(int col, int row) const;
    void paintMoveMark(QPainter &painter) const;
    QPoint tabTarget(bool forward) const;
    // Where an arrow, page, Home or End key moves the current cell; none when it scrolled the
    // grid instead (with Ctrl, or sideways with whole rows selected).
    std::optional<QPoint> navigationTarget(int key, bool ctrl);
    void moveCurrentIntoView(QPoint target, bool moveAnchor);
    // A printable character opens the editor, which takes it.
    void typeIntoEditor(QKeyEvent *event);
    void requestContextMenu();
    int columnDropTarget(int x) const;
    void updateSizingCursor(const QPoint &pos);

    QList<QStringList> m_cells; // m_cells[col][row]
    TGridAxis m_cols;
    TGridAxis m_rows;
    QPoint m_current{FixedCols, FixedRows};
    QPoint m_anchor{FixedCols, FixedRows};
    TGridOptions m_options;

    TMouseState m_mouseState = TMouseState::Idle;
    QPoint m_pressPos;
    QPoint m_pressCell{-1, -1};
    bool m_pressOnCurrent = false;
    int m_sizingIndex = -1;
    int m_moveTarget = -1;
    int m_wheelRemainder = 0;
    bool m_syncingScrollBars = false;
    QString m_hint;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TStringGrid::TGridDrawState)
