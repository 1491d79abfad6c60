#pragma once

// The columns of the translation grid: which column shows which kind of cell, where the
// columns stand after one of them was dragged, and the widths of the four data columns kept
// as percentages of the grid's usable width, so that they follow the window when it is resized.

#include <QStringList>

#include <array>
#include <functional>

// The kinds of cell in a row of the translation grid.
enum TCellRole { RoleMarker, RoleName, RoleProgram, RoleTranslation, RolePrevious, RoleCount };

// Where the grid shows each role. The marker column is always the first; the four data
// columns can be dragged into any order, so code names a column by its role through here.
struct TGridColumns
{
    static constexpr int Marker = 0;
    int Comp = 1; // the string properties: RoleName
    int Sour = 2; // the string in the program: RoleProgram
    int Dest = 3; // the translation: RoleTranslation
    int Old = 4;  // the previous translation: RolePrevious

    TGridColumns() = default;
    // The positions in the order Comp, Sour, Dest, Old.
    explicit TGridColumns(const std::array<int, 4> &Positions);
    std::array<int, 4> Positions() const;

    int Of(int Role) const;
    // The role of the column at Col; RoleCount for a column that is none of them.
    int RoleAt(int Col) const;
    // The column at FromIndex was dropped at ToIndex: every role follows its column.
    void Move(int FromIndex, int ToIndex);

    bool operator==(const TGridColumns &) const = default;
};

// The grid's width less what the marker column, the grid lines and the scroll bar take.
constexpr int ColumnWidthReserve = 46;

// The narrowest a data column is made from its share.
constexpr int MinColumnWidth = 8;

// Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double Value);

// Width and percentage of each column, in the order Comp, Sour, Dest, Old.
using TColumnWidths = std::array<int, 4>;
using TColumnShares = std::array<double, 4>;

TColumnShares ColumnSharesFromWidths(const TColumnWidths &Widths, int GridWidth);
// A column is never narrower than MinColumnWidth, so that a stored share of 0 or a few
// hundredths does not hide it: its border stays there to be dragged.
TColumnWidths ColumnWidthsFromShares(const TColumnShares &Shares, int GridWidth);
// The names get what their widest one needs (NamesNeed), at least an eighth of the usable width
// and at most two fifths; the other three share the rest equally. Without a need that is
// an eighth for the names and two and a third eighths for each other.
TColumnWidths DefaultColumnWidths(int GridWidth, int NamesNeed = 0);
// The width the widest of Names needs as Width measures it, found among the longest names
// only, so that a table of a million rows costs a scan of their lengths and a few hundred
// measurements.
int NamesColumnNeed(const QStringList &Names, const std::function<int(const QString &)> &Width);
// All four percentages 0 stand for the default widths.
bool AreDefaultShares(const TColumnShares &Shares);

// Where a data column at Position stands after the column at FromIndex was dropped at
// ToIndex and the columns between shifted by one toward FromIndex.
int PositionAfterMove(int Position, int FromIndex, int ToIndex);
