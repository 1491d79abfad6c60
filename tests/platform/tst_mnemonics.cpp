// The mnemonics given to texts shown side by side, and a text read without its mark.

#include "platform/widgets/mnemonics.h"

#include <QKeySequence>
#include <QSet>
#include <QTest>

class TestMnemonics : public QObject
{
    Q_OBJECT

private slots:
    void unique_data()
    {
        // Each row pairs the texts shown together with the marked texts expected back, in the same
        // order.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("Russian yes, no, cancel") << QStringList{"Да", "Нет", "Отмена"} << QStringList{"&Да", "&Нет", "&Отмена"};
        // 'О' is taken by "ОК", so "Отмена" moves its mark to its next letter, 'т'.
        QTest::newRow("Russian OK, cancel: the second O is taken")
            << QStringList{"ОК", "Отмена"} << QStringList{"&ОК", "О&тмена"};
        QTest::newRow("English yes, no, cancel") << QStringList{"Yes", "No", "Cancel"} << QStringList{"&Yes", "&No", "&Cancel"};
        // "ok" takes 'o'; Alt+O would also serve "Open", so its mark falls to 'p'.
        QTest::newRow("letter case does not make a letter free")
            << QStringList{"ok", "Open"} << QStringList{"&ok", "O&pen"};
        QTest::newRow("a word's initial before inner letters")
            << QStringList{"Save", "Save all"} << QStringList{"&Save", "Save &all"};
        QTest::newRow("the marked letter is kept when free")
            << QStringList{"Sa&ve", "&Save"} << QStringList{"Sa&ve", "&Save"};
        // 'Y' is taken by "Yes", so the mark given in "&Yeah" moves to its next free letter, 'e'.
        QTest::newRow("a marked letter already taken is replaced")
            << QStringList{"&Yes", "&Yeah"} << QStringList{"&Yes", "Y&eah"};
        // "&&" shows one ampersand and is never a mark, so "R&&D" gets its mark on 'R' and "&&"
        // gets none.
        QTest::newRow("a literal ampersand stays one")
            << QStringList{"R&&D", "&&"} << QStringList{"&R&&D", "&&"};
        // "ab" takes 'a' and "ba" takes 'b', which leaves no free letter for "a", so it stays
        // unmarked.
        QTest::newRow("no letter free") << QStringList{"ab", "ba", "a"} << QStringList{"&ab", "&ba", "a"};
        // The arrow and the ellipsis get no mark, but the digit 1 does.
        QTest::newRow("signs are never keys") << QStringList{"↓", "…1"} << QStringList{"↓", "…&1"};
    }
    void unique()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, marked);
        const QStringList got = WithUniqueMnemonics(texts);
        QCOMPARE(got, marked);
        QSet<QKeyCombination> keys;
        for (const QString &text : got) {
            // Marking may move or add an ampersand, but it never changes the text that is shown.
            QCOMPARE(WithoutMnemonic(text), WithoutMnemonic(texts[got.indexOf(text)]));
            // An empty sequence means the text has no mark, and such texts are not compared with
            // each other.
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (!key.isEmpty()) {
                // Two marked texts with the same key fail here, and the failure names the text
                // that came second.
                QVERIFY2(!keys.contains(key[0]), qPrintable(text));
                keys.insert(key[0]);
            }
        }
    }

    void without_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Отмена" << "Отмена";
        QTest::newRow("marked") << "О&тмена" << "Отмена";
        QTest::newRow("literal ampersand") << "R&&D" << "R&D";
        // A lone ampersand at the end marks nothing and is dropped.
        QTest::newRow("ampersand at the end") << "Yes&" << "Yes";
    }
    void without()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(WithoutMnemonic(text), shown);
    }
};

QTEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
