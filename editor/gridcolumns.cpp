/*
 * Maps each cell role to a grid column, keeps those positions in step when a data column is
 * dragged, and converts the four data columns' widths to and from percentages of the usable width.
 * TGridColumns holds one position per data role, with the marker fixed at 0. Of and RoleAt
 * translate between role and column, and Move rewrites every position through PositionAfterMove.
 * The width functions all work on GridWidth less ColumnWidthReserve and round with RoundHalfEven.
 */
#include "editor/gridcolumns.h"

#include <algorithm>
#include <cmath>

TGridColumns::TGridColumns(const std::array<int, 4> &Positions)
    : Comp(Positions[0]), Sour(Positions[1]), Dest(Positions[2]), Old(Positions[3])
{
}

std::array<int, 4> TGridColumns::Positions() const
{
    return {Comp, Sour, Dest, Old};
}

int TGridColumns::Of(int Role) const
{
    // Indexed in TCellRole order, so Role must lie in 0..RoleCount-1; it is not checked.
    const std::array<int, RoleCount> columns{Marker, Comp, Sour, Dest, Old};
    return columns[size_t(Role)];
}

int TGridColumns::RoleAt(int Col) const
{
    // If two roles share a column, the lower role is returned.
    for (int role = 0; role < RoleCount; ++role) {
        if (Of(role) == Col)
            return role;
    }
    return RoleCount;
}

void TGridColumns::Move(int FromIndex, int ToIndex)
{
    // The marker position is constant and is never moved.
    for (int *column : {&Comp, &Sour, &Dest, &Old})
        *column = PositionAfterMove(*column, FromIndex, ToIndex);
}

int RoundHalfEven(double Value)
{
    const double lower = std::floor(Value);
    const double fraction = Value - lower;
    // 2.5: lower 2 is even, so 2. 3.5: lower 3 is odd, so 4. -2.5: lower -3 is odd, so -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0))
        return int(lower) + 1;
    return int(lower);
}

TColumnShares ColumnSharesFromWidths(const TColumnWidths &Widths, int GridWidth)
{
    // GridWidth 846 gives usable 800, and a width of 200 gives a share of 25.
    const double usable = GridWidth - ColumnWidthReserve;
    TColumnShares shares{};
    for (size_t i = 0; i < Widths.size(); ++i)
        shares[i] = Widths[i] * 100.0 / usable;
    return shares;
}

TColumnWidths ColumnWidthsFromShares(const TColumnShares &Shares, int GridWidth)
{
    const double usable = GridWidth - ColumnWidthReserve;
    TColumnWidths widths{};
    for (size_t i = 0; i < Shares.size(); ++i)
        widths[i] = std::max(MinColumnWidth, RoundHalfEven(usable * Shares[i] / 100.0));
    return widths;
}

TColumnWidths DefaultColumnWidths(int GridWidth, int NamesNeed)
{
    const double usable = GridWidth - ColumnWidthReserve;
    const double unit = usable / 8.0;
    // With usable 800: the unit is 100 and the cap is 320. NamesNeed 0 gives names 100 and others
    // 233 (700/3 rounded). NamesNeed 500 gives names 320 and others 160.
    const double names = std::clamp(double(NamesNeed), unit, usable * 2 / 5);
    const int other = RoundHalfEven((usable - names) / 3);
    return {RoundHalfEven(names), other, other, other};
}

int NamesColumnNeed(const QStringList &Names, const std::function<int(const QString &)> &Width)
{
    // A name a quarter shorter than the longest can still be the widest in a proportional font;
    // much shorter ones are not in the fonts a table is shown with. The longest is always
    // measured.
    constexpr int MostMeasured = 256;
    qsizetype longestAt = -1;
    for (qsizetype i = 0; i < Names.size(); ++i) {
        // The strict comparison keeps the first of several equally long names.
        if (longestAt < 0 || Names.at(i).size() > Names.at(longestAt).size())
            longestAt = i;
    }
    // An empty list, or a list whose names are all empty, needs 0.
    if (longestAt < 0 || Names.at(longestAt).isEmpty())
        return 0;
    const qsizetype longest = Names.at(longestAt).size();
    // A longest name of 20 units sets the bound at 15, so only names of 15 or more units are
    // measured.
    const qsizetype shortest = longest - longest / 4;
    int need = Width(Names.at(longestAt));
    int measured = 1;
    for (qsizetype i = 0; i < Names.size() && measured < MostMeasured; ++i) {
        if (i == longestAt || Names.at(i).size() < shortest)
            continue;
        need = std::max(need, Width(Names.at(i)));
        ++measured;
    }
    return need;
}

bool AreDefaultShares(const TColumnShares &Shares)
{
    for (double share : Shares) {
        // Exact comparison: any nonzero share, however small, marks stored widths.
        if (share != 0)
            return false;
    }
    return true;
}

int PositionAfterMove(int Position, int FromIndex, int ToIndex)
{
    if (Position == FromIndex)
        return ToIndex;
    // Dragging from 4 to 1 shifts positions 1..3 to 2..4. Dragging from 1 to 3 shifts 2..3 to
    // 1..2. The dragged position itself becomes ToIndex.
    if (ToIndex < FromIndex && Position >= ToIndex && Position <= FromIndex)
        return Position + 1;
    if (ToIndex > FromIndex && Position >= FromIndex && Position <= ToIndex)
        return Position - 1;
    return Position;
}
