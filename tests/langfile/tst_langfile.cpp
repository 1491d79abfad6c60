// Tests of the language-file format: line splitting, the editor's and the
// runtime's readers and their encodings, the writer (bytes, atomic replace, failures), the
// round trip reader -> writer, the header-key lookup, the ANSI code page, and the cut of an
// entry line in text and in UTF-8.
#include "langfile/LangDocument.h"
#include "langfile/LangFile.h"
#include "langfile/LangReader.h"
#include "platform/exceptions.h"
#include "platform/fileio.h"
#include "testfiles.h"

#include <QDir>
#include <QStringDecoder>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Without a count the bytes end at the first zero byte. With a count exactly n bytes are taken, so
// rows can hold zero bytes inside.
QByteArray B(const char *s, qsizetype n = -1) { return n < 0 ? QByteArray(s) : QByteArray(s, n); }
// Turns UTF-8 source text into the QString used as an expected value.
QString U(const char *utf8) { return QString::fromUtf8(utf8); }
// Bytes decoded as they are, a byte-order mark at the start included (fromUtf8 drops it).
QString Utf8Text(QByteArrayView Utf8)
{
    // ConvertInitialBom keeps a leading U+FEFF as text instead of dropping it. A mark inside a cut
    // part of a line then still shows in the comparison.
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(Utf8);
}

// Returns the file's raw bytes for byte-exact checks. A file that cannot be opened gives a marker
// text instead, which then fails any comparison with real content.
QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<cannot open>");
    return f.readAll();
}

// A typical humanized language file in the writer's form.
const char *const kSample =
    "\xEF\xBB\xBF; Zelwin Language File.\r\n"
    "; comment in the header\r\n"
    "Humanize=1\r\n"
    "HumanizedCR=~\r\n"
    "HumanizedCRLF=^\r\n"
    "HumanizedLF=\\\r\n"
    "\r\n"
    "[TForm1]\r\n"
    "Label1.Caption{2}=\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82^\xD0\xBC\xD0\xB8\xD1\x80\r\n"
    "(!)Button1.Caption=a=b\r\n"
    "(x)Old.Caption=gone\r\n"
    "; comment=with equals\r\n"
    "NoEquals line\r\n"
    "\r\n"
    "[RESOURCESTRINGS]\r\n"
    "65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*\r\n";
} // namespace

// Tests of line splitting, the editor's and runtime's readers, the writer, header lookup, ANSI
// code pages and the cut of entry lines. Results are checked both on text and on UTF-8 bytes.
class TestLangFile : public QObject
{
    Q_OBJECT
private slots:
    // Every test starts with ANSI code page 1251, so bytes without a mark decode the same on any
    // machine whatever its locale.
    void init() { SetAnsiCodePageForTesting(1251); }
    // Zero hands the code page back to the system locale, as codePageOverride checks. Later tests
    // are then not left with an override.
    void cleanup() { SetAnsiCodePageForTesting(0); }

    void splitLines_data();
    void splitLines();

    void editorDecode_data();
    void editorDecode();
    void editorDecodeUsesAnsiCodePage();
    void runtimeDecode_data();
    void runtimeDecode();

    void signatureAtTheStart_data();
    void signatureAtTheStart();
    void readEditorFile();
    void readLinesAreStringsOfTheirOwn();
    void readEditorFileMissing();
    void readEditorFileDirectory();
    void readRuntimeFile();
    void readRuntimeFileMissing();
    void readersRefuseWhatIsNoRegularFile_data();
    void readersRefuseWhatIsNoRegularFile();

    void encodeBytes_data();
    void encodeBytes();
    void writeFileBytesAndReplace();
    void writeFileFailsWithPath();
    void writeFailureLeavesOldFileIntact_data();
    void writeFailureLeavesOldFileIntact();
    void roundTripWriterForm();
    void roundTripOtherEncodings_data();
    void roundTripOtherEncodings();
    void formatEdgeCasesReachReadersWhole();

    void headerValue_data();
    void headerValue();

    void codePageForLocale_data();
    void codePageForLocale();
    void codePageOverride();
    void decodeAnsi_data();
    void decodeAnsi();

    void linesEqualWholeDecode_data();
    void linesEqualWholeDecode();
    void arbitraryBytesDoNotCrash();

    void entryParts_data();
    void entryParts();
    void entryCutOfRandomLines();
    void documentReadAsTheReaderReads();
    void resourceNameInUtf8_data();
    void resourceNameInUtf8();
};

void TestLangFile::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // Empty text gives no lines at all, not one empty line.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one line no break") << "a" << QStringList{"a"};
    // A break at the very end closes the last line and adds no empty line after it.
    QTest::newRow("final CR LF makes no empty line") << "a\r\n" << QStringList{"a"};
    QTest::newRow("final CR") << "a\r" << QStringList{"a"};
    QTest::newRow("final LF") << "a\n" << QStringList{"a"};
    // A break alone still ends one line, so one empty string comes back.
    QTest::newRow("only a break") << "\r\n" << QStringList{""};
    QTest::newRow("two breaks") << "\r\n\r\n" << QStringList{"", ""};
    QTest::newRow("CR LF, CR, LF") << "a\r\nb\rc\nd" << QStringList{"a", "b", "c", "d"};
    // LF followed by CR is not one break but two, hence the empty line between "a" and "b".
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    // The first CR ends "a". The CR LF that follows is one break ending an empty line.
    QTest::newRow("CR CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("empty lines inside") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    QTest::newRow("leading break") << "\na" << QStringList{"", "a"};
    // Only CR and LF split lines: tab, vertical tab and form feed stay in the text.
    QTest::newRow("other control chars stay") << "a\tb\x0B\x0C" "c" << QStringList{"a\tb\x0B\x0C" "c"};
    // Trailing blanks are kept. This matters because the signature line must match exactly, as
    // signatureAtTheStart shows.
    QTest::newRow("trailing spaces kept") << "; Zelwin Language File. \r\n"
                                          << QStringList{"; Zelwin Language File. "};
}

void TestLangFile::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitLangLines(text), lines);
    // The cut of the same text in UTF-8 gives the same lines.
    const QByteArray utf8 = text.toUtf8();
    // LangByteLines cuts the UTF-8 bytes directly. Each cut line, decoded, must equal the text
    // split, so both cutters keep the same break rules.
    LangByteLines cutter(utf8);
    QStringList cut;
    QByteArrayView line;
    while (cutter.Next(&line))
        cut.append(QString::fromUtf8(line));
    QCOMPARE(cut, lines);
}

