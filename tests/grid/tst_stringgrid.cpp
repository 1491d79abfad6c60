/*
 * Tests the string grid widget through its public calls and through mouse, key, wheel and help
 * events sent to its viewport. Each test starts from a fresh window built by init: the grid, sized
 * so that its viewport is exactly ViewWidth by ViewHeight pixels, sits above a line edit. cleanup
 * deletes that window. Each data-driven test pairs a _data function, whose rows give inputs and
 * the expected cells, rectangles or counts, with a test that fetches one row at a time. Pixel
 * positions are worked out from the geometry constants, so changing a width or height constant
 * changes every expected rectangle and hit cell.
 */
#include "platform/grid/stringgrid.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <memory>

namespace {

// The fixture's geometry: a 16 px marker column and four 100 px columns, a 20 px header and
// 20 px rows, each followed by a 1 px line. The view shows ten whole rows and 10 px of the
// eleventh.
constexpr int MarkerWidth = 16;
// Every data column gets this width through SetDefaultColWidth. Only column 0 is narrowed to
// MarkerWidth.
constexpr int ColWidth = 100;
// The default height of every row, the caption row 0 included.
constexpr int RowHeight = 20;
// Distance from one row's top to the next: the row plus its 1 px line. Row r starts at y = r * 21
// while the top row is 1.
constexpr int RowPitch = RowHeight + 1;
// Data rows are 1..DataRows. Row 0 holds the captions, so RowCount is DataRows + 1 = 101.
constexpr int DataRows = 100;
// 16 + 1 + 4 * 101 = 421. Column 1 spans x 17..116 with its line at 117, column 2 spans 118..217,
// column 3 spans 219..318 and column 4 spans 320..419, with the last line at 420.
constexpr int ViewWidth = MarkerWidth + 1 + 4 * (ColWidth + 1);
// 11 * 21 + 10 = 241. Below the 21 px caption pitch there are 220 px for data: ten whole rows of
// 21 px and 10 px of row 11, which starts at y 231.
constexpr int ViewHeight = 11 * RowPitch + 10;
// 100 - 10 + 1 = 91. Top row 91 shows rows 91..100, so row 100 is the last whole row. This is the
// largest top row the grid accepts.
constexpr int MaxTop = DataRows - 10 + 1;

// The text "col:row" put in each cell by fillTags. A kept or moved cell can then be checked by
// comparing it with the tag of its former position.
QString tag(int col, int row)
{
    return QStringLiteral("%1:%2").arg(col).arg(row);
}

using Cell = QPoint; // (column, row)

} // namespace

// Test class run by QTEST_MAIN. Each private slot is one test; each slot ending in _data supplies
// the rows for the test of the same name.
class TestStringGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countsKeepCells_data();
    void countsKeepCells();
    void cellsOutsideTableAreIgnored();
    void bulkColumns();
    void moveColumn_data();
    void moveColumn();
    void insertAndRemoveRows();
    void hiddenRowsArePassedOver();
    void cellRect_data();
    void cellRect();
    void mouseToCell_data();
    void mouseToCell();
    void mouseToCellInvertsCellRect();
    void topRowStaysWithinTable_data();
    void topRowStaysWithinTable();
    void viewRefitsWhenTableChanges();
    void visibleCounts_data();
    void visibleCounts();
    void fixedCellClick_data();
    void fixedCellClick();
    void rightClick_data();
    void rightClick();
    void wheel_data();
    void wheel();
    void resizeByDrag_data();
    void resizeByDrag();
    void moveColumnByDrag_data();
    void moveColumnByDrag();
    void keyboardNavigation_data();
    void keyboardNavigation();
    void tabLeavesGridWithoutTabsOption();
    void selectionByKeys_data();
    void selectionByKeys();
    void selectionByMouse_data();
    void selectionByMouse();
    void setSelectionDoesNotAskSelectCell();
    void selectCellCanRefuse();
    void editRequests_data();
    void editRequests();
    void overlayKeepsItsKeys();
    void typedCharacterGoesToTheEditor();
    void doubleClickAsksForTheEditor();
    void drawCellStates();
    void drawCellPaints();
    void hintShowsAndWithdraws();
    void scrollBarFollowsThumb_data();
    void scrollBarFollowsThumb();

private:
    void fillTags();
    QString columnOrder() const;
    QPoint centre(int col, int row) const;
    void setOption(bool TStringGrid::TGridOptions::*option, bool on);
    void sendWheel(int delta, Qt::KeyboardModifiers modifiers);
    QWidget *view() const { return m_grid->viewport(); }

    // The grid shares its window with a line edit, so that Tab has somewhere to go.
    std::unique_ptr<QWidget> m_window;
    // Created with m_window as parent, so it is deleted with the window in cleanup and recreated
    // for each test.
    TStringGrid *m_grid = nullptr;
    QLineEdit *m_edit = nullptr;
};

// Builds the fixture. With no frame and both scroll bars off, the viewport is the whole grid, so
// the geometry constants apply directly. The test waits until the window is exposed and active,
// because key events and focus checks need an active window.
void TestStringGrid::init()
{
    m_window = std::make_unique<QWidget>();
    m_grid = new TStringGrid(m_window.get());
    m_edit = new QLineEdit(m_window.get());
    // Placed below the grid so that it never covers the viewport.
    m_edit->move(0, ViewHeight + 10);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row count is set before the sizes. SetDefaultRowHeight and SetDefaultColWidth then apply
    // to every existing row and column, as viewRefitsWhenTableChanges shows for rows.
    m_grid->SetRowCount(DataRows + 1);
    m_grid->SetDefaultRowHeight(RowHeight);
    m_grid->SetDefaultColWidth(ColWidth);
    m_grid->SetColWidth(0, MarkerWidth);
    m_grid->resize(ViewWidth, ViewHeight);
    m_window->resize(ViewWidth, ViewHeight + 50);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    m_grid->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(m_grid->hasFocus());
    // Guards the geometry. Every expected rectangle and hit cell below assumes exactly 421 by 241
    // px.
    QCOMPARE(view()->size(), QSize(ViewWidth, ViewHeight));
}

void TestStringGrid::cleanup()
{
    m_window.reset();
}

// Fills every cell, fixed row 0 and column 0 included, with its tag. Later checks can then tell
// where each text came from.
void TestStringGrid::fillTags()
{
    for (int col = 0; col < m_grid->ColCount(); ++col)
        for (int row = 0; row < m_grid->RowCount(); ++row)
            m_grid->SetCells(col, row, tag(col, row));
}

// The caption letters of the data columns in their current order.
QString TestStringGrid::columnOrder() const
{
    QString order;
    for (int col = 1; col < m_grid->ColCount(); ++col)
        order += m_grid->Cells(col, 0);
    return order;
}

// Viewport point in the middle of a cell. It is only meaningful for cells whose CellRect is not
// empty, that is cells currently in view.
QPoint TestStringGrid::centre(int col, int row) const
{
    return m_grid->CellRect(col, row).center();
}

// Options are read, changed and written back as a whole struct, because SetOptions takes all the
// flags at once. A pointer to member picks the flag, for example &TGridOptions::Editing.
void TestStringGrid::setOption(bool TStringGrid::TGridOptions::*option, bool on)
{
    TStringGrid::TGridOptions options = m_grid->Options();
    options.*option = on;
    m_grid->SetOptions(options);
}

// Sends one vertical wheel event at the centre of cell (2, 3) with no pixel delta. A delta of 120
// is one notch in Qt's units; negative values roll toward the user, which the grid turns into
// MouseWheelDown.
void TestStringGrid::sendWheel(int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF pos = centre(2, 3);
    QWheelEvent event(pos, view()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view(), &event);
}

// Rows give the new column and row counts and the counts the grid should end with. The last row
// asks for 0 columns and -3 rows and expects 2 of each, which shows that both counts are clamped
// to a minimum of 2.
void TestStringGrid::countsKeepCells_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expectedCols");
    QTest::addColumn<int>("expectedRows");

    QTest::newRow("more rows") << 5 << 150 << 5 << 150;
    QTest::newRow("fewer rows") << 5 << 7 << 5 << 7;
    QTest::newRow("more columns") << 8 << 101 << 8 << 101;
    QTest::newRow("fewer columns") << 3 << 101 << 3 << 101;
    QTest::newRow("below the minimum") << 0 << -3 << 2 << 2;
}

