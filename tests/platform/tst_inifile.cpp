/*
 * Tests of TIniFile that write raw bytes into a temporary folder, open a TIniFile on them, and
 * then either compare what the Read calls return or flush with UpdateFile and compare the exact
 * bytes on disk. Each data-driven test pairs a _data method with a body that fetches one row at a
 * time. All tests share m_dir, and most reuse the default file name, so every test writes its own
 * content before opening the file. The failure tests expect EFOpenError when a file is opened and
 * EIniFileException when UpdateFile writes.
 */
#include "platform/inifile.h"
#include "testfiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The only shared state is m_dir, which is created once for the whole class. It holds every file
// the tests write, and it is removed when the object is destroyed.
class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes content under name in the temporary folder and returns the full path. Tests that use
    // the default name overwrite the same test.ini one after another. A separate name keeps a file
    // apart whose permissions or time stamp a test changes.
    QString write(const QByteArray &content, const QString &name = QStringLiteral("test.ini"))
    {
        return WriteFileBytes(m_dir.filePath(name), content);
    }

private slots:
    // Every later test writes into m_dir, so a folder that could not be created stops the run
    // here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A row that expects 99 is text the reader must reject, because 99 is the default passed to
    // ReadInteger. For example, "$C8FFC8" is 200*65536 + 255*256 + 200 = 13172680.
    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << "42" << 42;
        QTest::newRow("blanks around") << "  -17 " << -17;
        QTest::newRow("plus") << "+5" << 5;
        QTest::newRow("dollar hex") << "$C8FFC8" << 13172680;
        QTest::newRow("0x hex") << "0xff" << 255;
        QTest::newRow("0X hex") << "0X10" << 16;
        // Hex is read as a 32-bit pattern, so all ones gives -1. The decimal "2147483648" one row
        // below does not fit an int and keeps the default.
        QTest::newRow("hex spells 32 bits") << "$FFFFFFFF" << -1;
        QTest::newRow("int min") << "-2147483648" << INT_MIN;
        QTest::newRow("beyond int") << "2147483648" << 99;
        QTest::newRow("hex beyond 32 bits") << "$100000000" << 99;
        QTest::newRow("words") << "twelve" << 99;
        QTest::newRow("trailing text") << "12abc" << 99;
        QTest::newRow("blank inside") << "1 2" << 99;
        QTest::newRow("second sign") << "--3" << 99;
        QTest::newRow("prefix only") << "$" << 99;
        QTest::newRow("empty") << "" << 99;
        QTest::newRow("float") << "1.5" << 99;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // For the "empty" row the line is "Key=", so the key is present with no value, and the
        // default still comes back.
        const TIniFile ini(write("[S]\nKey=" + text.toUtf8() + "\n"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Key"), 99), expected);
    }

    // ReadBool reads through the integer rules: zero is false and any other integer is true. A
    // word is no integer, so "True" with default false gives false.
    void booleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("any other number") << "-7" << false << true;
        QTest::newRow("word is no integer") << "True" << false << false;
        QTest::newRow("word keeps default") << "False" << true << true;
    }
    void booleans()
    {
        QFETCH(QString, text);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        const TIniFile ini(write("[S]\nKey=" + text.toUtf8() + "\n"));
        QCOMPARE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("Key"), defaultValue), expected);
    }

    // The file's locale must not matter when reading: a single comma or a single dot both work as
    // the separator. Two separators, or a non-finite value such as "inf", keep the default of -1.
    void floatsReadUnderAnyLocale_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("comma locale") << "ru_RU" << "12,5" << 12.5;
        QTest::newRow("comma locale reads a dot") << "ru_RU" << "12.5" << 12.5;
        QTest::newRow("dot locale") << "en_US" << "12.5" << 12.5;
        QTest::newRow("dot locale reads a comma") << "en_US" << "12,5" << 12.5;
        QTest::newRow("dot locale, comma, no fraction") << "en_US" << "12,0" << 12.0;
        QTest::newRow("blanks around") << "de_DE" << " 7.25 " << 7.25;
        QTest::newRow("two separators") << "en_US" << "1,2.5" << -1.0;
        QTest::newRow("two commas") << "ru_RU" << "1,2,5" << -1.0;
        QTest::newRow("not a number") << "en_US" << "abc" << -1.0;
        QTest::newRow("infinity") << "en_US" << "inf" << -1.0;
    }
    void floatsReadUnderAnyLocale()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, text);
        QFETCH(double, expected);
        // The locale is the constructor's second argument; tests that leave it out use the
        // constructor's default.
        const TIniFile ini(write("[GRID]\nComp=" + text.toUtf8() + "\n"), QLocale(localeName));
        QCOMPARE(ini.ReadFloat(QStringLiteral("GRID"), QStringLiteral("Comp"), -1.0), expected);
    }

    // Writing does use the locale: under ru_RU the separator is a comma. 1234.0625 is 1234 + 1/16,
    // which a double holds exactly, so QCOMPARE can compare the values directly.
    void floatRoundTrip()
    {
        const QString path = write("");
        TIniFile out(path, QLocale(QStringLiteral("ru_RU")));
        out.WriteFloat(QStringLiteral("GRID"), QStringLiteral("Comp"), 1234.0625);
        out.UpdateFile();
        QVERIFY2(ReadFileBytes(path).contains("Comp=1234,0625"), ReadFileBytes(path).constData());
        const TIniFile in(path, QLocale(QStringLiteral("ru_RU")));
        QCOMPARE(in.ReadFloat(QStringLiteral("GRID"), QStringLiteral("Comp"), 0), 1234.0625);
    }

    // Section and key names match in any letter case. Blanks around the key and the value are
    // trimmed, so " /a/ " reads as "/a/".
    void namesIgnoreLetterCase()
    {
        const TIniFile ini(write("[Dir]\nloc = /a/ \n"));
        QCOMPARE(ini.ReadString(QStringLiteral("DIR"), QStringLiteral("LOC"), QString()), QStringLiteral("/a/"));
        QVERIFY(ini.SectionExists(QStringLiteral("dir")));
        QVERIFY(!ini.ValueExists(QStringLiteral("DIR"), QStringLiteral("Loc2")));
        QCOMPARE(ini.ReadString(QStringLiteral("DIR"), QStringLiteral("Loc2"), QStringLiteral("d")), QStringLiteral("d"));
    }

    void firstOccurrenceCounts()
    {
        // [a] has the same name as [A] in another case, so its L=5 is never reached. The second K
        // line inside the first [A] still shows up in ReadSection.
        const TIniFile ini(write("[A]\nK=1\nK=2\n[B]\nK=3\n[a]\nK=4\nL=5\n"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("K"), 0), 1);
        // A second section of the same name is not read.
        QCOMPARE(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("L"), 0), 0);
        QCOMPARE(ini.ReadSection(QStringLiteral("A")), (QStringList{"K", "K"}));
    }

    void commentsAndStrayLinesAreNoKeys()
    {
        // Top=1 stands before any section, and the lines starting with ";" or "#", the line with
        // no "=", and the line with an empty name are all skipped. Only K=value remains a key.
        const TIniFile ini(write("Top=1\n[S]\n;K=comment\n#H=hash\nno equals sign\n=empty name\nK=value\n"));
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("value"));
        QCOMPARE(ini.ReadSection(QStringLiteral("S")), QStringList{QStringLiteral("K")});
        QVERIFY(!ini.ValueExists(QString(), QStringLiteral("Top")));
    }

    void writingKeepsEveryOtherLine()
    {
        // Traced: ShowHints keeps its spelling and becomes 1, and WinState is appended after
        // Unknown, the last key of [APP], ahead of the blank line. [NEW] goes at the end after a
        // blank line, and every written line ends in CR LF like the file it came from.
        const QString path = write("; settings\r\n[APP]\r\nShowHints=0\r\n; note\r\nUnknown=x\r\n\r\n[OTHER]\r\nA=1\r\n");
        TIniFile ini(path);
        ini.WriteBool(QStringLiteral("app"), QStringLiteral("SHOWHINTS"), true);
        ini.WriteInteger(QStringLiteral("APP"), QStringLiteral("WinState"), 3);
        ini.WriteString(QStringLiteral("NEW"), QStringLiteral("Key"), QStringLiteral("v"));
        ini.UpdateFile();
        // Updated in place with the key's own spelling, added after the section's last key,
        // new sections at the end; the file keeps its line breaks.
        QCOMPARE(ReadFileBytes(path), QByteArray("; settings\r\n[APP]\r\nShowHints=1\r\n; note\r\nUnknown=x\r\nWinState=3\r\n\r\n"
                                        "[OTHER]\r\nA=1\r\n\r\n[NEW]\r\nKey=v\r\n"));
    }

    void deleteKey()
    {
        // Deleting a missing key, or a key in a missing section, changes nothing. B's line goes,
        // and D is then appended after C.
        const QString path = write("[P]\nA=1\nB=2\nC=3\n");
        TIniFile ini(path);
        ini.DeleteKey(QStringLiteral("P"), QStringLiteral("b"));
        ini.DeleteKey(QStringLiteral("P"), QStringLiteral("Missing"));
        ini.DeleteKey(QStringLiteral("None"), QStringLiteral("A"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("P"), QStringLiteral("C"), 0), 3);
        ini.WriteInteger(QStringLiteral("P"), QStringLiteral("D"), 4);
        ini.UpdateFile();
        QCOMPARE(ReadFileBytes(path), QByteArray("[P]\nA=1\nC=3\nD=4\n"));
    }

    // A key that stands twice is gone with its second line too, not read from it afterwards.
    void deleteKeyThatStandsTwice()
    {
        // Matching ignores letter case, so "b=old" is the same key as B and disappears with it.
        const QString path = write("[P]\nA=1\nB=2\nb=old\nC=3\n");
        TIniFile ini(path);
        ini.DeleteKey(QStringLiteral("P"), QStringLiteral("B"));
        QVERIFY(!ini.ValueExists(QStringLiteral("P"), QStringLiteral("B")));
        ini.UpdateFile();
        QCOMPARE(ReadFileBytes(path), QByteArray("[P]\nA=1\nC=3\n"));
    }

    void valueNeverSpansLines()
    {
        const QString path = write("");
        TIniFile ini(path);
        // CR LF, LF and a lone CR each become one blank, so the value stays on the single line "a
        // b c d".
        ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\r\nb\nc\rd"));
        ini.UpdateFile();
        QCOMPARE(ReadFileBytes(path), QByteArray("[S]\nK=a b c d\n"));
    }

    // A lone CR ends a line as CR LF and LF do: a value read is one that can be written back.
    void everyLineBreakEndsALine()
    {
        // The file mixes a lone CR, CR LF and LF, and its last line has no break at all. Each
        // value must read back the same after the file is rewritten.
        const QString path = write("[S]\rK=/a/\rL=b\r\nM=c\n[T]\rN=d");
        {
            TIniFile ini(path);
            QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("/a/"));
            QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("L"), QString()), QStringLiteral("b"));
            QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("M"), QString()), QStringLiteral("c"));
            QCOMPARE(ini.ReadString(QStringLiteral("T"), QStringLiteral("N"), QString()), QStringLiteral("d"));
            ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()));
            ini.WriteString(QStringLiteral("T"), QStringLiteral("N"), QStringLiteral("e"));
            ini.UpdateFile();
        }
        const TIniFile again(path);
        QCOMPARE(again.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("/a/"));
        QCOMPARE(again.ReadString(QStringLiteral("S"), QStringLiteral("L"), QString()), QStringLiteral("b"));
        QCOMPARE(again.ReadString(QStringLiteral("T"), QStringLiteral("N"), QString()), QStringLiteral("e"));
    }

    void byteOrderMarkAndUnicodeKept()
    {
        // The file starts with the UTF-8 byte order mark. It must survive the rewrite, and the new
        // Cyrillic value is written as UTF-8.
        const QString path = write("\xEF\xBB\xBF[S]\nK=Проект\n");
        TIniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("Проект"));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("Файл"));
        ini.UpdateFile();
        QCOMPARE(ReadFileBytes(path), QByteArray("\xEF\xBB\xBF[S]\nK=Проект\nL=Файл\n"));
    }

    // Reading a missing file yields defaults. UpdateFile with nothing written creates no file;
    // after a write, the file appears with LF line breaks.
    void missingFileReadsEmptyAndIsCreatedOnlyByAWrite()
    {
        const QString path = m_dir.filePath(QStringLiteral("missing.ini"));
        TIniFile ini(path);
        QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 7), 7);
        ini.UpdateFile();
        QVERIFY(!QFile::exists(path));
        ini.WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 8);
        ini.UpdateFile();
        QCOMPARE(ReadFileBytes(path), QByteArray("[S]\nK=8\n"));
    }

    void unreadableFileRaises()
    {
        // A folder is not a regular file, so the constructor throws at once.
        QVERIFY_THROWS_EXCEPTION(EFOpenError, TIniFile(m_dir.path()));
        // A FIFO would block the reader for ever, a device feed it without end.
        const QString fifo = m_dir.filePath(QStringLiteral("fifo.ini"));
        // mkfifo returns 0 on success; 0600 gives the owner read and write access.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString &path : {fifo, QStringLiteral("/dev/zero")}) {
            try {
                TIniFile ini(path);
                QFAIL("no error");
            } catch (const EFOpenError &e) {
                // The message names the path, so each path is checked against its own text.
                QCOMPARE(e.Message, QStringLiteral("Cannot open file \"%1\". It is not a regular file").arg(path));
            }
        }
    }

    // Two ways a write can fail: the file is read-only, or its folder does not exist.
    void unwritableFileRaisesAndStaysUnchanged_data()
    {
        QTest::addColumn<bool>("readOnlyFile");
        QTest::newRow("read-only file") << true;
        QTest::newRow("missing folder") << false;
    }
    void unwritableFileRaisesAndStaysUnchanged()
    {
        QFETCH(bool, readOnlyFile);
        const QString path = readOnlyFile ? write("[S]\nK=1\n", QStringLiteral("readonly.ini"))
                                          : m_dir.filePath(QStringLiteral("no/such/folder.ini"));
        if (readOnlyFile) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
            // A user who bypasses permission bits, such as root, could write the file anyway, so
            // the row is skipped.
            if (QFileInfo(path).isWritable())
                QSKIP("file permissions do not bind this user");
        }
        TIniFile ini(path);
        ini.WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 2);
        // For the read-only file the old content must stay whole, which the next check compares
        // byte for byte.
        QVERIFY_THROWS_EXCEPTION(EIniFileException, ini.UpdateFile());
        if (readOnlyFile) {
            QCOMPARE(ReadFileBytes(path), QByteArray("[S]\nK=1\n"));
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    void unchangedValuesLeaveTheFileAlone()
    {
        const QString path = write("[S]\nK=1\n", QStringLiteral("same.ini"));
        // The file gets a fixed old modification time, so any rewrite would show up as a change.
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        TIniFile ini(path);
        // "k" names the existing K and writes the value it already has, so UpdateFile must not
        // touch the file.
        ini.WriteInteger(QStringLiteral("S"), QStringLiteral("k"), 1);
        ini.UpdateFile();
        QCOMPARE(QFileInfo(path).lastModified(), old);
    }

    void binaryContentReadsAsDefaults()
    {
        QByteArray garbage;
        // Bytes from i*7919 mod 256, so i=1 gives 239; no "[LNG]" section comes out of them, and
        // the default -3 must be returned.
        for (int i = 0; i < 4096; ++i)
            garbage.append(char((i * 7919) % 256));
        const TIniFile ini(write(garbage));
        QCOMPARE(ini.ReadInteger(QStringLiteral("LNG"), QStringLiteral("Count"), -3), -3);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