void TestLangFile::editorDecode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString privet = U("Привет");
    QTest::newRow("empty") << QByteArray() << QString();
    // With a UTF-8 mark the mark itself is dropped and the rest is decoded as UTF-8.
    QTest::newRow("UTF-8 mark") << B("\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")
                                << privet;
    QTest::newRow("UTF-8 mark only") << B("\xEF\xBB\xBF") << QString();
    // After a UTF-8 mark an invalid byte becomes U+FFFD. The decoder does not switch to the code
    // page.
    QTest::newRow("UTF-8 mark, invalid byte") << B("\xEF\xBB\xBF" "a\xFF" "b")
                                              << QString("a") + QChar(0xFFFD) + "b";
    // Behind the little-endian 16-bit mark each character is two bytes, low byte first.
    QTest::newRow("UTF-16 LE") << B("\xFF\xFE\x1F\x04\x40\x04" "a\0", 8) << U("Пр") + "a";
    QTest::newRow("UTF-16 BE") << B("\xFE\xFF\x04\x1F\x04\x40\0a", 8) << U("Пр") + "a";
    QTest::newRow("UTF-16 LE mark only") << B("\xFF\xFE") << QString();
    // One trailing byte that cannot make a whole 16-bit unit becomes a single U+FFFD.
    QTest::newRow("UTF-16 LE odd count") << B("\xFF\xFE" "a\0b", 5) << QString("a") + QChar(0xFFFD);
    QTest::newRow("UTF-16 BE odd count") << B("\xFE\xFF\0a\0", 5) << QString("a") + QChar(0xFFFD);
    // A lone high surrogate in UTF-16 input is kept as it is, not replaced.
    QTest::newRow("UTF-16 LE lone surrogate kept") << B("\xFF\xFE\x00\xD8" "a\0", 6)
                                                   << QString(QChar(0xD800)) + "a";
    QTest::newRow("no mark, ASCII") << B("; Zelwin Language File.\r\n") << "; Zelwin Language File.\r\n";
    // Without a mark, bytes that are valid UTF-8 throughout are read as UTF-8. Otherwise the whole
    // text is read in the ANSI code page, as the rows below show.
    QTest::newRow("no mark, valid UTF-8 read as UTF-8")
        << B("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82") << privet;
    QTest::newRow("no mark, 4-byte UTF-8") << B("\xF0\x9F\x98\x80") << U("\xF0\x9F\x98\x80");
    QTest::newRow("no mark, cp1251") << B("\xCF\xF0\xE8\xE2\xE5\xF2") << privet;
    // A sequence cut short at the end makes the input invalid UTF-8, so every byte, the valid pair
    // included, is decoded in code page 1251.
    QTest::newRow("no mark, truncated UTF-8 at end is ANSI") << B("\xD0\x9F\xD0") << U("РџР");
    // Overlong forms, like encoded surrogates below, count as invalid UTF-8 and fall back to the
    // code page the same way.
    QTest::newRow("no mark, overlong UTF-8 is ANSI") << B("\xC0\xAF") << U("АЇ");
    QTest::newRow("no mark, encoded surrogate is ANSI") << B("\xED\xA0\x80") << U("н\u00A0Ђ");
    // Only the first mark is removed; a second one stays in the text as U+FEFF.
    QTest::newRow("a second mark is kept") << B("\xEF\xBB\xBF\xEF\xBB\xBF" "a") << QString(QChar(0xFEFF)) + "a";
}

void TestLangFile::editorDecode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeEditorLangBytes(bytes, 1251), text);
    // Without the code page argument the current ANSI code page is used; init() makes it 1251 here
    // too.
    QCOMPARE(DecodeEditorLangBytes(bytes), text); // init() sets 1251 as the ANSI code page
}

void TestLangFile::editorDecodeUsesAnsiCodePage()
{
    // The last byte is not valid UTF-8 on its own, so the text falls back to the ANSI code page.
    // Changing that code page changes the result.
    const QByteArray bytes = B("caf\xE9"); // not UTF-8
    SetAnsiCodePageForTesting(1252);
    QCOMPARE(AnsiCodePage(), 1252);
    QCOMPARE(DecodeEditorLangBytes(bytes), U("café"));
    SetAnsiCodePageForTesting(1251);
    QCOMPARE(DecodeEditorLangBytes(bytes), U("cafй"));
}

void TestLangFile::runtimeDecode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    // The runtime reader knows UTF-8 only: a leading UTF-8 mark is skipped and nothing else is
    // detected.
    QTest::newRow("mark skipped") << B("\xEF\xBB\xBF" "a") << "a";
    QTest::newRow("no mark UTF-8") << B("\xD0\x9F") << U("П");
    // Invalid bytes become U+FFFD, with no fallback to a code page.
    QTest::newRow("invalid UTF-8 replaced") << B("a\xCF" "b") << QString("a") + QChar(0xFFFD) + "b";
    // A UTF-16 mark is not recognised. Each of its two bytes is invalid UTF-8 and becomes its own
    // U+FFFD.
    QTest::newRow("UTF-16 mark not recognised") << B("\xFF\xFE" "a") << QString(QChar(0xFFFD)) + QChar(0xFFFD) + "a";
    // A sequence cut short at the end becomes a single U+FFFD.
    QTest::newRow("truncated at end") << B("a\xD0") << QString("a") + QChar(0xFFFD);
}

void TestLangFile::runtimeDecode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeRuntimeLangBytes(bytes), text);
}

void TestLangFile::signatureAtTheStart_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("isSigned");
    const QByteArray sig("; Zelwin Language File.");
    // Builds UTF-16 text behind its mark in either byte order.
    const auto utf16 = [](const QString &text, bool bigEndian) {
        QByteArray b(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
        for (const QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            bigEndian ? b.append(hi).append(lo) : b.append(lo).append(hi);
        }
        return b;
    };
    // A start counts as signed when its first line is exactly the signature, with any of the three
    // breaks or none.
    QTest::newRow("UTF-8 with a mark, CR LF") << "\xEF\xBB\xBF" + sig + "\r\n[TForm1]" << true;
    QTest::newRow("no mark, LF") << sig + "\nHumanize=1" << true;
    QTest::newRow("no mark, CR") << sig + "\r" << true;
    // The signature without any break after it still counts.
    QTest::newRow("the signature alone") << sig << true;
    // UTF-16 with its mark in either byte order is recognised as well.
    QTest::newRow("UTF-16 LE") << utf16(LangSignature + QStringLiteral("\r\n[A]"), false) << true;
    QTest::newRow("UTF-16 BE") << utf16(LangSignature + QStringLiteral("\n"), true) << true;
    // A trailing blank makes the first line differ, so the start is not signed.
    QTest::newRow("a blank after it") << sig + " \r\n" << false;
    // The comparison keeps letter case.
    QTest::newRow("letter case") << QByteArray("; zelwin language file.\r\n") << false;
    QTest::newRow("an empty file") << QByteArray() << false;
    QTest::newRow("cut short") << sig.left(10) << false;
    QTest::newRow("zero bytes") << QByteArray(64, '\0') << false;
    // The signature must be the very first line; an empty line before it is enough to refuse it.
    QTest::newRow("an empty first line") << "\r\n" + sig << false;
    // UTF-16 bytes without their mark are not recognised.
    QTest::newRow("UTF-16 without its mark") << utf16(LangSignature, false).mid(2) << false;
}

