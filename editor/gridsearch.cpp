#include "editor/gridsearch.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

// For every UTF-16 code unit its upper case where that is a single code unit; 0 for the
// surrogates, for the characters whose upper case is longer (ß gives SS) and for U+0000.
const std::array<char16_t, 65536> &UpperCaseTable()
{
    static const std::array<char16_t, 65536> table = [] {
        std::array<char16_t, 65536> upper{};
        for (int code = 1; code < 65536; ++code) {
            const QChar ch{char16_t(code)};
            if (ch.isSurrogate())
                continue;
            const QString mapped = QString(ch).toUpper();
            if (mapped.size() == 1 && !mapped.at(0).isSurrogate())
                upper[code] = mapped.at(0).unicode();
        }
        return upper;
    }();
    return table;
}

// Writes the upper case of text to target, one code unit for one, and returns true; false
// when text holds a character without such a mapping (target is then partly written).
bool MapUpperCase(char16_t *target, QStringView text)
{
    const std::array<char16_t, 65536> &table = UpperCaseTable();
    for (const QChar ch : text) {
        const char16_t upper = table[ch.unicode()];
        if (!upper)
            return false;
        *target++ = upper;
    }
    return true;
}

QString UpperCaseOfCell(QStringView text)
{
    // Not the in-place rvalue overload of toUpper: that one maps a trailing lone surrogate
    // differently from the mapping of a kept string.
    const QString cell = text.toString();
    return cell.toUpper();
}

// The first place of Needle in Text, -1 when there is none: the candidates are found by the
// platform's vectorised search for the needle's first character, which a typed text seldom
// meets, and only they are compared whole.
qsizetype FindText(QStringView Text, QStringView Needle)
{
    if (Needle.isEmpty())
        return 0;
    const QChar head = Needle.front();
    const QStringView tail = Needle.mid(1);
    const qsizetype lastStart = Text.size() - Needle.size();
    for (qsizetype at = Text.indexOf(head); at >= 0 && at <= lastStart; at = Text.indexOf(head, at + 1)) {
        if (Text.mid(at + 1, tail.size()) == tail)
            return at;
    }
    return -1;
}

std::u16string_view view(QStringView text)
{
    return std::u16string_view(text.utf16(), size_t(text.size()));
}

