#pragma once

// The rules of editing a cell in the overlay editor: which cells open read-only, how high the
// editor opens, the texts it opens and closes with, and the move to the next row after a commit.

#include <QRect>
#include <QSize>
#include <QString>
#include <QTextOption>

// Only the translation of an entry row can be changed.
bool CellIsEditable(int Col, const QString &Name, int DestCol);

// An entry row's editor is at least OpenHeight high (whole pixels); other rows keep the cell's height.
int EditorHeight(int CellHeight, const QString &Name, double OpenHeight);

// The text the editor opens with: the cell's text, spaces included; with real line breaks
// the CR LF sequence becomes CR LF.
QString EditorText(const QString &Cell, bool RealLineBreaks, const QString &CRLFSequence);

// Where the editor lies: over the cell, Height high and the cell's width, moved up and left as
// far as needed to lie fully inside a view of ViewSize (and cut to it when larger). Empty when
// the cell is out of view.
QRect EditorRect(const QRect &CellRect, int Height, const QSize &ViewSize);

// How the editor wraps Text: at word boundaries, unless it holds a run of more characters
// without a blank than any word has. Qt lays such a run out by searching it for a boundary
// again for every line it makes, which takes minutes for a value of a million characters.
QTextOption::WrapMode EditorWrapMode(const QString &Text);

// Every CR LF, lone CR and lone LF becomes CR LF.
QString UnifyLineBreaks(const QString &Text);

// After a commit the current row moves down one row; the table shifts one row up with it when
// asked to, while it is not scrolled to its end, at least RowsKeptAbove rows stay above the
// current row, and the row was not reached by the previous move already.
class TMoveDown
{
public:
    struct TPlace
    {
        int Row;
        int TopRow;
    };
    TPlace Next(int Row, int RowCount, int TopRow, int VisibleRows, bool ShiftTable, int RowsKeptAbove);

private:
    int m_lastRow = 0;
};