void TestLangFile::signatureAtTheStart()
{
    QFETCH(QByteArray, start);
    QFETCH(bool, isSigned);
    // Each row stays within LangSignatureProbeSize bytes, the size of the start this check is
    // given.
    QVERIFY(start.size() <= LangSignatureProbeSize);
    QCOMPARE(LangFileStartIsSigned(start), isSigned);
    // What the editor's reader takes for the first line agrees.
    const QStringList lines = DecodeEditorLangLines(start, 1251);
    QCOMPARE(!lines.isEmpty() && lines.first() == LangSignature, isSigned);
}

void TestLangFile::readEditorFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Demo program.ru.lng"));
    WriteFileBytes(path, B(kSample));
    const QStringList lines = ReadEditorLangFile(path);
    // The sample holds 16 lines. Its final CR LF adds no empty seventeenth line.
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines[0], QStringLiteral("; Zelwin Language File."));
    // The blank line after the header is kept as an empty string.
    QCOMPARE(lines[6], QString());
    // The reader gives the raw text: the "^" in the value is left as it is and not turned into a
    // break.
    QCOMPARE(lines[8], U("Label1.Caption{2}=Привет^мир"));
    // Only the first "=" matters to entries; the line itself comes back whole.
    QCOMPARE(lines[9], QStringLiteral("(!)Button1.Caption=a=b"));
    QCOMPARE(lines.last(), QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*"));
}

void TestLangFile::readLinesAreStringsOfTheirOwn()
{
    // Lines read together share their memory; each still behaves as a string of its own:
    // changed, it leaves the others as they were, and its text ends with a null where it ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.lng"));
    const QString longLine = QString(100000, QLatin1Char('a')) + U("й");
    // The long line of 100001 characters is read into the same shared memory as its short
    // neighbours.
    WriteLangFile(path, {QStringLiteral("first"), U("второй"), QString(), longLine, QStringLiteral("last")});
    QStringList lines = ReadEditorLangFile(path);
    QCOMPARE(lines, (QStringList{QStringLiteral("first"), U("второй"), QString(), longLine, QStringLiteral("last")}));
    // Each line's text must end with a zero character right after its last character, checked
    // through utf16().
    for (const QString &line : std::as_const(lines))
        QCOMPARE(line.utf16()[line.size()], u'\0');
    // Changing one line after the read must leave the others as they were, although they came from
    // one read.
    lines[0].append(QStringLiteral(" and more"));
    lines[1][0] = QLatin1Char('B');
    QCOMPARE(lines, (QStringList{QStringLiteral("first and more"), U("Bторой"), QString(), longLine, QStringLiteral("last")}));
    // One line kept after the others are gone is still whole.
    const QString kept = lines[1];
    // A copy must stay valid after the list, and with it the others that shared its memory, is
    // cleared.
    lines.clear();
    QCOMPARE(kept, U("Bторой"));
}

void TestLangFile::readEditorFileMissing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.lng"));
    try {
        // A missing file throws EFOpenError, and its message holds the path in double quotes.
        ReadEditorLangFile(path);
        QFAIL("no error");
    } catch (const EFOpenError &e) {
        QCOMPARE(e.ClassName(), QStringLiteral("EFOpenError"));
        QVERIFY2(e.Message.contains(QLatin1Char('"') + path + QLatin1Char('"')), qPrintable(e.Message));
    }
}

void TestLangFile::readEditorFileDirectory()
{
    QTemporaryDir dir;
    // A directory is refused with the same error.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, ReadEditorLangFile(dir.path()));
}

void TestLangFile::readRuntimeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lng"));
    // without a mark
    WriteFileBytes(path, QByteArray(kSample).mid(3));
    bool ok = false;
    QStringList lines = ReadRuntimeLangFile(path, &ok);
    QVERIFY(ok);
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines[0], QStringLiteral("; Zelwin Language File."));
    QCOMPARE(lines[8], U("Label1.Caption{2}=Привет^мир"));
    // with a mark: the same lines
    WriteFileBytes(path, B(kSample));
    // The same file with a mark gives the very same lines, and ok stays true.
    QCOMPARE(ReadRuntimeLangFile(path, &ok), lines);
    QVERIFY(ok);
    // empty file: read, no lines
    WriteFileBytes(path, QByteArray());
    // ok is reset first so the check shows the call sets it. An empty file counts as read, with no
    // lines.
    ok = false;
    QCOMPARE(ReadRuntimeLangFile(path, &ok), QStringList());
    QVERIFY(ok);
}

void TestLangFile::readRuntimeFileMissing()
{
    QTemporaryDir dir;
    bool ok = true;
    // The runtime reader reports failure through ok instead of throwing. A missing file and a
    // directory both give no lines and ok false.
    QCOMPARE(ReadRuntimeLangFile(dir.filePath(QStringLiteral("missing.lng")), &ok), QStringList());
    QVERIFY(!ok);
    ok = true;
    QCOMPARE(ReadRuntimeLangFile(dir.path(), &ok), QStringList());
    QVERIFY(!ok);
    // The ok argument may be left out.
    QCOMPARE(ReadRuntimeLangFile(dir.filePath(QStringLiteral("missing.lng"))), QStringList());
}

void TestLangFile::readersRefuseWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("endless device") << QStringLiteral("/dev/zero");
}

void TestLangFile::readersRefuseWhatIsNoRegularFile()
{
    // A FIFO without a writer would block for ever, /dev/zero would fill the memory.
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // For the device row the path is the device itself; only the FIFO is made in the temporary
    // folder.
    QString path = kind;
    if (kind == QLatin1String("fifo")) {
        path = dir.filePath(QStringLiteral("x.lng"));
        // mkfifo makes a named pipe with no writer. Reading it would wait for ever if the readers
        // did not refuse it first.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // The three editor-side readers throw EFOpenError with exactly this message.
    const QString expected = QStringLiteral("Cannot open file \"%1\". It is not a regular file").arg(path);
    try {
        ReadEditorLangFile(path);
        QFAIL("no error");
    } catch (const EFOpenError &e) {
        QCOMPARE(e.Message, expected);
    }
    try {
        ReadLangFileBytes(path);
        QFAIL("no error");
    } catch (const EFOpenError &e) {
        QCOMPARE(e.Message, expected);
    }
    try {
        ReadEditorLangLines(path);
        QFAIL("no error");
    } catch (const EFOpenError &e) {
        QCOMPARE(e.Message, expected);
    }
    bool ok = true;
    QString reason;
    // The runtime reader returns no lines with ok false, and hands back the reason alone through
    // its third argument.
    QCOMPARE(ReadRuntimeLangFile(path, &ok, &reason), QStringList());
    QVERIFY(!ok);
    QCOMPARE(reason, QStringLiteral("It is not a regular file"));
}

void TestLangFile::encodeBytes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    // Even with no lines the writer puts the UTF-8 mark at the start.
    QTest::newRow("no lines") << QStringList() << B("\xEF\xBB\xBF");
    // One empty line still gets its CR LF.
    QTest::newRow("one empty line") << QStringList{""} << B("\xEF\xBB\xBF\r\n");
    // Every line, the last one included, ends in CR LF.
    QTest::newRow("last line ended") << QStringList{"a", "b"} << B("\xEF\xBB\xBF" "a\r\nb\r\n");
    QTest::newRow("UTF-8") << QStringList{U("Привет")}
                           << B("\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n");
    // A lone surrogate at the end of a line and at the start of the next one: each line is
    // written as the whole text would be.
    QTest::newRow("lone surrogates at line ends")
        << QStringList{QString(u'a') + QChar(0xD800), QChar(0xDC00) + QString(u'b')}
        << (QString(u'a') + QChar(0xD800) + QStringLiteral("\r\n") + QChar(0xDC00) + QStringLiteral("b\r\n")).toUtf8().prepend("\xEF\xBB\xBF");
}