// The same string object: the cell was not written since the copy was made.
bool SameString(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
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

QString UpperCase(QStringView Text)
{
    QString upper(Text.size(), Qt::Uninitialized);
    if (MapUpperCase(reinterpret_cast<char16_t *>(upper.data()), Text))
        return upper;
    return UpperCaseOfCell(Text);
}

void TUpperCaseColumn::Update(const QStringList &Texts)
{
    if (IsCopyOf(Texts))
        return;
    if (m_source.size() != Texts.size()) {
        rebuild(Texts);
        return;
    }
    // Past this many edited cells the column is made anew rather than searched beside.
    const qsizetype editedLimit = 64 + Texts.size() / 64;
    for (qsizetype row = 0; row < Texts.size(); ++row) {
        if (SameString(m_source.at(row), Texts.at(row)))
            continue;
        if (m_edited.size() >= editedLimit) {
            rebuild(Texts);
            return;
        }
        m_edited.insert(int(row), UpperCase(Texts.at(row)));
        std::fill(m_text.begin() + m_starts[row], m_text.begin() + m_starts[row + 1] - 1, QChar());
    }
    m_source = Texts;
}

void TUpperCaseColumn::rebuild(const QStringList &Texts)
{
    m_edited.clear();
    m_starts.clear();
    m_starts.reserve(Texts.size() + 1);
    qsizetype length = 0;
    for (const QString &cell : Texts)
        length += cell.size() + 1;
    m_text.clear();
    m_text.reserve(length);
    for (const QString &cell : Texts) {
        const qsizetype at = m_text.size();
        m_starts.append(at);
        m_text.resize(at + cell.size());
        if (!MapUpperCase(reinterpret_cast<char16_t *>(m_text.data()) + at, cell)) {
            m_text.resize(at);
            m_text.append(UpperCaseOfCell(cell));
        }
        m_text.append(QChar());
    }
    m_starts.append(m_text.size());
    m_source = Texts;
}

QStringView TUpperCaseColumn::Cell(int Row) const
{
    if (Row < 0 || Row >= RowCount())
        return QStringView();
    const auto edited = m_edited.constFind(Row);
    if (edited != m_edited.cend())
        return *edited;
    return QStringView(m_text).mid(m_starts[Row], m_starts[Row + 1] - 1 - m_starts[Row]);
}

int TUpperCaseColumn::rowAt(qsizetype Position) const
{
    return int(std::upper_bound(m_starts.cbegin(), m_starts.cend(), Position) - m_starts.cbegin()) - 1;
}

bool TUpperCaseColumn::cellContains(int Row, QStringView Needle) const
{
    return view(Cell(Row)).find(view(Needle)) != std::u16string_view::npos;
}

int TUpperCaseColumn::FirstRowContaining(QStringView Needle, int FromRow, int ToRow) const
{
    const int first = qMax(FromRow, 0);
    const int last = qMin(ToRow, RowCount() - 1);
    if (first > last)
        return -1;
    if (Needle.contains(QChar())) {
        for (int row = first; row <= last; ++row) {
            if (cellContains(row, Needle))
                return row;
        }
        return -1;
    }
    // The places of rows first .. last without the NUL after the last one: no match runs
    // across a NUL, so none runs into another row.
    const QStringView places = QStringView(m_text).mid(m_starts[first], m_starts[last + 1] - 1 - m_starts[first]);
    const qsizetype at = FindText(places, Needle);
    int found = at < 0 ? -1 : rowAt(m_starts[first] + at);
    for (auto edited = m_edited.cbegin(); edited != m_edited.cend(); ++edited) {
        const int row = edited.key();
        if (row >= first && row <= last && (found < 0 || row < found) && cellContains(row, Needle))
            found = row;
    }
    return found;
}

int TUpperCaseColumn::LastRowContaining(QStringView Needle, int FromRow, int ToRow) const
{
    const int first = qMax(FromRow, 0);
    const int last = qMin(ToRow, RowCount() - 1);
    if (first > last)
        return -1;
    if (Needle.contains(QChar())) {
        for (int row = last; row >= first; --row) {
            if (cellContains(row, Needle))
                return row;
        }
        return -1;
    }
    const std::u16string_view places = view(QStringView(m_text).mid(m_starts[first], m_starts[last + 1] - 1 - m_starts[first]));
    const size_t at = places.rfind(view(Needle));
    int found = at == std::u16string_view::npos ? -1 : rowAt(m_starts[first] + qsizetype(at));
    for (auto edited = m_edited.cbegin(); edited != m_edited.cend(); ++edited) {
        const int row = edited.key();
        if (row >= first && row <= last && row > found && cellContains(row, Needle))
            found = row;
    }
    return found;
}

const TUpperCaseColumn &TUpperCaseColumns::Column(int Position, const QStringList &Texts)
{
    if (m_columns.size() <= Position)
        m_columns.resize(Position + 1);
    TUpperCaseColumn &column = m_columns[Position];
    if (!column.IsCopyOf(Texts)) {
        const auto moved = std::find_if(m_columns.begin(), m_columns.end(),
                                        [&](const TUpperCaseColumn &other) { return other.IsCopyOf(Texts); });
        if (moved != m_columns.end())
            std::swap(column, *moved);
        else
            column.Update(Texts);
    }
    return column;
}

void TUpperCaseColumns::Clear()
{
    m_columns.clear();
}

TGridTextSearch::~TGridTextSearch()
{
    Clear();
}

void TGridTextSearch::Prepare(const QList<QStringList> &Columns)
{
    Clear();
    m_stopPreparation = std::make_shared<std::atomic<bool>>(false);
    // The worker has its own handles of the columns: the grid's lists are shared, not copied,
    // until the window writes to them.
    m_preparation = QtConcurrent::run([Columns, stop = m_stopPreparation] {
        TUpperCaseColumns upper;
        for (int col = 1; col < Columns.size() && !stop->load(); ++col)
            upper.Column(col, Columns.at(col));
        return upper;
    });
}

void TGridTextSearch::Clear()
{
    if (m_stopPreparation)
        *m_stopPreparation = true;
    m_stopPreparation.reset();
    m_preparation = {};
    m_upper.Clear();
}

TUpperCaseColumns &TGridTextSearch::upperCaseColumns()
{
    if (m_stopPreparation) {
        // Making the copies here too would only take longer and hold both.
        m_preparation.waitForFinished();
        m_upper = m_preparation.takeResult();
        m_preparation = {};
        m_stopPreparation.reset();
    }
    return m_upper;
}

std::optional<TGridCell> TGridTextSearch::Forward(const QList<QStringList> &Columns, const QList<bool> &Searched,
                                                  const QString &Text, TGridCell Start)
{
    if (Text.isEmpty())
        return std::nullopt;
    const QString needle = UpperCase(Text);
    std::optional<TGridCell> found;
    // Columns left to right: a column further right wins only with a row above the match
    // found so far, so each search stops there.
    for (int col = 1; col < Columns.size(); ++col) {
        if (col >= Searched.size() || !Searched.at(col))
            continue;
        const int fromRow = col >= Start.Col ? Start.Row : Start.Row + 1;
        const int toRow = found ? found->Row - 1 : int(Columns.at(col).size()) - 1;
        const int row = upperCaseColumns().Column(col, Columns.at(col)).FirstRowContaining(needle, qMax(fromRow, 1), toRow);
        if (row >= 0)
            found = TGridCell{col, row};
    }
    return found;
}

std::optional<TGridCell> TGridTextSearch::Backward(const QList<QStringList> &Columns, const QList<bool> &Searched,
                                                   const QString &Text, TGridCell Start)
{
    if (Text.isEmpty())
        return std::nullopt;
    const QString needle = UpperCase(Text);
    std::optional<TGridCell> found;
    for (int col = int(Columns.size()) - 1; col >= 1; --col) {
        if (col >= Searched.size() || !Searched.at(col))
            continue;
        const int toRow = col <= Start.Col ? Start.Row : Start.Row - 1;
        const int fromRow = found ? found->Row + 1 : 1;
        const int row = upperCaseColumns().Column(col, Columns.at(col)).LastRowContaining(needle, fromRow, toRow);
        if (row >= 0)
            found = TGridCell{col, row};
    }
    return found;
}

int FirstShownRow(int Found, const std::function<int(int)> &Next, const std::function<bool(int)> &Hidden)
{
    const int first = Found;
    while (Found >= 0 && Hidden(Found)) {
        const int next = Next(Found);
        // Back at the first find, or stuck on the same one: every find is hidden.
        if (next == first || next == Found)
            return -1;
        Found = next;
    }
    return Found;
}

int UntranslatedJumpTopRow(int Row, int RowCount, int VisibleRows, int RowsKeptAbove)
{
    if (VisibleRows > RowCount - Row)
        return qMax(RowCount - VisibleRows, 1);
    return Row - RowsKeptAbove > 0 ? Row - RowsKeptAbove : 1;
}
