// Tests of ZELWIN.StringUtils: the edge cases, the inner rules that they
// exercise, and the encoders held against the decoders.
#include "langfile/StringUtils.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
const QString CR = QStringLiteral("\r");
const QString LF = QStringLiteral("\n");
const QString BS = QStringLiteral("\\");

// How a DelphiToString row ends. Ok returns a string. Split throws EDelphiToStringError, which
// carries a position and a partial result. General throws a plain Exception.
enum Outcome { Ok, Split, General };

// The message that every decoding error here carries. It quotes the whole input for
// DelphiToString, and for DelphiToStringEx it quotes the text from the failing group on, trimmed.
QString Msg(const QString &text) { return QStringLiteral("Bad decoded string: \"") + text + QLatin1Char('"'); }
} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestStringUtils : public QObject
{
    Q_OBJECT
private slots:
    void splitBy_data();
    void splitBy();
    void splitByOutParameterForm();

    void delphiToString_data();
    void delphiToString();
    void delphiToStringEx_data();
    void delphiToStringEx();
    void delphiToStringExLongInputs();

    void humanizedToString_data();
    void humanizedToString();
    void lngToString();

    void stringToDelphi_data();
    void stringToDelphi();
    void stringToDelphiRoundTripRandom();
    void stringToHumanized_data();
    void stringToHumanized();
    void stringToHumanizedRoundTrip_data();
    void stringToHumanizedRoundTrip();
};

void TestStringUtils::splitBy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("rest");

    // SplitBy returns what stands before the first match of the delimiter and leaves only what
    // follows it in the argument. With no match it returns the whole text and empties the
    // argument, and the rows expect the same for an empty delimiter.
    QTest::newRow("first of two") << "Name=Value=2" << "=" << "Name" << "Value=2";
    QTest::newRow("not found") << "NameValue" << "=" << "NameValue" << "";
    QTest::newRow("at start") << "=x" << "=" << "" << "x";
    QTest::newRow("at end") << "x=" << "=" << "x" << "";
    QTest::newRow("empty text") << "" << "=" << "" << "";
    QTest::newRow("multi-char delimiter") << "a<>b<>c" << "<>" << "a" << "b<>c";
    QTest::newRow("case-sensitive") << "aXbxc" << "x" << "aXb" << "c";
    // The identifier is everything before the first underscore, so the underscores in the
    // qualified name stay in the rest.
    QTest::newRow("resource id") << "65114_ZELWIN_Localizer_rsZelwinMark" << "_" << "65114"
                                 << "ZELWIN_Localizer_rsZelwinMark";
    QTest::newRow("version suffix") << "Label1.Caption{2}" << "{" << "Label1.Caption" << "2}";
    QTest::newRow("CR") << "one\rtwo" << "\r" << "one" << "two";
    QTest::newRow("empty delimiter is not found") << "abc" << "" << "abc" << "";
}

void TestStringUtils::splitBy()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(QString, head);
    QFETCH(QString, rest);
    // SplitBy changes its first argument, so the test works on a copy and checks that copy as the
    // rest.
    QString s = text;
    QCOMPARE(SplitBy(s, delimiter), head);
    QCOMPARE(s, rest);
}

void TestStringUtils::splitByOutParameterForm()
{
    QString s = QStringLiteral("Name=Value=2");
    QString head = QStringLiteral("old");
    SplitBy(s, QStringLiteral("="), head);
    QCOMPARE(head, QStringLiteral("Name"));
    QCOMPARE(s, QStringLiteral("Value=2"));
    // Head and S may not be the same object; a loop over pieces works.
    QString list = QStringLiteral("a.b.c");
    QStringList parts;
    // Each call shortens list, so the loop ends. The last piece has no dot, so it is returned
    // whole and list is left empty.
    while (!list.isEmpty())
        parts << SplitBy(list, QStringLiteral("."));
    QCOMPARE(parts, QStringList({"a", "b", "c"}));
}

