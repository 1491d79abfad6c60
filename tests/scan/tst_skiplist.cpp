// The skip lists: their items, the membership test, appending, and the names a table row gives.

#include "project/SkipList.h"

#include <QtTest>

// Checks the skip-list helpers as plain functions on strings, with no form and no files.
class TestSkipList : public QObject
{
    Q_OBJECT

private slots:
    // Commas, line breaks and blanks all separate items, and blanks around a comma merge into it.
    // Double quotes keep separators inside an item, a doubled quote inside them stands for one
    // quote, and an unclosed quote runs to the end. Empty items between commas or after a final
    // comma are kept, but an empty list has no items at all.
    void items_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("commas") << "Hint,Caption" << QStringList{"Hint", "Caption"};
        QTest::newRow("comma and blank") << "Hint, DisplayFormat" << QStringList{"Hint", "DisplayFormat"};
        QTest::newRow("blanks around the comma") << "  Hint ,\t Caption  " << QStringList{"Hint", "Caption"};
        QTest::newRow("line breaks") << "Hint\r\nCaption\nText" << QStringList{"Hint", "Caption", "Text"};
        QTest::newRow("blanks alone") << "Hint Caption" << QStringList{"Hint", "Caption"};
        QTest::newRow("quoted") << "\"a, b\",c" << QStringList{"a, b", "c"};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\"" << QStringList{"say \"hi\""};
        QTest::newRow("unclosed quote") << "\"a,b" << QStringList{"a,b"};
        QTest::newRow("empty item") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("final comma") << "a," << QStringList{"a", ""};
        QTest::newRow("empty") << "" << QStringList();
    }

    void items()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, items);
        // The parsed items must match one for one, empty items included.
        QCOMPARE(SkipListItems(list), items);
    }

    // Membership compares whole items and ignores letter case, Cyrillic letters included, so part
    // of an item, or one word of a quoted item, does not match.
    void membership_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("found");
        QTest::newRow("letter case ignored") << "hint" << "Hint, DisplayFormat" << true;
        QTest::newRow("second item") << "DisplayFormat" << "Hint, DisplayFormat" << true;
        QTest::newRow("part of an item") << "Display" << "Hint, DisplayFormat" << false;
        QTest::newRow("item on its own line") << "Caption" << "Hint\r\nCaption" << true;
        QTest::newRow("quoted item with a blank") << "a b" << "\"a b\",c" << true;
        QTest::newRow("word of a quoted item") << "a" << "\"a b\",c" << false;
        QTest::newRow("Cyrillic letter case") << "метка" << "МЕТКА" << true;
        QTest::newRow("empty list") << "Hint" << "" << false;
    }

    void membership()
    {
        QFETCH(QString, name);
        QFETCH(QString, list);
        QFETCH(bool, found);
        QCOMPARE(isItemInMemo(name, list), found);
    }

    // The item is added after a comma at the very end of the text, so a list of lines grows on its
    // last line; an empty list gets the item alone.
    void append_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty list") << "" << "TAboutBox";
        QTest::newRow("after the last item") << "TMainForm" << "TMainForm,TAboutBox";
        QTest::newRow("at the end of the last line") << "a\nb" << "a\nb,TAboutBox";
    }

    void append()
    {
        QFETCH(QString, list);
        QFETCH(QString, expected);
        QCOMPARE(AppendSkipItem(list, QStringLiteral("TAboutBox")), expected);
    }

    // The property is everything after the first dot and the object everything before it. A cell
    // without a dot is all property with an empty object, and a leading dot also leaves the object
    // empty.
    void rowNames_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("object");
        QTest::newRow("component text") << "Button1.Caption" << "Caption" << "Button1";
        QTest::newRow("nested property") << "Panel1.Font.Name" << "Font.Name" << "Panel1";
        QTest::newRow("resource string") << "65114_ZELWIN_Localizer_rsZelwinMark"
                                         << "65114_ZELWIN_Localizer_rsZelwinMark" << "";
        QTest::newRow("nothing before the dot") << ".Caption" << "Caption" << "";
    }

    void rowNames()
    {
        QFETCH(QString, cell);
        QFETCH(QString, property);
        QFETCH(QString, object);
        QCOMPARE(SkipPropertyName(cell), property);
        QCOMPARE(SkipObjectName(cell), object);
    }

    // The class name is the last word inside the brackets, so "[tr TMainForm]" yields TMainForm; a
    // lone "[" yields a null string.
    void className()
    {
        QCOMPARE(SkipClassName(QStringLiteral("[TMainForm]")), QStringLiteral("TMainForm"));
        QCOMPARE(SkipClassName(QStringLiteral("[tr TMainForm]")), QStringLiteral("TMainForm"));
        QCOMPARE(SkipClassName(QStringLiteral("[")), QString());
    }
};

QTEST_GUILESS_MAIN(TestSkipList)
#include "tst_skiplist.moc"