// After fillTags on the 5 by 101 fixture, resizing keeps each cell that lies in both the old and
// new table. New cells are empty and new rows and columns take the default size. The current cell
// must fall inside the new bounds.
void TestStringGrid::countsKeepCells()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, expectedCols);
    QFETCH(int, expectedRows);
    fillTags();

    m_grid->SetColCount(cols);
    m_grid->SetRowCount(rows);

    QCOMPARE(m_grid->ColCount(), expectedCols);
    QCOMPARE(m_grid->RowCount(), expectedRows);
    for (int col = 0; col < expectedCols; ++col) {
        for (int row = 0; row < expectedRows; ++row) {
            // Only cells of the original 5 columns and rows 0..100 ever had a tag. Cells added by
            // growing, such as column 7 or row 149, must read empty.
            const bool kept = col < 5 && row <= DataRows;
            QCOMPARE(m_grid->Cells(col, row), kept ? tag(col, row) : QString());
        }
    }
    QCOMPARE(m_grid->ColWidths(expectedCols - 1), ColWidth);
    QCOMPARE(m_grid->RowHeights(expectedRows - 1), RowHeight);
    QVERIFY(m_grid->Row() < expectedRows);
    QVERIFY(m_grid->Col() < expectedCols);
}

// Writing outside the table does nothing and does not grow it. Reading outside it returns an empty
// string, and asking for column 7 returns an empty list.
void TestStringGrid::cellsOutsideTableAreIgnored()
{
    m_grid->SetCells(5, 1, QStringLiteral("x"));
    m_grid->SetCells(1, DataRows + 1, QStringLiteral("x"));
    m_grid->SetCells(-1, 0, QStringLiteral("x"));

    QCOMPARE(m_grid->ColCount(), 5);
    QCOMPARE(m_grid->RowCount(), DataRows + 1);
    QCOMPARE(m_grid->Cells(5, 1), QString());
    QCOMPARE(m_grid->Cells(1, -1), QString());
    QCOMPARE(m_grid->Cols(7), QStringList());
}

// SetCols pads a short list with empty strings up to RowCount and cuts a long one at RowCount,
// never changing the row count. SetTable sets the column count from the number of lists and the
// row count from the longest list, 3 here.
void TestStringGrid::bulkColumns()
{
    m_grid->SetCols(2, {QStringLiteral("h"), QStringLiteral("a")});
    QCOMPARE(m_grid->Cols(2).size(), DataRows + 1);
    QCOMPARE(m_grid->Cells(2, 1), QStringLiteral("a"));
    QCOMPARE(m_grid->Cells(2, 2), QString());

    // 150 items for 101 rows. Only the first 101 are kept, so the last row gets "z" and the count
    // stays 101.
    QStringList tooLong(DataRows + 50, QStringLiteral("z"));
    m_grid->SetCols(3, tooLong);
    QCOMPARE(m_grid->RowCount(), DataRows + 1);
    QCOMPARE(m_grid->Cells(3, DataRows), QStringLiteral("z"));

    QSignalSpy widths(m_grid, &TStringGrid::ColWidthsChanged);
    m_grid->SetTable({{QStringLiteral("m0")}, {QStringLiteral("c"), QStringLiteral("r1"), QStringLiteral("r2")},
                      {QStringLiteral("d")}});
    QCOMPARE(m_grid->ColCount(), 3);
    QCOMPARE(m_grid->RowCount(), 3);
    QCOMPARE(m_grid->Cells(1, 2), QStringLiteral("r2"));
    QCOMPARE(m_grid->Cells(2, 0), QStringLiteral("d"));
    // Column 2 had only its caption "d", so rows 1 and 2 of it are padded with empty text.
    QCOMPARE(m_grid->Cells(2, 2), QString());
    QCOMPARE(m_grid->Cells(0, 0), QStringLiteral("m0"));
    QCOMPARE(m_grid->RowHeights(2), RowHeight);
    // ColWidthsChanged fires once for the whole SetTable, not once per column.
    QCOMPARE(widths.count(), 1);
}

// from and to are the column indexes passed to MoveColumn. order is the caption letters of columns
// 1..4 afterwards; moved tells whether the grid signals a move. Column 0 is fixed and cannot move,
// so the last three rows must leave ABCD untouched.
void TestStringGrid::moveColumn_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("moved");

    // Moving column 1 to 4 takes A out and puts it last: BCDA.
    QTest::newRow("first to last") << 1 << 4 << "BCDA" << true;
    QTest::newRow("last to first") << 4 << 1 << "DABC" << true;
    QTest::newRow("neighbours") << 2 << 3 << "ACBD" << true;
    // Swapping two neighbours gives the same order whichever of them is moved.
    QTest::newRow("backward inside") << 3 << 2 << "ACBD" << true;
    QTest::newRow("onto itself") << 3 << 3 << "ABCD" << false;
    QTest::newRow("fixed column") << 0 << 2 << "ABCD" << false;
    // Column 5 does not exist with five columns (0..4), so nothing moves.
    QTest::newRow("past the end") << 1 << 5 << "ABCD" << false;
}

// Each column gets a caption letter, a lower-case letter in row 77 and the width 50 + its original
// index. After the move, both the row-77 text and the width must have followed the caption. With a
// move, ColumnMoved(from, to) must come before ColWidthsChanged; without one, neither fires.
void TestStringGrid::moveColumn()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    QFETCH(bool, moved);
    const QString letters = QStringLiteral("ABCD");
    for (int col = 1; col <= 4; ++col) {
        m_grid->SetCells(col, 0, letters.at(col - 1));
        m_grid->SetCells(col, 77, letters.at(col - 1).toLower());
        m_grid->SetColWidth(col, 50 + col);
    }
    // Column 3 holds "C". Whatever the move, the current column must still be the one whose
    // caption is C.
    m_grid->SetCol(3);
    QStringList events;
    connect(m_grid, &TStringGrid::ColumnMoved, this,
            [&](int f, int t) { events << QStringLiteral("moved %1 %2").arg(f).arg(t); });
    connect(m_grid, &TStringGrid::ColWidthsChanged, this, [&] { events << QStringLiteral("widths"); });

    m_grid->MoveColumn(from, to);

    QCOMPARE(columnOrder(), order);
    for (int col = 1; col <= 4; ++col) {
        // Recovers the original index from the caption letter, for example "B" gives 2. That index
        // is used to check the row-77 letter and the width 52.
        const int original = letters.indexOf(m_grid->Cells(col, 0)) + 1;
        QCOMPARE(m_grid->Cells(col, 77), letters.at(original - 1).toLower());
        QCOMPARE(m_grid->ColWidths(col), 50 + original);
    }
    // The current cell stays on the column it was on.
    QCOMPARE(m_grid->Cells(m_grid->Col(), 0), QStringLiteral("C"));
    const QStringList expected = moved ? QStringList{QStringLiteral("moved %1 %2").arg(from).arg(to), "widths"}
                                       : QStringList();
    QCOMPARE(events, expected);
}

// Rows 2..50 and 90..100 hidden: row 51 stands right below row 1, keys, the wheel and the
// view pass over the hidden rows, and the last page ends at row 89.
void TestStringGrid::hiddenRowsArePassedOver()
{
    fillTags();
    // Row 20 is current before it gets hidden, so the test also checks where the current row goes.
    m_grid->SetRow(20);
    QList<bool> hidden(DataRows + 1, false);
    for (int row = 2; row <= 50; ++row)
        hidden[row] = true;
    for (int row = 90; row <= DataRows; ++row)
        hidden[row] = true;
    m_grid->SetHiddenRows(hidden);
    // The current row was hidden, so it moves to the next shown row below it, 51.
    QCOMPARE(m_grid->Row(), 51);
    QVERIFY(m_grid->RowHidden(2) && !m_grid->RowHidden(51) && !m_grid->RowHidden(0));
    m_grid->SetTopRow(1);
    QCOMPARE(m_grid->TopRow(), 1);
    QCOMPARE(m_grid->CellRect(1, 51).top(), m_grid->CellRect(1, 1).top() + RowPitch);
    // A hidden row takes no space, and its CellRect is empty.
    QVERIFY(m_grid->CellRect(1, 2).isEmpty());
    int col = -1, row = -1;
    // Second data row position on screen, y = 2 * 21 + 5 = 47. With rows 2..50 hidden, that
    // position shows row 51.
    m_grid->MouseToCell(QPoint(MarkerWidth + 5, RowPitch * 2 + 5), col, row);
    QCOMPARE(row, 51);

    m_grid->SetRow(1);
    QTest::keyClick(m_grid, Qt::Key_Down);
    QCOMPARE(m_grid->Row(), 51);
    QTest::keyClick(m_grid, Qt::Key_Up);
    QCOMPARE(m_grid->Row(), 1);
    // Asking for a hidden top row lands on a shown one in the direction of the request. From top
    // 1, row 2 becomes 51; from top 51, row 50 becomes 1.
    m_grid->SetTopRow(2);
    QCOMPARE(m_grid->TopRow(), 51);
    m_grid->SetTopRow(50);
    QCOMPARE(m_grid->TopRow(), 1);
    // The last page: ten shown rows up to 89.
    m_grid->SetTopRow(DataRows);
    // The shown rows are 1 and 51..89. Ten whole rows ending at 89 start at 80.
    QCOMPARE(m_grid->TopRow(), 80);
    QTest::keyClick(m_grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m_grid->Row(), 89);

    // Shown again, the rows are where they were.
    m_grid->SetHiddenRows({});
    m_grid->SetTopRow(1);
    QCOMPARE(m_grid->CellRect(1, 2).top(), m_grid->CellRect(1, 1).top() + RowPitch);
    QCOMPARE(m_grid->Cells(1, 30), tag(1, 30));
}