void TestLangFile::encodeBytes()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeLangFile(lines), bytes);
}

void TestLangFile::writeFileBytesAndReplace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("name with blanks.en.lng"));
    // The old content is longer than the new, so the check also shows no tail of it is left
    // behind.
    WriteFileBytes(path, B("old contents that are longer than the new ones\r\n"));
    WriteLangFile(path, {QStringLiteral("; Zelwin Language File."), U("[TForm1]"), U("A=Б")});
    // The writer always writes a UTF-8 mark, then each line in UTF-8 ended by CR LF.
    QCOMPARE(ReadBytes(path), B("\xEF\xBB\xBF; Zelwin Language File.\r\n[TForm1]\r\nA=\xD0\x91\r\n"));
    // no temporary file is left behind
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("name with blanks.en.lng")});
    // a new file is created as well
    const QString other = dir.filePath(QStringLiteral("new.lng"));
    // An empty list makes a new file holding only the mark.
    WriteLangFile(other, {});
    QCOMPARE(ReadBytes(other), B("\xEF\xBB\xBF"));
}

void TestLangFile::writeFileFailsWithPath()
{
    QTemporaryDir dir;
    // A missing folder makes the write fail with EFCreateError, whose message holds the quoted
    // path.
    const QString path = dir.filePath(QStringLiteral("no such folder/x.lng"));
    try {
        WriteLangFile(path, {QStringLiteral("a")});
        QFAIL("no error");
    } catch (const EFCreateError &e) {
        QCOMPARE(e.ClassName(), QStringLiteral("EFCreateError"));
        QVERIFY2(e.Message.contains(QLatin1Char('"') + path + QLatin1Char('"')), qPrintable(e.Message));
    }
    // a path that names a folder
    QVERIFY_THROWS_EXCEPTION(EFCreateError, WriteLangFile(dir.path(), {QStringLiteral("a")}));
}

void TestLangFile::writeFailureLeavesOldFileIntact_data()
{
    QTest::addColumn<QStringList>("big");
    QStringList lines;
    // 2000 lines of about 38 bytes each go far past the 4096-byte limit set below while the data
    // is still being written.
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("Line%1.Caption=some translated text").arg(i);
    QTest::newRow("written past the buffer") << lines;
    // Small enough to stay in the write buffer until the commit flushes it.
    QTest::newRow("flushed on commit") << QStringList{QString(8192, QLatin1Char('x'))};
}

void TestLangFile::writeFailureLeavesOldFileIntact()
{
    // Let the write itself fail (a file size limit works for root as well), and check that the
    // old file is untouched and no temporary file is left.
    QFETCH(QStringList, big);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lng"));
    const QByteArray old = B(kSample);
    WriteFileBytes(path, old);

    // getrlimit saves the file size limit so it can be put back after the write.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    // A soft limit of 4096 bytes makes writes past that size fail with EFBIG. Both rows exceed it,
    // the second by one 8192-byte line.
    limited.rlim_cur = 4096;
    // SIGXFSZ is ignored, since its default action would end the test process instead of letting
    // the write fail.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool threw = false;
    QString message;
    try {
        WriteLangFile(path, big);
    } catch (const EFCreateError &e) {
        threw = true;
        message = e.Message;
    }
    // The limit and the handler are put back before any check, so a failing check does not leave
    // the rest of the run limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(threw);
    // The message must name the path and end with the system text for EFBIG.
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.endsWith(SystemErrorText(EFBIG)), qPrintable(message));
    // The old file still holds the sample byte for byte, and only x.lng is in the folder, so no
    // temporary file stays.
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("x.lng")});
}

void TestLangFile::roundTripWriterForm()
{
    // A file in the writer's form: reader -> writer reproduces it byte for byte.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lng"));
    const QByteArray bytes = B(kSample);
    WriteFileBytes(path, bytes);
    // Reading the sample and writing its lines back must give the same bytes, because the sample
    // already has a mark and CR LF on every line.
    WriteLangFile(path, ReadEditorLangFile(path));
    QCOMPARE(ReadBytes(path), bytes);
    // and the runtime reads what the writer wrote the same way
    bool ok = false;
    // The runtime reader must see the same lines in the written file as the editor's reader.
    QCOMPARE(ReadRuntimeLangFile(path, &ok), ReadEditorLangFile(path));
}

void TestLangFile::roundTripOtherEncodings_data()
{
    QTest::addColumn<QByteArray>("input");
    // The text mixes all three breaks: LF, CR and CR LF.
    const QString text = U("; Zelwin Language File.\n[TForm1]\rA=Привет\r\nB=x=y\r\n\r\n");
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    // Each character becomes two bytes, low byte first for LE and high byte first for BE.
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        le.append(lo).append(hi);
        be.append(hi).append(lo);
    }
    QTest::newRow("UTF-16 LE, mixed breaks") << le;
    QTest::newRow("UTF-16 BE, mixed breaks") << be;
    QTest::newRow("UTF-8 without mark") << text.toUtf8();
    QByteArray ansi = text.toUtf8();
    // The UTF-8 word is replaced by code page 1251 bytes. The text is then invalid UTF-8 and goes
    // through the code page set by init().
    ansi.replace(U("Привет").toUtf8(), B("\xCF\xF0\xE8\xE2\xE5\xF2"));
    QTest::newRow("cp1251 without mark") << ansi;
}

