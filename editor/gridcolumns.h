#pragma once

// The widths of the four data columns kept as percentages of the grid's usable width, so
// that they follow the window when it is resized, and where the columns stand after one of
// them was dragged.

#include <array>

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
// An eighth of the usable width for the names, and two and a third eighths for each other.
TColumnWidths DefaultColumnWidths(int GridWidth);
// All four percentages 0 stand for the default widths.
bool AreDefaultShares(const TColumnShares &Shares);

// Where a data column at Position stands after the column at FromIndex was dropped at
// ToIndex and the columns between shifted by one toward FromIndex.
int PositionAfterMove(int Position, int FromIndex, int ToIndex);