void TestStringGrid::insertAndRemoveRows()
{
    // Row 5 is current. Inserting and removing rows above it must carry the current row along with
    // its content.
    fillTags();
    m_grid->SetRow(5);

    // The new row 3 is empty. Old rows 3..100 shift down by one, so row 101 now holds the tag of
    // old row 100 and the current row goes from 5 to 6.
    m_grid->InsertRow(3);
    QCOMPARE(m_grid->RowCount(), DataRows + 2);
    QCOMPARE(m_grid->Cells(1, 2), tag(1, 2));
    QCOMPARE(m_grid->Cells(1, 3), QString());
    QCOMPARE(m_grid->Cells(1, 4), tag(1, 3));
    QCOMPARE(m_grid->Cells(0, DataRows + 1), tag(0, DataRows));
    QCOMPARE(m_grid->Row(), 6);

    // Removing row 3 undoes the insertion and moves the current row back to 5. Removing row 1
    // shifts everything up once more, leaving tag(0, 2) in row 1 and the current row at 4.
    m_grid->RemoveRow(3);
    m_grid->RemoveRow(1);
    QCOMPARE(m_grid->RowCount(), DataRows);
    QCOMPARE(m_grid->Cells(0, 1), tag(0, 2));
    QCOMPARE(m_grid->Cells(4, DataRows - 1), tag(4, DataRows));
    QCOMPARE(m_grid->Row(), 4);

    // Removing the caption row 0, or row 100, which no longer exists with 100 rows (0..99), is
    // ignored.
    m_grid->RemoveRow(0);
    m_grid->RemoveRow(DataRows);
    QCOMPARE(m_grid->RowCount(), DataRows);

    // At the minimum of 2 rows, RemoveRow(1) keeps the count at 2 but empties the data row. The
    // caption row keeps its tags.
    m_grid->SetRowCount(2);
    m_grid->RemoveRow(1);
    QCOMPARE(m_grid->RowCount(), 2);
    QCOMPARE(m_grid->Cells(0, 1), QString());
    QCOMPARE(m_grid->Cells(2, 1), QString());
    QCOMPARE(m_grid->Cells(2, 0), tag(2, 0));
}

// Rows give a cell, the top row and left column to scroll to, a width for column 2, and the
// expected CellRect. The rectangle excludes the 1 px line. An empty QRect means the cell is not in
// view.
void TestStringGrid::cellRect_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("secondWidth");
    QTest::addColumn<QRect>("rect");

    QTest::newRow("corner") << 0 << 0 << 1 << 1 << ColWidth << QRect(0, 0, MarkerWidth, RowHeight);
    QTest::newRow("caption") << 1 << 0 << 1 << 1 << ColWidth << QRect(17, 0, ColWidth, RowHeight);
    // Column 2 starts at 16 + 1 + 100 + 1 = 118, and row 1 starts at 21.
    QTest::newRow("data") << 2 << 1 << 1 << 1 << ColWidth << QRect(118, RowPitch, ColWidth, RowHeight);
    // Row 11 is only partly in view, yet its rect is the full 20 px from y 231, not clipped at the
    // viewport edge.
    QTest::newRow("partly in view") << 4 << 11 << 1 << 1 << ColWidth << QRect(320, 231, ColWidth, RowHeight);
    QTest::newRow("below the view") << 1 << 12 << 1 << 1 << ColWidth << QRect();
    // Scrolled to top row 40, row 40 is drawn right under the caption, at y 21.
    QTest::newRow("scrolled to the top") << 3 << 40 << 40 << 1 << ColWidth << QRect(219, RowPitch, ColWidth, RowHeight);
    QTest::newRow("scrolled above") << 3 << 39 << 40 << 1 << ColWidth << QRect();
    // The marker column does not scroll horizontally and follows the rows vertically. Row 45 is
    // the sixth row below top row 40, at 6 * 21 = 126.
    QTest::newRow("marker of a scrolled row") << 0 << 45 << 40 << 1 << ColWidth
                                              << QRect(0, 6 * RowPitch, MarkerWidth, RowHeight);
    // With LeftCol 2, column 1 is scrolled out of view and has no rect.
    QTest::newRow("scrolled left") << 1 << 1 << 1 << 2 << 300 << QRect();
    // Column 2, 300 px wide, starts at 17 right after the marker column. Its line ends at 317, so
    // column 3 starts at 318.
    QTest::newRow("scrolled to the left") << 3 << 1 << 1 << 2 << 300 << QRect(17 + 301, RowPitch, ColWidth, RowHeight);
}

void TestStringGrid::cellRect()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, secondWidth);
    QFETCH(QRect, rect);
    m_grid->SetColWidth(2, secondWidth);
    m_grid->SetTopRow(top);
    m_grid->SetLeftCol(left);
    QCOMPARE(m_grid->TopRow(), top);
    QCOMPARE(m_grid->LeftCol(), left);

    QCOMPARE(m_grid->CellRect(col, row), rect);
}

// rows sets the row count, pos is a viewport point and cell is the expected hit. The grid lines
// belong to the cell on their left or above them, and (-1, -1) means no cell.
void TestStringGrid::mouseToCell_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<Cell>("cell");

    QTest::newRow("corner") << DataRows << QPoint(0, 0) << Cell(0, 0);
    // x 16 is the line right after the 16 px marker column, so it still counts as column 0.
    QTest::newRow("line after the marker column") << DataRows << QPoint(16, 30) << Cell(0, 1);
    QTest::newRow("first data column") << DataRows << QPoint(17, 30) << Cell(1, 1);
    QTest::newRow("line under the caption") << DataRows << QPoint(50, 20) << Cell(1, 0);
    // (420, 240) is the last line pixel after column 4 and the bottom pixel of partly shown row
    // 11.
    QTest::newRow("bottom right, partly shown row") << DataRows << QPoint(420, 240) << Cell(4, 11);
    // With 3 rows (0..2), y 68 lies where row 3 would be, so there is no cell.
    QTest::newRow("below the last row") << 3 << QPoint(50, 3 * RowPitch + 5) << Cell(-1, -1);
    QTest::newRow("left of the view") << DataRows << QPoint(-1, 30) << Cell(-1, -1);
    // x 421 is one pixel past the viewport width.
    QTest::newRow("right of the view") << DataRows << QPoint(ViewWidth, 30) << Cell(-1, -1);
}

// col and row start at 99 so that the test notices if MouseToCell leaves them unset.
void TestStringGrid::mouseToCell()
{
    QFETCH(int, rows);
    QFETCH(QPoint, pos);
    QFETCH(Cell, cell);
    m_grid->SetRowCount(rows);

    int col = 99;
    int row = 99;
    m_grid->MouseToCell(pos, col, row);
    QCOMPARE(Cell(col, row), cell);
}

// Uneven sizes and a scrolled view: column 2 is 37 px wide, row 45 is 55 px tall and the top row
// is 40. Every cell with a non-empty rect is probed at its top-left, centre and bottom-right
// pixels. Any of these inside the viewport must hit that same cell.
void TestStringGrid::mouseToCellInvertsCellRect()
{
    m_grid->SetColWidth(2, 37);
    m_grid->SetRowHeight(45, 55);
    m_grid->SetTopRow(40);
    for (int row = 0; row < m_grid->RowCount(); ++row) {
        for (int col = 0; col < m_grid->ColCount(); ++col) {
            const QRect rect = m_grid->CellRect(col, row);
            if (rect.isEmpty())
                continue;
            for (const QPoint &corner : {rect.topLeft(), rect.center(), rect.bottomRight()}) {
                int hitCol;
                int hitRow;
                m_grid->MouseToCell(corner, hitCol, hitRow);
                // The partly shown row 11-equivalent reaches past the viewport, so its bottom
                // pixels are skipped.
                if (view()->rect().contains(corner))
                    QCOMPARE(Cell(hitCol, hitRow), Cell(col, row));
            }
        }
    }
}

