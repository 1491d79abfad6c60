// The names of the head file and the language files of a program, and the language a name
// carries.

#include "langfile/FileNames.h"

#include <QtTest>

// Each data table pairs an input name with the result expected from one of the helpers in
// FileNames.h. The four helpers are LanguageOfFileName, HeadFileName, LanguageFileName,
// HeadFileOfLanguageFile and WithoutLangExtension.
class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void languageOfFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        // The folder part "/a/b.c/" holds a dot but is ignored. The language is the dotted part
        // just before the .lng extension, here "ru".
        QTest::newRow("with .lng") << QStringLiteral("/a/b.c/demo.ru.lng") << QStringLiteral("ru");
        // Without the .lng extension the last dotted part is still taken as the language, so
        // "pt_BR" comes back whole.
        QTest::newRow("without") << QStringLiteral("demo.pt_BR") << QStringLiteral("pt_BR");
        // The extension is matched in any letter case, so ".LNG" is dropped like ".lng".
        QTest::newRow("upper case extension") << QStringLiteral("demo.en.LNG") << QStringLiteral("en");
        // A variant after "@" stays part of the language and is not cut off.
        QTest::newRow("variant") << QStringLiteral("app.sr@latin.lng") << QStringLiteral("sr@latin");
        // A program name with dots of its own keeps them. Only the part just before ".lng" is the
        // language, so the result is "de" and not "v2.de".
        QTest::newRow("dotted program") << QStringLiteral("my.v2.de.lng") << QStringLiteral("de");
        // A name made of the program and the extension alone is a head file, so a null string is
        // expected.
        QTest::newRow("head file") << QStringLiteral("demo.lng") << QString();
        // The dotted program's head file "my.v2.lng" also gives no language, although "v2" sits
        // where a language would be.
        QTest::newRow("head file of a dotted program") << QStringLiteral("my.v2.lng") << QString();
        // With nothing before the language part there is no program name, so no language is
        // reported.
        QTest::newRow("no program name") << QStringLiteral(".ru.lng") << QString();
        // A dot in a folder name never makes a language: only the file name itself is looked at.
        QTest::newRow("folder with a dot only") << QStringLiteral("/x.ru/demo.lng") << QString();
    }

    void languageOfFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, language);
        QCOMPARE(LanguageOfFileName(name), language);
    }

    // The program, its head file, a language file of it, and the head file found from that
    // language file again.
    void namesOfAProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("language");
        // Each row gives a program path, the head file expected for it, and the "ru" language file
        // built from that head file.
        QTest::newRow("plain") << "/opt/demo/demo" << "demo.lng" << "demo.ru.lng";
        // The program's own extension is dropped before ".lng" is added.
        QTest::newRow("extension") << "/opt/demo/demo.bin" << "demo.lng" << "demo.ru.lng";
        // Only the last extension of the program is dropped, so the dots inside "my.v2" stay.
        QTest::newRow("dotted") << "my.v2.bin" << "my.v2.lng" << "my.v2.ru.lng";
        // The folders are dropped and the blank inside the name is kept.
        QTest::newRow("blank") << "/a.b/x y.exe" << "x y.lng" << "x y.ru.lng";
    }

    void namesOfAProgram()
    {
        QFETCH(QString, program);
        QFETCH(QString, head);
        QFETCH(QString, language);
        QCOMPARE(HeadFileName(program), head);
        // The names must close a circle: head file to language file and back to the same head
        // file.
        QCOMPARE(LanguageFileName(head, QStringLiteral("ru")), language);
        QCOMPARE(HeadFileOfLanguageFile(language), head);
        // A folder in front of the language file is carried over unchanged to the head file found
        // from it.
        QCOMPARE(HeadFileOfLanguageFile(QStringLiteral("lang/") + language), QStringLiteral("lang/") + head);
        QCOMPARE(LanguageOfFileName(language), QStringLiteral("ru"));
    }

    void withoutLangExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("without");
        QTest::newRow("head file") << "demo.lng" << "demo";
        QTest::newRow("any letter case") << "demo.LnG" << "demo";
        QTest::newRow("language file") << "my.v2.ru.lng" << "my.v2.ru";
        QTest::newRow("no extension") << "demo" << "demo";
        // Only an exact ".lng" is removed, so ".lngx" stays whole.
        QTest::newRow("other extension") << "demo.lngx" << "demo.lngx";
        // Removing the extension from ".lng" leaves an empty name.
        QTest::newRow("extension alone") << ".lng" << "";
    }
    void withoutLangExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, without);
        QCOMPARE(WithoutLangExtension(name), without);
    }

    void headFileOfANameWithoutLanguage()
    {
        // A name with neither a language part nor an extension just gets ".lng" added.
        QCOMPARE(HeadFileOfLanguageFile(QStringLiteral("demo")), QStringLiteral("demo.lng"));
        // "russian.lng" carries no language part, so it is already a head file and comes back as
        // it was, folder with its dot included.
        QCOMPARE(HeadFileOfLanguageFile(QStringLiteral("/a.b/russian.lng")), QStringLiteral("/a.b/russian.lng"));
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
