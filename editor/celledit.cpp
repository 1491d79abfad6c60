/*
 * Rules the overlay editor consults when a cell opens or closes, each computed only from its
 * arguments. TMoveDown alone keeps state between calls: the row its previous Next returned.
 */
#include "editor/celledit.h"

#include "editor/gridlook.h"
#include "editor/translationtable.h"

bool CellIsEditable(int Col, const QString &Name, int DestCol)
{
    return Col == DestCol && RowKind(Name) == TRowKind::Entry;
}

int EditorHeight(int CellHeight, const QString &Name, double OpenHeight)
{
    if (RowKind(Name) != TRowKind::Entry)
        return CellHeight;
    // The fractional height is truncated: 40.7 opens 40 high, and a 45-pixel cell stays 45.
    return qMax(CellHeight, int(OpenHeight));
}

QString EditorText(const QString &Cell, bool RealLineBreaks, const QString &CRLFSequence)
{
    return ShowLineBreaks(Cell, RealLineBreaks, CRLFSequence);
}

QRect EditorRect(const QRect &CellRect, int Height, const QSize &ViewSize)
{
    if (CellRect.isEmpty() || ViewSize.isEmpty())
        return {};
    const int width = qMin(CellRect.width(), ViewSize.width());
    const int height = qMin(Height, ViewSize.height());
    // The width was already cut to the view, so the upper bound never drops below 0: left 700,
    // width 200, view 800 gives 600.
    const int left = qBound(0, CellRect.left(), ViewSize.width() - width);
    const int top = qBound(0, CellRect.top(), ViewSize.height() - height);
    return QRect(left, top, width, height);
}

QString UnifyLineBreaks(const QString &Text)
{
    QString text = Text;
    // CR LF goes to CR first so the last step does not double it: "a\r\nb\nc" becomes "a\rb\rc",
    // then "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    text.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
    return text;
}

TMoveDown::TPlace TMoveDown::Next(int Row, int RowCount, int TopRow, int VisibleRows, bool ShiftTable,
                                  int RowsKeptAbove)
{
    TPlace place{Row, TopRow};
    if (Row < RowCount - 1) {
        ++place.Row;
        if (TopRow + VisibleRows < RowCount && ShiftTable && place.Row != m_lastRow
            && place.Row - RowsKeptAbove > TopRow)
            ++place.TopRow;
    }
    m_lastRow = place.Row;
    return place;
}

QTextOption::WrapMode EditorWrapMode(const QString &Text)
{
    constexpr qsizetype LongestWord = 1000;
    qsizetype run = 0;
    for (const QChar c : Text) {
        // Any whitespace ends a run; the 1001st non-blank in a row switches to wrapping anywhere.
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongestWord)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}
