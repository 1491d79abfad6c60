/*
 * Runs consistency checks between a row's program text and its translation and reports the failed
 * kinds as a bit set. Each check is a small predicate over a TCheckInput, listed once in the
 * Checks table, and CheckTexts runs the enabled ones in the table's order. TTranslationChecks
 * holds the enabled kinds, a value decoder built from the file header, the target script worked
 * out once from the language name, and optional glossary and spelling checkers. It applies them to
 * table rows, and its Count and NextProblemRow scan rows from 1 on, never row 0.
 */
#include "editor/translationchecks.h"

#include "editor/glossary.h"
#include "editor/rowmarkers.h"
#include "editor/translationtable.h"
#include "platform/exceptions.h"
#include "langfile/ValueEncoding.h"

#include <QList>
#include <QLocale>

#include <algorithm>

namespace {

const QChar Ampersand = QLatin1Char('&');
const QChar Percent = QLatin1Char('%');
const QChar CR = QLatin1Char('\r');
const QChar LF = QLatin1Char('\n');

// Counts an '&' only when a non-blank character follows it, so a trailing '&' or "& " is not an
// accelerator. "&&" is skipped whole. Example: "&Save && &Quit" gives 2.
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
    // A printf placeholder must end on one of these letters; anything else after the flags, width
    // and length leaves the '%' as plain text.
    return QStringView(u"sdiufFxXoceEgGpS").contains(c);
}