// rows is the row count, requested is what SetTopRow receives, and top is what TopRow must return.
void TestStringGrid::topRowStaysWithinTable_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("top");

    QTest::newRow("inside") << DataRows + 1 << 50 << 50;
    QTest::newRow("last screenful") << DataRows + 1 << MaxTop << MaxTop;
    // Any top past 91 would leave space below row 100, so it is clamped back to MaxTop.
    QTest::newRow("one past") << DataRows + 1 << MaxTop + 1 << MaxTop;
    QTest::newRow("far past") << DataRows + 1 << 100000 << MaxTop;
    // Row 0 is the fixed caption and never scrolls, so the smallest top row is 1.
    QTest::newRow("the header") << DataRows + 1 << 0 << 1;
    QTest::newRow("negative") << DataRows + 1 << -5 << 1;
    // Five rows fit in the view, so the only top row is 1.
    QTest::newRow("table fits the view") << 5 << 3 << 1;
}

void TestStringGrid::topRowStaysWithinTable()
{
    QFETCH(int, rows);
    QFETCH(int, requested);
    QFETCH(int, top);
    m_grid->SetRowCount(rows);

    m_grid->SetTopRow(requested);
    QCOMPARE(m_grid->TopRow(), top);
    // The vertical scroll bar counts in rows. Its value is the top row, and its maximum is the
    // largest top row: max(1, rows - 10), which is 91 for 101 rows and 1 for 5.
    QCOMPARE(m_grid->verticalScrollBar()->value(), top);
    QCOMPARE(m_grid->verticalScrollBar()->maximum(), qMax(1, rows - 10));
    QVERIFY(m_grid->TopRow() + m_grid->VisibleRowCount() <= m_grid->RowCount());
    // Only the largest top row shows the last row as the last whole row of the view.
    QCOMPARE(m_grid->TopRow() + m_grid->VisibleRowCount() == m_grid->RowCount(), top == qMax(1, rows - 10));
}

// Checks that size and count changes move the top row only when the rows below it stop filling the
// view. TopLeftChanged fires once for each actual move.
void TestStringGrid::viewRefitsWhenTableChanges()
{
    QSignalSpy topLeft(m_grid, &TStringGrid::TopLeftChanged);
    m_grid->SetTopRow(MaxTop);
    QCOMPARE(topLeft.count(), 1);

    // A taller last row leaves the top row valid; a shorter one lets one more row in.
    m_grid->SetRowHeight(DataRows, 3 * RowHeight + 2);
    QCOMPARE(m_grid->TopRow(), MaxTop);
    // Row 100 now takes 63 px, as much as three ordinary rows. From top 93, seven rows of 21 px
    // plus 63 px make 210 px, which fits in 220. From top 92 it would need 231, so the largest top
    // row becomes 93.
    QCOMPARE(m_grid->verticalScrollBar()->maximum(), MaxTop + 2);
    m_grid->SetRowHeight(DataRows, 9);
    // Row 100 now takes 10 px. From top 90, ten rows of 21 px plus 10 make 220, an exact fit. The
    // view would otherwise end in an empty gap, so the top row moves up to 90.
    QCOMPARE(m_grid->TopRow(), MaxTop - 1);
    QCOMPARE(m_grid->TopRow() + m_grid->VisibleRowCount(), m_grid->RowCount());
    QCOMPARE(topLeft.count(), 2);

    m_grid->SetRowCount(50);
    // Cutting the table to 50 rows (0..49) also refits the view so that row 49 is its last whole
    // row.
    QCOMPARE(m_grid->TopRow() + m_grid->VisibleRowCount(), 50);

    m_grid->resize(ViewWidth, ViewHeight + 3 * RowPitch);
    QCOMPARE(m_grid->TopRow() + m_grid->VisibleRowCount(), 50);
    // 63 px taller leaves 283 px for data, which holds 13 rows of 21 px with 10 px to spare.
    QCOMPARE(m_grid->VisibleRowCount(), 13);

    // The new default applies to every existing row, the caption row included.
    m_grid->SetDefaultRowHeight(2 * RowHeight);
    QCOMPARE(m_grid->RowHeights(0), 2 * RowHeight);
    QCOMPARE(m_grid->RowHeights(49), 2 * RowHeight);
    QCOMPARE(m_grid->VisibleRowCount(), 6);
    // At 41 px per row, 263 px of data area holds 6 rows. The top row keeps 37, set by the refit
    // above (50 - 13), because taller rows leave no gap below row 49.
    QCOMPARE(m_grid->TopRow(), 37);
}

// tallRowHeight is set on row 1 and wideColWidth on column 4. The visible counts include whole
// rows and whole columns only.
void TestStringGrid::visibleCounts_data()
{
    QTest::addColumn<int>("tallRowHeight");
    QTest::addColumn<int>("wideColWidth");
    QTest::addColumn<int>("visibleRows");
    QTest::addColumn<int>("visibleCols");

    QTest::newRow("uniform") << RowHeight << ColWidth << 10 << 4;
    // Row 1 at 41 px plus its line takes two ordinary pitches, 42 px. That leaves room for 8 more
    // rows, 9 in all.
    QTest::newRow("one tall row") << 2 * RowHeight + 1 << ColWidth << 9 << 4;
    // The top row alone does not fit in the 220 px data area, so not one whole row is counted.
    QTest::newRow("a row taller than the view") << 400 << ColWidth << 0 << 4;
    // Column 4 would then end at 469, past the 421 px viewport, so only columns 1..3 count.
    QTest::newRow("one wide column") << RowHeight << ColWidth + 50 << 10 << 3;
}

void TestStringGrid::visibleCounts()
{
    QFETCH(int, tallRowHeight);
    QFETCH(int, wideColWidth);
    QFETCH(int, visibleRows);
    QFETCH(int, visibleCols);
    m_grid->SetRowHeight(1, tallRowHeight);
    m_grid->SetColWidth(4, wideColWidth);

    QCOMPARE(m_grid->VisibleRowCount(), visibleRows);
    QCOMPARE(m_grid->VisibleColCount(), visibleCols);
}

// colClick and rowClick set the FixedColClick and FixedRowClick options. The mouse is pressed on
// one cell and released on another; reported is the cell FixedCellClick must carry, or (-1, -1)
// for no signal. FixedColClick covers column 0, the corner included, and FixedRowClick covers
// captions outside column 0.
void TestStringGrid::fixedCellClick_data()
{
    QTest::addColumn<bool>("colClick");
    QTest::addColumn<bool>("rowClick");
    QTest::addColumn<Cell>("pressed");
    QTest::addColumn<Cell>("released");
    QTest::addColumn<Cell>("reported");

    const Cell none(-1, -1);
    QTest::newRow("marker cell") << true << false << Cell(0, 5) << Cell(0, 5) << Cell(0, 5);
    QTest::newRow("corner") << true << false << Cell(0, 0) << Cell(0, 0) << Cell(0, 0);
    QTest::newRow("caption, only the column reported") << true << false << Cell(2, 0) << Cell(2, 0) << none;
    QTest::newRow("caption reported") << false << true << Cell(2, 0) << Cell(2, 0) << Cell(2, 0);
    QTest::newRow("marker cell not reported") << false << true << Cell(0, 5) << Cell(0, 5) << none;
    QTest::newRow("released on another cell") << true << true << Cell(0, 5) << Cell(0, 6) << none;
    QTest::newRow("data cell") << true << true << Cell(2, 5) << Cell(2, 5) << none;
}

void TestStringGrid::fixedCellClick()
{
    QFETCH(bool, colClick);
    QFETCH(bool, rowClick);
    QFETCH(Cell, pressed);
    QFETCH(Cell, released);
    QFETCH(Cell, reported);
    setOption(&TStringGrid::TGridOptions::FixedColClick, colClick);
    setOption(&TStringGrid::TGridOptions::FixedRowClick, rowClick);
    // Column moving is on, so a caption press that is not dragged must still end as a click.
    setOption(&TStringGrid::TGridOptions::ColMoving, true);
    QSignalSpy clicks(m_grid, &TStringGrid::FixedCellClick);

    QTest::mousePress(view(), Qt::LeftButton, {}, centre(pressed.x(), pressed.y()));
    QTest::mouseRelease(view(), Qt::LeftButton, {}, centre(released.x(), released.y()));

    QCOMPARE(clicks.count(), reported.x() < 0 ? 0 : 1);
    if (reported.x() >= 0)
        QCOMPARE(Cell(clicks.at(0).at(0).toInt(), clicks.at(0).at(1).toInt()), reported);
    // A press on a fixed cell does not move the current cell away from (1, 1), where a fresh
    // fixture starts.
    if (pressed.x() == 0 || pressed.y() == 0)
        QCOMPARE(Cell(m_grid->Col(), m_grid->Row()), Cell(1, 1));
}

