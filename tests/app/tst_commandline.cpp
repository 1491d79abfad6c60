// The command lines of the program and the tools: "--help" and "--version" answer on standard
// output with status 0 and do nothing else; the program refuses what it does not know.

#include "app/CommandLine.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Result of one run; ExitCode stays -1 when the program timed out or did not exit normally.
struct Run
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs a built program with a home, settings and runtime folder of its own, so that nothing
// outside the test's folder is read or written; waits at most 30 s.
Run RunProgram(const QString &Program, const QStringList &Args, const QString &Home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME, the config folder and the runtime folder all point into the test's temporary
    // directory, which help() and unknownOptionRefused() then check is still empty.
    env.insert(QStringLiteral("HOME"), Home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Home);
    // No display: the answers need none.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    // The working folder is the same directory, so files written by relative name land where the
    // emptiness check sees them.
    p.setWorkingDirectory(Home);
    p.start(Program, Args);
    Run run;
    // On a timeout the process is killed and reaped, and Err is set, so any QCOMPARE of Err
    // against an empty string fails.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        run.Err = QStringLiteral("did not finish");
        return run;
    }
    // A crash gives -1 rather than whatever exitCode holds, so it can never pass as status 0.
    run.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.Out = QString::fromUtf8(p.readAllStandardOutput());
    run.Err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