void TestLangFile::roundTripOtherEncodings()
{
    QFETCH(QByteArray, input);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lng"));
    WriteFileBytes(path, input);
    const QStringList lines = ReadEditorLangFile(path);
    // Whatever the input encoding and breaks, the lines are the same. The final CR LF adds no
    // empty line after the empty one.
    QCOMPARE(lines, (QStringList{"; Zelwin Language File.", "[TForm1]", U("A=Привет"), "B=x=y", ""}));
    WriteLangFile(path, lines);
    // Written back, any input becomes UTF-8 with a mark and CR LF everywhere.
    QCOMPARE(ReadBytes(path),
             B("\xEF\xBB\xBF; Zelwin Language File.\r\n[TForm1]\r\nA=\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\nB=x=y\r\n\r\n"));
    // Reading the rewritten file gives the same lines again, so the round trip is stable.
    QCOMPARE(ReadEditorLangFile(path), lines);
}

void TestLangFile::formatEdgeCasesReachReadersWhole()
{
    // The signature line with a trailing space, a value holding "=", [resourcestrings] in lower
    // case and a version suffix reach both readers unchanged (their meaning is the runtime's).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lng"));
    // The lines hold forms whose meaning is left to the runtime. The readers themselves must pass
    // them on untouched.
    const QStringList lines{"; Zelwin Language File. ", "[resourcestrings]", "Label1.Caption=a=b",
                            "Label1.Caption{2}=Text", "Label1.Caption="};
    // Both readers must give back exactly the lines written, trailing blank and lower-case section
    // name included.
    WriteLangFile(path, lines);
    QCOMPARE(ReadEditorLangFile(path), lines);
    QCOMPARE(ReadRuntimeLangFile(path), lines);
}

void TestLangFile::headerValue_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");

    const QStringList header{"; Zelwin Language File.", "Humanize=1", "HumanizeDivider=\\",
                             "HumanizedCR=~"};
    QTest::newRow("found") << header << "Humanize" << true << "1";
    QTest::newRow("case ignored") << header << "HUMANIZE" << true << "1";
    // The key must match all the text before the first "=", so "Humanized" does not match
    // "Humanize=1".
    QTest::newRow("not a prefix match") << header << "Humanized" << false << "";
    QTest::newRow("missing") << header << "HumanizedLF" << false << "";
    // The first matching line wins, whatever its letter case.
    QTest::newRow("first line wins") << QStringList{"Humanize=0", "humanize=1"} << "Humanize" << true << "0";
    // Only the first "=" splits key from value, so the rest of the "=" signs stay in the value.
    QTest::newRow("value keeps further =") << QStringList{"HumanizedCR==~="} << "HumanizedCR" << true << "=~=";
    // An empty value is still found, which the found flag tells apart from a missing key.
    QTest::newRow("empty value") << QStringList{"HumanizedLF="} << "HumanizedLF" << true << "";
    // Blanks are not trimmed, so "Humanize " is a different key.
    QTest::newRow("space before = is part of the key") << QStringList{"Humanize =1"} << "Humanize" << false << "";
    // The search goes on past the first section to the end of the lines.
    QTest::newRow("anywhere in the file") << QStringList{"; Zelwin Language File.", "[TForm1]", "A=b", "Humanize=1"}
                                          << "Humanize" << true << "1";
    // A line without "=" is skipped, not taken as a key with an empty value.
    QTest::newRow("line without = skipped") << QStringList{"Humanize", "Humanize=1"} << "Humanize" << true << "1";
    // The key comes from the first "=", so a later "Humanize" inside the value makes no second
    // key.
    QTest::newRow("first = decides the key") << QStringList{"Humanize=x=Humanize", "Humanize=2"} << "Humanize" << true << "x=Humanize";
    QTest::newRow("no lines") << QStringList() << "Humanize" << false << "";
}

void TestLangFile::headerValue()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, value);
    // f starts as the opposite of the expected result, so the test sees the call set it either
    // way.
    bool f = !found;
    QCOMPARE(LangHeaderValue(lines, key, &f), value);
    QCOMPARE(f, found);
    // The found pointer may be left out.
    QCOMPARE(LangHeaderValue(lines, key), value);
}

void TestLangFile::codePageForLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("codePage");
    // A locale maps to its ANSI code page. Serbian depends on its script, and the C locale gets
    // 1252 like English.
    QTest::newRow("ru") << "ru_RU" << 1251;
    QTest::newRow("uk") << "uk_UA" << 1251;
    QTest::newRow("be") << "be_BY" << 1251;
    QTest::newRow("bg") << "bg_BG" << 1251;
    QTest::newRow("sr Cyrillic") << "sr_Cyrl_RS" << 1251;
    QTest::newRow("sr Latin") << "sr_Latn_RS" << 1250;
    QTest::newRow("en") << "en_US" << 1252;
    QTest::newRow("de") << "de_DE" << 1252;
    QTest::newRow("fr") << "fr_FR" << 1252;
    QTest::newRow("pl") << "pl_PL" << 1250;
    QTest::newRow("cs") << "cs_CZ" << 1250;
    QTest::newRow("hu") << "hu_HU" << 1250;
    QTest::newRow("el") << "el_GR" << 1253;
    QTest::newRow("tr") << "tr_TR" << 1254;
    QTest::newRow("he") << "he_IL" << 1255;
    QTest::newRow("ar") << "ar_EG" << 1256;
    QTest::newRow("lt") << "lt_LT" << 1257;
    QTest::newRow("vi") << "vi_VN" << 1258;
    QTest::newRow("th") << "th_TH" << 874;
    QTest::newRow("ja") << "ja_JP" << 932;
    QTest::newRow("ko") << "ko_KR" << 949;
    QTest::newRow("zh CN") << "zh_CN" << 936;
    QTest::newRow("zh TW") << "zh_TW" << 950;
    QTest::newRow("C") << "C" << 1252;
}

void TestLangFile::codePageForLocale()
{
    QFETCH(QString, locale);
    QFETCH(int, codePage);
    QCOMPARE(AnsiCodePageForLocale(QLocale(locale)), codePage);
}

void TestLangFile::codePageOverride()
{
    SetAnsiCodePageForTesting(0);
    // With zero the code page follows the system locale; any other value overrides it.
    QCOMPARE(AnsiCodePage(), AnsiCodePageForLocale(QLocale::system()));
    SetAnsiCodePageForTesting(1250);
    QCOMPARE(AnsiCodePage(), 1250);
}