void TestStringGrid::rightClick_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<Cell>("cell");

    // x = 17 + 202 + 50 = 269 lies in column 3 and y = 157 lies in row 7, whose pixels span
    // 147..166.
    QTest::newRow("data cell") << DataRows + 1 << QPoint(17 + 2 * (ColWidth + 1) + 50, 7 * RowPitch + 10) << Cell(3, 7);
    QTest::newRow("marker cell") << DataRows + 1 << QPoint(5, 7 * RowPitch + 3) << Cell(0, 7);
    QTest::newRow("caption") << DataRows + 1 << QPoint(150, 5) << Cell(2, 0);
    // With 4 rows (0..3), y 114 is below the table. The signal is still sent, carrying (-1, -1).
    QTest::newRow("below the last row") << 4 << QPoint(150, 4 * RowPitch + 30) << Cell(-1, -1);
}

// CellRightClick carries the hit cell and the click point in global coordinates. A right click
// never changes the current cell.
void TestStringGrid::rightClick()
{
    QFETCH(int, rows);
    QFETCH(QPoint, pos);
    QFETCH(Cell, cell);
    m_grid->SetRowCount(rows);
    QSignalSpy clicks(m_grid, &TStringGrid::CellRightClick);

    QTest::mouseClick(view(), Qt::RightButton, {}, pos);

    QCOMPARE(clicks.count(), 1);
    QCOMPARE(Cell(clicks.at(0).at(0).toInt(), clicks.at(0).at(1).toInt()), cell);
    QCOMPARE(clicks.at(0).at(2).toPoint(), view()->mapToGlobal(pos));
    QCOMPARE(Cell(m_grid->Col(), m_grid->Row()), Cell(1, 1));
}

// deltas are sent one after another with Ctrl+Shift held. downs and ups count the MouseWheelDown
// and MouseWheelUp signals. row and top are the current and top rows afterwards. When handled is
// true, the receiver sets *done and the grid does not move.
void TestStringGrid::wheel_data()
{
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top");

    QTest::newRow("down") << false << 5 << QList<int>{-120} << 1 << 0 << 6 << 1;
    QTest::newRow("up") << false << 5 << QList<int>{120} << 0 << 1 << 4 << 1;
    // Handled notches still emit their signals, one down and two up, but the current row stays at
    // 5.
    QTest::newRow("handled by the owner") << true << 5 << QList<int>{-120, 120, 120} << 1 << 2 << 5 << 1;
    QTest::newRow("two notches at once") << false << 5 << QList<int>{-240} << 2 << 0 << 7 << 1;
    // Three half notches add up to 180. One full notch of 120 moves one row, and the other 60
    // stays in the accumulator.
    QTest::newRow("half notches add up") << false << 5 << QList<int>{-60, -60, -60} << 1 << 0 << 6 << 1;
    // Row 11 is only partly shown, so moving there scrolls the top row to 2 to make it the last
    // whole row.
    QTest::newRow("scrolls the row into view") << false << 10 << QList<int>{-120} << 1 << 0 << 11 << 2;
    // At the last row the signal is still emitted, though the row cannot move further.
    QTest::newRow("stops at the last row") << false << DataRows << QList<int>{-120} << 1 << 0 << DataRows << MaxTop;
    QTest::newRow("stops at the first row") << false << 1 << QList<int>{120} << 0 << 1 << 1 << 1;
}

void TestStringGrid::wheel()
{
    QFETCH(bool, handled);
    QFETCH(int, startRow);
    QFETCH(QList<int>, deltas);
    QFETCH(int, downs);
    QFETCH(int, ups);
    QFETCH(int, row);
    QFETCH(int, top);
    m_grid->SetRow(startRow);
    QList<Qt::KeyboardModifiers> modifiers;
    // Receiver of both wheel signals. It records the modifiers, checks that the position is the
    // event's viewport point, and answers through done.
    const auto hook = [&](Qt::KeyboardModifiers held, const QPoint &pos, bool *done) {
        modifiers << held;
        QCOMPARE(pos, centre(2, 3));
        *done = handled;
    };
    QSignalSpy down(m_grid, &TStringGrid::MouseWheelDown);
    QSignalSpy up(m_grid, &TStringGrid::MouseWheelUp);
    connect(m_grid, &TStringGrid::MouseWheelDown, this, hook);
    connect(m_grid, &TStringGrid::MouseWheelUp, this, hook);

    for (int delta : deltas)
        sendWheel(delta, Qt::ControlModifier | Qt::ShiftModifier);

    QCOMPARE(down.count(), downs);
    QCOMPARE(up.count(), ups);
    QCOMPARE(m_grid->Row(), row);
    QCOMPARE(m_grid->TopRow(), top);
    for (Qt::KeyboardModifiers held : modifiers)
        QCOMPARE(held, Qt::ControlModifier | Qt::ShiftModifier);
}

// press is where the button goes down and drag is the offset to the release point. Expected
// results are column 1's width, row 3's height and the count of each size signal. Columns are
// sized only from the caption row and rows only from the marker column.
void TestStringGrid::resizeByDrag_data()
{
    QTest::addColumn<bool>("colSizing");
    QTest::addColumn<bool>("rowSizing");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<int>("col1Width");
    QTest::addColumn<int>("row3Height");
    QTest::addColumn<int>("widthSignals");
    QTest::addColumn<int>("heightSignals");

    // (117, 10) is the line after column 1 inside the caption row.
    const QPoint colBorder(17 + ColWidth, 10);
    // (8, 83) is the line under row 3 inside the marker column. Row 3 starts at y 63.
    const QPoint rowBorder(8, 3 * RowPitch + RowHeight);
    QTest::newRow("column wider") << true << false << colBorder << QPoint(30, 4) << 130 << RowHeight << 1 << 0;
    // The new width follows the pointer, not the border plus the drag. The release is at x 75,
    // which is 58 px right of column 1's left edge at 17. Pressing 2 px left of the line still
    // grabs it.
    QTest::newRow("column near the border") << true << false << colBorder + QPoint(-2, 0) << QPoint(-40, 0)
                                            << 58 << RowHeight << 1 << 0;
    // A drag far past the left edge stops at a width of 2 px.
    QTest::newRow("column to its minimum") << true << false << colBorder << QPoint(-300, 0) << 2 << RowHeight << 1 << 0;
    QTest::newRow("column sizing off") << false << true << colBorder << QPoint(30, 0) << ColWidth << RowHeight << 0 << 0;
    QTest::newRow("column border in the data") << true << true << QPoint(17 + ColWidth, 50) << QPoint(30, 0)
                                               << ColWidth << RowHeight << 0 << 0;
    // The release is at y 98, so row 3 becomes 98 - 63 = 35 px tall.
    QTest::newRow("row taller") << false << true << rowBorder << QPoint(3, 15) << ColWidth << 35 << 0 << 1;
    QTest::newRow("row sizing off") << true << false << rowBorder << QPoint(0, 15) << ColWidth << RowHeight << 0 << 0;
    QTest::newRow("row border in the data") << true << true << QPoint(60, 3 * RowPitch + RowHeight) << QPoint(0, 15)
                                            << ColWidth << RowHeight << 0 << 0;
}

void TestStringGrid::resizeByDrag()
{
    QFETCH(bool, colSizing);
    QFETCH(bool, rowSizing);
    QFETCH(QPoint, press);
    QFETCH(QPoint, drag);
    QFETCH(int, col1Width);
    QFETCH(int, row3Height);
    QFETCH(int, widthSignals);
    QFETCH(int, heightSignals);
    setOption(&TStringGrid::TGridOptions::ColSizing, colSizing);
    setOption(&TStringGrid::TGridOptions::RowSizing, rowSizing);
    QSignalSpy widths(m_grid, &TStringGrid::ColWidthsChanged);
    QSignalSpy heights(m_grid, &TStringGrid::RowHeightsChanged);

    // The hover cursor before the press shows which border, if any, is grabbed.
    QTest::mouseMove(view(), press);
    QCOMPARE(view()->cursor().shape(), colSizing && press.y() < RowHeight ? Qt::SplitHCursor
                                       : rowSizing && press.x() < MarkerWidth ? Qt::SplitVCursor
                                                                               : Qt::ArrowCursor);
    QTest::mousePress(view(), Qt::LeftButton, {}, press);
    QTest::mouseMove(view(), press + drag);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, press + drag);

    QCOMPARE(m_grid->ColWidths(1), col1Width);
    QCOMPARE(m_grid->RowHeights(3), row3Height);
    QCOMPARE(widths.count(), widthSignals);
    QCOMPARE(heights.count(), heightSignals);
}

