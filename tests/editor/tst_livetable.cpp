// The table as the channel to a started program sees it: the entries of its rows, only what
// changed since the last send, and the row of a picked text.

#include "editor/livetable.h"

#include <QtTest>

namespace {

// A table's columns from its rows: marker, name and translation of each (row 0 the caption).
struct TTable
{
    QStringList Markers{QString()};
    QStringList Names{QString()};
    QStringList Translations{QString()};

    TTable &Row(const QString &Marker, const QString &Name, const QString &Translation = QString())
    {
        Markers.append(Marker);
        Names.append(Name);
        Translations.append(Translation);
        return *this;
    }
};

TTable DemoTable()
{
    TTable t;
    t.Row("", "[TMainForm]")
        .Row(" ", "windowTitle{1}", "Demo")
        .Row("!", "btnHello.text", "Привет")
        .Row("", "")
        .Row("", "[tr MainWindow]")
        .Row("", "0123456789abcdef#0", "one file")
        .Row("", "0123456789abcdef#1", "files")
        .Row("", "[RESOURCESTRINGS]")
        .Row("x", "65530_MainUnit_rsHello{2}", "Hello, %1!");
    return t;
}

} // namespace

class TestLiveTable : public QObject
{
    Q_OBJECT

private slots:
    void entriesOfTheRows()
    {
        const TTable t = DemoTable();
        const QList<TLiveEntry> entries = TableLiveEntries(t.Markers, t.Names, t.Translations);
        const QList<TLiveEntry> expected{{"TMainForm", "windowTitle{1}", "Demo", false},
                                         {"TMainForm", "btnHello.text", "Привет", false},
                                         {"tr MainWindow", "0123456789abcdef#0", "one file", false},
                                         {"tr MainWindow", "0123456789abcdef#1", "files", false},
                                         {"RESOURCESTRINGS", "65530_MainUnit_rsHello{2}", "Hello, %1!", true}};
        QCOMPARE(entries, expected);
    }

    // The first send of a file is all of it; later ones only what changed, a change undone
    // included; another file starts again.
    void onlyChangesAreSent()
    {
        TTable t = DemoTable();
        TLiveSent sent;
        sent.Reset("a.lng", TableLiveEntries(t.Markers, t.Names, t.Translations));
        QVERIFY(sent.Changed("a.lng", TableLiveEntries(t.Markers, t.Names, t.Translations)).isEmpty());
        t.Translations[2] = "Demo, edited";
        const QList<TLiveEntry> changed = sent.Changed("a.lng", TableLiveEntries(t.Markers, t.Names, t.Translations));
        QCOMPARE(changed, (QList<TLiveEntry>{{"TMainForm", "windowTitle{1}", "Demo, edited", false}}));
        t.Translations[2] = "Demo";
        t.Markers[3] = "x";
        QCOMPARE(sent.Changed("a.lng", TableLiveEntries(t.Markers, t.Names, t.Translations)).size(), 2);
        QCOMPARE(sent.Changed("b.lng", TableLiveEntries(t.Markers, t.Names, t.Translations)).size(), 5);
        QCOMPARE(sent.File(), QStringLiteral("b.lng"));
    }

    // A pick finds the row of its first entry that the table has: a property path without its
    // version, a tr() key with its plural forms, a resource string under any identifier.
    void pickedRow_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::newRow("path, versioned") << "TMainForm" << "windowTitle" << 2;
        QTest::newRow("path") << "TMainForm" << "btnHello.text" << 3;
        QTest::newRow("tr key of a plural") << "tr MainWindow" << "0123456789abcdef" << 6;
        QTest::newRow("resource string") << "RESOURCESTRINGS" << "MainUnit_rsHello" << 9;
        QTest::newRow("path in another section") << "TOther" << "btnHello.text" << 0;
        QTest::newRow("prefix of a name") << "TMainForm" << "btnHello" << 0;
        QTest::newRow("part of a qualified name") << "RESOURCESTRINGS" << "rsHello" << 0;
    }

    void pickedRow()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(int, row);
        const TTable t = DemoTable();
        QCOMPARE(PickedRow({QStringLiteral("text"), {{section, name}}}, t.Names), row);
        // An entry without a row gives way to the next one.
        QCOMPARE(PickedRow({QStringLiteral("text"), {{"TNone", "x.text"}, {section, name}}}, t.Names), row);
    }
};

QTEST_GUILESS_MAIN(TestLiveTable)
#include "tst_livetable.moc"
