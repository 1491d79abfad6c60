// Fill and scroll figures of the string grid for a table of 1 000 000 rows and 5 columns:
// the bulk column path and the cell-by-cell path, then a scroll through the whole table with
// one repaint per page, about 2 000 pages spread evenly from the top to the end (default
// drawing, and a word-wrapping DrawCell receiver such as the translation table's), and
// one-row steps as the wheel makes them. The target is a frame median under 4 ms.
#include "platform/grid/stringgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace {

// Data rows only. The grid gets one more row for the captions in row 0, so its RowCount is
// DataRows + 1.
constexpr int DataRows = 1000000;
// Aimed-at number of pages. scrollByPages steps by RowCount / ScrollFrames rows, for example
// 1000001 / 2000 = 500, unless a page holds more rows than that.
constexpr int ScrollFrames = 2000;
constexpr int Columns = 5;
// One-row steps timed by stepByRows. The total time is divided by this count.
constexpr int StepRows = 2000;

// Builds the table column by column. Each list holds its caption at index 0 and then one text per
// data row, hence the reserve of DataRows + 1.
QList<QStringList> makeTable()
{
    QList<QStringList> columns(Columns);
    for (int col = 0; col < Columns; ++col) {
        columns[col].reserve(DataRows + 1);
        columns[col].append(QStringLiteral("Column %1").arg(col));
    }
    for (int row = 1; row <= DataRows; ++row) {
        // Rows whose number is a multiple of 3 (3, 6, 9, ...) get "!"; the rest stay empty.
        columns[0].append(row % 3 ? QString() : QStringLiteral("!"));
        // Every hundredth row, starting at row 1, is a section header: row 1 gives [TForm0] and
        // row 101 gives [TForm1], because row / 100 rounds down.
        columns[1].append(row % 100 == 1 ? QStringLiteral("[TForm%1]").arg(row / 100)
                                         : QStringLiteral("Label%1.Caption").arg(row));
        columns[2].append(QStringLiteral("Text of the program number %1 with a few words").arg(row));
        columns[3].append(QStringLiteral("Translation number %1, long enough to wrap in its cell").arg(row));
        columns[4].append(row % 7 ? QString() : QStringLiteral("\u2021Previous translation %1").arg(row));
    }
    return columns;
}

// Peak resident memory of the process in MiB, read from the VmHWM line of /proc/self/status, which
// is given in kB. Returns 0 when the file cannot be opened or holds no such line.
double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // MultilineOption lets ^ match at the start of every line of the file, not only the first.
    const QRegularExpression peak(QStringLiteral("^VmHWM:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
    const auto match = peak.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : 0;
}

struct ScrollFigures
{
    int pages = 0;
    double totalMs = 0;
    double medianMs = 0;
    double worstMs = 0;
};

// Starts at the first data row and, for each page, sets the top row and repaints at once, timing
// each page. The next top is taken from the row the grid actually accepted, so the loop ends once
// the last row is in view even when SetTopRow clamps.
ScrollFigures scrollByPages(TStringGrid &grid)
{
    ScrollFigures figures;
    QList<double> frames;
    // At least one whole page and at least 1, and large enough for about ScrollFrames pages. With
    // 1000001 rows and fewer than 500 rows in view, the stride is 500.
    const int stride = std::max({1, grid.VisibleRowCount(), grid.RowCount() / ScrollFrames});
    QElapsedTimer total;
    total.start();
    int top = TStringGrid::FixedRows;
    for (;;) {
        QElapsedTimer page;
        page.start();
        grid.SetTopRow(top);
        // repaint() paints synchronously, so the timer measures the drawing itself and not just a
        // scheduled update.
        grid.viewport()->repaint();
        frames.append(page.nsecsElapsed() / 1e6);
        if (grid.TopRow() + grid.VisibleRowCount() >= grid.RowCount())
            break;
        top = grid.TopRow() + stride;
    }
    figures.totalMs = total.nsecsElapsed() / 1e6;
    // frames is never empty, because a frame is appended before the loop can end. Sorting puts the
    // median at the middle and the worst frame last.
    std::sort(frames.begin(), frames.end());
    figures.pages = int(frames.size());
    // For an even count this is the upper middle: 2000 frames give index 1000.
    figures.medianMs = frames.at(frames.size() / 2);
    figures.worstMs = frames.last();
    return figures;
}

// Starts mid-table so that all StepRows steps stay clear of the end, and returns the average time
// in milliseconds for one step plus its repaint.
double stepByRows(TStringGrid &grid)
{
    grid.SetTopRow(DataRows / 2);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < StepRows; ++i) {
        grid.SetTopRow(grid.TopRow() + 1);
        grid.viewport()->repaint();
    }
    return timer.nsecsElapsed() / 1e6 / StepRows;
}