// colMoving sets the ColMoving option. A caption is pressed at the centre of column from and
// dropped at drop. order is the caption letters afterwards. clicks counts FixedCellClick, which
// FixedRowClick enables for captions.
void TestStringGrid::moveColumnByDrag_data()
{
    QTest::addColumn<bool>("colMoving");
    QTest::addColumn<int>("from");
    QTest::addColumn<QPoint>("drop");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("clicks");

    QTest::newRow("first to last") << true << 1 << QPoint(390, 10) << "BCDA" << 0;
    // x 150 lies in column 2, so column 4 moves there and D lands second.
    QTest::newRow("last to second") << true << 4 << QPoint(150, 10) << "ADBC" << 0;
    // A drop on the fixed column moves the column to the first data column instead.
    QTest::newRow("dropped on the marker column") << true << 3 << QPoint(5, 10) << "CABD" << 0;
    // Only the drop's x picks the target. x 300 lies in column 3, even though y 150 is below the
    // caption row.
    QTest::newRow("dropped below the caption") << true << 2 << QPoint(300, 150) << "ACBD" << 0;
    QTest::newRow("moving off") << false << 1 << QPoint(390, 10) << "ABCD" << 0;
    // The press is at x 168, the centre of column 2, and the drop is 3 px away. That is too short
    // to be a move, so it counts as a caption click.
    QTest::newRow("not dragged far enough") << true << 2 << QPoint(165, 10) << "ABCD" << 1;
}

void TestStringGrid::moveColumnByDrag()
{
    QFETCH(bool, colMoving);
    QFETCH(int, from);
    QFETCH(QPoint, drop);
    QFETCH(QString, order);
    QFETCH(int, clicks);
    setOption(&TStringGrid::TGridOptions::ColMoving, colMoving);
    setOption(&TStringGrid::TGridOptions::FixedRowClick, true);
    for (int col = 1; col <= 4; ++col)
        m_grid->SetCells(col, 0, QString(QChar(u'A' + col - 1)));
    QSignalSpy moved(m_grid, &TStringGrid::ColumnMoved);
    QSignalSpy fixedClicks(m_grid, &TStringGrid::FixedCellClick);

    // Centre of the caption of column from; for from = 2 that is 17 + 101 + 50 = 168.
    const QPoint press(17 + (from - 1) * (ColWidth + 1) + ColWidth / 2, 10);
    QTest::mousePress(view(), Qt::LeftButton, {}, press);
    // A move halfway first, so the drag passes through intermediate points as a real one would.
    QTest::mouseMove(view(), (press + drop) / 2);
    QTest::mouseMove(view(), drop);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, drop);

    QCOMPARE(columnOrder(), order);
    QCOMPARE(moved.count(), order == QLatin1String("ABCD") ? 0 : 1);
    if (!moved.isEmpty())
        QCOMPARE(moved.at(0).at(0).toInt(), from);
    QCOMPARE(fixedClicks.count(), clicks);
}

// start is the current cell before one key press. cell and top are the current cell and top row
// after it. The Tabs option is on, so Tab moves between cells.
void TestStringGrid::keyboardNavigation_data()
{
    QTest::addColumn<Cell>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Cell>("cell");
    QTest::addColumn<int>("top");

    const Qt::KeyboardModifiers none;
    QTest::newRow("down") << Cell(2, 5) << int(Qt::Key_Down) << none << Cell(2, 6) << 1;
    QTest::newRow("up") << Cell(2, 5) << int(Qt::Key_Up) << none << Cell(2, 4) << 1;
    QTest::newRow("right") << Cell(2, 5) << int(Qt::Key_Right) << none << Cell(3, 5) << 1;
    QTest::newRow("left") << Cell(2, 5) << int(Qt::Key_Left) << none << Cell(1, 5) << 1;
    QTest::newRow("left stops at the first data column") << Cell(1, 5) << int(Qt::Key_Left) << none << Cell(1, 5) << 1;
    QTest::newRow("up stops at the first data row") << Cell(2, 1) << int(Qt::Key_Up) << none << Cell(2, 1) << 1;
    QTest::newRow("down scrolls") << Cell(2, 10) << int(Qt::Key_Down) << none << Cell(2, 11) << 2;
    QTest::newRow("down stops at the last row") << Cell(2, DataRows) << int(Qt::Key_Down) << none
                                                << Cell(2, DataRows) << MaxTop;
    // PageDown moves the current row and the view by one page of 10 whole rows: row 5 becomes 15
    // and top 1 becomes 11.
    QTest::newRow("page down") << Cell(2, 5) << int(Qt::Key_PageDown) << none << Cell(2, 15) << 11;
    QTest::newRow("page up at the top") << Cell(2, 5) << int(Qt::Key_PageUp) << none << Cell(2, 1) << 1;
    QTest::newRow("page down at the end") << Cell(2, 95) << int(Qt::Key_PageDown) << none << Cell(2, DataRows) << MaxTop;
    // Ctrl+PageDown goes to the last whole row in view, row 10, without scrolling.
    QTest::newRow("ctrl page down") << Cell(2, 5) << int(Qt::Key_PageDown) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                    << Cell(2, 10) << 1;
    QTest::newRow("home") << Cell(3, 5) << int(Qt::Key_Home) << none << Cell(1, 5) << 1;
    QTest::newRow("end") << Cell(2, 5) << int(Qt::Key_End) << none << Cell(4, 5) << 1;
    QTest::newRow("ctrl home") << Cell(3, 50) << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << Cell(1, 1) << 1;
    QTest::newRow("ctrl end") << Cell(2, 5) << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << Cell(4, DataRows) << MaxTop;
    // Ctrl+Down scrolls the view by one row and leaves the current cell where it is.
    QTest::newRow("ctrl down scrolls only") << Cell(2, 5) << int(Qt::Key_Down)
                                            << Qt::KeyboardModifiers(Qt::ControlModifier) << Cell(2, 5) << 2;
    QTest::newRow("tab") << Cell(2, 5) << int(Qt::Key_Tab) << none << Cell(3, 5) << 1;
    // Tab past the last column wraps to column 1 of the next row. From the last cell it wraps to
    // (1, 1), and Shift+Tab from column 1 goes back to column 4 of the row above.
    QTest::newRow("tab wraps to the next row") << Cell(4, 5) << int(Qt::Key_Tab) << none << Cell(1, 6) << 1;
    QTest::newRow("tab wraps to the start") << Cell(4, DataRows) << int(Qt::Key_Tab) << none << Cell(1, 1) << 1;
    QTest::newRow("shift tab wraps back") << Cell(1, 5) << int(Qt::Key_Backtab)
                                          << Qt::KeyboardModifiers(Qt::ShiftModifier) << Cell(4, 4) << 1;
}

void TestStringGrid::keyboardNavigation()
{
    QFETCH(Cell, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Cell, cell);
    QFETCH(int, top);
    setOption(&TStringGrid::TGridOptions::Tabs, true);
    m_grid->SetCol(start.x());
    m_grid->SetRow(start.y());
    QVERIFY(m_grid->hasFocus());

    QTest::keyClick(m_grid, Qt::Key(key), modifiers);

    QCOMPARE(Cell(m_grid->Col(), m_grid->Row()), cell);
    QCOMPARE(m_grid->TopRow(), top);
    QVERIFY(m_grid->hasFocus());
    // After each plain move the selection is exactly the new current cell.
    QCOMPARE(m_grid->Selection(), QRect(cell, cell));
}

void TestStringGrid::tabLeavesGridWithoutTabsOption()
{
    m_grid->SetCol(2);

    QTest::keyClick(m_grid, Qt::Key_Tab);

    QVERIFY(m_edit->hasFocus());
    QCOMPARE(m_grid->Col(), 2);
}

// Each row sends the key twice with Shift held, starting from (2, 5). Without RangeSelect, Shift
// only moves, and the selection stays the single current cell.
void TestStringGrid::selectionByKeys_data()
{
    QTest::addColumn<bool>("rangeSelect");
    QTest::addColumn<bool>("rowSelect");
    QTest::addColumn<int>("key");
    QTest::addColumn<QRect>("selection");

    QTest::newRow("shift down twice") << true << false << int(Qt::Key_Down) << QRect(QPoint(2, 5), QPoint(2, 7));
    QTest::newRow("shift up twice") << true << false << int(Qt::Key_Up) << QRect(QPoint(2, 3), QPoint(2, 5));
    QTest::newRow("shift right twice") << true << false << int(Qt::Key_Right) << QRect(QPoint(2, 5), QPoint(4, 5));
    QTest::newRow("without range selection") << false << false << int(Qt::Key_Down) << QRect(QPoint(2, 7), QPoint(2, 7));
    // RowSelect widens the range to data columns 1..4; column 0 is left out.
    QTest::newRow("whole rows") << true << true << int(Qt::Key_Down) << QRect(QPoint(1, 5), QPoint(4, 7));
}

