/*
 * Applies one wheel notch to a copy of the view: Shift steps the current column, and Ctrl scrolls
 * the rows, or the columns when Shift is held too.
 */
#include "editor/gridwheel.h"

TWheelTurn WheelTurn(bool Down, bool Ctrl, bool Shift, const TWheelView &View, int ColCount)
{
    // With Shift held, the grid keeps its current row.
    TWheelTurn turn{View, !Shift};
    TWheelView &v = turn.View;
    if (Shift) {
        if (Down && v.Col < ColCount - 1)
            ++v.Col;
        else if (!Down && v.Col > 1)
            --v.Col;
        if (Ctrl) {
            if (Down)
                ++v.LeftCol;
            else if (v.LeftCol > 1)
                --v.LeftCol;
        }
    } else if (Ctrl) {
        if (Down)
            ++v.TopRow;
        else if (v.TopRow > 1)
            --v.TopRow;
    }
    return turn;
}
