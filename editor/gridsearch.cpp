#include "editor/gridsearch.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The characters of the BMP without a single-unit upper case other than the surrogates and
// U+0000, with their upper case.
const QList<std::pair<char16_t, QString>> &LongerUpperCases()
{
    static const QList<std::pair<char16_t, QString>> longer = [] {
        const std::array<char16_t, 65536> &table = UpperCaseTable();
        QList<std::pair<char16_t, QString>> list;
        for (int code = 1; code < 65536; ++code) {
            if (!table[code] && !QChar::isSurrogate(char32_t(code)))
                list.append({char16_t(code), QString(QChar(char16_t(code))).toUpper()});
        }
        return list;
    }();
    return longer;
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

// The same string object: the cell was not written since its bits were taken.
bool SameString(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

void Prefetch(const QString &Cell)
{
#if defined(__GNUC__)
    __builtin_prefetch(Cell.constData());
#else
    Q_UNUSED(Cell);
#endif
}

quint64 UnitBit(char16_t Unit)
{
    return quint64(1) << (Unit & 63);
}

quint32 PairBit(char16_t First, char16_t Second)
{
    const quint32 hash = ((quint32(First) << 16) | Second) * 0x9E3779B1u;
    return quint32(1) << (hash >> 27);
}

std::u16string_view view(QStringView text)
{
    return std::u16string_view(text.utf16(), size_t(text.size()));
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

TSearchBits SearchBits(QStringView Text)
{
    const std::array<char16_t, 65536> &table = UpperCaseTable();
    TSearchBits bits;
    char16_t previous = 0;
    for (const QChar ch : Text) {
        const char16_t upper = table[ch.unicode()];
        if (!upper)
            return {~quint64(0), ~quint32(0)};
        bits.Units |= UnitBit(upper);
        if (previous)
            bits.Pairs |= PairBit(previous, upper);
        previous = upper;
    }
    return bits;
}

TUpperCaseNeedle::TUpperCaseNeedle(QStringView Text)
    : m_upper(UpperCase(Text))
{
    Q_ASSERT(!m_upper.isEmpty());
    for (qsizetype i = 0; i < m_upper.size(); ++i) {
        m_bits.Units |= UnitBit(m_upper.at(i).unicode());
        if (i > 0)
            m_bits.Pairs |= PairBit(m_upper.at(i - 1).unicode(), m_upper.at(i).unicode());
    }
    // A match begins with the upper case of a unit that maps to the first unit of the text, or
    // inside the longer upper case of a unit that has one.
    const char16_t first = m_upper.front().unicode();
    const std::array<char16_t, 65536> &table = UpperCaseTable();
    const auto addHead = [this](char16_t unit) { m_isHead[unit >> 6] |= quint64(1) << (unit & 63); };
    for (int code = 0; code < 65536; ++code) {
        if (table[code] == first)
            addHead(char16_t(code));
    }
    for (const auto &[unit, upper] : LongerUpperCases()) {
        if (upper.contains(QChar(first)))
            addHead(unit);
    }
    // The upper case of a pair outside the BMP is a pair again.
    if (QChar::isSurrogate(first)) {
        for (char16_t unit = 0xD800; unit <= 0xDFFF; ++unit)
            addHead(unit);
    }
    if (first == 0)
        addHead(0);
    int heads = 0;
    for (int code = 0; code < 65536 && heads <= int(m_heads.size()); ++code) {
        if (isHead(char16_t(code)) && heads++ < int(m_heads.size()))
            m_heads[heads - 1] = char16_t(code);
    }
    m_fewHeads = heads <= int(m_heads.size());
    if (m_fewHeads)
        std::fill(m_heads.begin() + heads, m_heads.end(), m_heads[0]);
}

const char16_t *TUpperCaseNeedle::findHead(const char16_t *At, const char16_t *End) const
{
#if defined(__SSE2__)
    if (m_fewHeads) {
        __m128i heads[std::tuple_size_v<decltype(m_heads)>];
        for (size_t i = 0; i < m_heads.size(); ++i)
            heads[i] = _mm_set1_epi16(short(m_heads[i]));
        for (; End - At >= 8; At += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(At));
            __m128i hits = _mm_cmpeq_epi16(units, heads[0]);
            for (size_t i = 1; i < m_heads.size(); ++i)
                hits = _mm_or_si128(hits, _mm_cmpeq_epi16(units, heads[i]));
            if (const int bits = _mm_movemask_epi8(hits))
                return At + (qCountTrailingZeroBits(quint32(bits)) / 2);
        }
    }
#endif
    for (; At != End; ++At) {
        if (isHead(*At))
            return At;
    }
    return End;
}

TUpperCaseNeedle::TMatch TUpperCaseNeedle::matchAt(const char16_t *At, const char16_t *End) const
{
    const std::array<char16_t, 65536> &table = UpperCaseTable();
    const char16_t *needle = reinterpret_cast<const char16_t *>(m_upper.utf16());
    const qsizetype length = m_upper.size();
    for (qsizetype i = 0; i < length; ++i) {
        // Every unit so far maps to one: the cell's upper case from here is the units mapped.
        if (At + i == End)
            return TMatch::No;
        const char16_t upper = table[At[i]];
        if (!upper)
            return TMatch::Unsure;
        if (upper != needle[i])
            return TMatch::No;
    }
    return TMatch::Yes;
}

bool TUpperCaseNeedle::IsIn(QStringView Cell) const
{
    const char16_t *end = Cell.utf16() + Cell.size();
    for (const char16_t *at = findHead(Cell.utf16(), end); at != end; at = findHead(at + 1, end)) {
        switch (matchAt(at, end)) {
        case TMatch::Yes:
            return true;
        case TMatch::No:
            break;
        case TMatch::Unsure:
            return view(UpperCase(Cell)).find(view(m_upper)) != std::u16string_view::npos;
        }
    }
    return false;
}

void TSearchColumn::Update(const QStringList &Texts)
{
    if (IsPreparedFor(Texts))
        return;
    const auto take = [this](qsizetype Row, const QString &Text) {
        const TSearchBits bits = SearchBits(Text);
        m_units[Row] = bits.Units;
        m_pairs[Row] = bits.Pairs;
    };
    if (m_source.size() != Texts.size()) {
        m_units.resize(Texts.size());
        m_pairs.resize(Texts.size());
        for (qsizetype row = 0; row < Texts.size(); ++row)
            take(row, Texts.at(row));
    } else {
        for (qsizetype row = 0; row < Texts.size(); ++row) {
            if (!SameString(m_source.at(row), Texts.at(row)))
                take(row, Texts.at(row));
        }
    }
    m_source = Texts;
}

int TSearchColumn::FirstRowContaining(const TUpperCaseNeedle &Needle, int FromRow, int ToRow) const
{
    const int first = qMax(FromRow, 0);
    const int last = qMin(ToRow, RowCount() - 1);
    return first <= last ? rowContaining(Needle, first, last + 1, 1) : -1;
}

int TSearchColumn::LastRowContaining(const TUpperCaseNeedle &Needle, int FromRow, int ToRow) const
{
    const int first = qMax(FromRow, 0);
    const int last = qMin(ToRow, RowCount() - 1);
    return first <= last ? rowContaining(Needle, last, first - 1, -1) : -1;
}

int TSearchColumn::rowContaining(const TUpperCaseNeedle &Needle, int Begin, int End, int Step) const
{
    // The rows go by in blocks: first the rows of a block whose bits have all of the needle's,
    // then their texts are asked for all at once, then read. The cells lie apart in memory, and
    // a scan that waited for each text in turn would spend most of its time waiting.
    const TSearchBits &bits = Needle.Bits();
    std::array<int, 64> candidates;
    for (int block = Begin; block != End;) {
        const int blockEnd = Step > 0 ? qMin(block + int(candidates.size()), End) : qMax(block - int(candidates.size()), End);
        int count = 0;
        for (int row = block; row != blockEnd; row += Step) {
            candidates[count] = row;
            count += TSearchBits{m_units[row], m_pairs[row]}.MayHold(bits);
        }
        for (int i = 0; i < count; ++i)
            Prefetch(m_source.at(candidates[i]));
        for (int i = 0; i < count; ++i) {
            if (Needle.IsIn(m_source.at(candidates[i])))
                return candidates[i];
        }
        block = blockEnd;
    }
    return -1;
}

const TSearchColumn &TSearchColumns::Column(int Position, const QStringList &Texts)
{
    if (m_columns.size() <= Position)
        m_columns.resize(Position + 1);
    TSearchColumn &column = m_columns[Position];
    if (!column.IsPreparedFor(Texts)) {
        const auto moved = std::find_if(m_columns.begin(), m_columns.end(),
                                        [&](const TSearchColumn &other) { return other.IsPreparedFor(Texts); });
        if (moved != m_columns.end())
            std::swap(column, *moved);
        else
            column.Update(Texts);
    }
    return column;
}

void TSearchColumns::Clear()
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
        TSearchColumns prepared;
        for (int col = 1; col < Columns.size() && !stop->load(); ++col)
            prepared.Column(col, Columns.at(col));
        return prepared;
    });
}

