/*
 * Converts between plain strings and a literal form made of quoted runs and #number codes
 * ('ab'#13#10'c'), and a humanized form where line breaks are written as chosen sequences.
 * DecodeLiteral is a three-state walk (outside, in a quoted run, in a code) shared by two callers.
 * DelphiToString throws at the first stray character. DelphiToStringEx treats a stray character as
 * a separator: it decodes each group in turn and joins the groups with CR. StringToDelphi and
 * StringToHumanized go the other way, and SplitBy cuts a string at a delimiter in place.
 */
#include "langfile/StringUtils.h"

#include <QStringView>

namespace {

// Split means a character outside any run or code; Bad means an unterminated run or a code that
// does not convert.
enum class DecodeStatus { Ok, Split, Bad };

QString BadDecodedMessage(QStringView text)
{
    QString m = QStringLiteral("Bad decoded string: \"");
    m.append(text);
    m.append(QLatin1Char('"'));
    return m;
}

inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// CloseCode: the digits in [from, to) as a 32-bit signed decimal number; appends the
// character of its low 16 bits. Fails when there are no digits or the number exceeds
// 2147483647 (leading zeros are allowed).
bool CloseCode(const char16_t *from, const char16_t *to, QString &result)
{
    if (from == to)
        return false;
    qint64 n = 0;
    for (const char16_t *p = from; p != to; ++p) {
        // Checking after each digit keeps the qint64 far from overflow.
        n = n * 10 + (*p - u'0');
        if (n > 2147483647)
            return false;
    }
    // Only the low 16 bits are kept: #65 and #65601 both give "A".
    result.append(QChar(char16_t(n & 0xFFFF)));
    return true;
}

// The walk of DelphiToString over s. On Split, *position is the 1-based position of the
// offending character in s; result holds the text decoded before it.
DecodeStatus DecodeLiteral(QStringView s, QString &result, qsizetype *position)
{
    // Cleared here so that DelphiToStringEx can reuse one buffer for each group.
    result.clear();
    const char16_t *const base = s.utf16();
    const qsizetype n = s.size();
    bool inStr = false;
    bool inCode = false;
    qsizetype codeStart = 0; // index of the first digit of the open code
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = base[i];
        if (inStr) {
            // Copy the whole run up to the next apostrophe at once.
            qsizetype j = i;
            while (j < n && base[j] != u'\'')
                ++j;
            if (j > i)
                result.append(reinterpret_cast<const QChar *>(base + i), j - i);
            // A run with no closing apostrophe leaves inStr set, which fails below.
            if (j == n) {
                i = n;
                break;
            }
            inStr = false; // apostrophe ends the run
            i = j + 1;
            continue;
        }
        if (inCode) {
            if (IsDigit(c)) {
                ++i;
                continue;
            }
            if (c == u'#' || c == u'\'') {
                if (!CloseCode(base + codeStart, base + i, result))
                    return DecodeStatus::Bad;
                inCode = false;
                if (c == u'#') {
                    inCode = true; // OpenCode
                    codeStart = i + 1;
                } else {
                    inStr = true; // OpenStr
                }
                ++i;
                continue;
            }
            return DecodeStatus::Bad;
        }
        if (c == u'#') {
            inCode = true;
            codeStart = i + 1;
        } else if (c == u'\'') {
            // A doubled apostrophe inside a literal yields one. In 'it''s', the run "it" ends at
            // index 3, the apostrophe at index 4 follows another, so "'" is added and a new run
            // gives "s": "it's".
            if (i > 0 && base[i - 1] == u'\'')
                result.append(QLatin1Char('\''));
            inStr = true;
        } else {
            *position = i + 1;
            return DecodeStatus::Split;
        }
        ++i;
    }
    if (inStr)
        return DecodeStatus::Bad;
    // A code still open at the end: a bare "#" (no digits) is dropped without an error; digits
    // that do not convert are the general error (#99999999999).
    if (inCode && codeStart < n && !CloseCode(base + codeStart, base + n, result))
        return DecodeStatus::Bad;
    return DecodeStatus::Ok;
}

inline bool IsTrimmed(char16_t c) { return c <= 32; }

// Groups are joined with CR. Because r.isEmpty() tests the text so far, an empty first group puts
// no CR before the second.
void AddResS1(QString &r, const QString &p)
{
    if (!r.isEmpty())
        r.append(QLatin1Char('\r'));
    r.append(p);
}

// Replaces every non-overlapping occurrence, left to right; an empty search text changes
// nothing.
void ReplaceAll(QString &s, const QString &before, const QString &after)
{
    if (before.isEmpty())
        return;
    s.replace(before, after, Qt::CaseSensitive);
}

} // namespace

QString SplitBy(QString &Text, const QString &Delimiter)
{
    QString head;
    SplitBy(Text, Delimiter, head);
    return head;
}

