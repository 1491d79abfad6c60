// Tests of ValueEncoding's exact decoder: it must accept exactly the values that its own
// encoder writes, and give the text that the decoder gives, for every kind of encoding.
#include "langfile/StringUtils.h"
#include "langfile/ValueEncoding.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Builds a humanized encoding with the given sequences. The rows treat a default-constructed
// ValueEncoding as the source-literal form.
ValueEncoding humanized(const QString &CR, const QString &CRLF, const QString &LF)
{
    ValueEncoding e;
    e.Humanize = true;
    e.CR = CR;
    e.CRLF = CRLF;
    e.LF = LF;
    return e;
}

// What DecodeExactly promises, spelled out with the decoder and the encoder.
bool writtenBy(const ValueEncoding &Encoding, const QString &Value, const QString &EqualReplacement, QString *Text)
{
    // The reference rule: a value is exact when it decodes and encoding the decoded text gives the
    // same value back. A decoding error counts as not exact, and Text is written only when the
    // value is exact.
    try {
        const QString text = Encoding.Decode(Value, EqualReplacement);
        if (Encoding.Encode(text) != Value)
            return false;
        *Text = text;
        return true;
    } catch (const Exception &) {
        return false;
    }
}

// A value made of the characters that the sequences are made of, line breaks and a few others,
// so that sequences stand next to each other, overlap and break apart.
QString randomValue(QRandomGenerator &Random, const ValueEncoding &Encoding)
{
    QString alphabet = QStringLiteral("ab\r\n'#07 ") + Encoding.CR + Encoding.CRLF + Encoding.LF;
    QString value;
    const int length = int(Random.bounded(12));
    for (int i = 0; i < length; ++i) {
        // One piece in four is a whole sequence and the rest are single characters, with up to 11
        // pieces in all.
        if (Random.bounded(4) == 0) {
            const QString sequences[] = {Encoding.CR, Encoding.CRLF, Encoding.LF};
            value += sequences[Random.bounded(3)];
        } else {
            value += alphabet.at(Random.bounded(int(alphabet.size())));
        }
    }
    return value;
}

} // namespace

Q_DECLARE_METATYPE(ValueEncoding)

class TestValueEncoding : public QObject
{
    Q_OBJECT
private slots:
    void decodeExactly_data();
    void decodeExactly();
    void decodeExactlyAgreesWithEncoder_data();
    void decodeExactlyAgreesWithEncoder();
};

void TestValueEncoding::decodeExactly_data()
{
    QTest::addColumn<ValueEncoding>("encoding");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("text");

    const ValueEncoding escapes = humanized(QStringLiteral("\\r"), QStringLiteral("\\r\\n"), QStringLiteral("\\n"));
    QTest::newRow("plain text") << escapes << "Перевод строки" << true << "Перевод строки";
    QTest::newRow("empty") << escapes << "" << true << "";
    QTest::newRow("CR LF") << escapes << "a\\r\\nb" << true << "a\r\nb";
    QTest::newRow("CR then LF") << escapes << "a\\rb\\nc" << true << "a\rb\nc";
    QTest::newRow("a break at each end") << escapes << "\\na\\r" << true << "\na\r";
    // The row expects a backslash that starts no sequence to decode to itself and to be encoded
    // back the same way.
    QTest::newRow("lone backslash") << escapes << "a\\b" << true << "a\\b";
    // The encoder never writes a raw line break, so this value is not exact even though it may
    // decode.
    QTest::newRow("a line break of its own") << escapes << "a\nb" << false << "";
    QTest::newRow("CR sequence followed by LF sequence") << escapes << "\\r\\n\\n" << true << "\r\n\n";

    const ValueEncoding backslashes = humanized(QStringLiteral("\\"), QStringLiteral("\\"), QStringLiteral("\\"));
    // With one sequence for all three breaks, the row expects ResStringEqualReplacement to decode
    // it to CR LF.
    QTest::newRow("one sequence for all: the equal replacement") << backslashes << "a\\b" << true << "a\r\nb";
    QTest::newRow("one sequence for all: no sequence") << backslashes << "ab" << true << "ab";

    const ValueEncoding empty = humanized(QString(), QStringLiteral("|"), QString());
    QTest::newRow("empty sequences decode nothing") << empty << "a|b" << true << "a\r\nb";
    // Only the CR LF sequence is set, and a raw CR is not exact.
    QTest::newRow("empty sequences: a CR of its own") << empty << "a\rb" << false << "";

    const ValueEncoding literal;
    QTest::newRow("source literal") << literal << "'a'#13#10'b'" << true << "a\r\nb";
    QTest::newRow("source literal with quotes") << literal << "'a''''b'" << true << "a''b";
    // "#97" decodes to a, which the encoder writes as "'a'", so the value is not exact. A value
    // that fails to decode is not exact either.
    QTest::newRow("source literal written otherwise") << literal << "#97" << false << "";
    QTest::newRow("source literal that does not decode") << literal << "'a" << false << "";
}

