#include "editor/gridsearch.h"

#include <QStringMatcher>

#include <utility>

namespace {

// The same string object: the cell was not written since the copy was taken.
bool SameString(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

QStringList UpperCased(const QStringList &texts)
{
    QStringList upper;
    upper.reserve(texts.size());
    for (const QString &text : texts)
        upper.append(text.toUpper());
    return upper;
}

bool Matches(const QList<QStringList> &columns, int col, int row, const QStringMatcher &matcher)
{
    const QStringList &column = columns.at(col);
    return row < column.size() && matcher.indexIn(QStringView(column.at(row))) >= 0;
}

int RowCountOf(const QList<QStringList> &columns)
{
    qsizetype rows = 0;
    for (const QStringList &column : columns)
        rows = qMax(rows, column.size());
    return int(rows);
}

} // namespace

std::optional<TGridCell> CellAfter(TGridCell Current, int ColCount, int RowCount)
{
    if (Current.Col < ColCount - 1)
        return TGridCell{Current.Col + 1, Current.Row};
    if (Current.Row < RowCount - 1)
        return TGridCell{1, Current.Row + 1};
    return std::nullopt;
}

std::optional<TGridCell> CellBefore(TGridCell Current, int ColCount)
{
    if (Current.Col > 1)
        return TGridCell{Current.Col - 1, Current.Row};
    if (Current.Row > 1)
        return TGridCell{ColCount - 1, Current.Row - 1};
    return std::nullopt;
}

const QStringList &TUpperCaseColumns::Upper(int Slot, const QStringList &Texts)
{
    if (m_entries.size() <= Slot)
        m_entries.resize(Slot + 1);
    TEntry &entry = m_entries[Slot];
    if (entry.Source.isSharedWith(Texts))
        return entry.Upper;
    for (TEntry &other : m_entries) {
        if (&other != &entry && other.Source.isSharedWith(Texts)) {
            std::swap(entry, other);
            return entry.Upper;
        }
    }
    if (entry.Source.size() == Texts.size()) {
        for (qsizetype row = 0; row < Texts.size(); ++row) {
            if (!SameString(entry.Source.at(row), Texts.at(row)))
                entry.Upper[row] = Texts.at(row).toUpper();
        }
    } else {
        entry.Upper = UpperCased(Texts);
    }
    entry.Source = Texts;
    return entry.Upper;
}

void TUpperCaseColumns::Clear()
{
    m_entries.clear();
}

QList<QStringList> TGridTextSearch::searchedColumns(const QList<QStringList> &Columns, const QList<bool> &Searched)
{
    QList<QStringList> upper(Columns.size());
    for (int col = 1; col < Columns.size(); ++col) {
        if (col < Searched.size() && Searched.at(col))
            upper[col] = m_upper.Upper(col, Columns.at(col));
    }
    return upper;
}

std::optional<TGridCell> TGridTextSearch::Forward(const QList<QStringList> &Columns, const QList<bool> &Searched,
                                                  const QString &Text, TGridCell Start)
{
    if (Text.isEmpty())
        return std::nullopt;
    const QList<QStringList> columns = searchedColumns(Columns, Searched);
    const QStringMatcher matcher(Text.toUpper(), Qt::CaseSensitive);
    const int rows = RowCountOf(columns);
    const int cols = int(columns.size());
    for (int row = qMax(Start.Row, 1), first = qMax(Start.Col, 1); row < rows; ++row, first = 1) {
        for (int col = first; col < cols; ++col) {
            if (Matches(columns, col, row, matcher))
                return TGridCell{col, row};
        }
    }
    return std::nullopt;
}

std::optional<TGridCell> TGridTextSearch::Backward(const QList<QStringList> &Columns, const QList<bool> &Searched,
                                                   const QString &Text, TGridCell Start)
{
    if (Text.isEmpty())
        return std::nullopt;
    const QList<QStringList> columns = searchedColumns(Columns, Searched);
    const QStringMatcher matcher(Text.toUpper(), Qt::CaseSensitive);
    const int rows = RowCountOf(columns);
    const int cols = int(columns.size());
    for (int row = qMin(Start.Row, rows - 1), first = qMin(Start.Col, cols - 1); row >= 1; --row, first = cols - 1) {
        for (int col = first; col >= 1; --col) {
            if (Matches(columns, col, row, matcher))
                return TGridCell{col, row};
        }
    }
    return std::nullopt;
}

int UntranslatedJumpTopRow(int Row, int RowCount, int VisibleRows, int RowsKeptAbove)
{
    if (VisibleRows > RowCount - Row)
        return qMax(RowCount - VisibleRows, 1);
    return Row - RowsKeptAbove > 0 ? Row - RowsKeptAbove : 1;
}
