// The tool runner with real processes: console text, arguments, working folder, failures to
// start, and the window's events while a program runs.

#include "project/ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

// m_dir is one temporary folder made once for the whole class and shared by the slots that need a
// working folder or a file.
class TestToolRunner : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Scripts run as /bin/sh -c, so each case is written in shell.
    static QString shell() { return QStringLiteral("/bin/sh"); }

    // Runs a shell script and returns its console text.
    static QString runScript(TToolRunner &runner, const QString &script, const QString &workDir = QDir::tempPath())
    {
        QString output;
        const auto result = runner.Run(shell(), {QStringLiteral("-c"), script}, workDir, output);
        // Ended and Failed both mean the script ran. NotStarted or Busy stops the whole test run
        // through qFatal, since the output would mean nothing.
        if (result != TToolRunner::TResult::Ended && result != TToolRunner::TResult::Failed)
            qFatal("the script did not run: %s", qPrintable(script));
        return output;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void consoleText_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");

        // Standard output and error reach one text in the order they were written.
        QTest::newRow("output and errors in order") << "printf out1; printf err1 >&2; printf out2" << "out1err1out2";
        // The exit code 3 gives Failed, which runScript accepts, and the output is empty.
        QTest::newRow("nothing") << "exit 3" << "";
        // 1023 bytes, then a character whose two bytes fall into two chunks, in one write.
        QTest::newRow("character across chunks")
            << "a=$(head -c 1023 /dev/zero | tr '\\0' a); b=$(head -c 3000 /dev/zero | tr '\\0' b); "
               "printf '%sЯ%s' \"$a\" \"$b\""
            << QString(1023, QLatin1Char('a')) + QStringLiteral("Я") + QString(3000, QLatin1Char('b'));
        // A zero byte in the output is removed: a, zero, b becomes ab.
        QTest::newRow("zero bytes dropped") << "printf 'a\\000b'" << "ab";
        // cat returns at once because the runner gives it no input to wait for; otherwise the run
        // would hang.
        QTest::newRow("no standard input to wait for") << "cat; printf done" << "done";
    }

    void consoleText()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QWidget window;
        TToolRunner runner(&window);
        QCOMPARE(runScript(runner, script), expected);
        // Run has finished the process by the time it returns, so the runner is no longer running.
        QVERIFY(!runner.Running());
    }

    void argumentsAndFolder()
    {
        QWidget window;
        TToolRunner runner(&window);
        const QString folder = m_dir.filePath(QStringLiteral("a folder with blanks"));
        QVERIFY(QDir().mkpath(folder));
        QString output;
        // After -c and the script, "sh" becomes $0. The next three arguments reach the script as
        // $1 to $3 with no quoting or expansion, so the blank, the quotes, $HOME and * arrive
        // unchanged.
        const QStringList args{QStringLiteral("-c"), QStringLiteral("pwd; printf '%s|' \"$@\""), QStringLiteral("sh"),
                               QStringLiteral("a b"), QStringLiteral("\"q\""), QStringLiteral("$HOME;*")};
        QCOMPARE(runner.Run(shell(), args, folder, output), TToolRunner::TResult::Ended);
        // pwd is compared with the canonical form of the folder, not the path as built.
        QCOMPARE(output, QDir(folder).canonicalPath() + QStringLiteral("\na b|\"q\"|$HOME;*|"));
    }

    // Whether the program ended well: a zero exit code only; a crash, or any other code, fails.
    void howTheProgramEnded_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("crashed");
        QTest::newRow("exit 0") << "printf ok" << int(TToolRunner::TResult::Ended) << 0 << false;
        QTest::newRow("exit 1 with a report") << "echo 'no resources' >&2; exit 1" << int(TToolRunner::TResult::Failed)
                                              << 1 << false;
        QTest::newRow("exit 255") << "exit 255" << int(TToolRunner::TResult::Failed) << 255 << false;
        // The shell kills itself with SIGSEGV. This gives Failed, ExitCode -1 and Crashed true,
        // and the partial output is not checked.
        QTest::newRow("crash") << "printf partial; kill -SEGV $$" << int(TToolRunner::TResult::Failed) << -1 << true;
    }

    void howTheProgramEnded()
    {
        QFETCH(QString, script);
        QFETCH(int, result);
        QFETCH(int, exitCode);
        QFETCH(bool, crashed);
        QWidget window;
        TToolRunner runner(&window);
        QString output;
        // The result is cast to int because the data column holds it as an int.
        QCOMPARE(int(runner.Run(shell(), {QStringLiteral("-c"), script}, m_dir.path(), output)), result);
        QCOMPARE(runner.ExitCode(), exitCode);
        QCOMPARE(runner.Crashed(), crashed);
        // A run that ends well afterwards forgets the failure.
        QCOMPARE(runner.Run(shell(), {QStringLiteral("-c"), QStringLiteral("true")}, m_dir.path(), output),
                 TToolRunner::TResult::Ended);
        QCOMPARE(runner.ExitCode(), 0);
        QVERIFY(!runner.Crashed());
    }

    // The environment handed in is the program's; by default it is this program's own.
    void environment()
    {
        QWidget window;
        TToolRunner runner(&window);
        // A variable set in this process reaches the child when no environment is given.
        qputenv("ZELWIN_RUNNER_TEST", "inherited");
        QString output;
        QCOMPARE(runner.Run(shell(), {QStringLiteral("-c"), QStringLiteral("printf \"$ZELWIN_RUNNER_TEST\"")},
                            m_dir.path(), output),
                 TToolRunner::TResult::Ended);
        QCOMPARE(output, QStringLiteral("inherited"));
        // Starting from the system environment keeps the rest of it and overrides one variable.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZELWIN_RUNNER_TEST"), QStringLiteral("given"));
        QCOMPARE(runner.Run(shell(), {QStringLiteral("-c"), QStringLiteral("printf \"$ZELWIN_RUNNER_TEST\"")},
                            m_dir.path(), output, environment),
                 TToolRunner::TResult::Ended);
        QCOMPARE(output, QStringLiteral("given"));
        // The variable is removed so later tests do not see it.
        qunsetenv("ZELWIN_RUNNER_TEST");
    }

    void notStarted_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("workDir");
        QTest::newRow("no such program") << m_dir.filePath(QStringLiteral("missing")) << m_dir.path();
        // plain.txt is written by the test slot without execute permission, so it cannot start.
        QTest::newRow("not executable") << m_dir.filePath(QStringLiteral("plain.txt")) << m_dir.path();
        QTest::newRow("no such folder") << shell() << m_dir.filePath(QStringLiteral("gone"));
    }

    void notStarted()
    {
        QFETCH(QString, program);
        QFETCH(QString, workDir);
        QFile plain(m_dir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("echo hi\n");
        plain.close();

        QWidget window;
        TToolRunner runner(&window);
        // output starts as "old" so the check below proves that a run that cannot start clears it.
        QString output = QStringLiteral("old");
        QCOMPARE(runner.Run(program, {QStringLiteral("-c"), QStringLiteral("echo hi")}, workDir, output),
                 TToolRunner::TResult::NotStarted);
        QVERIFY(output.isEmpty());
        QVERIFY(!runner.Running());
    }

    // While a program runs the window's timers fire, a second run is refused and the window
    // does not close; afterwards it does.
    void whileRunning()
    {
        QWidget window;
        window.show();
        TToolRunner runner(&window);
        // Counts closeRefused signals, so the test sees that exactly one close was refused.
        QSignalSpy refused(&runner, &TToolRunner::closeRefused);
        int ticks = 0;
        TToolRunner::TResult second = TToolRunner::TResult::Ended;
        // closed starts true, so a false value can only come from the close attempted during the
        // run.
        bool closed = true;
        QTimer timer;
        timer.setInterval(20);
        // The first script sleeps 1 s and ticks come every 20 ms, so the third tick falls inside
        // the run. It tries a second run and a close while the first is still going.
        connect(&timer, &QTimer::timeout, this, [&] {
            if (++ticks != 3)
                return;
            QString output;
            second = runner.Run(shell(), {QStringLiteral("-c"), QStringLiteral("echo second")}, m_dir.path(), output);
            closed = window.close();
        });
        timer.start();
        // The timer's ticks arrive while runScript waits, which shows that events are processed
        // during Run.
        QCOMPARE(runScript(runner, QStringLiteral("sleep 1; printf first")), QStringLiteral("first"));
        timer.stop();
        QVERIFY(ticks >= 3);
        QCOMPARE(second, TToolRunner::TResult::Busy);
        QVERIFY(!closed);
        QCOMPARE(refused.count(), 1);
        QVERIFY(window.isVisible());
        // Once the run has ended, the window closes.
        QVERIFY(window.close());
    }
};

// QTEST_MAIN creates a full QApplication because the tests build and show widgets.
QTEST_MAIN(TestToolRunner)
#include "tst_toolrunner.moc"