// The place markers of a text, sorted: "%1".."%99" and Qt's localized "%L1", "%n" and printf
// conversions with their flags, width, precision and length ("%-5.2lf" stays whole). "%%" is a
// plain "%". A blank is no flag here: "50% of" and "100% done" are percentages in prose.
QStringList placeholders(const QString &Text)
{
    QStringList found;
    const qsizetype n = Text.size();
    // A Qt place marker starts with a digit from 1 to 9, so "%0" is not read as one.
    const auto numberAt = [&](qsizetype j) { return j < n && Text[j].isDigit() && Text[j] != QLatin1Char('0'); };
    for (qsizetype i = 0; i < n; ++i) {
        if (Text[i] != Percent || i + 1 >= n)
            continue;
        if (Text[i + 1] == Percent) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // 'L' is taken only when a digit follows, so "%Ls" falls through and is read as a printf
        // conversion with length modifier L.
        if (Text[j] == QLatin1Char('L') && numberAt(j + 1))
            ++j;
        if (numberAt(j)) {
            // At most two digits are taken: "%123" yields "%12", and the "3" is left as text.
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
        // For "50% of" the blank after '%' is neither a flag, a digit, a length nor a conversion,
        // so nothing is added.
        while (j < n && QStringView(u"-+#0").contains(Text[j]))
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
    // Sorting makes the comparison ignore order, so a translation may reorder "%1" and "%2" but
    // may not drop or double one.
    found.sort();
    return found;
}

// CR followed by LF counts as one break, and a lone CR or LF as one each: "a\r\nb\nc" gives 2.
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

enum class TEnding { None, Colon, Ellipsis, Period, Question, Exclamation };

// The closing mark of a text in any script's form: Chinese and Japanese write "：", "。",
// "？" and "！" full width, Arabic "؟", Hindi "।".
TEnding ending(const QString &Text)
{
    qsizetype end = Text.size();
    // Trailing blanks are ignored, so "Save: " ends with a colon.
    while (end > 0 && Text[end - 1].isSpace())
        --end;
    const QStringView text(Text.constData(), end);
    // The ellipsis forms are tested before the single marks, since "..." would otherwise end as a
    // period.
    if (text.endsWith(QChar(0x2026)) || text.endsWith(QChar(0x22EF)) || text.endsWith(u"..."))
        return TEnding::Ellipsis;
    if (text.isEmpty())
        return TEnding::None;
    switch (text.back().unicode()) {
    case ':': case 0xFF1A:
        return TEnding::Colon;
    case '.': case 0x3002: case 0xFF0E: case 0x0964: case 0x06D4:
        return TEnding::Period;
    case '?': case 0xFF1F: case 0x061F: case 0x037E:
        return TEnding::Question;
    case '!': case 0xFF01:
        return TEnding::Exclamation;
    default:
        return TEnding::None;
    }
}

bool startsWithSpace(const QString &Text)
{
    return !Text.isEmpty() && Text.front().isSpace();
}

bool endsWithSpace(const QString &Text)
{
    return !Text.isEmpty() && Text.back().isSpace();
}

// Runs of two or more blanks.
int doubledBlanks(const QString &Text)
{
    int count = 0;
    for (qsizetype i = 1; i < Text.size(); ++i)
        if (Text[i] == QLatin1Char(' ') && Text[i - 1] == QLatin1Char(' ') && (i < 2 || Text[i - 2] != QLatin1Char(' ')))
            ++count;
    return count;
}

// Japanese writes Han with its two kana; Korean mixes Han into Hangul.
bool scriptOfLanguage(QChar::Script Letter, QChar::Script Target)
{
    // Only a Han target accepts kana, and only a Hangul target accepts Han; any other pair must
    // match exactly.
    if (Letter == Target)
        return true;
    if (Target == QChar::Script_Han)
        return Letter == QChar::Script_Hiragana || Letter == QChar::Script_Katakana;
    if (Target == QChar::Script_Hangul)
        return Letter == QChar::Script_Han;
    return false;
}

// A text that needs translating: it holds a letter the target's script has not.
bool foreignLetters(const QString &Text, QChar::Script Target)
{
    // Surrogate pairs are joined so that a letter outside the Basic Multilingual Plane is judged
    // by its own script. Digits, punctuation and symbols never count, so "12:30" holds no foreign
    // letter.
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char32_t code = Text[i].unicode();
        if (Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(Text[i], Text[i + 1]);
            ++i;
        }
        if (QChar::isLetter(code) && !scriptOfLanguage(QChar::script(code), Target))
            return true;
    }
    return false;
}

bool acceleratorsDiffer(const TCheckInput &In)
{
    return accelerators(In.Program) != accelerators(In.Translation);
}

bool placeholdersDiffer(const TCheckInput &In)
{
    // The '%' test spares the parse for the common text without any '%', where both lists would be
    // empty anyway.
    return (In.Program.contains(Percent) || In.Translation.contains(Percent))
           && placeholders(In.Program) != placeholders(In.Translation);
}

bool outerSpacesDiffer(const TCheckInput &In)
{
    // A leading and a trailing blank are compared separately, and only by their presence, not
    // their number.
    return startsWithSpace(In.Program) != startsWithSpace(In.Translation)
           || endsWithSpace(In.Program) != endsWithSpace(In.Translation);
}

bool lineBreaksDiffer(const TCheckInput &In)
{
    return lineBreaks(In.Program) != lineBreaks(In.Translation);
}

bool endingsDiffer(const TCheckInput &In)
{
    return ending(In.Program) != ending(In.Translation);
}

bool leftUntranslated(const TCheckInput &In)
{
    // An unchanged "OK" fails for a Russian target, since its letters are not Cyrillic, but passes
    // for an English one. An unknown target script turns the check off.
    return In.TargetScript != QChar::Script_Unknown && !In.Program.isEmpty() && In.Program == In.Translation
           && foreignLetters(In.Program, In.TargetScript);
}

bool emptyTranslation(const TCheckInput &In)
{
    return In.Translation.isEmpty() && !In.Program.isEmpty();
}

bool doubledBlanksDiffer(const TCheckInput &In)
{
    return doubledBlanks(In.Program) != doubledBlanks(In.Translation);
}

bool termTranslatedOtherwise(const TCheckInput &In)
{
    // Without a glossary or a spelling checker the matching check never fails.
    return In.Glossary && !In.Glossary->TranslatedOtherwise(In.Program, In.Translation).isEmpty();
}

bool misspelled(const TCheckInput &In)
{
    return In.Spelling && In.Spelling->HasMisspelling(In.Translation);
}

// Each row pairs a kind bit with a name and its predicate. A new kind needs a row here, or the
// static_assert below stops the build.
constexpr TCheck Checks[] = {
    {CheckAccelerators, "Accelerators", acceleratorsDiffer},
    {CheckPlaceholders, "Placeholders", placeholdersDiffer},
    {CheckSpaces, "Spaces", outerSpacesDiffer},
    {CheckLineBreaks, "LineBreaks", lineBreaksDiffer},
    {CheckPunctuation, "Punctuation", endingsDiffer},
    {CheckUnchanged, "Unchanged", leftUntranslated},
    {CheckEmpty, "Empty", emptyTranslation},
    {CheckDoubleSpaces, "DoubleSpaces", doubledBlanksDiffer},
    {CheckGlossary, "Glossary", termTranslatedOtherwise},
    {CheckSpelling, "Spelling", misspelled},
};

// constexpr so that the static_assert below can evaluate it over Checks at compile time.
constexpr TCheckKinds kindsOf(std::span<const TCheck> Table)
{
    TCheckKinds kinds = 0;
    for (const TCheck &check : Table)
        kinds |= check.Kind;
    return kinds;
}
static_assert(kindsOf(Checks) == AllCheckKinds, "every kind of check has one row in the table");

} // namespace