void TestStringGrid::selectionByKeys()
{
    QFETCH(bool, rangeSelect);
    QFETCH(bool, rowSelect);
    QFETCH(int, key);
    QFETCH(QRect, selection);
    setOption(&TStringGrid::TGridOptions::RangeSelect, rangeSelect);
    setOption(&TStringGrid::TGridOptions::RowSelect, rowSelect);
    m_grid->SetCol(2);
    m_grid->SetRow(5);

    QTest::keyClick(m_grid, Qt::Key(key), Qt::ShiftModifier);
    QTest::keyClick(m_grid, Qt::Key(key), Qt::ShiftModifier);

    QCOMPARE(m_grid->Selection(), selection);
}

// pressed and released are cells whose centres take the mouse press and release, with Shift held
// if shift is set. The current cell before is (2, 5).
void TestStringGrid::selectionByMouse_data()
{
    QTest::addColumn<bool>("rowSelect");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<Cell>("pressed");
    QTest::addColumn<Cell>("released");
    QTest::addColumn<QRect>("selection");

    QTest::newRow("click") << false << false << Cell(3, 6) << Cell(3, 6) << QRect(QPoint(3, 6), QPoint(3, 6));
    QTest::newRow("drag") << false << false << Cell(1, 2) << Cell(3, 4) << QRect(QPoint(1, 2), QPoint(3, 4));
    // An upward drag gives the same normalised rectangle, from top-left to bottom-right.
    QTest::newRow("drag upward") << false << false << Cell(3, 8) << Cell(2, 4) << QRect(QPoint(2, 4), QPoint(3, 8));
    // Shift-click extends from the current cell (2, 5) as the anchor to the clicked (4, 8).
    QTest::newRow("shift click") << false << true << Cell(4, 8) << Cell(4, 8) << QRect(QPoint(2, 5), QPoint(4, 8));
    QTest::newRow("row click") << true << false << Cell(3, 6) << Cell(3, 6) << QRect(QPoint(1, 6), QPoint(4, 6));
}

void TestStringGrid::selectionByMouse()
{
    QFETCH(bool, rowSelect);
    QFETCH(bool, shift);
    QFETCH(Cell, pressed);
    QFETCH(Cell, released);
    QFETCH(QRect, selection);
    setOption(&TStringGrid::TGridOptions::RowSelect, rowSelect);
    m_grid->SetCol(2);
    m_grid->SetRow(5);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;

    QTest::mousePress(view(), Qt::LeftButton, modifiers, centre(pressed.x(), pressed.y()));
    QTest::mouseMove(view(), centre(released.x(), released.y()));
    QTest::mouseRelease(view(), Qt::LeftButton, modifiers, centre(released.x(), released.y()));

    QCOMPARE(m_grid->Selection(), selection);
    // Whatever the selection, the current cell ends on the cell where the button came up.
    QCOMPARE(Cell(m_grid->Col(), m_grid->Row()), released);
}

void TestStringGrid::setSelectionDoesNotAskSelectCell()
{
    QSignalSpy asked(m_grid, &TStringGrid::SelectCell);

    // SetSelection sets the range without emitting SelectCell and puts the current cell on its
    // bottom-right corner, (4, 7).
    m_grid->SetSelection(QRect(QPoint(1, 7), QPoint(4, 7)));

    QCOMPARE(asked.count(), 0);
    QCOMPARE(m_grid->Selection(), QRect(QPoint(1, 7), QPoint(4, 7)));
    QCOMPARE(Cell(m_grid->Col(), m_grid->Row()), Cell(4, 7));
}

// The receiver refuses any cell in row 7. Cell moves by key, by click, by SetRow and by SetCol
// each ask first and stay put when refused.
void TestStringGrid::selectCellCanRefuse()
{
    QList<Cell> asked;
    connect(m_grid, &TStringGrid::SelectCell, this, [&](int col, int row, bool *canSelect) {
        asked << Cell(col, row);
        *canSelect = row != 7;
    });
    m_grid->SetRow(6);
    QTest::keyClick(m_grid, Qt::Key_Down);
    QTest::mouseClick(view(), Qt::LeftButton, {}, centre(3, 7));
    m_grid->SetRow(7);
    QCOMPARE(Cell(m_grid->Col(), m_grid->Row()), Cell(1, 6));

    m_grid->SetCol(3);
    // Asked in order: SetRow(6) with the current column 1, the Down key, the click on (3, 7),
    // SetRow(7), then SetCol(3) in row 6. Only the first and last were accepted.
    QCOMPARE(asked, (QList<Cell>{Cell(1, 6), Cell(1, 7), Cell(3, 7), Cell(1, 7), Cell(3, 6)}));
    QCOMPARE(Cell(m_grid->Col(), m_grid->Row()), Cell(3, 6));
}

// Each row either sends one key, a KeyPress event with its text, or clicks a cell (key 0).
// requested tells whether GetEditText must ask for the current cell (2, 5).
void TestStringGrid::editRequests_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Cell>("clicked");
    QTest::addColumn<bool>("requested");

    const Cell noClick(-1, -1);
    const Qt::KeyboardModifiers none;
    QTest::newRow("enter") << true << int(Qt::Key_Return) << QString() << none << noClick << true;
    QTest::newRow("keypad enter") << true << int(Qt::Key_Enter) << QString() << none << noClick << true;
    QTest::newRow("f2") << true << int(Qt::Key_F2) << QString() << none << noClick << true;
    QTest::newRow("typed character") << true << int(Qt::Key_A) << "a" << none << noClick << true;
    // Ctrl+A carries the text "a" but must not start editing.
    QTest::newRow("ctrl+a") << true << int(Qt::Key_A) << "a" << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << noClick << false;
    QTest::newRow("editing off") << false << int(Qt::Key_Return) << QString() << none << noClick << false;
    QTest::newRow("click on the current cell") << true << 0 << QString() << none << Cell(2, 5) << true;
    // A click on another cell only moves the current cell there.
    QTest::newRow("click on another cell") << true << 0 << QString() << none << Cell(3, 5) << false;
    QTest::newRow("click, editing off") << false << 0 << QString() << none << Cell(2, 5) << false;
}

void TestStringGrid::editRequests()
{
    QFETCH(bool, editing);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Cell, clicked);
    QFETCH(bool, requested);
    setOption(&TStringGrid::TGridOptions::Editing, editing);
    m_grid->SetCol(2);
    m_grid->SetRow(5);
    QSignalSpy edits(m_grid, &TStringGrid::GetEditText);

    if (clicked.x() >= 0) {
        QTest::mouseClick(view(), Qt::LeftButton, {}, centre(clicked.x(), clicked.y()));
    } else {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(m_grid, &press);
    }

    QCOMPARE(edits.count(), requested ? 1 : 0);
    if (requested)
        QCOMPARE(Cell(edits.at(0).at(0).toInt(), edits.at(0).at(1).toInt()), Cell(2, 5));
}

// A read-only editor lies on cell (2, 3) as a child of the viewport and has focus. Keys typed into
// it must not reach the grid's edit handling. The grid must not move it or scroll the view either.
void TestStringGrid::overlayKeepsItsKeys()
{
    setOption(&TStringGrid::TGridOptions::Editing, true);
    QSignalSpy edits(m_grid, &TStringGrid::GetEditText);
    auto *overlay = new QPlainTextEdit(view());
    overlay->setReadOnly(true);
    overlay->setGeometry(m_grid->CellRect(2, 3));
    overlay->show();
    overlay->setFocus();
    QVERIFY(overlay->hasFocus());

    QTest::keyClick(overlay, Qt::Key_A);
    QTest::keyClick(overlay, Qt::Key_Return);
    QTest::keyClick(overlay, Qt::Key_F2);

    QCOMPARE(edits.count(), 0);
    QCOMPARE(overlay->mapTo(m_grid->viewport(), QPoint(0, 0)), m_grid->CellRect(2, 3).topLeft());
}

// The receiver of GetEditText shows and focuses an editor on the requested cell. The character
// that started the request must end up in that editor.
void TestStringGrid::typedCharacterGoesToTheEditor()
{
    setOption(&TStringGrid::TGridOptions::Editing, true);
    auto *overlay = new QPlainTextEdit(view());
    overlay->hide();
    connect(m_grid, &TStringGrid::GetEditText, overlay, [&](int col, int row) {
        overlay->setGeometry(m_grid->CellRect(col, row));
        overlay->show();
        overlay->setFocus();
    });
    m_grid->setFocus();
    QTest::keyClick(m_grid, 'S');
    QVERIFY(overlay->hasFocus());
    QCOMPARE(overlay->toPlainText(), QStringLiteral("S"));
}

