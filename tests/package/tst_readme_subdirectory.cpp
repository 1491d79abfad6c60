// The README's program built inside a project that adds this tree with add_subdirectory, as
// the README's lines for that case say, instead of against an installed package.

#include "packagebuild.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "langfile/LangFile.h"

class TestReadmeSubdirectory : public QObject
{
    Q_OBJECT

private slots:
    void buildsInsideAnotherProject()
    {
        QMap<QString, QString> files = ReadmeFiles();
        const QStringList snippets = ReadmeSnippets();
        const auto snippet = std::find_if(snippets.cbegin(), snippets.cend(),
                                          [](const QString &s) { return s.contains(QLatin1String("add_subdirectory(")); });
        QVERIFY(snippet != snippets.cend());
        // The snippet stands in for the program's own find_package line.
        const QString findPackage = QStringLiteral("find_package(Zelwin REQUIRED)\n");
        QVERIFY(snippet->contains(findPackage.trimmed()));
        QString lines = *snippet;
        lines.replace(QLatin1String("path/to/zelwingui"), qEnvironmentVariable("ZELWIN_SOURCE_DIR"));
        QString &cmakeLists = files[QStringLiteral("CMakeLists.txt")];
        QVERIFY(cmakeLists.contains(findPackage));
        cmakeLists.replace(findPackage, lines);

        // The build folder stays between runs: the runtime is built once, later runs only check.
        const QString folder = QStringLiteral(ZELWIN_SUBDIRECTORY_BUILD);
        WriteFiles(folder + QStringLiteral("/hello"), files);
        const TRunResult built = BuildProject(folder + QStringLiteral("/hello"), folder + QStringLiteral("/build"));
        QVERIFY2(built.Ok, qPrintable(built.Output));
        QVERIFY2(!built.Output.contains(QLatin1String("ASM")), qPrintable(built.Output));

        // The program carries its form.
        const QString tools = EnglishToolFolder(folder + QStringLiteral("/zelwin5"));
        const QString lang = folder + QStringLiteral("/lang/");
        QDir(lang).removeRecursively();
        QVERIFY(QDir().mkpath(lang));
        const TRunResult scanned = RunToEnd(tools + QStringLiteral("zelwinscan"), {folder + QStringLiteral("/build/hello"), lang});
        QVERIFY2(scanned.Ok, qPrintable(scanned.Output));
        QVERIFY(ReadEditorLangFile(lang + QStringLiteral("hello.lng")).contains(QStringLiteral("windowTitle=Hello")));
    }
};

QTEST_GUILESS_MAIN(TestReadmeSubdirectory)
#include "tst_readme_subdirectory.moc"
