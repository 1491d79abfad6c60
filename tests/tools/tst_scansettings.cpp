// The scanner settings file as the scanner reads it, and its substitution rules.

#include "platform/exceptions.h"
#include "tools/common/scansettings.h"

#include <QtTest>

class TestScanSettings : public QObject
{
    Q_OBJECT

private slots:
    // Each rule maps a stored property name to the written one. '*' stands for one dot-separated
    // part, %n writes the n-th part of the property, and a rule matches only names with the same
    // number of parts. A null written value means no match.
    void substRules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("written"); // null: the rule does not match

        QTest::newRow("literal") << "toolTip=Hint" << "toolTip" << "Hint";
        QTest::newRow("letter case ignored") << "TOOLTIP=Hint" << "toolTip" << "Hint";
        QTest::newRow("parts") << "Panels.*.Text=%1.%2.Caption" << "Panels.(3).Text" << "Panels.(3).Caption";
        QTest::newRow("parts reordered") << "*.Strings=%2.%1" << "Items.Strings" << "Strings.Items";
        // "Panels.Text" has two parts and the rule three, so it does not match.
        QTest::newRow("other part count") << "Panels.*.Text=%1" << "Panels.Text" << QString();
        QTest::newRow("other name") << "toolTip=Hint" << "text" << QString();
        QTest::newRow("blanks around") << " text = Caption " << "text" << "Caption";
    }

    void substRules()
    {
        QFETCH(QString, rule);
        QFETCH(QString, property);
        QFETCH(QString, written);
        QCOMPARE(SubstRule(rule).Apply(property), written);
    }

    // Each of these rules throws EConvertError when it is built, before it is applied.
    void badSubstRules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::newRow("no =") << "toolTip";
        QTest::newRow("empty stored name") << "=Hint";
        QTest::newRow("empty written name") << "toolTip=";
        // The stored name has two parts, so %3 names a part that does not exist.
        QTest::newRow("part beyond the stored name") << "Items.Strings=%3";
        QTest::newRow("part zero") << "text=%0";
    }

    void badSubstRules()
    {
        QFETCH(QString, rule);
        QVERIFY_THROWS_EXCEPTION(EConvertError, SubstRule{rule});
    }

    // Keys are found the way the front end finds them: not in comments, anywhere in a line.
    void settingsFile()
    {
        // A line that starts with ';', blanks first or not, is a comment. The first line of a key
        // counts, except for subst, whose lines each add a rule; "subst=" with nothing adds none,
        // so two rules remain.
        const ScanSettings s = ParseScanSettings({
            QStringLiteral(";SkipNames=a"),
            QStringLiteral("  ; SkipObjects=x"),
            QStringLiteral("SkipNames=b, c"),
            QStringLiteral("SkipNames=ignored, only the first line counts"),
            QStringLiteral("subst=toolTip=Hint"),
            QStringLiteral("; subst=text=Ignored"),
            QStringLiteral("subst=text=Caption"),
            QStringLiteral("subst="),
            QStringLiteral("MustHaveChars= а б\tв "),
            QStringLiteral("SkipEmpty=False"),
            QStringLiteral("Humanize=1"),
            QStringLiteral("HumanizedCR=  ~  "),
            QStringLiteral("HumanizedCRLF="),
            QStringLiteral("HumanizeDivider=|"),
        });
        QCOMPARE(s.SkipNames, QStringList({QStringLiteral("b"), QStringLiteral("c")}));
        QVERIFY(s.SkipObjects.isEmpty());
        QCOMPARE(s.Subst.size(), 2);
        QCOMPARE(s.Subst[1].Apply(QStringLiteral("text")), QStringLiteral("Caption"));
        // Blanks and tabs are removed from MustHaveChars.
        QCOMPARE(s.MustHaveChars, QStringLiteral("абв"));
        QVERIFY(!s.SkipEmpty);
        QVERIFY(s.Encoding.Humanize);
        QCOMPARE(s.Encoding.CR, QStringLiteral("~"));
        // HumanizedCR is trimmed to "~". The empty CRLF takes the divider, and LF, which is
        // absent, comes out as one backslash.
        QCOMPARE(s.Encoding.CRLF, QStringLiteral("|")); // an empty sequence falls back to the divider
        QCOMPARE(s.Encoding.LF, QStringLiteral("\\"));
    }

    void skipEmptyValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("skipEmpty");
        // A missing or empty SkipEmpty counts as true. A number is true unless it is 0, and TRUE
        // or false are read in any letter case.
        QTest::newRow("missing") << "" << true;
        QTest::newRow("empty") << "SkipEmpty=" << true;
        QTest::newRow("0") << "SkipEmpty=0" << false;
        QTest::newRow("-1") << "SkipEmpty=-1" << true;
        QTest::newRow("true") << "SkipEmpty=TRUE" << true;
        QTest::newRow("false") << "SkipEmpty=false" << false;
    }

    void skipEmptyValues()
    {
        QFETCH(QString, line);
        QFETCH(bool, skipEmpty);
        QCOMPARE(ParseScanSettings({line}).SkipEmpty, skipEmpty);
    }

    void badSkipEmpty()
    {
        // Any other word, such as "yes", throws EConvertError.
        QVERIFY_THROWS_EXCEPTION(EConvertError, ParseScanSettings({QStringLiteral("SkipEmpty=yes")}));
    }
};

QTEST_GUILESS_MAIN(TestScanSettings)
#include "tst_scansettings.moc"
