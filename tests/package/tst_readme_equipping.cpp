// The README's section on equipping a program, followed word for word: the files it gives
// are written out as they stand, built outside this tree against the installed runtime
// package, and the built program carries its form for the scanner.

#include "packagebuild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "langfile/LangFile.h"


class TestReadmeEquipping : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program;

private slots:
    void buildsAgainstInstalledPackage()
    {
        QVERIFY(m_dir.isValid());
        const QMap<QString, QString> files = ReadmeFiles();
        QCOMPARE(files.keys(), QStringList({QStringLiteral("CMakeLists.txt"), QStringLiteral("main.cpp"),
                                             QStringLiteral("mainwindow.ui")}));
        const QString source = m_dir.filePath(QStringLiteral("hello"));
        WriteFiles(source, files);
        const QString build = m_dir.filePath(QStringLiteral("build-hello"));
        const TRunResult built = BuildAgainstPackage(source, build);
        QVERIFY2(built.Ok, qPrintable(built.Output));
        // Nothing but C++ was asked of the program's project.
        QVERIFY2(!built.Output.contains(QLatin1String("ASM")), qPrintable(built.Output));
        m_program = build + QStringLiteral("/hello");
        QVERIFY(QFileInfo(m_program).isExecutable());
    }

    // The program carries the runtime and none of the tests' code: no symbol of the test seam
    // is linked into it.
    void carriesNoTestCode()
    {
        QVERIFY(!m_program.isEmpty());
        const TRunResult symbols = RunToEnd(QStringLiteral("nm"), {QStringLiteral("-C"), m_program});
        QVERIFY2(symbols.Ok, qPrintable(symbols.Output));
        const QStringList lines = symbols.Output.split(QLatin1Char('\n'));
        QVERIFY(!lines.filter(QStringLiteral("ZelwinStart(")).isEmpty());
        const QStringList seam = lines.filter(QStringLiteral("TestSeam"));
        QVERIFY2(seam.isEmpty(), qPrintable(seam.join(QLatin1Char('\n'))));
    }

    // The scanner finds the form, under its class, with its texts.
    void carriesItsFormForTheScanner()
    {
        QVERIFY(!m_program.isEmpty());
        const QString tools = EnglishToolFolder(m_dir.filePath(QStringLiteral("zelwin5")));
        const QString lang = m_dir.filePath(QStringLiteral("lang"));
        QVERIFY(QDir().mkpath(lang));
        const TRunResult scanned = RunToEnd(tools + QStringLiteral("zelwinscan"), {m_program, lang + QLatin1Char('/')});
        QVERIFY2(scanned.Ok, qPrintable(scanned.Output));
        const QStringList head = ReadEditorLangFile(lang + QStringLiteral("/hello.lng"));
        const qsizetype section = head.indexOf(QStringLiteral("[MainWindow]"));
        QVERIFY2(section >= 0, qPrintable(head.join(QLatin1Char('\n'))));
        const QStringList entries = head.mid(section + 1, 2);
        QVERIFY2(entries.contains(QStringLiteral("windowTitle=Hello")), qPrintable(head.join(QLatin1Char('\n'))));
        QVERIFY2(entries.contains(QStringLiteral("greeting.text=Hello, world!")), qPrintable(head.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestReadmeEquipping)
#include "tst_readme_equipping.moc"