void TestStringUtils::delphiToString_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("result"); // result, or partial result on Split
    // Only Split rows use position, which is the 1-based index of the character that stopped
    // decoding. In "'a' 'b'" the space sits at index 3 counting from zero, so position is 4.
    QTest::addColumn<int>("position");

    // The source-literal edge cases.
    QTest::newRow("empty") << "" << Ok << "" << 0;
    QTest::newRow("two apostrophes") << "''" << Ok << "" << 0;
    QTest::newRow("It''s") << "'It''s'" << Ok << "It's" << 0;
    QTest::newRow("four apostrophes") << "''''" << Ok << "'" << 0;
    QTest::newRow("a CR LF b") << "'a'#13#10'b'" << Ok << "a\r\nb" << 0;
    QTest::newRow("#65'x'#66") << "#65'x'#66" << Ok << "AxB" << 0;
    QTest::newRow("leading zero") << "#065" << Ok << "A" << 0;
    QTest::newRow("unclosed run") << "'abc" << General << "" << 0;
    QTest::newRow("trailing bare #") << "'a'#" << Ok << "a" << 0;
    QTest::newRow("# alone") << "#" << Ok << "" << 0;
    // The rows show that a character straight after a code's digits is a General error, while a
    // character at the start or after a closed run gives a Split.
    QTest::newRow("space after code") << "#13 'a'" << General << "" << 0;
    QTest::newRow("code overflow") << "#99999999999" << General << "" << 0;
    // A code keeps only its low 16 bits: 65601 - 65536 = 65, which is A.
    QTest::newRow("low 16 bits") << "#65601" << Ok << "A" << 0;
    QTest::newRow("space between runs") << "'a' 'b'" << Split << "a" << 4;

    // Around the rules.
    QTest::newRow("int32 max low bits") << "#2147483647" << Ok << QString(QChar(0xFFFF)) << 0;
    QTest::newRow("int32 max + 1") << "#2147483648" << General << "" << 0;
    QTest::newRow("many leading zeros") << "#000000000000000066" << Ok << "B" << 0;
    QTest::newRow("#65536 is NUL") << "#65536" << Ok << QString(QChar(0)) << 0;
    QTest::newRow("## no digits") << "##65" << General << "" << 0;
    QTest::newRow("#' no digits") << "#'a'" << General << "" << 0;
    QTest::newRow("code then bare # at end") << "#65#" << Ok << "A" << 0;
    QTest::newRow("overflow inside") << "#99999999999'a'" << General << "" << 0;
    // 4294967361 is 2^32 + 65, so a code that wrapped at 32 bits would read as A. The row expects
    // the overflow to be caught instead.
    QTest::newRow("overflow before #") << "'a'#4294967361#65" << General << "" << 0;
    QTest::newRow("code then letter") << "#65x" << General << "" << 0;
    QTest::newRow("literal chars in run") << "' #=+x'" << Ok << " #=+x" << 0;
    QTest::newRow("doubled after code") << "#65''''" << Ok << "A'" << 0;
    QTest::newRow("run then code run") << "'a'#9'b'" << Ok << "a\tb" << 0;
    QTest::newRow("doubled apostrophe unclosed") << "'a''" << General << "" << 0;
    // A Split keeps what was decoded before the stop: nothing here, "ab" when a plus follows a
    // run, and "Bc" after a code and a run.
    QTest::newRow("letter first") << "x'a'" << Split << "" << 1;
    QTest::newRow("plus after run") << "'ab'+'c'" << Split << "ab" << 5;
    QTest::newRow("after code and run") << "#66'c' " << Split << "Bc" << 7;
    QTest::newRow("line break outside") << "'a'\r" << Split << "a" << 4;
    QTest::newRow("CR inside run is literal") << "'a\rb'" << Ok << "a\rb" << 0;
    QTest::newRow("surrogates in run") << QString::fromUtf8("'\xF0\x9F\x98\x80'") << Ok
                                       << QString::fromUtf8("\xF0\x9F\x98\x80") << 0;
}

void TestStringUtils::delphiToString()
{
    QFETCH(QString, value);
    QFETCH(Outcome, outcome);
    QFETCH(QString, result);
    QFETCH(int, position);
    // Handlers are tried in order, so the error that carries a position and a partial result is
    // matched before the general Exception handler.
    try {
        const QString r = DelphiToString(value);
        QVERIFY2(outcome == Ok, "no error raised");
        QCOMPARE(r, result);
    } catch (const EDelphiToStringError &e) {
        QVERIFY2(outcome == Split, qPrintable(e.Message));
        QCOMPARE(e.ClassName(), QStringLiteral("EDelphiToStringError"));
        QCOMPARE(e.Position, position);
        QCOMPARE(e.PartialResult, result);
        QCOMPARE(e.Message, Msg(value));
    } catch (const Exception &e) {
        QVERIFY2(outcome == General, qPrintable(e.Message));
        QCOMPARE(e.ClassName(), QStringLiteral("Exception"));
        QCOMPARE(e.Message, Msg(value));
    }
}