std::span<const TCheck> CheckTable()
{
    return Checks;
}

TCheckKinds CheckTexts(const QString &Program, const QString &Translation, TCheckKinds Enabled,
                       QChar::Script TargetScript, const TGlossary *Glossary, const TSpellingCheck *Spelling)
{
    const TCheckInput input{Program, Translation, TargetScript, Glossary, Spelling};
    TCheckKinds failed = 0;
    // A check runs only when its kind is enabled, so disabled glossary and spelling lookups cost
    // nothing.
    for (const TCheck &check : Checks)
        if ((Enabled & check.Kind) && check.Fails(input))
            failed |= check.Kind;
    return failed;
}

QChar::Script LanguageScript(const QString &Language)
{
    // An "@latin" or "@cyrillic" suffix, in any letter case, decides the script whatever QLocale
    // would pick: "sr@latin" gives Latin.
    const qsizetype at = Language.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QStringView variant = QStringView(Language).mid(at + 1);
        if (variant.compare(u"latin", Qt::CaseInsensitive) == 0)
            return QChar::Script_Latin;
        if (variant.compare(u"cyrillic", Qt::CaseInsensitive) == 0)
            return QChar::Script_Cyrillic;
    }
    // Only the part before '@' goes to QLocale. A name it cannot parse yields the C locale, and so
    // Unknown, which turns the Unchanged check off. A script not listed below gives Unknown too.
    const QLocale locale(Language.left(at < 0 ? Language.size() : at));
    if (Language.isEmpty() || locale.language() == QLocale::C)
        return QChar::Script_Unknown;
    switch (locale.script()) {
    case QLocale::LatinScript: return QChar::Script_Latin;
    case QLocale::CyrillicScript: return QChar::Script_Cyrillic;
    case QLocale::GreekScript: return QChar::Script_Greek;
    case QLocale::ArabicScript: return QChar::Script_Arabic;
    case QLocale::HebrewScript: return QChar::Script_Hebrew;
    case QLocale::ArmenianScript: return QChar::Script_Armenian;
    case QLocale::GeorgianScript: return QChar::Script_Georgian;
    case QLocale::DevanagariScript: return QChar::Script_Devanagari;
    case QLocale::BengaliScript: return QChar::Script_Bengali;
    case QLocale::ThaiScript: return QChar::Script_Thai;
    case QLocale::SimplifiedHanScript:
    case QLocale::TraditionalHanScript:
    // Japanese maps to Han; scriptOfLanguage then also accepts its kana, as it accepts Han in a
    // Hangul text.
    case QLocale::JapaneseScript: return QChar::Script_Han;
    case QLocale::KoreanScript:
    case QLocale::HangulScript: return QChar::Script_Hangul;
    default: return QChar::Script_Unknown;
    }
}

