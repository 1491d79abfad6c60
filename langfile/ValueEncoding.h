#pragma once

#include <QString>
#include <QStringList>

// What a decoded line break becomes when the CR and CRLF sequences are the same text: a CR
// for the values of form properties (list items stay apart), CR LF for resource strings.
inline const QString FormEqualReplacement = QStringLiteral("\r");
inline const QString ResStringEqualReplacement = QStringLiteral("\r\n");

// How the values of one language file are written: the humanized form with its three
// line-break sequences, or the source-literal form.
struct ValueEncoding
{
    bool Humanize = false;
    QString Divider = QStringLiteral("\\");
    QString CR = QStringLiteral("\\");
    QString CRLF = QStringLiteral("\\");
    QString LF = QStringLiteral("\\");

    // The encoding that the header keys of a file state (every key looked up in Lines; the
    // defaults of the decoder where a key is missing).
    static ValueEncoding FromHeader(const QStringList &Lines);
    // The header key lines that state this encoding.
    QStringList HeaderLines() const;

    QString Encode(const QString &Text) const;
    // Throws the codec's Exception for a source-literal value that does not decode.
    QString Decode(const QString &Value, const QString &EqualReplacement) const;
    // True when Value is humanized and holds neither a line break nor the first character of a
    // line-break sequence: it then decodes to itself and encodes back to itself. Most values are.
    bool IsOwnText(QStringView Value) const;
    // True when Value decodes and is exactly what Encode writes for the decoded text, which then
    // goes into Text; false for a value that this encoding did not write.
    bool DecodeExactly(const QString &Value, const QString &EqualReplacement, QString *Text) const;
    // True when Value decodes to Text.
    bool DecodesTo(const QString &Value, const QString &EqualReplacement, const QString &Text) const;
    // True when Encode followed by Decode gives Text back.
    bool RoundTrips(const QString &Text, const QString &EqualReplacement) const;

    bool operator==(const ValueEncoding &) const = default;
};
