#include "langfile/ValueEncoding.h"

#include "langfile/LangFile.h"
#include "langfile/StringUtils.h"

#include <iterator>
#include <string_view>

ValueEncoding ValueEncoding::FromHeader(const QStringList &Lines)
{
    ValueEncoding e;
    bool found = false;
    const QString humanize = LangHeaderValue(Lines, QStringLiteral("Humanize"), &found);
    if (!found)
        return e;
    e.Humanize = humanize == QLatin1String("1");
    bool hasDivider = false, hasCR = false, hasCRLF = false, hasLF = false;
    const QString divider = LangHeaderValue(Lines, QStringLiteral("HumanizeDivider"), &hasDivider);
    const QString cr = LangHeaderValue(Lines, QStringLiteral("HumanizedCR"), &hasCR);
    const QString crlf = LangHeaderValue(Lines, QStringLiteral("HumanizedCRLF"), &hasCRLF);
    const QString lf = LangHeaderValue(Lines, QStringLiteral("HumanizedLF"), &hasLF);
    if (hasDivider)
        e.Divider = e.CR = e.CRLF = divider;
    if (hasCR)
        e.CR = cr;
    if (hasCRLF)
        e.CRLF = crlf;
    if (hasLF)
        e.LF = lf;
    return e;
}

QStringList ValueEncoding::HeaderLines() const
{
    return {
        QStringLiteral("Humanize=") + (Humanize ? QLatin1Char('1') : QLatin1Char('0')),
        QStringLiteral("HumanizeDivider=") + Divider,
        QStringLiteral("HumanizedCR=") + CR,
        QStringLiteral("HumanizedCRLF=") + CRLF,
        QStringLiteral("HumanizedLF=") + LF,
    };
}

QString ValueEncoding::Encode(const QString &Text) const
{
    return Humanize ? StringToHumanized(Text, CR, CRLF, LF) : StringToDelphi(Text);
}

QString ValueEncoding::Decode(const QString &Value, const QString &EqualReplacement) const
{
    return LngToString(Value, Humanize, CR, CRLF, LF, EqualReplacement);
}

bool ValueEncoding::IsOwnText(QStringView Value) const
{
    if (!Humanize)
        return false;
    // An empty sequence is never decoded, so it cannot start anywhere.
    const auto startOf = [](const QString &Sequence) { return Sequence.isEmpty() ? u'\r' : Sequence.front().unicode(); };
    const char16_t a = startOf(CR), b = startOf(CRLF), c = startOf(LF);
    for (const QChar ch : Value) {
        const char16_t u = ch.unicode();
        if (u == a || u == b || u == c || u == u'\r' || u == u'\n')
            return false;
    }
    return true;
}

namespace {

// True when StringToHumanized writes Text as exactly Value; walks both without writing.
bool humanizesTo(QStringView Text, QStringView Value, const QString &CR, const QString &CRLF, const QString &LF)
{
    const qsizetype n = Text.size();
    qsizetype run = 0; // where the plain characters not yet compared start
    const auto take = [&Value](QStringView Part) {
        if (!Value.startsWith(Part))
            return false;
        Value = Value.mid(Part.size());
        return true;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = Text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        if (!take(Text.mid(run, i - run)))
            return false;
        const bool crlf = c == u'\r' && i + 1 < n && Text[i + 1] == u'\n';
        if (!take(crlf ? CRLF : c == u'\r' ? CR : LF))
            return false;
        i += crlf;
        run = i + 1;
    }
    return Value == Text.mid(run);
}

// One step of the humanized decoder: every occurrence of a sequence becomes a line break.
struct BreakStep
{
    std::u16string_view Sequence;
    QStringView Break;
};

std::u16string_view utf16(QStringView Text)
{
    return {Text.utf16(), size_t(Text.size())};
}

// The humanized decoder without copies in between. The decoder replaces the sequences one after
// the other over the whole text; when no sequence holds a line break, no line break that one
// step writes can be part of a later step's match, so each later step works only on the text
// between the matches of the steps before it. An empty sequence is never replaced.
void decodeBetween(std::u16string_view Text, const BreakStep *Step, const BreakStep *End, QString &Out)
{
    while (Step != End && Step->Sequence.empty())
        ++Step;
    if (Step == End) {
        Out.append(QStringView(Text.data(), qsizetype(Text.size())));
        return;
    }
    size_t from = 0;
    for (size_t at = Text.find(Step->Sequence); at != Text.npos; at = Text.find(Step->Sequence, from)) {
        decodeBetween(Text.substr(from, at - from), Step + 1, End, Out);
        Out.append(Step->Break);
        from = at + Step->Sequence.size();
    }
    decodeBetween(Text.substr(from), Step + 1, End, Out);
}

bool holdsLineBreak(QStringView Text)
{
    return utf16(Text).find_first_of(u"\r\n") != std::u16string_view::npos;
}

bool onlyLineBreaks(QStringView Text)
{
    return utf16(Text).find_first_not_of(u"\r\n") == std::u16string_view::npos;
}

} // namespace

bool ValueEncoding::DecodeExactly(const QString &Value, const QString &EqualReplacement, QString *Text) const
{
    if (!Humanize) {
        try {
            QString text = Decode(Value, EqualReplacement);
            if (Encode(text) != Value)
                return false;
            *Text = std::move(text);
            return true;
        } catch (const Exception &) {
            return false; // a value that does not decode is no value of this encoding
        }
    }
    if (IsOwnText(Value)) {
        *Text = Value;
        return true;
    }
    QString text;
    // The replacement of an ambiguous sequence is a line break for every caller; anything else
    // goes through the decoder itself, as do sequences with line breaks.
    if (holdsLineBreak(CR) || holdsLineBreak(CRLF) || holdsLineBreak(LF) || !onlyLineBreaks(EqualReplacement)) {
        text = Decode(Value, EqualReplacement);
    } else {
        const BreakStep same[] = {{utf16(CR), EqualReplacement}, {utf16(LF), u"\n"}};
        const BreakStep apart[] = {{utf16(CR), u"\r"}, {utf16(CRLF), u"\r\n"}, {utf16(LF), u"\n"}};
        text.reserve(Value.size());
        if (CR == CRLF)
            decodeBetween(utf16(Value), std::begin(same), std::end(same), text);
        else
            decodeBetween(utf16(Value), std::begin(apart), std::end(apart), text);
    }
    if (!humanizesTo(text, Value, CR, CRLF, LF))
        return false;
    *Text = std::move(text);
    return true;
}

bool ValueEncoding::DecodesTo(const QString &Value, const QString &EqualReplacement, const QString &Text) const
{
    if (IsOwnText(Value))
        return Value == Text;
    try {
        return Decode(Value, EqualReplacement) == Text;
    } catch (const Exception &) {
        return false;
    }
}

bool ValueEncoding::RoundTrips(const QString &Text, const QString &EqualReplacement) const
{
    return DecodesTo(Encode(Text), EqualReplacement, Text);
}