// The first click moves the current cell from (2, 5) to (3, 6). Like a click on another cell in
// editRequests, it asks for nothing, so the single request comes from the double click.
void TestStringGrid::doubleClickAsksForTheEditor()
{
    setOption(&TStringGrid::TGridOptions::Editing, true);
    m_grid->SetCol(2);
    m_grid->SetRow(5);
    QSignalSpy edits(m_grid, &TStringGrid::GetEditText);
    // As the window system delivers a double click: the second press comes as the double click.
    QTest::mouseClick(view(), Qt::LeftButton, {}, centre(3, 6));
    QTest::mouseDClick(view(), Qt::LeftButton, {}, centre(3, 6));
    QTest::mouseRelease(view(), Qt::LeftButton, {}, centre(3, 6));
    QCOMPARE(edits.count(), 1);
    QCOMPARE(Cell(edits.at(0).at(0).toInt(), edits.at(0).at(1).toInt()), Cell(3, 6));
}

// With default drawing off, DrawCell receives each cell's rect and state. The painter's brush and
// pen are already set from the palette by the grid. Selection (2, 3)..(3, 4) makes (3, 4) the
// focused cell.
void TestStringGrid::drawCellStates()
{
    setOption(&TStringGrid::TGridOptions::DefaultDrawing, false);
    m_grid->SetSelection(QRect(QPoint(2, 3), QPoint(3, 4)));
    struct Drawn
    {
        QRect rect;
        TStringGrid::TGridDrawState state;
        QColor brush;
        QColor pen;
    };
    // Keyed by (col, row), so a cell drawn twice would show up as paints exceeding drawn.size().
    QMap<std::pair<int, int>, Drawn> drawn;
    int paints = 0;
    connect(m_grid, &TStringGrid::DrawCell, this,
            [&](QPainter *painter, int col, int row, const QRect &rect, TStringGrid::TGridDrawState state) {
                ++paints;
                drawn[{col, row}] = {rect, state, painter->brush().color(), painter->pen().color()};
            });

    view()->repaint();

    // Every cell in view, and only those, is drawn once: 12 rows of 5 columns.
    QCOMPARE(paints, 12 * 5);
    QCOMPARE(drawn.size(), 12 * 5);
    const QPalette palette = m_grid->palette();
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it) {
        const auto [col, row] = it.key();
        QCOMPARE(it->rect, m_grid->CellRect(col, row));
        TStringGrid::TGridDrawState expected;
        // Row 0 and column 0 are fixed. Inside the selection, cells are selected, and the focused
        // cell adds gdFocused on top.
        if (col == 0 || row == 0)
            expected = TStringGrid::gdFixed;
        else if (col >= 2 && col <= 3 && row >= 3 && row <= 4)
            expected = TStringGrid::gdSelected;
        if (col == 3 && row == 4)
            expected |= TStringGrid::gdFocused;
        QCOMPARE(it->state, expected);
        // Only a state equal to gdSelected is highlighted. The focused cell (selected and focused)
        // gets the plain Base and Text colours unless DrawFocusSelected is on.
        const bool highlighted = expected == TStringGrid::gdSelected;
        const QColor background = expected.testFlag(TStringGrid::gdFixed) ? palette.color(QPalette::Button)
                                  : highlighted                            ? palette.color(QPalette::Highlight)
                                                                           : palette.color(QPalette::Base);
        QCOMPARE(it->brush, background);
        QCOMPARE(it->pen, expected.testFlag(TStringGrid::gdFixed) ? palette.color(QPalette::ButtonText)
                          : highlighted                            ? palette.color(QPalette::HighlightedText)
                                                                   : palette.color(QPalette::Text));
    }

    const std::pair focusedCell{3, 4};
    setOption(&TStringGrid::TGridOptions::DrawFocusSelected, true);
    view()->repaint();
    // With DrawFocusSelected, the focused cell is filled with the highlight colour too.
    QCOMPARE(drawn[focusedCell].brush, palette.color(QPalette::Highlight));

    m_grid->clearFocus();
    view()->repaint();
    // Once the grid has lost focus, the current cell is drawn as merely selected.
    QCOMPARE(drawn[focusedCell].state, TStringGrid::TGridDrawState(TStringGrid::gdSelected));
}

void TestStringGrid::drawCellPaints()
{
    for (int row = 1; row <= 3; ++row)
        m_grid->SetCells(2, row, QStringLiteral("WWWWWW"));
    const auto uniform = [](const QImage &image, const QRect &rect) {
        const QRgb first = image.pixel(rect.topLeft());
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.pixel(x, y) != first)
                    return false;
        return true;
    };
    // Cell (2, 2) holds "WWWWWW", so default drawing puts text pixels into it.
    const QRect text = m_grid->CellRect(2, 2);
    QVERIFY(!uniform(view()->grab().toImage(), text));

    setOption(&TStringGrid::TGridOptions::DefaultDrawing, false);
    // With default drawing off and no DrawCell receiver yet, no text reaches the cell; it is all
    // one colour.
    QVERIFY(uniform(view()->grab().toImage(), text));

    connect(m_grid, &TStringGrid::DrawCell, this,
            [](QPainter *painter, int col, int row, const QRect &rect, TStringGrid::TGridDrawState) {
                // Fills 50 px past every side of cell (2, 3), so any missing clip would show
                // magenta outside it.
                if (col == 2 && row == 3)
                    painter->fillRect(rect.adjusted(-50, -50, 50, 50), Qt::magenta);
            });
    const QImage image = view()->grab().toImage();
    const QRect painted = m_grid->CellRect(2, 3);
    QCOMPARE(image.pixelColor(painted.center()), QColor(Qt::magenta));
    QCOMPARE(image.pixelColor(painted.topLeft()), QColor(Qt::magenta));
    // The painter is clipped to the cell.
    QVERIFY(image.pixelColor(painted.topLeft() - QPoint(0, 3)) != QColor(Qt::magenta));
    QVERIFY(image.pixelColor(painted.bottomRight() + QPoint(3, 0)) != QColor(Qt::magenta));
}

void TestStringGrid::hintShowsAndWithdraws()
{
    const QString hint = QStringLiteral("Columns can be dragged.<br><br><b><u>Ctrl+Wheel</u></b>");
    m_grid->setToolTip(hint);
    const QPoint pos = centre(2, 0);
    // A tooltip event on the viewport shows the grid's own tooltip text.
    QHelpEvent help(QEvent::ToolTip, pos, view()->mapToGlobal(pos));
    QApplication::sendEvent(view(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);

    // Left alone, the tip would stay up for ten seconds.
    m_grid->setToolTip(QString());
    // Clearing the grid's tooltip must withdraw the tip already shown, within 2 s.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);
}

void TestStringGrid::scrollBarFollowsThumb_data()
{
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<int>("topWhileDragging");

    // With ThumbTracking, the view follows the thumb while it is held. Without it, the top row
    // stays at 1 until release.
    QTest::newRow("thumb tracking") << true << 40;
    QTest::newRow("no thumb tracking") << false << 1;
}

void TestStringGrid::scrollBarFollowsThumb()
{
    QFETCH(bool, tracking);
    QFETCH(int, topWhileDragging);
    setOption(&TStringGrid::TGridOptions::ThumbTracking, tracking);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar *bar = m_grid->verticalScrollBar();
    // A page of the scroll bar is the whole rows in view, 10.
    QCOMPARE(bar->pageStep(), m_grid->VisibleRowCount());
    QSignalSpy topLeft(m_grid, &TStringGrid::TopLeftChanged);

    bar->setSliderDown(true);
    bar->setSliderPosition(40);
    QCOMPARE(m_grid->TopRow(), topWhileDragging);
    bar->setSliderDown(false);
    QCOMPARE(m_grid->TopRow(), 40);
    // Either way the move from 1 to 40 raises TopLeftChanged once: during the drag with tracking,
    // at release without it.
    QCOMPARE(topLeft.count(), 1);

    bar->setValue(bar->maximum());
    // The bar's maximum is the largest top row, so it shows the last row as the last whole row in
    // view.
    QCOMPARE(m_grid->TopRow() + m_grid->VisibleRowCount(), m_grid->RowCount());
    m_grid->SetTopRow(7);
    // SetTopRow moves the bar as well.
    QCOMPARE(bar->value(), 7);
}

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
