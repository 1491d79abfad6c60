// The README's section on equipping a program, followed word for word: the files it gives
// are written out as they stand, built outside this tree against the installed runtime
// package, and the built program carries its form for the scanner.

#include "packagebuild.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "langfile/LangFile.h"

namespace {

// The files the README's equipping section gives: every fenced block whose opening line names
// a file after the language ("```cmake CMakeLists.txt"), by file name.
QMap<QString, QString> ReadmeFiles()
{
    QFile readme(qEnvironmentVariable("ZELWIN_SOURCE_DIR") + QStringLiteral("/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        qFatal("cannot read README.md");
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QLatin1String("\n## Equipping"));
    const qsizetype end = text.indexOf(QLatin1String("\n## "), start + 1);
    const QString section = text.mid(start, end < 0 ? -1 : end - start);
    static const QRegularExpression block(QStringLiteral(R"(\n```\w+ +(\S+)\n(.*?)\n```\n)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QMap<QString, QString> files;
    for (auto m = block.globalMatch(section); m.hasNext();) {
        const auto match = m.next();
        files.insert(match.captured(1), match.captured(2) + QLatin1Char('\n'));
    }
    return files;
}

} // namespace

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
        QVERIFY(QDir().mkpath(source));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile file(source + QLatin1Char('/') + it.key());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(it.value().toUtf8()) > 0);
        }
        const QString build = m_dir.filePath(QStringLiteral("build-hello"));
        const TRunResult built = BuildAgainstPackage(source, build);
        QVERIFY2(built.Ok, qPrintable(built.Output));
        // Nothing but C++ was asked of the program's project.
        QVERIFY2(!built.Output.contains(QLatin1String("ASM")), qPrintable(built.Output));
        m_program = build + QStringLiteral("/hello");
        QVERIFY(QFileInfo(m_program).isExecutable());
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
