/*
 * Checks the platform layer the program runs on: strings looked up through resource records,
 * literal texts carried in such a record, the version and form classes read from the registered
 * resources, the name of the single-instance lock file, file-path helpers, and the numeric code
 * for a Qt language and territory. initTestCase registers the resources once, and the tests after
 * it read from them.
 */
#include "Unit1.rs.h"
#include "ZELWIN.Localizer.rs.h"
#include "platform/paths.h"
#include "platform/resstrings.h"
#include "platform/system.h"
#include "platform/zelwinresources.h"

#include <QLocale>
#include <QTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    // Every test below reads the registered resources, so registering must succeed first.
    void initTestCase() { QVERIFY(RegisterZelwinResources()); }

    void resourceStrings()
    {
        QCOMPARE(ResStr(Unit1::rs64792), QStringLiteral("Подтверждение"));
        QCOMPARE(ResStr(Unit1::rs64796), QStringLiteral("Перевод и проект не сохранены. Сохранить всё?"));
        QCOMPARE(ResStr(ZELWIN::Localizer::rsZelwinMark), QStringLiteral("*ZELWIN*Mark*"));
        // The record's identifier is the fixed number that the lookup uses, and it is checked
        // apart from its text.
        QCOMPARE(ZELWIN::Localizer::rsZelwinMark.Identifier, uintptr_t(65114));
    }

    void literalRecord()
    {
        static const char text[] = "Прямой текст";
        // The text's own address goes into the identifier, so no resource number is involved.
        const TResStringRec rec{nullptr, reinterpret_cast<uintptr_t>(text)};
        // An address is 65536 or above, and LoadResString reads such an identifier as a pointer to
        // the text itself.
        QVERIFY(rec.Identifier >= 65536);
        QCOMPARE(LoadResString(&rec), QStringLiteral("Прямой текст"));
        // A small identifier with no string registered under it gives an empty string, not an
        // error.
        const TResStringRec unknown{nullptr, 12};
        QCOMPARE(LoadResString(&unknown), QString());
    }

    void version()
    {
        // Starting at -1 shows that the call really wrote major and build.
        int major = -1, minor = -1, release = -1, build = -1;
        QVERIFY(ZelwinVersion(&major, &minor, &release, &build));
        QVERIFY(major >= 1);
        QVERIFY(build >= 0);
    }

    void formsInResources()
    {
        const QStringList forms = ZelwinFormClasses();
        QVERIFY(forms.contains(QStringLiteral("TForm1")));
        QVERIFY(forms.contains(QStringLiteral("TForm2")));
    }

    // The lock file of the single copy is named after the program, upper-cased in ASCII only.
    void lockFileName_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("name");
        QTest::newRow("ASCII") << "zelwingui" << "ZELWINGUI.instance.lock";
        QTest::newRow("mixed case and digits") << "ZelWin-gui2" << "ZELWIN-GUI2.instance.lock";
        // Only ASCII letters are upper-cased, so the Cyrillic name keeps its case.
        QTest::newRow("non-ASCII case is not folded") << "прога" << "прога.instance.lock";
    }

    void lockFileName()
    {
        QFETCH(QString, own);
        QFETCH(QString, name);
        // Only the file-name part of the returned path is compared.
        QCOMPARE(ExtractFileName(TSingleInstance::LockFilePath(own)), name);
    }

    void paths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        // The columns are the path, its folder with the trailing slash, its file name, and the
        // extension with its dot, taken after the last dot of the name only.
        QTest::newRow("file") << "/a/b/prog.en.lng" << "/a/b/" << "prog.en.lng" << ".lng";
        // The dot in "a.b" belongs to the folder, so "prog" has no extension.
        QTest::newRow("dot in folder") << "/a.b/prog" << "/a.b/" << "prog" << "";
        QTest::newRow("bare name") << "prog.exe" << "" << "prog.exe" << ".exe";
        // A path ending in a slash has an empty name and an empty extension.
        QTest::newRow("folder") << "/a/b/" << "/a/b/" << "" << "";
    }

    void paths()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QCOMPARE(ExtractFilePath(path), folder);
        QCOMPARE(ExtractFileName(path), name);
        QCOMPARE(ExtractFileExt(path), ext);
        // The extension is cut off and ".x" appended, so "/a/b/prog.en.lng" becomes
        // "/a/b/prog.en.x" and "/a/b/" becomes "/a/b/.x".
        QCOMPARE(ChangeFileExt(path, QStringLiteral(".x")), path.left(path.size() - ext.size()) + ".x");
        // The delimiter is added only when it is missing, so the second call changes nothing.
        QCOMPARE(IncludeTrailingPathDelimiter(QStringLiteral("/a")), QStringLiteral("/a/"));
        QCOMPARE(IncludeTrailingPathDelimiter(QStringLiteral("/a/")), QStringLiteral("/a/"));
    }

    void localeCodes_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("territory");
        QTest::addColumn<int>("code");
        // Each row pairs a Qt language and territory with the numeric code expected for it;
        // English gets a different code for each territory.
        QTest::newRow("ru") << int(QLocale::Russian) << int(QLocale::Russia) << 1049;
        QTest::newRow("uk") << int(QLocale::Ukrainian) << int(QLocale::Ukraine) << 1058;
        QTest::newRow("be") << int(QLocale::Belarusian) << int(QLocale::Belarus) << 1059;
        QTest::newRow("en-US") << int(QLocale::English) << int(QLocale::UnitedStates) << 1033;
        QTest::newRow("en-GB") << int(QLocale::English) << int(QLocale::UnitedKingdom) << 2057;
        QTest::newRow("de") << int(QLocale::German) << int(QLocale::Germany) << 1031;
    }

    void localeCodes()
    {
        QFETCH(int, language);
        QFETCH(int, territory);
        QFETCH(int, code);
        // Both enums are passed as plain ints.
        QCOMPARE(LocaleCodeFor(language, territory), code);
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
