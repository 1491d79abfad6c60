#pragma once

// What one notch of the mouse wheel does over the translation grid, by the keys held:
// Ctrl shifts the table under the cursor, Shift moves the current column, both together move
// the column and scroll sideways; without keys the grid steps the current row.

struct TWheelView
{
    int Col;     // the current column
    int LeftCol; // the first scrolled column in view
    int TopRow;  // the first scrolled row in view
};

struct TWheelTurn
{
    TWheelView View;
    bool OwnStep; // the grid also moves the current row by one, as it does without keys
};

// ColCount counts the marker column. Scrolling down or right is bounded by the grid itself,
// which never scrolls past the end of the table.
TWheelTurn WheelTurn(bool Down, bool Ctrl, bool Shift, const TWheelView &View, int ColCount);