void TestStringUtils::delphiToStringEx_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("general");
    QTest::addColumn<QString>("result"); // or the text quoted in the error message

    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("single group") << "'a'#13#10'b'" << false << "a\r\nb";
    // DelphiToStringEx goes group by group. Where DelphiToString would stop with a Split, it keeps
    // the partial result, adds a CR if the result so far is not empty, trims the tail at both ends
    // and goes on. So "'a' + 'b'" gives a, CR, an empty group for the plus, CR, then b.
    QTest::newRow("space") << "'a' 'b'" << false << "a\rb";
    QTest::newRow("plus") << "'a' + 'b'" << false << "a\r\rb";
    QTest::newRow("space code") << "'a' #13" << false << "a\r\r";
    QTest::newRow("leading letters dropped") << "xy'z'" << false << "z";
    QTest::newRow("no apostrophe no #") << "hello world" << false << "";
    QTest::newRow("many spaces one CR") << "'a'  \t  'b'" << false << "a\rb";
    QTest::newRow("trailing space adds CR") << "'a' " << false << "a\r";
    // A CR is added only once the result is non-empty, so an empty first group or dropped leading
    // letters add no CR.
    QTest::newRow("empty first group keeps no CR") << "'' 'b'" << false << "b";
    QTest::newRow("three groups") << "'a' 'b' 'c'" << false << "a\rb\rc";
    QTest::newRow("control chars trimmed") << "'a'\x01\x02'b'" << false << "a\rb";
    QTest::newRow("general error in first group") << "'abc" << true << "'abc";
    QTest::newRow("general error quotes the tail") << "'a' 'b" << true << "'b";
    // After the splits at the space and at the plus, the tail "  #1x  " trims to "#1x". There x
    // comes straight after a code, which is a General error, and "#1x" is the text the message
    // quotes.
    QTest::newRow("general error in tail after trim") << "'a' +  #1x  " << true << "#1x";
}

void TestStringUtils::delphiToStringEx()
{
    QFETCH(QString, value);
    QFETCH(bool, general);
    QFETCH(QString, result);
    try {
        const QString r = DelphiToStringEx(value);
        QVERIFY2(!general, "no error raised");
        QCOMPARE(r, result);
    } catch (const EDelphiToStringError &e) {
        // DelphiToStringEx handles splits itself, so this error type must never reach the caller.
        QFAIL(qPrintable(QStringLiteral("EDelphiToStringError escaped: ") + e.Message));
    } catch (const Exception &e) {
        QVERIFY2(general, qPrintable(e.Message));
        QCOMPARE(e.ClassName(), QStringLiteral("Exception"));
        QCOMPARE(e.Message, Msg(result));
    }
}

void TestStringUtils::delphiToStringExLongInputs()
{
    // A decoder that copies the tail per group would not finish these within the test's time
    // limit; bench_langfile prints how the time grows with the input.
    QString value;
    const int groups = 400000;
    for (int i = 0; i < groups; ++i)
        value += QStringLiteral("'x' ");
    // x CR per group but the last: the tail is trimmed at both ends after the first split
    const QString r = DelphiToStringEx(value);
    // With two groups, "'x' 'x' " splits into x and a CR, then the trimmed tail "'x'" adds the
    // last x: 3 characters, which is 2*2-1. Here the size is 799999.
    QCOMPARE(r.size(), qsizetype(groups * 2 - 1));
    QCOMPARE(r.left(4), QStringLiteral("x\rx\r"));

    // Each letter is split off alone as an empty group and adds no CR, since the result stays
    // empty. All 2,000,000 splits must still finish in time.
    QString letters(2000000, QLatin1Char('x'));
    QCOMPARE(DelphiToStringEx(letters), QString());
}

