#pragma once

// Text search over the data cells of the translation table and the arithmetic of the jumps.
// Cells are grid positions: columns 1 .. ColCount - 1, rows 1 .. RowCount - 1; column 0 and
// row 0 are the marker column and the caption row and are never searched.

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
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

// What a text's upper case holds, as bits: each code unit as bit (unit mod 64) of Units, each
// pair of neighbouring units as a bit of its hash in Pairs. All bits when a unit of the text has
// no single-unit upper case (a pair outside the BMP, ß, U+0000), so that a text holding
// another's upper case has all of that one's bits. The pairs tell apart texts whose letters
// every cell holds ("elif"), which the units alone would have read in every cell.
struct TSearchBits
{
    quint64 Units = 0;
    quint32 Pairs = 0;
    // Whether a text of these bits may hold one of Needle's.
    bool MayHold(const TSearchBits &Needle) const
    {
        return (Units & Needle.Units) == Needle.Units && (Pairs & Needle.Pairs) == Needle.Pairs;
    }
};
TSearchBits SearchBits(QStringView Text);

// A search text upper-cased once, told in cells as they are: a cell holds it when the cell's
// upper case contains it. A cell is scanned for the few code units whose upper case can begin
// the text, and only there compared, through the single-unit mapping where every unit has one;
// a cell whose match would run through a unit without it (ß gives SS, a pair outside the BMP)
// is upper-cased whole.
class TUpperCaseNeedle
{
public:
    // Text must not be empty.
    explicit TUpperCaseNeedle(QStringView Text);

    bool IsIn(QStringView Cell) const;
    // The SearchBits of the text's upper case: a cell whose SearchBits lack one of them does
    // not hold it.
    const TSearchBits &Bits() const { return m_bits; }

private:
    enum class TMatch { No, Yes, Unsure };
    // The first unit in At .. End that may begin a match; End when none does.
    const char16_t *findHead(const char16_t *At, const char16_t *End) const;
    TMatch matchAt(const char16_t *At, const char16_t *End) const;
    bool isHead(char16_t Unit) const { return (m_isHead[Unit >> 6] >> (Unit & 63)) & 1; }

    QString m_upper;
    TSearchBits m_bits;
    // The units that may begin a match: m_heads lists them when there are at most as many as it
    // holds (the rest repeat the first), so that they are looked for eight units at a time.
    std::array<char16_t, 8> m_heads{};
    bool m_fewHeads = false;
    std::array<quint64, 1024> m_isHead{};
};

// One text column prepared for search: for each cell its SearchBits.
//
// The search re-runs on every keystroke over a million rows; reading every cell's text each
// time would make typing lag, while an upper-cased copy of the column would take hundreds of
// megabytes. Twelve bytes a cell tell most cells that cannot hold the text without reading
// them, and only the others are read. The bits are brought up to date only where the texts
// changed. Change is told by the implicit sharing of Qt's lists: a column the grid has not
// written to since the last update is still the very same list, and an edited cell holds
// another string object than the one the bits were taken from.
class TSearchColumn
{
public:
    void Update(const QStringList &Texts);
    bool IsPreparedFor(const QStringList &Texts) const { return m_source.isSharedWith(Texts); }

    int RowCount() const { return int(m_units.size()); }

    // The first and the last row in FromRow .. ToRow whose text holds Needle; -1 when there
    // is none.
    int FirstRowContaining(const TUpperCaseNeedle &Needle, int FromRow, int ToRow) const;
    int LastRowContaining(const TUpperCaseNeedle &Needle, int FromRow, int ToRow) const;

private:
    // The first row from Begin on, by Step (1 or -1), up to End (excluded) whose text holds
    // Needle; -1 when there is none.
    int rowContaining(const TUpperCaseNeedle &Needle, int Begin, int End, int Step) const;

    QStringList m_source;
    // The cells' SearchBits, kept apart so that none is padded.
    QList<quint64> m_units;
    QList<quint32> m_pairs;
};

// The prepared columns of a grid by position. A column that moved to another position
// brings its bits along.
class TSearchColumns
{
public:
    const TSearchColumn &Column(int Position, const QStringList &Texts);
    // Drops every column's bits (and with them the texts they keep alive).
    void Clear();

private:
    QList<TSearchColumn> m_columns;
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

    // Prepares every data column ahead of a search, so that its first keystroke is as quick as
    // the next ones. The bits of a million rows take a while: they are taken on a worker
    // thread from the columns as they are now, and a search that comes before they are done
    // waits for them; texts changed meanwhile are then brought up to date.
    void Prepare(const QList<QStringList> &Columns);
    // Drops the prepared columns, and with them the texts they keep alive; a preparation still
    // running stops and is forgotten.
    void Clear();
    // The first match from Start (included) to the last cell, in reading order.
    std::optional<TGridCell> Forward(const QList<QStringList> &Columns, const QList<bool> &Searched,
                                     const QString &Text, TGridCell Start);
    // The first match from Start (included) back to row 1, column 1.
    std::optional<TGridCell> Backward(const QList<QStringList> &Columns, const QList<bool> &Searched,
                                      const QString &Text, TGridCell Start);

private:
    // The prepared columns, taking those of a preparation once it is done.
    TSearchColumns &searchColumns();

    TSearchColumns m_columns;
    QFuture<TSearchColumns> m_preparation;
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
