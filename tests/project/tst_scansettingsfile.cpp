// The scanner settings file as the front end edits it: the line-list lookups and edits, the
// boolean conversion, single-line values and the file kept in its own encoding.

#include "langfile/LangFile.h"
#include "platform/exceptions.h"
#include "project/LineFile.h"
#include "project/ScanSettings.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestScanSettingsFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The bytes go to disk without any conversion, and a short write counts as a failure; qFatal
    // ends the whole run, since this helper cannot fail a single test.
    QString writeBytes(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }


private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // The testing code page is set back to 0 after every test function, so a code page chosen by
    // one test does not carry into the next.
    void cleanup() { SetAnsiCodePageForTesting(0); }

    void getProp_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<unchanged>" when Value keeps its text

        // The rows show the lookup rules: comment lines, even indented ones, are skipped; the
        // first match wins; the value starts after the first "=" and keeps its blanks; the key may
        // sit at the end of a longer name; letter case counts.
        QTest::newRow("first line holding the key") << QStringList{"SkipNames=a", "SkipNames=b"} << "SkipNames" << "a";
        QTest::newRow("comment skipped") << QStringList{";SkipNames=a", "SkipNames=b"} << "SkipNames" << "b";
        QTest::newRow("indented comment") << QStringList{" \t;SkipNames=a", "SkipNames=b"} << "SkipNames" << "b";
        QTest::newRow("value after the first =") << QStringList{"subst=a=b"} << "subst" << "a=b";
        QTest::newRow("blanks kept") << QStringList{"SkipNames= a "} << "SkipNames" << " a ";
        QTest::newRow("longer key holds the key") << QStringList{"XSkipNames=x"} << "SkipNames" << "x";
        QTest::newRow("letter case counts") << QStringList{"skipnames=x"} << "SkipNames" << "<unchanged>";
        QTest::newRow("no line") << QStringList{"Other=1"} << "SkipNames" << "<unchanged>";
        QTest::newRow("key without =") << QStringList{"SkipNames"} << "SkipNames" << "<unchanged>";
    }

    void getProp()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The value starts as a marker, so a row can tell a key that was not found, which leaves
        // it untouched, from a key with an empty value.
        QString value = QStringLiteral("<unchanged>");
        GetProp(lines, key, value);
        QCOMPARE(value, expected);
    }

    void getStrProp_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // Unlike GetProp, each value is trimmed, and matching lines are joined with CR LF; comment
        // lines and lines without the key are skipped, and empty values at the end are dropped.
        QTest::newRow("one line, blanks removed") << QStringList{"HumanizedCR=  \\r \t"} << "HumanizedCR" << "\\r";
        QTest::newRow("several lines joined by CR LF")
            << QStringList{"subst=a=b", "; subst=c=d", "x", "subst=e=f"} << "subst" << "a=b\r\ne=f";
        QTest::newRow("empty values at the end dropped") << QStringList{"subst=a=b", "subst="} << "subst" << "a=b";
        QTest::newRow("none") << QStringList{"Other=1"} << "subst" << "";
    }

    void getStrProp()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QString value;
        GetStrProp(lines, key, value);
        QCOMPARE(value, expected);
    }

    void setProp_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");

        // Only the text after the first non-comment "key=" is replaced, and anything before the
        // key stays. The value is written as given, and a key that is missing is not added.
        QTest::newRow("comment left, key line changed")
            << QStringList{";SkipNames=a", "SkipNames=b"} << "c" << QStringList{";SkipNames=a", "SkipNames=c"};
        QTest::newRow("only the first line") << QStringList{"SkipNames=a", "SkipNames=b"} << "c"
                                             << QStringList{"SkipNames=c", "SkipNames=b"};
        QTest::newRow("text before the key kept") << QStringList{"  SkipNames= a"} << "c" << QStringList{"  SkipNames=c"};
        QTest::newRow("written verbatim") << QStringList{"SkipNames="} << "a=b;\"c\"" << QStringList{"SkipNames=a=b;\"c\""};
        QTest::newRow("missing key not added") << QStringList{"Other=1"} << "c" << QStringList{"Other=1"};
    }

    void setProp()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        SetProp(lines, QStringLiteral("SkipNames"), value);
        QCOMPARE(lines, expected);
    }

    void setStrProp_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");

        // The run of key lines is replaced by one line per line of the value, at the run's place.
        // LF and CR LF both split, and a trailing break adds no line. Comments inside the run go
        // and a comment before it stays. With two runs, all old lines go and the new block lands
        // where the last run was. With no run, the block goes at the top. An empty value leaves
        // the lines as they are.
        QTest::newRow("three lines replaced by two at their place")
            << QStringList{"a=1", "subst=x=1", "subst=y=2", "subst=z=3", "b=2"} << "p=q\nr=s"
            << QStringList{"a=1", "subst=p=q", "subst=r=s", "b=2"};
        QTest::newRow("no subst lines: at the very top")
            << QStringList{"a=1", "b=2"} << "p=q\r\nr=s\r\n" << QStringList{"subst=p=q", "subst=r=s", "a=1", "b=2"};
        QTest::newRow("empty value changes nothing") << QStringList{"subst=x=1"} << "" << QStringList{"subst=x=1"};
        QTest::newRow("comment inside the run goes with it")
            << QStringList{"subst=x=1", ";subst=old", "subst=y=2", "b=2"} << "p=q" << QStringList{"subst=p=q", "b=2"};
        QTest::newRow("comment before the run stays")
            << QStringList{";subst=old", "subst=x=1", "b=2"} << "p=q" << QStringList{";subst=old", "subst=p=q", "b=2"};
        QTest::newRow("two runs: new block at the last one")
            << QStringList{"subst=x=1", "a=1", "subst=y=2", "b=2"} << "p=q" << QStringList{"a=1", "subst=p=q", "b=2"};
        QTest::newRow("run at the end") << QStringList{"a=1", "subst=x=1"} << "p=q\nr=s"
                                        << QStringList{"a=1", "subst=p=q", "subst=r=s"};
    }

    void setStrProp()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        SetStrProp(lines, QStringLiteral("subst"), value);
        QCOMPARE(lines, expected);
    }

    // Numbers count as true unless zero, "0.0" included, and the words true and false are accepted
    // in any letter case; blanks around the text are ignored.
    void strToBool_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("other number") << "-7" << true;
        QTest::newRow("zero as a fraction") << "0.0" << false;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("false in lower case") << "false" << false;
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("blanks around") << " 1 " << true;
    }

    void strToBool()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(StrToBool(text), expected);
    }

    // Anything that is neither a number nor true or false, the empty string included, raises
    // EConvertError rather than giving a default.
    void strToBoolRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("word") << "yes";
        QTest::newRow("number and text") << "1x";
        QTest::newRow("empty") << "";
    }

    void strToBoolRejects()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToBool(text));
    }

    // Text on one line comes back untouched, blanks included. Text on several lines is split, each
    // line is trimmed, empty lines are dropped, commas already at line edges are not doubled, and
    // the items are joined with the separator. An empty separator simply joins the lines.
    void singleLineValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one line as it is") << " Hint, Caption " << "," << " Hint, Caption ";
        QTest::newRow("lines become items") << "Hint\nCaption\r\nText" << "," << "Hint,Caption,Text";
        QTest::newRow("comma already typed") << "Hint,\nCaption\n,Text" << "," << "Hint,Caption,Text";
        QTest::newRow("blanks and empty lines") << "Hint \n\n  Caption\n" << "," << "Hint,Caption";
        QTest::newRow("letters joined") << "АБВ\nабв\n" << "" << "АБВабв";
    }

    void singleLineValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(SingleLineValue(text, separator), expected);
    }

    // A file is written back in the encoding it was read with, mark included; every line
    // ends with CR LF.
    void encodingKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("written");

        // Every row encodes the same two lines, and the test expects the first one to read back as
        // the same text whatever the encoding.
        const QByteArray utf8 = QStringLiteral("A=Я\nB=b").toUtf8();
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + utf8 << 1251
                                         << QByteArray("\xEF\xBB\xBF") + QStringLiteral("A=Я\r\nB=b\r\n").toUtf8();
        QTest::newRow("UTF-8 without mark") << utf8 << 1251 << QStringLiteral("A=Я\r\nB=b\r\n").toUtf8();
        // A lone CR counts as a line break and is written back as CR LF, and the last line gains
        // CR LF even though the input ended without one.
        QTest::newRow("ANSI 1251") << QByteArray("A=\xDF\rB=b") << 1251 << QByteArray("A=\xDF\r\nB=b\r\n");
        // The lengths are given, since the UTF-16 bytes hold zeros that would otherwise end the
        // literal early.
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE" "A\0=\0\x2F\x04\n\0", 10) << 1252
                                   << QByteArray("\xFF\xFE" "A\0=\0\x2F\x04\r\0\n\0", 12);
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0A\0=\x04\x2F", 8) << 1252
                                   << QByteArray("\xFE\xFF\0A\0=\x04\x2F\0\r\0\n", 12);
    }

    void encodingKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codePage);
        QFETCH(QByteArray, written);
        // The code page is set before reading. The UTF-16 rows use 1252, which cannot hold the
        // Cyrillic letter, yet still read it, so the mark decides their encoding.
        SetAnsiCodePageForTesting(codePage);
        const QString path = writeBytes(QStringLiteral("kept.ini"), bytes);
        TLineFile file = TLineFile::Read(path);
        QCOMPARE(file.Lines.first(), QStringLiteral("A=Я"));
        file.Write(path);
        QCOMPARE(ReadFileBytes(path), written);
    }

    void ansiFileThatCannotHoldTheTextBecomesUtf8()
    {
        // Adding text that code page 1251 cannot hold makes the write switch the file to UTF-8
        // with a mark, and Encoding is updated to match.
        SetAnsiCodePageForTesting(1251);
        const QString path = writeBytes(QStringLiteral("ansi.ini"), QByteArray("A=\xDF\r\n"));
        TLineFile file = TLineFile::Read(path);
        QCOMPARE(file.Encoding, TLineFile::TEncoding::Ansi);
        file.Lines.append(QStringLiteral("B=中文"));
        file.Write(path);
        QCOMPARE(ReadFileBytes(path), QByteArray("\xEF\xBB\xBF") + QStringLiteral("A=Я\r\nB=中文\r\n").toUtf8());
        QCOMPARE(file.Encoding, TLineFile::TEncoding::Utf8Bom);
    }

    // Once the line that made the file no UTF-8 is gone, the same bytes in the code page would
    // read back as UTF-8 ("\xD0\x90" is "Рђ" in 1251 and "А" in UTF-8).
    void ansiFileThatWouldReadBackAsUtf8BecomesUtf8()
    {
        SetAnsiCodePageForTesting(1251);
        const QString path = writeBytes(QStringLiteral("ambiguous.ini"), QByteArray("A=\xDF\r\nB=\xD0\x90\r\n"));
        TLineFile file = TLineFile::Read(path);
        QCOMPARE(file.Encoding, TLineFile::TEncoding::Ansi);
        file.Lines.first() = QStringLiteral("A=a");
        file.Write(path);
        QCOMPARE(TLineFile::Read(path).Lines, QStringList({QStringLiteral("A=a"), QStringLiteral("B=Рђ")}));
        QCOMPARE(file.Encoding, TLineFile::TEncoding::Utf8Bom);
    }

    void unreadableFiles()
    {
        // A missing file and a file one byte over MaxSize both raise EFOpenError; the size limit
        // is checked even though the contents are only zeros.
        QVERIFY_THROWS_EXCEPTION(EFOpenError, TLineFile::Read(m_dir.filePath(QStringLiteral("missing.ini"))));
        const QString big = m_dir.filePath(QStringLiteral("big.ini"));
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(TLineFile::MaxSize + 1));
        file.close();
        QVERIFY_THROWS_EXCEPTION(EFOpenError, TLineFile::Read(big));
    }

    void writeFailureRaises()
    {
        TLineFile file;
        file.Lines = {QStringLiteral("A=1")};
        // Writing into a folder that does not exist raises EFCreateError, so Write does not create
        // missing folders.
        QVERIFY_THROWS_EXCEPTION(EFCreateError, file.Write(m_dir.filePath(QStringLiteral("no/such/folder/x.ini"))));
    }
};

QTEST_GUILESS_MAIN(TestScanSettingsFile)
#include "tst_scansettingsfile.moc"