void TestLangFile::decodeAnsi_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::newRow("1251") << B("\xCF\xF0\xE8\xE2\xE5\xF2") << 1251 << U("Привет");
    QTest::newRow("1252 euro") << B("\x80 caf\xE9") << 1252 << U("€ café");
    // A byte with no character in code page 1252 becomes U+FFFD.
    QTest::newRow("1252 undefined byte") << B("a\x81" "b") << 1252 << QString("a") + QChar(0xFFFD) + "b";
    QTest::newRow("1250") << B("\xB9\xE6") << 1250 << U("ąć");
    QTest::newRow("1253") << B("\xE1") << 1253 << U("α");
    // Double-byte code pages decode a lead byte together with the byte after it.
    QTest::newRow("932") << B("\x82\xA0") << 932 << U("あ");
    // A lead byte cut off at the end becomes U+FFFD.
    QTest::newRow("932 truncated") << B("a\x82") << 932 << QString("a") + QChar(0xFFFD);
    QTest::newRow("936") << B("\xC4\xE3") << 936 << U("你");
    // A code page with no known table falls back to Latin-1, which maps each byte to the code
    // point of the same value.
    QTest::newRow("unknown code page is Latin-1") << B("\xE9") << 12345 << U("é");
    QTest::newRow("empty") << QByteArray() << 1251 << QString();
    // Zero bytes pass through as U+0000 and do not end the text.
    QTest::newRow("NUL bytes") << B("a\0b", 3) << 1251 << QString("a") + QChar(0) + "b";
}

void TestLangFile::decodeAnsi()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QCOMPARE(DecodeAnsi(bytes, codePage), text);
}

void TestLangFile::linesEqualWholeDecode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("sample") << B(kSample);
    QTest::newRow("sample without mark") << QByteArray(kSample).mid(3);
    // Every mix of breaks, one after another.
    QTest::newRow("CR LF at every boundary") << B("\r\n\r\na\r\n\rb\n\r\r\n");
    QTest::newRow("final CR") << B("\xEF\xBB\xBF" "a\r");
    // Two bytes of a UTF-8 mark alone: too short to be a mark.
    QTest::newRow("mark split") << B("\xEF\xBB");
    QTest::newRow("multi-byte across boundaries") << B("\xD0\x9F\xF0\x9F\x98\x80\r\n\xE2\x82\xAC");
    QTest::newRow("invalid late in the file") << (QByteArray(kSample).mid(3) + B("\r\nx\xCF\xF0"));
    QTest::newRow("invalid after mark") << B("\xEF\xBB\xBF" "a\xD0\r\xD0\nb\xED\xA0\x80\r\n");
    // A mark after the first line is kept as text, for the editor and the runtime alike.
    QTest::newRow("second mark on line 2") << B("a\r\n\xEF\xBB\xBF" "b");
    QTest::newRow("marks after marks") << B("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n\xEF\xBB\xBF\xEF\xBB\xBF\r\n\xEF\xBB");
    QTest::newRow("UTF-16 LE") << B("\xFF\xFE" "a\0\r\0\n\0b\0", 10);
    QTest::newRow("empty") << QByteArray();
    // A file is read a block of 1 MiB at a time: lines, breaks and characters across blocks.
    const qsizetype block = qsizetype(1) << 20;
    const QByteArray mark("\xEF\xBB\xBF");
    const auto filled = [](qsizetype Size) { return QByteArray(Size, 'a'); };
    // The 3 bytes of the mark plus block - 4 letters fill block - 1 bytes. The CR is then the last
    // byte of the first block and the LF the first of the next, and the two must still make one
    // break.
    QTest::newRow("CR LF across blocks") << (mark + filled(block - 4) + "\r\nb\r\n");
    // The same split CR LF, here without a mark: block - 1 letters put the CR at the block's last
    // byte.
    QTest::newRow("CR LF across blocks, no mark") << (filled(block - 1) + "\r\nb");
    // A CR that ends a block while the next block starts with "b" must end its line alone.
    QTest::newRow("lone CR at the end of a block") << (filled(block - 1) + "\rb\r");
    QTest::newRow("LF at the end of a block") << (filled(block - 1) + "\n\n");
    // The lead byte of a two-byte character is the last of the first block and its second byte
    // opens the next.
    QTest::newRow("character across blocks") << (filled(block - 1) + "\xD0\x9F\r\n\xE2\x82\xAC");
    // One line three blocks long must come back whole.
    QTest::newRow("line of three blocks") << (mark + "x\r\n" + filled(3 * block) + "\r\nlast");
    QTest::newRow("lines of every length") << [] {
        QByteArray bytes = "\xEF\xBB\xBF";
        // Lines of 0 to 4999 characters with breaks in turn, until 3 MiB, put line ends at many
        // different places within the blocks.
        for (int n = 0; bytes.size() < 3 * (qsizetype(1) << 20); ++n)
            bytes += QByteArray(n % 5000, char('a' + n % 26)) + (n % 3 == 0 ? "\r\n" : n % 3 == 1 ? "\r" : "\n");
        return bytes;
    }();
    // The invalid bytes only turn up in the third block, long after the valid ones. The lines must
    // still equal the whole-text decoding.
    QTest::newRow("invalid two blocks in, no mark") << (filled(2 * block) + "\r\n\xCF\xF0\r\n");
    // After the 2-byte mark, block + 7 zero bytes is an odd count, so the text runs over a block
    // edge and ends with half a unit.
    QTest::newRow("UTF-16 BE over blocks") << (QByteArray("\xFE\xFF") + QByteArray(block + 7, '\0'));
}

void TestLangFile::linesEqualWholeDecode()
{
    QFETCH(QByteArray, bytes);
    // The expected lines are the whole text decoded at once, then split. Every other way of
    // reading must match them.
    const QStringList editor = SplitLangLines(DecodeEditorLangBytes(bytes, 1251));
    const QStringList runtime = SplitLangLines(DecodeRuntimeLangBytes(bytes));
    QCOMPARE(DecodeEditorLangLines(bytes, 1251), editor);
    QCOMPARE(DecodeRuntimeLangLines(bytes), runtime);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lng"));
    WriteFileBytes(path, bytes);
    QCOMPARE(ReadEditorLangFile(path), editor);
    QCOMPARE(ReadRuntimeLangFile(path), runtime);
    QCOMPARE(LangLines::EditorFile(path, 1251).TakeAll(), editor);
    // Taken in turns with a list of what is left.
    for (const qsizetype taken : {qMin<qsizetype>(1, editor.size()), editor.size() / 2, editor.size()}) {
        LangLines lines = LangLines::EditorFile(path, 1251);
        QStringView line;
        for (qsizetype i = 0; i < taken; ++i) {
            QVERIFY(lines.Next(&line));
            QCOMPARE(line, editor[i]);
        }
        QCOMPARE(lines.TakeAll(), editor.mid(taken));
    }
}

