#include "editor/celledit.h"

#include "editor/gridlook.h"
#include "editor/translationtable.h"

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

QString TrimCell(const QString &Text)
{
    qsizetype begin = 0;
    qsizetype end = Text.size();
    while (begin < end && isBlankOrControl(Text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(Text[end - 1]))
        --end;
    return Text.mid(begin, end - begin);
}

bool CellIsEditable(int Col, const QString &Name, int DestCol)
{
    return Col == DestCol && RowKind(Name) == TRowKind::Entry;
}

int EditorHeight(int CellHeight, const QString &Name, double OpenHeight)
{
    if (RowKind(Name) != TRowKind::Entry)
        return CellHeight;
    return qMax(CellHeight, int(OpenHeight));
}

QString EditorText(const QString &Cell, bool RealLineBreaks, const QString &CRLFSequence)
{
    return RealLineBreaks ? ShowLineBreaks(Cell, true, CRLFSequence) : TrimCell(Cell);
}

QString UnifyLineBreaks(const QString &Text)
{
    QString text = Text;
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
