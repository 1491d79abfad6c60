#include "editor/translationchecks.h"

#include "editor/rowmarkers.h"
#include "editor/translationtable.h"
#include "platform/exceptions.h"
#include "langfile/ValueEncoding.h"

#include <QList>

#include <algorithm>

namespace {

const QChar Ampersand = QLatin1Char('&');
const QChar Percent = QLatin1Char('%');
const QChar CR = QLatin1Char('\r');
const QChar LF = QLatin1Char('\n');

int accelerators(const QString &Text)
{
    int count = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] != Ampersand)
            continue;
        if (i + 1 < Text.size() && Text[i + 1] == Ampersand) {
            ++i; // "&&" shows one "&"
            continue;
        }
        if (i + 1 < Text.size() && !Text[i + 1].isSpace())
            ++count;
    }
    return count;
}

bool isPrintfConversion(QChar c)
{
    return QStringView(u"sdiufFxXoceEgGpS").contains(c);
}

// The place markers of a text, sorted: "%1".."%99", "%n" and printf conversions with their
// flags, width, precision and length ("%-5.2lf" stays whole). "%%" is a plain "%".
QStringList placeholders(const QString &Text)
{
    QStringList found;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (Text[i] != Percent || i + 1 >= n)
            continue;
        if (Text[i + 1] == Percent) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        if (Text[j].isDigit() && Text[j] != QLatin1Char('0')) {
            const qsizetype end = (j + 1 < n && Text[j + 1].isDigit()) ? j + 2 : j + 1;
            found.append(Text.mid(i, end - i));
            i = end - 1;
            continue;
        }
        if (Text[j] == QLatin1Char('n')) {
            found.append(QStringLiteral("%n"));
            i = j;
            continue;
        }
        while (j < n && QStringView(u"-+ #0").contains(Text[j]))
            ++j;
        while (j < n && (Text[j].isDigit() || Text[j] == QLatin1Char('.')))
            ++j;
        while (j < n && QStringView(u"hlLqjzt").contains(Text[j]))
            ++j;
        if (j < n && isPrintfConversion(Text[j])) {
            found.append(Text.mid(i, j - i + 1));
            i = j;
        }
    }
    found.sort();
    return found;
}

int lineBreaks(const QString &Text)
{
    int count = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == CR) {
            ++count;
            if (i + 1 < Text.size() && Text[i + 1] == LF)
                ++i;
        } else if (Text[i] == LF) {
            ++count;
        }
    }
    return count;
}

enum class TEnding { None, Colon, Ellipsis, Period };

TEnding ending(const QString &Text)
{
    qsizetype end = Text.size();
    while (end > 0 && Text[end - 1].isSpace())
        --end;
    const QStringView text(Text.constData(), end);
    if (text.endsWith(QChar(0x2026)) || text.endsWith(u"..."))
        return TEnding::Ellipsis;
    if (text.endsWith(QLatin1Char(':')))
        return TEnding::Colon;
    if (text.endsWith(QLatin1Char('.')))
        return TEnding::Period;
    return TEnding::None;
}

bool startsWithSpace(const QString &Text)
{
    return !Text.isEmpty() && Text.front().isSpace();
}

bool endsWithSpace(const QString &Text)
{
    return !Text.isEmpty() && Text.back().isSpace();
}

} // namespace

TCheckKinds CheckTexts(const QString &Program, const QString &Translation, TCheckKinds Enabled)
{
    TCheckKinds failed = 0;
    if ((Enabled & CheckAccelerators) && accelerators(Program) != accelerators(Translation))
        failed |= CheckAccelerators;
    if ((Enabled & CheckPlaceholders) && (Program.contains(Percent) || Translation.contains(Percent))
        && placeholders(Program) != placeholders(Translation))
        failed |= CheckPlaceholders;
    if ((Enabled & CheckSpaces)
        && (startsWithSpace(Program) != startsWithSpace(Translation)
            || endsWithSpace(Program) != endsWithSpace(Translation)))
        failed |= CheckSpaces;
    if ((Enabled & CheckLineBreaks) && lineBreaks(Program) != lineBreaks(Translation))
        failed |= CheckLineBreaks;
    if ((Enabled & CheckPunctuation) && ending(Program) != ending(Translation))
        failed |= CheckPunctuation;
    return failed;
}

TValueDecoder ValueDecoderFromHeader(const QStringList &HeaderLines)
{
    const ValueEncoding encoding = ValueEncoding::FromHeader(HeaderLines);
    return [encoding](const QString &Value) {
        // Most values hold no line-break sequence and no quoting: nothing to decode.
        if (encoding.Humanize && !Value.contains(encoding.CR) && !Value.contains(encoding.CRLF)
            && !Value.contains(encoding.LF))
            return Value;
        try {
            return encoding.Decode(Value, ResStringEqualReplacement);
        } catch (const Exception &) {
            return Value;
        }
    };
}

TTranslationChecks::TTranslationChecks(TCheckKinds Enabled, TValueDecoder Decoder)
    : m_enabled(Enabled), m_decoder(std::move(Decoder))
{
}

TCheckKinds TTranslationChecks::RowProblems(const QString &Marker, const QString &Name, const QString &Program,
                                            const QString &Translation) const
{
    if (m_enabled == 0 || Program.isEmpty() || EntryState(Marker, Translation, false) != TEntryState::Translated
        || RowKind(Name) != TRowKind::Entry)
        return 0;
    return CheckTexts(m_decoder(Program), m_decoder(Translation), m_enabled);
}

TCheckKinds TTranslationChecks::RowProblems(const TTableTexts &Table, int Row) const
{
    const auto cell = [Row](const QStringList &Column) { return Row < Column.size() ? Column[Row] : QString(); };
    return RowProblems(cell(Table.Markers), cell(Table.Names), cell(Table.Programs), cell(Table.Translations));
}

int TTranslationChecks::Count(const TTableTexts &Table) const
{
    int count = 0;
    for (int row = 1; row < Table.Names.size(); ++row)
        count += RowProblems(Table, row) != 0;
    return count;
}

int TTranslationChecks::NextProblemRow(const TTableTexts &Table, int Row) const
{
    const int rows = int(Table.Names.size());
    if (rows <= 1)
        return -1;
    const int start = std::clamp(Row, 0, rows - 1);
    for (int step = 1; step < rows; ++step) {
        const int row = 1 + (start - 1 + step + rows - 1) % (rows - 1);
        if (RowProblems(Table, row) != 0)
            return row;
    }
    return -1;
}
