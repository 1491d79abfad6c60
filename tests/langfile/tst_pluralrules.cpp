// The plural rules of tr() texts: the form each count takes in each language, numbered as
// gettext's Plural-Forms and Qt Linguist number them, and the language a language file has.

#include "langfile/FileNames.h"
#include "langfile/TrTexts.h"

#include <QtTest>

#include <functional>
#include <limits>

namespace {

using TGettextRule = std::function<int(qint64 n)>;

// Counts around every boundary the rules have, the table's end at 1000 and the largest ones.
QList<int> Counts()
{
    // 0 to 1200 passes every n % 10 and n % 100 case several times and the 1000 boundary; the list
    // stops at 2147483647 so that -n still fits in an int.
    QList<int> counts;
    for (int n = 0; n <= 1200; ++n)
        counts.append(n);
    // These repeat the boundaries at thousands and millions, e.g. 1000011 has n % 100 == 11 and
    // 1000021 has n % 100 == 21.
    for (const int n : {1999, 2000, 2001, 2011, 2021, 2101, 10000, 100001, 100011, 1000000, 1000001, 1000002, 1000011,
                        1000021, 1000101, 1000111, 2147483646, 2147483647})
        counts.append(n);
    return counts;
}

} // namespace

// The rule type must be a registered metatype to be used as a QTest column.
Q_DECLARE_METATYPE(TGettextRule)

