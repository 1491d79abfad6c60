// The skip lists: the membership test, appending, and the names a table row gives.

#include "project/SkipList.h"

#include <QtTest>

// Covers the skip-list helpers: the membership test, appending an item, splitting a grid row's
// name into object and property, and reading a class name from a section header.
class TestSkipList : public QObject
{
    Q_OBJECT

private slots:
    // Only whole items match, and letter case is ignored, Cyrillic included. Items are split the
    // same way as the scanner's lists: commas, line breaks and quotes.
    void membership_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("found");
        QTest::newRow("letter case ignored") << "hint" << "Hint, DisplayFormat" << true;
        QTest::newRow("second item") << "DisplayFormat" << "Hint, DisplayFormat" << true;
        // A name that is only part of an item does not match.
        QTest::newRow("part of an item") << "Display" << "Hint, DisplayFormat" << false;
        QTest::newRow("item on its own line") << "Caption" << "Hint\r\nCaption" << true;
        QTest::newRow("quoted item with a blank") << "a b" << "\"a b\",c" << true;
        // A quoted item is compared whole, so one of its words is not found.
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

    // A new item is joined with a comma after the very end of the text, even when that is a later
    // line, and an empty list becomes the item alone.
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

    // The cell is split at its first dot. The object is the part before it, and the property is
    // the rest, further dots included. Without a dot, the whole cell is the property and the
    // object is empty.
    void rowNames_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("object");
        QTest::newRow("component text") << "Button1.Caption" << "Caption" << "Button1";
        QTest::newRow("nested property") << "Panel1.Font.Name" << "Font.Name" << "Panel1";
        QTest::newRow("resource string") << "65114_ZELWIN_Localizer_rsZelwinMark"
                                         << "65114_ZELWIN_Localizer_rsZelwinMark" << "";
        // An empty part before the dot gives an empty object name.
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

    // The brackets are dropped, a leading word and its blank are dropped too, and a lone "["
    // yields an empty string.
    void className()
    {
        QCOMPARE(SkipClassName(QStringLiteral("[TMainForm]")), QStringLiteral("TMainForm"));
        QCOMPARE(SkipClassName(QStringLiteral("[tr TMainForm]")), QStringLiteral("TMainForm"));
        QCOMPARE(SkipClassName(QStringLiteral("[")), QString());
    }
};

QTEST_GUILESS_MAIN(TestSkipList)
#include "tst_skiplist.moc"
