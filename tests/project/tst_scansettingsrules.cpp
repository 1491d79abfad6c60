// The rules of the scanner settings file that the scanner and the program share: each row is
// read through the program's values and through the scanner's settings, and both must agree.

#include "platform/exceptions.h"
#include "project/ScanSettings.h"
#include "testfiles.h"
#include "tools/common/scansettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// QtTest runs each slot once for every row added by the slot of the same name ending in _data, and
// QFETCH reads that row's columns by name. The slots share no state, so each row stands on its
// own.
class TestScanSettingsRules : public QObject
{
    Q_OBJECT

private slots:
    // Items are split at commas, blanks, tabs and line breaks, and blanks around an item are
    // trimmed. A double quote groups text, separators included, into one item. A doubled quote
    // inside quotes stands for one quote. Empty items are dropped.
    void listItems_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("commas") << "Hint,Caption" << QStringList{"Hint", "Caption"};
        QTest::newRow("comma and blank") << "Hint, DisplayFormat" << QStringList{"Hint", "DisplayFormat"};
        QTest::newRow("blanks around the comma") << "  Hint ,\t Caption  " << QStringList{"Hint", "Caption"};
        QTest::newRow("line breaks and tabs") << "Hint\r\nCaption\nText\tName" << QStringList{"Hint", "Caption", "Text", "Name"};
        // Blanks alone separate items, so no item read this way can hold a blank unless it is
        // quoted.
        QTest::newRow("blanks alone") << "Hint Caption" << QStringList{"Hint", "Caption"};
        QTest::newRow("quoted") << "\"a, b\",c" << QStringList{"a, b", "c"};
        // Traced: the opening quote starts the item, each doubled quote yields one quote, and the
        // last quote closes it, giving say "hi".
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\"" << QStringList{"say \"hi\""};
        QTest::newRow("doubled quote before a comma") << "\"a\"\"b\",c" << QStringList{"a\"b", "c"};
        // A quote that is never closed runs to the end of the value and takes the comma with it.
        QTest::newRow("unclosed quote") << "\"a,b" << QStringList{"a,b"};
        QTest::newRow("empty item dropped") << "Foo,,Bar" << QStringList{"Foo", "Bar"};
        QTest::newRow("final comma") << "a," << QStringList{"a"};
        // An empty quoted item is dropped just like an empty unquoted one, so quoting cannot put
        // an empty name into the list.
        QTest::newRow("empty quoted item") << "a,\"\",b" << QStringList{"a", "b"};
        // Only separators yield an empty list, the same as an empty value.
        QTest::newRow("commas only") << " , ," << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }

    void listItems()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, items);
        QCOMPARE(SkipListItems(list), items);
        // The scanner reads the same line the same way; a value is one line of the file.
        if (!list.contains(QLatin1Char('\n')))
            QCOMPARE(ParseScanSettings({QStringLiteral("SkipNames=") + list}).SkipNames, items);
    }

    // Absent, empty or blank values mean true. A number is false only when it equals zero. True
    // and False match in any letter case. Other text raises EConvertError on both sides. Only the
    // first line with the key counts.
    void skipEmpty_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("expected"); // 1 true, 0 false, -1 a conversion error
        QTest::newRow("no line") << QStringList{} << 1;
        QTest::newRow("empty value") << QStringList{"SkipEmpty="} << 1;
        QTest::newRow("blank value") << QStringList{"SkipEmpty=  \t"} << 1;
        QTest::newRow("0") << QStringList{"SkipEmpty=0"} << 0;
        QTest::newRow("1 with blanks") << QStringList{"SkipEmpty= 1 "} << 1;
        // Any number other than zero is true, negative ones included.
        QTest::newRow("other number") << QStringList{"SkipEmpty=-7"} << 1;
        QTest::newRow("fraction") << QStringList{"SkipEmpty=1.5"} << 1;
        // 0.0 is false, so the value is compared as a number and not as the text "0".
        QTest::newRow("zero as a fraction") << QStringList{"SkipEmpty=0.0"} << 0;
        QTest::newRow("True in any case") << QStringList{"SkipEmpty=tRuE"} << 1;
        QTest::newRow("False") << QStringList{"SkipEmpty=False"} << 0;
        QTest::newRow("word") << QStringList{"SkipEmpty=yes"} << -1;
        // A number followed by text is not a number, so this row raises an error.
        QTest::newRow("number and text") << QStringList{"SkipEmpty=1x"} << -1;
        // A semicolon after leading blanks comments the line out, so the default true holds.
        QTest::newRow("commented out") << QStringList{" ;SkipEmpty=0"} << 1;
        QTest::newRow("first line counts") << QStringList{"SkipEmpty=0", "SkipEmpty=1"} << 0;
        // The key is found even after other text on the same line.
        QTest::newRow("key inside a line") << QStringList{"[x] SkipEmpty=0"} << 0;
        // The key is matched with its letter case, so this line is ignored and the default
        // applies.
        QTest::newRow("letter case of the key counts") << QStringList{"skipempty=0"} << 1;
    }

    void skipEmpty()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, expected);
        // For an error row, the program's reader and the scanner's parser must each throw, and
        // nothing is compared.
        if (expected < 0) {
            QVERIFY_THROWS_EXCEPTION(EConvertError, ReadScanSettingsValues(lines));
            QVERIFY_THROWS_EXCEPTION(EConvertError, ParseScanSettings(lines));
            return;
        }
        QCOMPARE(ReadScanSettingsValues(lines).SkipEmpty, expected == 1);
        QCOMPARE(ParseScanSettings(lines).SkipEmpty, expected == 1);
    }

    // A line-break sequence is the first line's value without its blanks, for the program and
    // for the scanner alike; the program writes it back on that one line.
    void humanizedSequences_data()
    {
        // shown is the program's value, scanned is the scanner's value, and written is the file
        // after the program writes its values back.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("plain") << QStringList{"HumanizedCR=<CR>"} << "<CR>" << "<CR>" << QStringList{"HumanizedCR=<CR>"};
        // Writing back drops the blanks, so the line becomes HumanizedCR=<CR>.
        QTest::newRow("blanks around") << QStringList{"HumanizedCR= <CR>\t"} << "<CR>" << "<CR>"
                                       << QStringList{"HumanizedCR=<CR>"};
        // Only the first line is read and rewritten; the second stays as it was.
        QTest::newRow("first line counts") << QStringList{"HumanizedCR=<1>", "HumanizedCR=<2>"} << "<1>" << "<1>"
                                           << QStringList{"HumanizedCR=<1>", "HumanizedCR=<2>"};
        QTest::newRow("commented out") << QStringList{";HumanizedCR=<1>", "HumanizedCR=<2>"} << "<2>" << "<2>"
                                       << QStringList{";HumanizedCR=<1>", "HumanizedCR=<2>"};
        // When HumanizedCR is absent, the program shows nothing, but the scanner's CR takes the
        // HumanizeDivider value.
        QTest::newRow("missing: the divider") << QStringList{"HumanizeDivider=|"} << "" << "|"
                                              << QStringList{"HumanizeDivider=|"};
    }

    void humanizedSequences()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, shown);
        QFETCH(QString, scanned);
        QFETCH(QStringList, written);
        const TScanSettingsValues values = ReadScanSettingsValues(lines);
        QCOMPARE(values.HumanizedCR, shown);
        QCOMPARE(ParseScanSettings(lines).Encoding.CR, scanned);
        // The rewrite works on a copy, because WriteScanSettingsValues changes the list it is
        // given.
        QStringList rewritten = lines;
        WriteScanSettingsValues(rewritten, values);
        QCOMPARE(rewritten, written);
    }

    // zelwinscan.ini is chosen whenever it exists or when neither name exists. zelwinscan ini is
    // chosen only when it exists and the dotted name does not.
    void settingsPath_data()
    {
        QTest::addColumn<QString>("dotted"); // "file", "folder" or "" (none)
        QTest::addColumn<bool>("blank");     // a file "zelwinscan ini" exists
        QTest::addColumn<QString>("chosen");
        QTest::newRow("dotted name") << "file" << false << "zelwinscan.ini";
        QTest::newRow("both names") << "file" << true << "zelwinscan.ini";
        QTest::newRow("blank name only") << "" << true << "zelwinscan ini";
        QTest::newRow("neither") << "" << false << "zelwinscan.ini";
        // A folder under the dotted name still wins, so only the dotted name's existence is
        // checked, not whether it is a file.
        QTest::newRow("dotted name is a folder") << "folder" << true << "zelwinscan.ini";
    }

    void settingsPath()
    {
        QFETCH(QString, dotted);
        QFETCH(bool, blank);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder ends with "/", so the expected path is a plain concatenation with the chosen
        // name.
        const QString folder = dir.path() + QLatin1Char('/');
        // The two files hold different SkipEmpty values, but only the returned path is compared.
        if (dotted == QLatin1String("file"))
            WriteFileBytes(folder + QStringLiteral("zelwinscan.ini"), "SkipEmpty=1\r\n");
        else if (dotted == QLatin1String("folder"))
            QVERIFY(QDir(folder).mkdir(QStringLiteral("zelwinscan.ini")));
        if (blank)
            WriteFileBytes(folder + QStringLiteral("zelwinscan ini"), "SkipEmpty=0\r\n");
        QCOMPARE(ScanSettingsPath(folder), folder + chosen);
    }
};

// The test runs with a QCoreApplication and no widgets.
QTEST_GUILESS_MAIN(TestScanSettingsRules)
#include "tst_scansettingsrules.moc"