class TestPluralRules : public QObject
{
    Q_OBJECT

private slots:
    // Where CLDR and gettext agree, every count takes the form gettext's Plural-Forms gives
    // (the expressions of Qt Linguist's table and of the gettext manual).
    void formsAsGettextGivesThem_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("forms");
        QTest::addColumn<TGettextRule>("gettext");
        // Example: 22 gives 22 % 10 == 2 with 22 % 100 == 22 >= 20, so form 1; 12 gives form 2;
        // 111 has n % 10 == 1 but n % 100 == 11, so form 2.
        const TGettextRule eastSlavic = [](qint64 n) {
            return n % 10 == 1 && n % 100 != 11 ? 0 : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1 : 2;
        };
        // notOne gives 0 only for exactly 1; overOne also gives 0 for 0, and single gives 0 for
        // every count.
        const TGettextRule notOne = [](qint64 n) { return n != 1 ? 1 : 0; };
        const TGettextRule overOne = [](qint64 n) { return n > 1 ? 1 : 0; };
        const TGettextRule single = [](qint64) { return 0; };
        // "ru_RU" and "sr@latin" must fall back to their base language's rule.
        for (const char *language : {"ru", "uk", "be", "hr", "sr", "bs", "ru_RU", "sr@latin"})
            QTest::newRow(language) << QString::fromLatin1(language) << 3 << eastSlavic;
        // Unlike ru, only exactly 1 takes form 0, so 21 (21 % 10 == 1, not 2 to 4) takes form 2.
        QTest::newRow("pl") << QStringLiteral("pl") << 3 << TGettextRule([](qint64 n) {
            return n == 1 ? 0 : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1 : 2;
        });
        // Here 2 to 4 means the counts themselves, not their last digit, so 1002 takes form 2.
        for (const char *language : {"cs", "sk"}) {
            QTest::newRow(language) << QString::fromLatin1(language) << 3
                                    << TGettextRule([](qint64 n) { return n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2; });
        }
        // 9 gives 9 % 10 >= 2 and 9 % 100 < 10, so form 1; 10 has 10 % 10 == 0, so form 2.
        QTest::newRow("lt") << QStringLiteral("lt") << 3 << TGettextRule([](qint64 n) {
            return n % 10 == 1 && n % 100 != 11 ? 0 : n % 10 >= 2 && (n % 100 < 10 || n % 100 >= 20) ? 1 : 2;
        });
        // Only n % 100 matters: 102 has 2 and takes form 1, while 101 takes form 0.
        QTest::newRow("sl") << QStringLiteral("sl") << 4 << TGettextRule([](qint64 n) {
            return n % 100 == 1 ? 0 : n % 100 == 2 ? 1 : n % 100 == 3 || n % 100 == 4 ? 2 : 3;
        });
        // 100 has n % 100 == 0 and falls to form 5; 1011 has 11 and takes form 4.
        QTest::newRow("ar") << QStringLiteral("ar") << 6 << TGettextRule([](qint64 n) {
            return n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : n % 100 >= 3 && n % 100 <= 10 ? 3 : n % 100 >= 11 ? 4 : 5;
        });
        QTest::newRow("ga") << QStringLiteral("ga") << 5 << TGettextRule([](qint64 n) {
            return n == 1 ? 0 : n == 2 ? 1 : n > 2 && n < 7 ? 2 : n > 6 && n < 11 ? 3 : 4;
        });
        // 0 and any n % 100 from 1 to 19 take form 1 unless n is exactly 1, so 101 takes form 1
        // and 120 takes form 2.
        QTest::newRow("ro") << QStringLiteral("ro") << 3 << TGettextRule([](qint64 n) {
            return n == 1 ? 0 : n == 0 || (n % 100 > 0 && n % 100 < 20) ? 1 : 2;
        });
        QTest::newRow("gd") << QStringLiteral("gd") << 4 << TGettextRule([](qint64 n) {
            return n == 1 || n == 11 ? 0 : n == 2 || n == 12 ? 1 : n > 2 && n < 20 ? 2 : 3;
        });
        QTest::newRow("is") << QStringLiteral("is") << 2
                            << TGettextRule([](qint64 n) { return n % 10 == 1 && n % 100 != 11 ? 0 : 1; });
        // "DE" gives two forms either as de or as an unknown code, so this row does not tell the
        // two apart.
        for (const char *language : {"de", "en", "en_US", "es", "it", "nl", "sv", "pt_PT", "DE"})
            QTest::newRow(language) << QString::fromLatin1(language) << 2 << notOne;
        // "pt-BR" shows a hyphen works like "_", and a bare "pt" is expected to take the same rule
        // as fr.
        for (const char *language : {"fr", "fr_CA", "pt_BR", "pt-BR", "pt"})
            QTest::newRow(language) << QString::fromLatin1(language) << 2 << overOne;
        // "JA" shows the letter case of a code does not matter, and "zh-Hant" that a script suffix
        // is dropped.
        for (const char *language : {"ja", "zh", "zh_TW", "zh-Hant", "ko", "JA"})
            QTest::newRow(language) << QString::fromLatin1(language) << 1 << single;
        // No rule of its own, or no language code at all: two forms, one for 1.
        for (const char *language : {"xx", "russian", "", "r", "ru/../de", "ру", "ru RU"})
            QTest::newRow(qPrintable(QStringLiteral("unknown \"%1\"").arg(QString::fromUtf8(language))))
                << QString::fromUtf8(language) << 2 << notOne;
    }

    void formsAsGettextGivesThem()
    {
        QFETCH(QString, language);
        QFETCH(int, forms);
        QFETCH(TGettextRule, gettext);
        const TPluralRule rule = PluralRuleOf(language);
        QCOMPARE(PluralFormCount(rule), forms);
        for (const int n : Counts()) {
            const int form = PluralFormIndex(rule, n);
            // Every count is checked and the first mismatch fails with n and both forms, rather
            // than stopping at a bare comparison.
            if (form != gettext(n))
                QFAIL(qPrintable(QStringLiteral("n = %1: form %2, gettext %3").arg(n).arg(form).arg(gettext(n))));
            // A negative count takes the form of its magnitude.
            QCOMPARE(PluralFormIndex(rule, -n), form);
        }
        // The smallest int has no int magnitude, so its expected form is gettext's for 2^31
        // computed in qint64; for ru, 2147483648 % 10 == 8 gives form 2.
        QCOMPARE(PluralFormIndex(rule, std::numeric_limits<int>::min()), gettext(qint64(1) << 31));
    }

    // Single counts, above all where CLDR and gettext differ: the form numbers are those of
    // gettext and Qt Linguist, the categories CLDR's.
    void formOfACount_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("forms");
        // Row names come out as language and count, e.g. "ru 1021".
        const auto row = [](const char *language, int n, int form, int forms) {
            QTest::addRow("%s %d", language, n) << QString::fromLatin1(language) << n << form << forms;
        };
        row("ru", 1, 0, 3);
        row("ru", 3, 1, 3);
        row("ru", 5, 2, 3);
        row("ru", 11, 2, 3);
        // 1021 % 10 == 1 and 1021 % 100 == 21, so form 0, as for 1.
        row("ru", 1021, 0, 3);
        row("uk", 22, 1, 3);
        row("pl", 21, 2, 3);
        // 1022 % 10 == 2 and 1022 % 100 == 22, so form 1, while 21 is form 2.
        row("pl", 1022, 1, 3);
        row("cs", 3, 1, 3);
        row("cs", 1002, 2, 3);
        row("lt", 9, 1, 3);
        row("lt", 10, 2, 3);
        row("sl", 102, 1, 4);
        row("ar", 0, 0, 6);
        row("ar", 100, 5, 6);
        row("ar", 1011, 4, 6);
        row("ga", 7, 3, 5);
        row("ga", 11, 4, 5);
        row("ja", 1, 0, 1);
        row("zh", 2, 0, 1);
        row("de", 1, 0, 2);
        row("en", 0, 1, 2);
        // fr puts 0 with 1 in form 0, where en puts it in form 1.
        row("fr", 0, 0, 2);
        row("fr", 2, 1, 2);
        // CLDR's "many" of millions shares the form of "other" in French and Spanish.
        row("fr", 1000000, 1, 2);
        row("es", 1000000, 1, 2);
        // Hebrew has CLDR's dual: one, two, other (gettext and Qt Linguist: two forms).
        row("he", 1, 0, 3);
        row("he", 2, 1, 3);
        row("he", 20, 2, 3);
        // Latvian: the form of zero comes last as in gettext and Qt Linguist; CLDR's zero is
        // also 10-20, 30, ...
        row("lv", 1, 0, 3);
        row("lv", 2, 1, 3);
        row("lv", 0, 2, 3);
        row("lv", 11, 2, 3);
        // 21 ends in 1 outside the teens, so form 0; 1030 ends in 30, which is zero's form,
        // numbered last as 2.
        row("lv", 21, 0, 3);
        row("lv", 1030, 2, 3);
        // Welsh: zero, one, two, few (3), many (6), other.
        row("cy", 0, 0, 6);
        // The form numbers do not follow the counts: 3 is few (form 3), 6 is many (form 4) and 4
        // falls to other (form 5).
        row("cy", 3, 3, 6);
        row("cy", 6, 4, 6);
        row("cy", 4, 5, 6);
        // An unknown code takes notOne: 1 is form 0 and 0 is form 1.
        row("xx", 1, 0, 2);
        row("xx", 0, 1, 2);
    }

    void formOfACount()
    {
        QFETCH(QString, language);
        QFETCH(int, n);
        QFETCH(int, form);
        QFETCH(int, forms);
        const TPluralRule rule = PluralRuleOf(language);
        QCOMPARE(PluralFormCount(rule), forms);
        QCOMPARE(PluralFormIndex(rule, n), form);
    }

    // A rule is a value: copies answer alike, and the rule of an unknown language is NotOne.
    void rulesAreValues()
    {
        const TPluralRule russian = PluralRuleOf(QStringLiteral("ru"));
        // copy is checked to give two forms before russian is assigned over it.
        TPluralRule copy = TPluralRule::NotOne;
        QCOMPARE(PluralFormCount(copy), 2);
        copy = russian;
        // 1001, 1002 and 1005 repeat the last digits of 1, 2 and 5, so each pair must also agree
        // across the thousands.
        for (const int n : {1, 2, 5, 1001, 1002, 1005})
            QCOMPARE(PluralFormIndex(copy, n), PluralFormIndex(russian, n));
        QCOMPARE(PluralFormCount(TPluralRule::NotOne), 2);
        QCOMPARE(PluralFormIndex(TPluralRule::NotOne, 1), 0);
        QCOMPARE(PluralFormIndex(TPluralRule::NotOne, 2), 1);
    }

    // Rows pair a file's lines and path with the language expected: a header key wins over the
    // name's code, and the name is used when the header gives none that is usable.
    void languageOfAFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("language");
        const QString signature = QStringLiteral("; Zelwin Language File.");
        const QString kind = QStringLiteral("ZelwinFile=language");
        QTest::newRow("the header's") << QStringList{signature, kind, QStringLiteral("Language=ru"), QStringLiteral("[S]")}
                                      << QStringLiteral("/l/russian.lng") << QStringLiteral("ru");
        // The header's key counts even before the kind line, in lower case and with a trailing
        // space, and wins over the "de" in the name.
        QTest::newRow("the header's before the name's")
            << QStringList{signature, QStringLiteral("language=pt_BR "), kind} << QStringLiteral("/l/demo.de.lng")
            << QStringLiteral("pt_BR");
        QTest::newRow("none in the header") << QStringList{signature, kind, QStringLiteral("[S]")}
                                            << QStringLiteral("/l/demo.de.lng") << QStringLiteral("de");
        // The header ends at the first section line, so a "Language" entry after "[S]" is not
        // read.
        QTest::newRow("a section's entry is no header key")
            << QStringList{signature, kind, QStringLiteral("[S]"), QStringLiteral("Language=ru")}
            << QStringLiteral("/l/demo.de.lng") << QStringLiteral("de");
        QTest::newRow("a comment is no header key") << QStringList{signature, QStringLiteral("; Language=ru")}
                                                    << QStringLiteral("/l/demo.de.lng") << QStringLiteral("de");
        // A value that is not a language code is passed over and the name's "de" is used.
        QTest::newRow("no language code in the header")
            << QStringList{signature, QStringLiteral("Language=../../ru")} << QStringLiteral("/l/demo.de.lng")
            << QStringLiteral("de");
        QTest::newRow("an empty key") << QStringList{signature, QStringLiteral("Language=")}
                                      << QStringLiteral("/l/demo.de.lng") << QStringLiteral("de");
        // "russian" in the name is no language code, so with no header key the result is an empty
        // string.
        QTest::newRow("neither") << QStringList{signature} << QStringLiteral("/l/russian.lng") << QString();
        // With no lines only the name counts, and its last suffix is taken even without ".lng".
        QTest::newRow("no lines") << QStringList() << QStringLiteral("demo.fr") << QStringLiteral("fr");
    }

    void languageOfAFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, path);
        QFETCH(QString, language);
        QCOMPARE(LangFileLanguage(lines, path), language);
    }
};

// The tests need no GUI, so a core application is enough to run them.
QTEST_GUILESS_MAIN(TestPluralRules)
#include "tst_pluralrules.moc"