void TestStringUtils::humanizedToString_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("crSeq");
    QTest::addColumn<QString>("crlfSeq");
    QTest::addColumn<QString>("lfSeq");
    QTest::addColumn<QString>("equal");
    QTest::addColumn<QString>("result");

    // The humanized edge cases.
    QTest::newRow("all backslash, equal CR") << "one\\two" << BS << BS << BS << CR << "one\rtwo";
    QTest::newRow("all backslash, equal CR LF") << "one\\two" << BS << BS << BS << "\r\n"
                                                << "one\r\ntwo";
    QTest::newRow("three sequences") << "a~b^c\\d" << "~" << "^" << BS << CR << "a\rb\r\nc\nd";
    // Replacements run in the order CR, CR LF, LF, each over the previous result. So "~~" has
    // already become two CRs before the CR LF sequence is looked for.
    QTest::newRow("CR before CRLF") << "a~~b" << "~" << "~~" << BS << CR << "a\r\rb";
    QTest::newRow("empty CR sequence") << "a^b" << "" << "^" << BS << CR << "a\r\nb";

    // Around the rules.
    QTest::newRow("empty LF sequence") << "a\\b" << "~" << "^" << "" << CR << "a\\b";
    QTest::newRow("all empty") << "abc" << "" << "" << "" << CR << "abc";
    // Matches run left to right and do not overlap: "~~~" gives one CR for the first two tildes
    // and leaves the third.
    QTest::newRow("non-overlapping") << "a~~~b" << "~~" << "^" << BS << CR << "a\r~b";
    QTest::newRow("case-sensitive") << "aXbxc" << "x" << "^" << BS << CR << "aXb\rc";
    // When the CR and CR LF sequences are the same, the rows expect the equal replacement for that
    // sequence. A different LF sequence is still replaced on its own.
    QTest::newRow("LF after equal") << "a|b\\c" << "|" << "|" << BS << "\r\n" << "a\r\nb\nc";
    // The CR LF sequence is searched for in the text after the CR replacement. Here the CR LF
    // sequence is a CR character, so it turns the CR made from "<" into CR LF.
    QTest::newRow("CRLF replacement works on the CR result") << "a<b" << "<" << "\r" << BS << CR << "a\r\nb";
    QTest::newRow("no sequence in value") << "plain text" << BS << BS << BS << CR << "plain text";
}

void TestStringUtils::humanizedToString()
{
    QFETCH(QString, value);
    QFETCH(QString, crSeq);
    QFETCH(QString, crlfSeq);
    QFETCH(QString, lfSeq);
    QFETCH(QString, equal);
    QFETCH(QString, result);
    QCOMPARE(HumanizedToString(value, crSeq, crlfSeq, lfSeq, equal), result);
}

void TestStringUtils::lngToString()
{
    // With true the value is humanized: its sequences are replaced, and Delphi literal syntax is
    // left as plain text.
    QCOMPARE(LngToString("one\\two", true, BS, BS, BS, CR), QStringLiteral("one\rtwo"));
    QCOMPARE(LngToString("'one'#13'two'", true, BS, BS, BS, CR), QStringLiteral("'one'#13'two'"));
    // With false the value goes through the grouping Delphi decoder, which joins "'one' 'two'"
    // with a CR and throws Exception on an unclosed run.
    QCOMPARE(LngToString("'one' 'two'", false, BS, BS, BS, CR), QStringLiteral("one\rtwo"));
    QVERIFY_THROWS_EXCEPTION(Exception, LngToString("'one", false, BS, BS, BS, CR));
}

void TestStringUtils::stringToDelphi_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");

    QTest::newRow("empty") << "" << "''";
    QTest::newRow("plain") << "Hello" << "'Hello'";
    QTest::newRow("apostrophe") << "It's" << "'It''s'";
    QTest::newRow("apostrophe alone") << "'" << "''''";
    // Printable characters go into apostrophe runs with each apostrophe doubled. NUL, DEL and
    // other control characters become #decimal codes between the runs, and even the empty text is
    // written as a quoted run.
    QTest::newRow("CR LF") << "a\r\nb" << "'a'#13#10'b'";
    QTest::newRow("leading code") << "\tx" << "#9'x'";
    QTest::newRow("trailing code") << "x\n" << "'x'#10";
    QTest::newRow("code then apostrophe") << "\r'" << "#13''''";
    QTest::newRow("NUL and DEL") << QString(QChar(0)) + QChar(0x7F) << "#0#127";
    QTest::newRow("cyrillic") << QString::fromUtf8("Привет") << QString::fromUtf8("'Привет'");
    // A surrogate without its partner is written as its code (0xD800 = 55296, 0xDC00 = 56320). A
    // complete pair stays inside a run.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + "a" << "#55296'a'";
    QTest::newRow("lone low surrogate") << "a" + QString(QChar(0xDC00)) << "'a'#56320";
    QTest::newRow("pair kept literal") << QString::fromUtf8("\xF0\x9F\x98\x80")
                                       << QString::fromUtf8("'\xF0\x9F\x98\x80'");
    QTest::newRow("specials literal") << " #=+" << "' #=+'";
}