void TestLangFile::arbitraryBytesDoNotCrash()
{
    // A quick check in the test suite; the fuzzer (lang_fuzzer) goes much further.
    QRandomGenerator rng(12345);
    const int codePages[] = {1250, 1251, 1252, 1255, 1258, 874, 932, 936, 949, 950};
    for (int round = 0; round < 3000; ++round) {
        // Up to 63 random bytes. One round in three gets a UTF-16 LE mark, one a UTF-8 mark, and
        // the rest none.
        QByteArray bytes(rng.bounded(64), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(rng.bounded(256));
        if (round % 3 == 1)
            bytes.prepend("\xFF\xFE");
        if (round % 3 == 2)
            bytes.prepend("\xEF\xBB\xBF");
        // The code page cycles through ten single- and double-byte pages, so each gets 300 rounds.
        const int cp = codePages[round % 10];
        QCOMPARE(DecodeEditorLangLines(bytes, cp), SplitLangLines(DecodeEditorLangBytes(bytes, cp)));
        QCOMPARE(DecodeRuntimeLangLines(bytes), SplitLangLines(DecodeRuntimeLangBytes(bytes)));
    }
}

void TestLangFile::entryParts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "Name=Value" << "" << "Name" << "" << "Value";
    // The marker is the text in the parentheses at the start. The version is the braces of digits
    // just before "=", and only the first "=" ends the name.
    QTest::newRow("marker, version, = in the value") << "(!)Btn.Caption{2}=a=b" << "!" << "Btn.Caption" << "{2}" << "a=b";
    // A marker is a single UTF-16 unit, so characters of two and three bytes in UTF-8 still count.
    QTest::newRow("two-byte marker") << U("(\xC3\xA9)X=1") << U("\xC3\xA9") << "X" << "" << "1";
    QTest::newRow("three-byte marker") << U("(\xE2\x9C\x93)X=1") << U("\xE2\x9C\x93") << "X" << "" << "1";
    // A character of two UTF-16 units is no marker, so the parentheses stay in the name.
    QTest::newRow("a character of two UTF-16 units is no marker")
        << U("(\xF0\x9F\x98\x80)X=1") << "" << U("(\xF0\x9F\x98\x80)X") << "" << "1";
    QTest::newRow("empty parentheses are no marker") << "()X=1" << "" << "()X" << "" << "1";
    // The first "=" is found before any marker: here "(" is the name and ")X" the value.
    QTest::newRow("the = comes first") << "(=)X" << "" << "(" << "" << ")X";
    // Without "=" the whole line is the name and the value is empty.
    QTest::newRow("no =") << "NoEquals line" << "" << "NoEquals line" << "" << "";
    // Braces count as a version only with one or more digits and nothing else inside.
    QTest::newRow("no digit in the braces") << "X{}=1" << "" << "X{}" << "" << "1";
    QTest::newRow("letters in the braces") << "X{1a}=1" << "" << "X{1a}" << "" << "1";
    // A version is found even when the line has no "=".
    QTest::newRow("version without =") << "X{12}" << "" << "X" << "{12}" << "";
    QTest::newRow("marker and version, no name") << "(x){3}=v" << "x" << "" << "{3}" << "v";
    QTest::newRow("marker only") << "(!)=v" << "!" << "" << "" << "v";
    QTest::newRow("version only") << "{7}=a" << "" << "" << "{7}" << "a";
    QTest::newRow("brace without opening") << "Name}=" << "" << "Name}" << "" << "";
    // After the marker "1" the name is just "}", since braces with no opening one make no version.
    QTest::newRow("marker, then braces of the marker") << "(1)}=x" << "1" << "}" << "" << "x";
    QTest::newRow("Cyrillic name and value") << U("\xD0\x98\xD0\xBC\xD1\x8F{2}=\xD0\x94\xD0\xB0")
                                             << "" << U("\xD0\x98\xD0\xBC\xD1\x8F") << "{2}" << U("\xD0\x94\xD0\xB0");
    QTest::newRow("two letters in the brackets") << "(ab)c{2}=d" << "" << "(ab)c" << "{2}" << "d";
    // Without its closing bracket there is no marker, and the bracket stays in the name.
    QTest::newRow("marker without its bracket") << "(!a=b" << "" << "(!a" << "" << "b";
    QTest::newRow("bracket and a letter") << "(a=b" << "" << "(a" << "" << "b";
    QTest::newRow("bracket alone") << "(" << "" << "(" << "" << "";
    QTest::newRow("bracket alone, value") << "(=v" << "" << "(" << "" << "v";
    QTest::newRow("marker alone") << "(!)" << "!" << "" << "" << "";
    QTest::newRow("empty name") << "=x" << "" << "" << "" << "x";
    // A mark before the bracket means the line does not start with "(", so it holds no marker.
    QTest::newRow("byte-order mark before the bracket")
        << QStringLiteral("\uFEFF(!)a=b") << "" << QStringLiteral("\uFEFF(!)a") << "" << "b";
    QTest::newRow("version of three digits") << "(x)a{123}=b" << "x" << "a" << "{123}" << "b";
}

void TestLangFile::entryCutOfRandomLines()
{
    // Lines of the characters that matter to the cut, and of characters of one, two, three and
    // four bytes in UTF-8: the tools' cut of the bytes and the readers' cut of the text agree.
    const QStringList pieces{"(", ")", "=", "{", "}", "!", "x", "1", "2", ";", "[", " ", U("\xC3\xA9"),
                             U("\xE2\x9C\x93"), U("\xF0\x9F\x98\x80"), QStringLiteral("\uFEFF")};
    QRandomGenerator random(37);
    int marked = 0, versioned = 0;
    for (int round = 0; round < 20000; ++round) {
        const auto some = [&](int most) {
            QString text;
            for (int n = random.bounded(most + 1); n > 0; --n)
                text += pieces[random.bounded(pieces.size())];
            return text;
        };
        // Often the shape of an entry: a bracket, marker, bracket, a name, a version, "=".
        QString line;
        if (random.bounded(2))
            line += QLatin1Char('(') + some(1) + (random.bounded(3) ? QStringLiteral(")") : QString());
        line += some(4);
        if (random.bounded(2))
            line += QLatin1Char('{') + QString::number(random.bounded(200)).left(random.bounded(4)) + QLatin1Char('}');
        if (random.bounded(2))
            line += QLatin1Char('=') + some(3);
        const QByteArray utf8 = line.toUtf8();
        // The line kind and the section test must agree between the bytes and the text.
        QCOMPARE(LangLineKind(QByteArrayView(utf8)), LangLineKind(line));
        QCOMPARE(IsSectionLine(QByteArrayView(utf8)), IsSectionLine(line));
        const TLangEntry entry = LangEntryOf(line);
        const TVersionedName name = VersionedName(entry);
        const LangEntryParts p = SplitLangEntry(QByteArrayView(utf8));
        // part decodes the bytes from begin up to end, keeping any mark as text.
        const auto part = [&](qsizetype begin, qsizetype end) { return Utf8Text(QByteArrayView(utf8).first(end).sliced(begin)); };
        const QString context = QStringLiteral("line \"%1\"").arg(line);
        // The prefix from the text reader is the bytes from 0 to NameBegin, so both brackets are
        // part of it. MarkerBegin below 0 means no marker.
        QVERIFY2((p.MarkerBegin < 0 ? QString() : part(0, p.NameBegin)) == entry.Prefix, qPrintable(context));
        QVERIFY2(part(p.NameBegin, p.VersionBegin) == name.Name, qPrintable(context));
        QVERIFY2(part(p.VersionBegin, p.NameEnd) == name.Version, qPrintable(context));
        // ValueBegin below 0 means the line had no "=" and so no value.
        QVERIFY2((p.ValueBegin >= 0) == entry.HasValue, qPrintable(context));
        QVERIFY2((p.ValueBegin < 0 ? QString() : part(p.ValueBegin, utf8.size())) == entry.Value, qPrintable(context));
        marked += !entry.Prefix.isEmpty();
        versioned += !name.Version.isEmpty();
    }
    // The lines held both parts often enough to tell.
    QVERIFY2(marked > 2000, qPrintable(QString::number(marked)));
    QVERIFY2(versioned > 2000, qPrintable(QString::number(versioned)));
}