// Text "a=b=c" with "=" gives Head "a" and leaves "b=c". With no match, or an empty delimiter,
// Head gets everything and Text is emptied.
void SplitBy(QString &Text, const QString &Delimiter, QString &Head)
{
    const qsizetype pos = Delimiter.isEmpty() ? -1 : Text.indexOf(Delimiter, 0, Qt::CaseSensitive);
    if (pos < 0) {
        Head = Text;
        Text.clear();
        return;
    }
    Head = Text.left(pos);
    Text.remove(0, pos + Delimiter.size());
}

QString DelphiToString(const QString &Value)
{
    QString result;
    qsizetype position = 0;
    switch (DecodeLiteral(Value, result, &position)) {
    case DecodeStatus::Ok:
        return result;
    case DecodeStatus::Split:
        // The exception carries the 1-based position and the text decoded before it.
        throw EDelphiToStringError(BadDecodedMessage(Value), int(position), result);
    case DecodeStatus::Bad:
        break;
    }
    throw Exception(BadDecodedMessage(Value));
}

// For "'a' + 'b'", the first group stops at "+" (position 5) and decodes to "a". The rest " 'b'"
// is trimmed to "'b'" and decodes to "b", so the result is "a\rb".
QString DelphiToStringEx(const QString &Value)
{
    // Works on views of Value so that a value of many groups stays linear in time.
    QString r;
    QString p;
    QStringView s(Value);
    for (;;) {
        qsizetype position = 0;
        const DecodeStatus status = DecodeLiteral(s, p, &position);
        if (status == DecodeStatus::Bad)
            throw Exception(BadDecodedMessage(s));
        AddResS1(r, p);
        if (status == DecodeStatus::Ok)
            return r;
        // mid(position) starts after the stray character, so the character itself is dropped.
        s = s.mid(position);
        qsizetype b = 0;
        qsizetype e = s.size();
        while (b < e && IsTrimmed(s[b].unicode()))
            ++b;
        while (e > b && IsTrimmed(s[e - 1].unicode()))
            --e;
        s = s.mid(b, e - b);
    }
}

QString HumanizedToString(const QString &Value, const QString &CRSeq, const QString &CRLFSeq,
                          const QString &LFSeq, const QString &EqualReplacement)
{
    QString s = Value;
    // When both sequences are the same, one replacement stands for both line breaks.
    if (CRSeq == CRLFSeq) {
        ReplaceAll(s, CRSeq, EqualReplacement);
    } else {
        ReplaceAll(s, CRSeq, QStringLiteral("\r"));
        ReplaceAll(s, CRLFSeq, QStringLiteral("\r\n"));
    }
    // The LF sequence is replaced last, after the CR forms.
    ReplaceAll(s, LFSeq, QStringLiteral("\n"));
    return s;
}

QString LngToString(const QString &Value, bool Humanize, const QString &CRSeq,
                    const QString &CRLFSeq, const QString &LFSeq,
                    const QString &EqualReplacement)
{
    if (Humanize)
        return HumanizedToString(Value, CRSeq, CRLFSeq, LFSeq, EqualReplacement);
    return DelphiToStringEx(Value);
}

// Printable characters go in quoted runs and control characters or unpaired surrogates become
// codes. "a\r\nb" gives 'a'#13#10'b', and empty text gives ''.
QString StringToDelphi(const QString &Text)
{
    if (Text.isEmpty())
        return QStringLiteral("''");
    QString out;
    out.reserve(Text.size() + 8);
    bool inRun = false;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = Text[i].unicode();
        bool asCode = c < 0x20 || c == 0x7F;
        if (QChar::isHighSurrogate(c)) {
            // A valid surrogate pair stays literal in the run; only a half without its partner is
            // written as a code.
            asCode = !(i + 1 < n && QChar::isLowSurrogate(Text[i + 1].unicode()));
        } else if (QChar::isLowSurrogate(c)) {
            asCode = !(i > 0 && QChar::isHighSurrogate(Text[i - 1].unicode()));
        }
        if (asCode) {
            if (inRun) {
                out.append(QLatin1Char('\''));
                inRun = false;
            }
            out.append(QLatin1Char('#'));
            out.append(QString::number(uint(c)));
            continue;
        }
        if (!inRun) {
            out.append(QLatin1Char('\''));
            inRun = true;
        }
        if (c == u'\'')
            out.append(QLatin1String("''"));
        else
            out.append(QChar(c));
    }
    if (inRun)
        out.append(QLatin1Char('\''));
    return out;
}

QString StringToHumanized(const QString &Text, const QString &CRSeq, const QString &CRLFSeq,
                          const QString &LFSeq)
{
    QString out;
    out.reserve(Text.size());
    const qsizetype n = Text.size();
    qsizetype runStart = 0;
    // A CR followed by LF is taken as one break: "x\r\ny\rz" becomes x, CRLFSeq, y, CRSeq, z.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = Text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(QStringView(Text).mid(runStart, i - runStart));
        if (c == u'\r' && i + 1 < n && Text[i + 1] == u'\n') {
            out.append(CRLFSeq);
            ++i;
        } else if (c == u'\r') {
            out.append(CRSeq);
        } else {
            out.append(LFSeq);
        }
        runStart = i + 1;
    }
    out.append(QStringView(Text).mid(runStart));
    return out;
}