void TestStringUtils::stringToDelphi()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(StringToDelphi(text), encoded);
    // Each expected encoding must decode back to its text through both decoders, so these rows
    // also test the decoders.
    QCOMPARE(DelphiToString(encoded), text);
    QCOMPARE(DelphiToStringEx(encoded), text);
}

void TestStringUtils::stringToDelphiRoundTripRandom()
{
    QRandomGenerator rng(20240603);
    // The alphabet mixes the characters that the literal syntax gives meaning to, line breaks,
    // NUL, DEL, 0xFFFF and both halves of a surrogate pair. Those halves can come out alone, in
    // order or reversed. The fixed seed makes any failing text repeat.
    const char16_t alphabet[] = {u'a', u'\'', u'#', u' ', u'\r', u'\n', u'0', u'9', u'+', u'=',
                                 0x0416, 0xD83D, 0xDE00, 0, 0x7F, u'\t', 0xFFFF};
    const int alphabetSize = int(sizeof(alphabet) / sizeof(alphabet[0]));
    for (int round = 0; round < 20000; ++round) {
        const int len = rng.bounded(12);
        QString text;
        for (int i = 0; i < len; ++i)
            text.append(QChar(alphabet[rng.bounded(alphabetSize)]));
        const QString encoded = StringToDelphi(text);
        // An encoded value must hold no raw line break, so that it fits on a single name=value
        // line.
        QVERIFY(!encoded.contains(QLatin1Char('\r')) && !encoded.contains(QLatin1Char('\n')));
        QCOMPARE(DelphiToString(encoded), text);
        QCOMPARE(DelphiToStringEx(encoded), text);
    }
}

void TestStringUtils::stringToHumanized_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    // sequences: CR "~", CRLF "^", LF "\"
    QTest::newRow("empty") << "" << "";
    QTest::newRow("CRLF first") << "a\r\nb" << "a^b";
    QTest::newRow("lone CR and LF") << "a\rb\nc" << "a~b\\c";
    QTest::newRow("LF CR is two lone") << "a\n\rb" << "a\\~b";
    QTest::newRow("CR CR LF") << "\r\r\n" << "~^";
    QTest::newRow("trailing CR") << "x\r" << "x~";
    QTest::newRow("plain") << "plain" << "plain";
}

void TestStringUtils::stringToHumanized()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(StringToHumanized(text, "~", "^", BS), encoded);
    // The CR and CR LF sequences differ here, so the equal replacement passed as CR is never used.
    QCOMPARE(HumanizedToString(encoded, "~", "^", BS, CR), text);
}

void TestStringUtils::stringToHumanizedRoundTrip_data()
{
    QTest::addColumn<QString>("crSeq");
    QTest::addColumn<QString>("crlfSeq");
    QTest::addColumn<QString>("lfSeq");
    QTest::newRow("~ ^ \\") << "~" << "^" << BS;
    QTest::newRow("long sequences") << "<CR>" << "<CRLF>" << "<LF>";
    QTest::newRow("prefixed sequences") << "|~" << "|^" << "|/";
}

void TestStringUtils::stringToHumanizedRoundTrip()
{
    QFETCH(QString, crSeq);
    QFETCH(QString, crlfSeq);
    QFETCH(QString, lfSeq);
    QRandomGenerator rng(7);
    const char16_t alphabet[] = {u'a', u'\r', u'\n', u' ', 0x0416};
    for (int round = 0; round < 5000; ++round) {
        QString text;
        const int len = rng.bounded(10);
        for (int i = 0; i < len; ++i)
            text.append(QChar(alphabet[rng.bounded(5)]));
        const QString encoded = StringToHumanized(text, crSeq, crlfSeq, lfSeq);
        QVERIFY(!encoded.contains(QLatin1Char('\r')) && !encoded.contains(QLatin1Char('\n')));
        QCOMPARE(HumanizedToString(encoded, crSeq, crlfSeq, lfSeq, CR), text);
    }
}

QTEST_GUILESS_MAIN(TestStringUtils)
#include "tst_stringutils.moc"