void TestLangFile::entryParts()
{
    QFETCH(QString, line);
    QFETCH(QString, marker);
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(QString, value);
    const LangEntry e = ParseLangEntry(line);
    // A null marker stands for no marker and is compared as a null string.
    QCOMPARE(e.Marker.isNull() ? QString() : QString(e.Marker), marker);
    QCOMPARE(e.Name, name);
    QCOMPARE(e.Version, version);
    QCOMPARE(e.Value, value);
    // Line() rebuilds the text from the parts; a line without "=" gains one at its end.
    QCOMPARE(e.Line(), line.contains(QLatin1Char('=')) ? line : line + QLatin1Char('='));

    // The same line in UTF-8 is cut at the same places.
    const QByteArray utf8 = line.toUtf8();
    const LangEntryParts p = SplitLangEntry(QByteArrayView(utf8));
    const auto part = [&](qsizetype begin, qsizetype end) { return Utf8Text(QByteArrayView(utf8).first(end).sliced(begin)); };
    // The marker bytes end one byte before NameBegin, which skips the closing bracket.
    QCOMPARE(p.MarkerBegin < 0 ? QString() : part(p.MarkerBegin, p.NameBegin - 1), marker);
    QCOMPARE(part(p.NameBegin, p.VersionBegin), name);
    QCOMPARE(part(p.VersionBegin, p.NameEnd), version);
    // The value runs from ValueBegin to the end of the bytes.
    QCOMPARE(p.ValueBegin < 0 ? QString() : part(p.ValueBegin, utf8.size()), value);
}

void TestLangFile::documentReadAsTheReaderReads()
{
    // Documents of lines of every kind, in any order: the tools' document holds the header,
    // sections, comments and entries the shared reader gives.
    const QStringList vocabulary{"", "; c", ";", "[A]", "[", "[(x)B]", "[a=b]", "x=1", "(!)x=2", "(ab)c=d", "(", "(=v",
                                 "y{2}=v=w", "no equals", " ", "(x)z{12}"};
    QRandomGenerator random(3737);
    for (int round = 0; round < 3000; ++round) {
        QStringList lines;
        // Each round builds up to 11 lines drawn at random from the vocabulary.
        for (int n = random.bounded(12); n > 0; --n)
            lines.append(vocabulary[random.bounded(vocabulary.size())]);
        const LangDocument document = ParseLangDocument(lines);
        QStringList header;
        QStringList sections;
        QStringList entries;
        // TLangReader reads the same lines one at a time. What it gives is compared with the
        // document parsed from the whole list.
        TLangReader reader{LangLines(lines)};
        for (TLangLine line; reader.Next(&line);) {
            if (line.InHeader) {
                header.append(line.Text.toString());
            } else if (line.Kind == TLangLineKind::Section) {
                sections.append(line.Section().toString());
            } else if (line.Kind == TLangLineKind::Entry) {
                const TLangEntry entry = line.Entry();
                // Marker, name and value are joined with "|", so all three parts are checked in
                // one comparison.
                entries.append(QString(entry.Marker()) + QLatin1Char('|') + entry.Name.toString() + QLatin1Char('|')
                               + entry.Value.toString());
            }
        }
        QStringList documentSections;
        QStringList documentEntries;
        // Section names and the entries of every section are gathered in the document's own order.
        for (const LangSection &section : document.Sections) {
            documentSections.append(section.Name);
            for (const LangEntry &entry : section.Entries)
                documentEntries.append(QString(entry.Marker) + QLatin1Char('|') + entry.NamePart() + QLatin1Char('|')
                                       + entry.Value);
        }
        const QString context = lines.join(QLatin1Char('\n'));
        // Header, sections and entries must agree; the joined lines are shown on failure.
        QVERIFY2(document.Header == header, qPrintable(context));
        QVERIFY2(documentSections == sections, qPrintable(context));
        QVERIFY2(documentEntries == entries, qPrintable(context));
    }
}

void TestLangFile::resourceNameInUtf8_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("qualified");
    // The decimal number before the first "_" is the identifier, and the rest is the qualified
    // name.
    QTest::newRow("identifier and name") << "65114_ZELWIN_Localizer_rsZelwinMark" << true << "ZELWIN_Localizer_rsZelwinMark";
    QTest::newRow("leading zeros") << "007_Unit_rs" << true << "Unit_rs";
    // The largest value that fits in 32 bits is accepted; one more overflows and the name is
    // refused.
    QTest::newRow("largest identifier") << "4294967295_U_rs" << true << "U_rs";
    QTest::newRow("identifier too large") << "4294967296_U_rs" << false << "";
    QTest::newRow("letter in the identifier") << "12a_U_rs" << false << "";
    // A blank before the digits is not skipped.
    QTest::newRow("blank before the identifier") << " 12_U_rs" << false << "";
    QTest::newRow("no identifier") << "_U_rs" << false << "";
    QTest::newRow("nothing after _") << "12_" << false << "";
    QTest::newRow("no _") << "12" << false << "";
    // Digits other than ASCII ones are refused.
    QTest::newRow("other digits") << U("\xD9\xA1\xD9\xA2_U_rs") << false << "";
    QTest::newRow("Cyrillic qualified name") << U("5_\xD0\x98") << true << U("\xD0\x98");
}

void TestLangFile::resourceNameInUtf8()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QFETCH(QString, qualified);
    quint32 id = 0;
    QString text;
    // The text split and the byte split must agree on validity, on the identifier and on the
    // qualified name.
    QCOMPARE(SplitResourceName(name, &id, &text), valid);
    if (valid)
        QCOMPARE(text, qualified);
    const QByteArray utf8 = name.toUtf8();
    quint32 utf8Id = 0;
    QByteArrayView utf8Qualified;
    QCOMPARE(SplitResourceName(QByteArrayView(utf8), &utf8Id, &utf8Qualified), valid);
    if (valid) {
        QCOMPARE(utf8Id, id);
        QCOMPARE(QString::fromUtf8(utf8Qualified), qualified);
    }
}

QTEST_GUILESS_MAIN(TestLangFile)
#include "tst_langfile.moc"
