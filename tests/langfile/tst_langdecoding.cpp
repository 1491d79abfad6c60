// The readers' line decoding against the plain rules: the whole text decoded by Qt's own
// decoders (or iconv), then split into lines. Every way of taking the lines (from bytes, from a
// file, one at a time, all at once) must give what the rules give, for every byte sequence.
#include "langfile/LangFile.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Lines taken one at a time from Lines.
QStringList OneAtATime(LangLines Lines)
{
    QStringList read;
    for (QStringView line; Lines.Next(&line);)
        read.append(line.toString());
    return read;
}

// Some UTF-8 pieces the random texts are made of: every length of character, the edges of
// each length's range, surrogates, noncharacters, marks, and broken sequences.
const QByteArrayView Pieces[] = {
    "a", "Name=", "\r\n", "\r", "\n", " ", "=", "(!)", "[", "\t", QByteArrayView("\0", 1),
    "\xD0\x9F\xD1\x80\xD0\xB8", "\xC2\x80", "\xDF\xBF", "\xC2", "\xC0\xAF", "\xC1\xBF",
    "\xE0\xA0\x80", "\xE0\x9F\xBF", "\xED\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF", "\xEE\x80\x80",
    "\xEF\xB7\x90", "\xEF\xB7\xAF", "\xEF\xB7\xB0", "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xEF\xBB\xBF",
    "\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80",
    "\xF0\x9F", "\x80", "\xBF", "\xFE", "\xFF", "\xF8\x88\x80\x80\x80",
};

QByteArray RandomBytes(QRandomGenerator &Random, qsizetype Count)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < Count; ++i) {
        if (Random.bounded(8) == 0) {
            bytes.append(char(Random.bounded(256)));
        } else if (Random.bounded(4) == 0) {
            // An ASCII run long enough for the 16-byte steps, sometimes broken by a high byte.
            const int run = Random.bounded(40);
            for (int k = 0; k < run; ++k)
                bytes.append(char('A' + k % 26));
        } else {
            bytes.append(Pieces[Random.bounded(int(std::size(Pieces)))]);
        }
    }
    return bytes;
}

// Every two- and three-byte sequence whose first byte is not ASCII, each on a line of its own
// between ASCII and Cyrillic text, with some lines long enough for the 16-byte steps.
QByteArray EverySequence()
{
    QByteArray bytes;
    const char seconds[] = {'\x00', '\x0A', '\x0D', '\x41', '\x7F', '\x80', '\x8F', '\x90', '\x9F', '\xA0', '\xBF', '\xC0', '\xFF'};
    for (int first = 0x80; first <= 0xFF; ++first) {
        for (int second = 0; second <= 0xFF; ++second) {
            bytes.append("x=").append(char(first)).append(char(second)).append("\xD1\x8F\r\n");
            for (const char third : seconds)
                bytes.append("0123456789abcdef").append(char(first)).append(char(second)).append(third).append("\n");
        }
    }
    return bytes;
}

void CompareEveryWay(const QByteArray &Bytes, int CodePage)
{
    const QStringList editor = SplitLangLines(DecodeEditorLangBytes(Bytes, CodePage));
    const QStringList runtime = SplitLangLines(DecodeRuntimeLangBytes(Bytes));
    QCOMPARE(DecodeEditorLangLines(Bytes, CodePage), editor);
    QCOMPARE(DecodeRuntimeLangLines(Bytes), runtime);
    QCOMPARE(OneAtATime(LangLines::Editor(Bytes, CodePage)), editor);
    QCOMPARE(OneAtATime(LangLines::Runtime(Bytes)), runtime);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lng"));
    WriteLangFileBytes(path, Bytes);
    QCOMPARE(LangLines::EditorFile(path, CodePage).TakeAll(), editor);
    QCOMPARE(OneAtATime(LangLines::EditorFile(path, CodePage)), editor);
    QCOMPARE(ReadRuntimeLangFile(path), runtime);
    QCOMPARE(OneAtATime(LangLines::RuntimeFile(path)), runtime);
}

QByteArray Utf16(const QString &Text, bool BigEndian)
{
    QByteArray bytes(BigEndian ? "\xFE\xFF" : "\xFF\xFE");
    for (const QChar c : Text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes.append(BigEndian ? high : low).append(BigEndian ? low : high);
    }
    return bytes;
}

} // namespace

class TestLangDecoding : public QObject
{
    Q_OBJECT

private slots:
    void everySequence_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF");
        // Without a mark the text is not valid UTF-8: the editor reads it in the code page.
        QTest::newRow("no mark") << QByteArray();
    }

    void everySequence()
    {
        QFETCH(QByteArray, mark);
        CompareEveryWay(mark + EverySequence(), 1251);
    }

    void generatedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codePage");
        QString text = QStringLiteral("; Zelwin Language File.\r\nHumanize=1\r\n\r\n[TForm1]\r\n");
        for (int i = 0; i < 3000; ++i) {
            text += QStringLiteral("(!)Button%1.Caption{%2}=").arg(i).arg(i % 4)
                    + QString::fromUtf8("Сохранить \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 ")
                    + QString(i % 97, QLatin1Char('w')) + (i % 5 == 0 ? QStringLiteral("\r") : QStringLiteral("\r\n"));
            if (i % 300 == 0)
                text += QStringLiteral("[TForm%1]\n").arg(i);
        }
        // A line longer than the blocks the files are read in.
        text += QStringLiteral("Long=") + QString(3 << 20, QChar(0x44F)) + QStringLiteral("\r\nLast=1");
        QStringEncoder cp1251("windows-1251");
        const QString ansi = QStringLiteral("; Zelwin Language File.\r\n[TForm1]\r\nA=")
                             + QString::fromUtf8("Привет\r\nB=Мир\rC=") + QString(40000, QChar(0x430)) + QStringLiteral("\n");
        QTest::newRow("UTF-8 with mark") << (QByteArray("\xEF\xBB\xBF") + text.toUtf8()) << 1252;
        QTest::newRow("UTF-8 without mark") << text.toUtf8() << 1252;
        QTest::newRow("UTF-16 LE") << Utf16(text, false) << 1252;
        QTest::newRow("UTF-16 BE") << Utf16(text, true) << 1252;
        QTest::newRow("code page 1251") << QByteArray(cp1251.encode(ansi)) << 1251;
        QTest::newRow("UTF-16 LE, odd last byte") << (Utf16(ansi, false) + 'x') << 1252;
    }

    void generatedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codePage);
        CompareEveryWay(bytes, codePage);
    }

    void randomBytes()
    {
        QRandomGenerator random(20261214);
        for (int round = 0; round < 150; ++round) {
            QByteArray bytes = RandomBytes(random, random.bounded(round % 10 == 0 ? 20000 : 300));
            if (round % 2 == 0)
                bytes.prepend("\xEF\xBB\xBF");
            CompareEveryWay(bytes, round % 3 == 0 ? 1251 : 932);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_GUILESS_MAIN(TestLangDecoding)
#include "tst_langdecoding.moc"