void report(const char *what, const ScrollFigures &figures)
{
    std::printf("%-44s %6d pages  %9.1f ms  median %6.3f ms/page  worst %6.3f ms\n", what, figures.pages,
                figures.totalMs, figures.medianMs, figures.worstMs);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TStringGrid grid;
    // 48 px rows leave the word-wrapping receiver room for a few lines of text per cell.
    grid.SetDefaultRowHeight(48);
    grid.SetColWidth(0, 16);
    for (int col = 1; col < Columns; ++col)
        grid.SetColWidth(col, 300);
    grid.resize(1280, 900);
    grid.show();
    // Lets the show and resize take effect, so that VisibleRowCount reflects the final viewport.
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    // Only building the strings is timed here; the grid is not touched.
    QList<QStringList> table = makeTable();
    const double makeMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    // Bulk path: the row count is set once, then each column is given as one list.
    grid.SetRowCount(DataRows + 1);
    for (int col = 0; col < Columns; ++col)
        grid.SetCols(col, table.at(col));
    const double bulkMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    grid.SetTable(table);
    const double tableMs = timer.nsecsElapsed() / 1e6;

    // The grid's contents are replaced by an empty table and its five columns restored before the
    // cell-by-cell path is timed.
    grid.SetTable({});
    grid.SetColCount(Columns);
    timer.restart();
    grid.SetRowCount(DataRows + 1);
    for (int row = 0; row <= DataRows; ++row)
        for (int col = 0; col < Columns; ++col)
            grid.SetCells(col, row, table.at(col).at(row));
    const double cellsMs = timer.nsecsElapsed() / 1e6;
    // The source lists are dropped before scrolling. From here the grid shows only the cells set
    // through SetCells.
    table.clear();

    std::printf("table of %d rows x %d columns, view %dx%d, %d rows in view\n", DataRows, Columns,
                grid.viewport()->width(), grid.viewport()->height(), grid.VisibleRowCount());
    std::printf("%-44s %9.1f ms\n", "building the texts (not the grid)", makeMs);
    std::printf("%-44s %9.1f ms\n", "fill: SetRowCount + SetCols per column", bulkMs);
    std::printf("%-44s %9.1f ms\n", "fill: SetTable", tableMs);
    std::printf("%-44s %9.1f ms\n", "fill: SetCells cell by cell", cellsMs);

    report("scroll, default drawing", scrollByPages(grid));
    std::printf("%-44s %9.3f ms/row\n", "one-row steps, default drawing", stepByRows(grid));

    TStringGrid::TGridOptions options = grid.Options();
    options.DefaultDrawing = false;
    // With default drawing off, every cell is painted by the DrawCell receiver below.
    grid.SetOptions(options);
    // Fills the cell with the brush the painter arrives with and measures the word-wrapped text.
    // It then shifts the text down by half the spare height; row 0 is centred horizontally.
    QObject::connect(&grid, &TStringGrid::DrawCell, &grid,
                     [&grid](QPainter *painter, int col, int row, const QRect &rect, TStringGrid::TGridDrawState) {
                         painter->fillRect(rect, painter->brush());
                         const QRect textRect = rect.adjusted(2, 2, -2, -2);
                         const int flags = Qt::TextWordWrap | Qt::TextShowMnemonic
                             | (row == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
                         const QString text = grid.Cells(col, row);
                         const QRect needed = painter->boundingRect(textRect, flags, text);
                         // For a 48 px row the text rect is 44 px tall. Text needing 30 px gets a
                         // shift of 7; text taller than the rect gets 0.
                         const int shift = std::max(0, (textRect.height() - needed.height()) / 2);
                         painter->drawText(textRect.adjusted(0, shift, 0, 0), flags, text);
                     });
    report("scroll, word-wrapping DrawCell receiver", scrollByPages(grid));
    std::printf("%-44s %9.3f ms/row\n", "one-row steps, word-wrapping receiver", stepByRows(grid));
    // Taken last, so it covers the whole run, including the table built at the start.
    std::printf("%-44s %9.1f MiB\n", "peak resident memory", peakMemoryMiB());
    return 0;
}