void TestValueEncoding::decodeExactly()
{
    QFETCH(ValueEncoding, encoding);
    QFETCH(QString, value);
    QFETCH(bool, exact);
    QFETCH(QString, text);

    // The sentinel shows that a value which is not exact leaves the output untouched.
    QString decoded = QStringLiteral("untouched");
    QCOMPARE(encoding.DecodeExactly(value, ResStringEqualReplacement, &decoded), exact);
    QCOMPARE(decoded, exact ? text : QStringLiteral("untouched"));
}

void TestValueEncoding::decodeExactlyAgreesWithEncoder_data()
{
    QTest::addColumn<ValueEncoding>("encoding");

    // These encodings have sequences that coincide, nest, overlap, hold line breaks or are empty,
    // which is where exact values are hardest to tell apart.
    QTest::newRow("escapes") << humanized(QStringLiteral("\\r"), QStringLiteral("\\r\\n"), QStringLiteral("\\n"));
    QTest::newRow("one sequence for all") << humanized(QStringLiteral("\\"), QStringLiteral("\\"), QStringLiteral("\\"));
    QTest::newRow("CR and CR LF the same") << humanized(QStringLiteral("#"), QStringLiteral("#"), QStringLiteral("~"));
    QTest::newRow("one a prefix of another") << humanized(QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("b"));
    QTest::newRow("overlapping") << humanized(QStringLiteral("ab"), QStringLiteral("ba"), QStringLiteral("aa"));
    QTest::newRow("sequences with line breaks") << humanized(QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n"));
    QTest::newRow("empty sequences") << humanized(QString(), QStringLiteral("#"), QString());
    QTest::newRow("source literal") << ValueEncoding();
}

void TestValueEncoding::decodeExactlyAgreesWithEncoder()
{
    QFETCH(ValueEncoding, encoding);

    QRandomGenerator random(20261213);
    for (int i = 0; i < 20000; ++i) {
        const QString value = randomValue(random, encoding);
        // Each value is tried with both equal replacements, since the decoded text depends on
        // which one is used.
        for (const QString &equal : {FormEqualReplacement, ResStringEqualReplacement}) {
            QString expected, decoded;
            const bool exact = writtenBy(encoding, value, equal, &expected);
            // Comparing decoded with expected also covers values that are not exact, where both
            // must stay empty.
            if (encoding.DecodeExactly(value, equal, &decoded) != exact || decoded != expected)
                QFAIL(qPrintable(QStringLiteral("value \"%1\": %2 expected").arg(value, exact ? "exact" : "not exact")));
        }
        // Every encoded text is exact and decodes to what the decoder gives.
        const QString text = value;
        // The random value is reused as a text here, so the line breaks and literal syntax in it
        // are what gets encoded.
        const QString encoded = encoding.Encode(text);
        QString decoded, expected;
        QCOMPARE(encoding.DecodeExactly(encoded, ResStringEqualReplacement, &decoded),
                 writtenBy(encoding, encoded, ResStringEqualReplacement, &expected));
        QCOMPARE(decoded, expected);
    }
}

QTEST_APPLESS_MAIN(TestValueEncoding)
#include "tst_valueencoding.moc"
