#pragma once

// Text search over the data cells of the translation table and the arithmetic of the jumps.
// Cells are grid positions: columns 1 .. ColCount - 1, rows 1 .. RowCount - 1; column 0 and
// row 0 are the marker column and the caption row and are never searched.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct TGridCell
{
    int Col = 0;
    int Row = 0;
    friend bool operator==(const TGridCell &, const TGridCell &) = default;
};

// The data cell after Current in reading order (row by row, columns ascending); none when
// Current is the last cell of the table.
std::optional<TGridCell> CellAfter(TGridCell Current, int ColCount, int RowCount);
// The data cell before Current; none when Current is row 1, column 1.
std::optional<TGridCell> CellBefore(TGridCell Current, int ColCount);

// Upper-cased copies of text columns. The search re-runs on every keystroke, and
// upper-casing a hundred thousand rows each time would make typing lag; so the copies are
// kept and brought up to date only where the texts changed. Change is told by the implicit
// sharing of Qt's lists: a column the grid has not written to since the last call is still
// the very same list, and an edited cell holds a different string object.
class TUpperCaseColumns
{
public:
    // The upper-cased Texts, kept under Slot (the grid column). A column that moved to
    // another slot brings its copy along.
    const QStringList &Upper(int Slot, const QStringList &Texts);
    // Drops every copy (and with them the texts they keep alive).
    void Clear();

private:
    struct TEntry
    {
        QStringList Source;
        QStringList Upper;
    };
    QList<TEntry> m_entries;
};

// The match rule: a cell matches when its upper-cased text contains the upper-cased search
// text. Columns are the grid's columns by position; Searched tells for each position
// whether it is searched (position 0 never is). An empty text matches nothing.
class TGridTextSearch
{
public:
    // Visits the cells from Start (included) to the last cell in reading order.
    std::optional<TGridCell> Forward(const QList<QStringList> &Columns, const QList<bool> &Searched,
                                     const QString &Text, TGridCell Start);
    // Visits the cells from Start (included) back to row 1, column 1.
    std::optional<TGridCell> Backward(const QList<QStringList> &Columns, const QList<bool> &Searched,
                                      const QString &Text, TGridCell Start);

private:
    // Shared copies of the kept upper-cased columns by position; empty where not searched.
    QList<QStringList> searchedColumns(const QList<QStringList> &Columns, const QList<bool> &Searched);

    TUpperCaseColumns m_upper;
};

// The top row after the jump to the first untranslated row Row: the row's last screenful
// of the table is shown whole, otherwise RowsKeptAbove rows stay in view above the row.
int UntranslatedJumpTopRow(int Row, int RowCount, int VisibleRows, int RowsKeptAbove);