void TGridTextSearch::Clear()
{
    if (m_stopPreparation)
        *m_stopPreparation = true;
    m_stopPreparation.reset();
    m_preparation = {};
    m_columns.Clear();
}

TSearchColumns &TGridTextSearch::searchColumns()
{
    if (m_stopPreparation) {
        // Preparing the columns here too would only take longer and hold both.
        m_preparation.waitForFinished();
        m_columns = m_preparation.takeResult();
        m_preparation = {};
        m_stopPreparation.reset();
    }
    return m_columns;
}

std::optional<TGridCell> TGridTextSearch::Forward(const QList<QStringList> &Columns, const QList<bool> &Searched,
                                                  const QString &Text, TGridCell Start)
{
    if (Text.isEmpty())
        return std::nullopt;
    const TUpperCaseNeedle needle(Text);
    std::optional<TGridCell> found;
    // Columns left to right: a column further right wins only with a row above the match
    // found so far, so each search stops there.
    for (int col = 1; col < Columns.size(); ++col) {
        if (col >= Searched.size() || !Searched.at(col))
            continue;
        const int fromRow = col >= Start.Col ? Start.Row : Start.Row + 1;
        const int toRow = found ? found->Row - 1 : int(Columns.at(col).size()) - 1;
        const int row = searchColumns().Column(col, Columns.at(col)).FirstRowContaining(needle, qMax(fromRow, 1), toRow);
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
    const TUpperCaseNeedle needle(Text);
    std::optional<TGridCell> found;
    for (int col = int(Columns.size()) - 1; col >= 1; --col) {
        if (col >= Searched.size() || !Searched.at(col))
            continue;
        const int toRow = col <= Start.Col ? Start.Row : Start.Row - 1;
        const int fromRow = found ? found->Row + 1 : 1;
        const int row = searchColumns().Column(col, Columns.at(col)).LastRowContaining(needle, fromRow, toRow);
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