QString ProgramPath(const QString &Name)
{
    // The GUI lies directly in ZELWIN_BIN_DIR and each tool in its zelwin5 subfolder, for example
    // <bin>/zelwin5/zelwinscan.
    const QString bin = qEnvironmentVariable("ZELWIN_BIN_DIR");
    return Name == QLatin1String("zelwingui") ? bin + QStringLiteral("/zelwingui") : bin + QStringLiteral("/zelwin5/") + Name;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function; a temporary directory that could not be created fails the
    // test.
    void init() { QVERIFY(m_home.isValid()); }

    void help_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("mentioned");
        // Every help text must contain these as substrings; the spaces around 0, 2 and after --
        // keep them from matching a bare digit or dash inside other words.
        const QStringList common{QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--version"),
                                 QStringLiteral("--  "), QStringLiteral("Exit status:"), QStringLiteral("  0  "),
                                 QStringLiteral("  2  ")};
        const QStringList gui = common + QStringList{QStringLiteral("project file"), QStringLiteral("-platform")};
        // Only the three tools must mention status 1; the GUI list has just 0 and 2.
        const QStringList scan = common + QStringList{QStringLiteral("<target program>"), QStringLiteral("<language folder>"),
                                                      QStringLiteral("  1  ")};
        const QStringList merge = common + QStringList{QStringLiteral("-!"), QStringLiteral("-x"), QStringLiteral("--stat"),
                                                       QStringLiteral("  1  ")};
        const QStringList conv = common + QStringList{QStringLiteral("export"), QStringLiteral("import"), QStringLiteral(".po"),
                                                      QStringLiteral(".xlf"), QStringLiteral(".pot"), QStringLiteral("  1  ")};
        // Each program is run with both spellings, giving eight rows.
        for (const QString &option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            QTest::addRow("zelwingui %s", qPrintable(option)) << QStringLiteral("zelwingui") << option << gui;
            QTest::addRow("zelwinscan %s", qPrintable(option)) << QStringLiteral("zelwinscan") << option << scan;
            QTest::addRow("zelwinmerge %s", qPrintable(option)) << QStringLiteral("zelwinmerge") << option << merge;
            QTest::addRow("zelwinconv %s", qPrintable(option)) << QStringLiteral("zelwinconv") << option << conv;
        }
    }

    // Usage, every option and the exit codes on standard output; no file is touched.
    void help()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QFETCH(QStringList, mentioned);
        const Run run = RunProgram(ProgramPath(program), {option}, m_home.path());
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        // The output must begin with "Usage: ", the program name and a space, for example "Usage:
        // zelwinscan ".
        QVERIFY2(run.Out.startsWith(QStringLiteral("Usage: ") + program + QLatin1Char(' ')), qPrintable(run.Out));
        for (const QString &m : mentioned)
            QVERIFY2(run.Out.contains(m), qPrintable(m));
        // Hidden entries count too, so a settings folder or lock file created under HOME fails the
        // test.
        QCOMPARE(QDir(m_home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    }

    void version_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("version");
        // The expected versions come from macros: the GUI has its own, and the three tools share
        // one.
        QTest::newRow("zelwingui") << QStringLiteral("zelwingui") << QStringLiteral(ZELWINGUI_VERSION);
        for (const char *tool : {"zelwinscan", "zelwinmerge", "zelwinconv"})
            QTest::newRow(tool) << QString::fromLatin1(tool) << QStringLiteral(ZELWIN_SUITE_VERSION);
    }

    // One line, the name and the version, also when a file name follows.
    void version()
    {
        QFETCH(QString, program);
        QFETCH(QString, version);
        // The trailing "file" argument must change neither the answer nor the status.
        const Run run = RunProgram(ProgramPath(program), {QStringLiteral("--version"), QStringLiteral("file")}, m_home.path());
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        // An exact match: the name, one space, the version and a single newline, with nothing
        // else.
        QCOMPARE(run.Out, program + QLatin1Char(' ') + version + QLatin1Char('\n'));
    }

    // After "--" "--help" is a name like any other.
    void helpAfterOptionsEnd()
    {
        const Run run = RunProgram(ProgramPath(QStringLiteral("zelwinscan")),
                                   {QStringLiteral("--"), QStringLiteral("--help"), QStringLiteral("lang/")}, m_home.path());
        // The run ends with status 1, not the 0 of a help answer, and names lang/ on standard
        // error.
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Err.contains(QStringLiteral("lang/")), qPrintable(run.Err));
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("refused");
        // An empty command line is accepted and leaves no project file.
        QTest::newRow("none") << QStringList() << QString() << false;
        QTest::newRow("project") << QStringList{QStringLiteral("a.zelwinproj")} << QStringLiteral("a.zelwinproj") << false;
        // After "--", a name that starts with a dash is still taken as a project file.
        QTest::newRow("dash project after --") << QStringList{QStringLiteral("--"), QStringLiteral("-a.zelwinproj")}
                                               << QStringLiteral("-a.zelwinproj") << false;
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << QString() << true;
        // On a refused command line ProjectFile stays empty, even when a file was named first.
        QTest::newRow("unknown option after the file") << QStringList{QStringLiteral("a.zelwinproj"), QStringLiteral("-q")}
                                                       << QString() << true;
        QTest::newRow("two projects") << QStringList{QStringLiteral("a.zelwinproj"), QStringLiteral("b.zelwinproj")}
                                      << QString() << true;
    }

    void arguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, project);
        QFETCH(bool, refused);
        const TProgramArguments parsed = ParseProgramArguments(args);
        // Any non-empty Wrong means the arguments were refused.
        QCOMPARE(!parsed.Wrong.isEmpty(), refused);
        QCOMPARE(parsed.ProjectFile, project);
    }

    // An unknown option is not taken for a project file: the program says so and ends with 2
    // before it shows a window or takes the lock of the single copy.
    void unknownOptionRefused()
    {
        // "-platform offscreen" must be accepted beside the unknown option; the environment has no
        // display in any case.
        const Run run = RunProgram(ProgramPath(QStringLiteral("zelwingui")),
                                   {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--frobnicate")},
                                   m_home.path());
        // The refusal ends with status 2, and the message names the option and points to --help.
        QCOMPARE(run.ExitCode, 2);
        QVERIFY2(run.Err.contains(QStringLiteral("--frobnicate")) && run.Err.contains(QStringLiteral("--help")), qPrintable(run.Err));
        // An empty home shows that neither settings nor a single-copy lock were created before the
        // refusal.
        QCOMPARE(QDir(m_home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    }

private:
    QTemporaryDir m_home;
};

// Uses a main without a GUI application, because the tests start the programs as processes and
// call the parser directly.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
