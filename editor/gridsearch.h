#pragma once

// Text search over the data cells of the translation table and the arithmetic of the jumps.
// Cells are grid positions: columns 1 .. ColCount - 1, rows 1 .. RowCount - 1; column 0 and
// row 0 are the marker column and the caption row and are never searched.

#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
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

// The platform's Unicode upper-case mapping, exactly as QString::toUpper gives it, through a
// table for the characters that map to a single character.
QString UpperCase(QStringView Text);

// One text column prepared for search: its cells upper-cased.
//
// The search re-runs on every keystroke; upper-casing a million cells each time would make
// typing lag, so the copy is kept and brought up to date only where the texts changed. Change
// is told by the implicit sharing of Qt's lists: a column the grid has not written to since
// the last update is still the very same list, and an edited cell holds another string
// object than the one the copy was made from.
//
// The copy is one text, the cells one after the other each followed by a NUL, so that a
// keystroke scans memory in order instead of visiting a million strings. An edited cell's
// place is blanked with NULs and its new text kept beside; when many were edited the text is
// made anew. A needle holding a NUL is looked for cell by cell.
class TUpperCaseColumn
{
public:
    void Update(const QStringList &Texts);
    bool IsCopyOf(const QStringList &Texts) const { return m_source.isSharedWith(Texts); }

    int RowCount() const { return qMax(0, int(m_starts.size()) - 1); }
    QStringView Cell(int Row) const;

    // The first and the last row in FromRow .. ToRow whose text contains Needle (already
    // upper-cased); -1 when there is none. An empty Needle is in every row.
    int FirstRowContaining(QStringView Needle, int FromRow, int ToRow) const;
    int LastRowContaining(QStringView Needle, int FromRow, int ToRow) const;

private:
    void rebuild(const QStringList &Texts);
    // The row whose place in m_text holds Position.
    int rowAt(qsizetype Position) const;
    bool cellContains(int Row, QStringView Needle) const;

    QStringList m_source;
    QString m_text;
    QList<qsizetype> m_starts; // where each row's place begins; one more for the end
    QHash<int, QString> m_edited;
};

// The prepared columns of a grid by position. A column that moved to another position
// brings its copy along.
class TUpperCaseColumns
{
public:
    const TUpperCaseColumn &Column(int Position, const QStringList &Texts);
    // Drops every copy (and with them the texts they keep alive).
    void Clear();

private:
    QList<TUpperCaseColumn> m_columns;
};

// The match rule: a cell matches when its upper-cased text contains the upper-cased search
// text. Columns are the grid's columns by position; Searched tells for each position
// whether it is searched (position 0 never is). An empty text matches nothing.
class TGridTextSearch
{
public:
    TGridTextSearch() = default;
    TGridTextSearch(const TGridTextSearch &) = delete;
    TGridTextSearch &operator=(const TGridTextSearch &) = delete;
    ~TGridTextSearch();

    // Prepares the copies of every data column ahead of a search, so that its first keystroke
    // is as quick as the next ones. Upper-casing a million rows takes seconds: the copies are
    // made on a worker thread from the columns as they are now, and a search that comes
    // before they are done waits for them; texts changed meanwhile are then brought up to date.
    void Prepare(const QList<QStringList> &Columns);
    // Drops the prepared copies, and with them the texts they keep alive; a preparation still
    // running stops and is forgotten.
    void Clear();
    // The first match from Start (included) to the last cell, in reading order.
    std::optional<TGridCell> Forward(const QList<QStringList> &Columns, const QList<bool> &Searched,
                                     const QString &Text, TGridCell Start);
    // The first match from Start (included) back to row 1, column 1.
    std::optional<TGridCell> Backward(const QList<QStringList> &Columns, const QList<bool> &Searched,
                                      const QString &Text, TGridCell Start);

private:
    // The copies, taking those of a preparation once it is done.
    TUpperCaseColumns &upperCaseColumns();

    TUpperCaseColumns m_upper;
    QFuture<TUpperCaseColumns> m_preparation;
    // Asks the running preparation to stop; each preparation has its own.
    std::shared_ptr<std::atomic<bool>> m_stopPreparation;
};

// The first find of a search that lies on a shown row, -1 when none does. Found is the
// search's first find (-1: none); Next runs the search once more on from the row it is handed
// and gives its find, -1 when there is no more. A search that goes round the table ends when it
// comes back to its first find.
int FirstShownRow(int Found, const std::function<int(int)> &Next, const std::function<bool(int)> &Hidden);

// The top row after the jump to the first untranslated row Row: the row's last screenful
// of the table is shown whole, otherwise RowsKeptAbove rows stay in view above the row.
int UntranslatedJumpTopRow(int Row, int RowCount, int VisibleRows, int RowsKeptAbove);