TValueDecoder ValueDecoderFromHeader(const QStringList &HeaderLines)
{
    const ValueEncoding encoding = ValueEncoding::FromHeader(HeaderLines);
    // The first characters of the line-break sequences: a value without any of them holds
    // none, which one search of a character tells quicker than a search of each sequence.
    QString firsts;
    // If any sequence is empty, the first-character shortcut is dropped by leaving firsts empty,
    // and only the slower tests below decide.
    for (const QString *sequence : {&encoding.CR, &encoding.CRLF, &encoding.LF}) {
        if (sequence->isEmpty()) {
            firsts.clear();
            break;
        }
        if (!firsts.contains(sequence->front()))
            firsts.append(sequence->front());
    }
    // The encoding and firsts are captured by value, so the decoder keeps working after the header
    // is gone.
    return [encoding, firsts](const QString &Value) {
        // Most values hold no line-break sequence and no quoting: nothing to decode.
        if (encoding.Humanize && !firsts.isEmpty()
            && std::none_of(firsts.cbegin(), firsts.cend(), [&](QChar c) { return Value.contains(c); }))
            return Value;
        // With Humanize on, a value holding no whole sequence also needs no decoding, even when
        // one of the first characters occurs in it.
        if (encoding.Humanize && !Value.contains(encoding.CR) && !Value.contains(encoding.CRLF)
            && !Value.contains(encoding.LF))
            return Value;
        // A value that fails to decode is checked as written, so one bad value cannot stop the
        // checks of a row.
        try {
            return encoding.Decode(Value, ResStringEqualReplacement);
        } catch (const Exception &) {
            return Value;
        }
    };
}

TTranslationChecks::TTranslationChecks(TCheckKinds Enabled, TValueDecoder Decoder, const QString &Language,
                                       std::shared_ptr<const TGlossary> Glossary,
                                       std::shared_ptr<const TSpellingCheck> Spelling)
    : m_enabled(Enabled), m_decoder(std::move(Decoder)), m_targetScript(LanguageScript(Language)),
      m_glossary(std::move(Glossary)), m_spelling(std::move(Spelling))
{
}

TCheckKinds TTranslationChecks::RowProblems(const QString &Marker, const QString &Name, const QString &Program,
                                            const QString &Translation) const
{
    // Rows with no program text, rows marked untranslated or deleted, and rows that are not
    // entries by their name get no remarks.
    if (m_enabled == 0 || Program.isEmpty() || Marker == MarkerUntranslated || Marker == MarkerDeleted
        || RowKind(Name) != TRowKind::Entry)
        return 0;
    // An entry left empty has lost everything: that one remark says it.
    if (Translation.isEmpty())
        return m_enabled & CheckEmpty;
    // Both texts are compared in decoded form. CheckEmpty is masked out because the translation is
    // already known to be non-empty.
    return CheckTexts(m_decoder(Program), m_decoder(Translation), m_enabled & ~CheckEmpty, m_targetScript, m_glossary.get(),
                      m_spelling.get());
}

TCheckKinds TTranslationChecks::RowProblems(const TTableTexts &Table, int Row) const
{
    // A column shorter than the row index reads as empty; an empty program text then yields no
    // remarks.
    const auto cell = [Row](const QStringList &Column) { return Row < Column.size() ? Column[Row] : QString(); };
    return RowProblems(cell(Table.Markers), cell(Table.Names), cell(Table.Programs), cell(Table.Translations));
}

int TTranslationChecks::Count(const TTableTexts &Table) const
{
    int count = 0;
    // Row 0 is skipped, as NextProblemRow skips it.
    for (int row = 1; row < Table.Names.size(); ++row)
        count += RowProblems(Table, row) != 0;
    return count;
}

int TTranslationChecks::NextProblemRow(const TTableTexts &Table, int Row) const
{
    const int rows = int(Table.Names.size());
    if (rows <= 1)
        return -1;
    // An out-of-range Row is clamped, and 0 behaves like a start before row 1.
    const int start = std::clamp(Row, 0, rows - 1);
    for (int step = 1; step < rows; ++step) {
        // Walks forward from Row, wraps from the last row back to 1, and ends on Row itself, which
        // is checked last. With 5 rows and Row 3, the steps give rows 4, 1, 2 and 3.
        const int row = 1 + (start - 1 + step + rows - 1) % (rows - 1);
        if (RowProblems(Table, row) != 0)
            return row;
    }
    return -1;
}
