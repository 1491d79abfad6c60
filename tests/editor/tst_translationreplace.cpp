// Find and replace in translations: the matching rules and the rows a replacement changes.

#include "editor/translationreplace.h"

#include <QTest>

class TestTranslationReplace : public QObject
{
    Q_OBJECT

private slots:
    // The flags column maps to the three booleans in apply(). For "letter case kept", "Файл"
    // differs in case from the search, so only the start of "файлы" matches, giving one
    // replacement; for "whole words", "файлы" is skipped because the match runs into a letter.
    void apply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("flags"); // c: case, w: whole words, r: regular expression
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        QTest::newRow("letter case ignored") << "Файл и файлы" << "файл" << "документ" << "" << "документ и документы" << 2;
        QTest::newRow("letter case kept") << "Файл и файлы" << "файл" << "документ" << "c" << "Файл и документы" << 1;
        QTest::newRow("whole words") << "Файл и файлы" << "файл" << "документ" << "w" << "документ и файлы" << 1;
        QTest::newRow("whole words, Latin") << "Open opened reopen" << "open" << "show" << "w" << "show opened reopen" << 1;
        // Without the r flag, the dot, star and parentheses in the search and the \1 in the
        // replacement are taken literally, so only the first "a.b" matches and the replacement
        // text appears unchanged.
        QTest::newRow("plain text with marks of expressions") << "a.b (c) a*b" << "a.b" << "x\\1" << ""
                                                              << "x\\1 (c) a*b" << 1;
        QTest::newRow("regular expression with a group") << "%1 из %2" << "%(\\d)" << "{\\1}" << "r" << "{1} из {2}" << 2;
        QTest::newRow("no match") << "Готово" << "файл" << "x" << "" << "Готово" << 0;
        // The eleven groups make \10 refer to group ten, "j", rather than group one followed by a
        // zero, and the doubled backslash yields one literal backslash, so the whole match becomes
        // "j\".
        QTest::newRow("backslash and group ten") << "abcdefghijk" << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)" << "\\10\\\\" << "r"
                                                 << "j\\" << 1;
        // The pattern x* matches the empty string before "a", between the letters and after "b",
        // so three replacements are made and counted.
        QTest::newRow("empty matches") << "ab" << "x*" << "-" << "r" << "-a-b-" << 3;
        QTest::newRow("replacement empty") << "Сохранить  файл" << "  " << " " << "" << "Сохранить файл" << 1;
    }
    void apply()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, flags);
        QFETCH(QString, result);
        QFETCH(int, count);
        // The braces fill the options in order: find text, replacement, case sensitivity, whole
        // words, regular expression.
        const TTextReplacer replacer({find, replace, flags.contains('c'), flags.contains('w'), flags.contains('r')});
        QVERIFY(replacer.IsValid());
        // It starts at -1 so the comparison fails if Apply never writes the count, even in rows
        // that expect 0.
        int found = -1;
        QCOMPARE(replacer.Apply(text, &found), result);
        QCOMPARE(found, count);
    }

    void invalidSearches()
    {
        // Only a regular expression can be malformed; the same text searched as plain text is
        // valid, while an empty find text is never valid.
        const TTextReplacer broken({"(unclosed", "x", false, false, true});
        QVERIFY(!broken.IsValid());
        QVERIFY(!broken.Error().isEmpty());
        QVERIFY(!TTextReplacer({"", "x"}).IsValid());
        QVERIFY(TTextReplacer({"(unclosed", "x"}).IsValid()); // plain text: no expression
        int count = -1;
        // With an invalid replacer, no rows come back and the count is reset to 0, even though row
        // 1 is an entry whose translation could match.
        QVERIFY(ReplaceInTranslations({"", "a"}, {"", "(unclosed"}, {}, broken, &count).isEmpty());
        QCOMPARE(count, 0);
    }

    // Only entry rows, only the given rows; a replacement giving the same text counts but
    // changes nothing.
    void rowsChanged()
    {
        // Rows 0 and 4 have empty names and row 1 is a section, so their translations are never
        // touched although they contain the word. Case is ignored by default, so "Файл" in row 2
        // matches.
        const QStringList names{"", "[F]", "a", "b", "", "c"};
        const QStringList translations{"", "файл", "Файл", "Сохранить файл", "файл", "файл"};
        const TTextReplacer replacer({"файл", "документ"});
        int count = 0;
        QCOMPARE(ReplaceInTranslations(names, translations, {}, replacer, &count),
                 (QList<QPair<int, QString>>{{2, "документ"}, {3, "Сохранить документ"}, {5, "документ"}}));
        QCOMPARE(count, 3);
        // Of the given rows, 1 is a section and 99 is past the end; only row 3 is replaced, and
        // the returned rows follow table order, not the order given.
        QCOMPARE(ReplaceInTranslations(names, translations, {3, 1, 99}, replacer, &count),
                 (QList<QPair<int, QString>>{{3, "Сохранить документ"}}));
        QCOMPARE(count, 1);
        // Case-sensitive, only rows 3 and 5 match, so the count is 2, but each replacement leaves
        // the text as it was and no row is returned.
        QVERIFY(ReplaceInTranslations(names, translations, {}, TTextReplacer({"файл", "файл", true}), &count).isEmpty());
        QCOMPARE(count, 2);
    }
};

// GUI-less main: the replacer needs only a core application.
QTEST_GUILESS_MAIN(TestTranslationReplace)
#include "tst_translationreplace.moc"
