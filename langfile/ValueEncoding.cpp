#include "langfile/ValueEncoding.h"

#include "langfile/LangFile.h"
#include "langfile/StringUtils.h"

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

bool ValueEncoding::DecodeExactly(const QString &Value, const QString &EqualReplacement, QString *Text) const
{
    try {
        const QString text = Decode(Value, EqualReplacement);
        if (Encode(text) != Value)
            return false;
        *Text = text;
        return true;
    } catch (const Exception &) {
        return false; // a value that does not decode is no value of this encoding
    }
}

bool ValueEncoding::RoundTrips(const QString &Text, const QString &EqualReplacement) const
{
    try {
        return Decode(Encode(Text), EqualReplacement) == Text;
    } catch (const Exception &) {
        return false;
    }
}
