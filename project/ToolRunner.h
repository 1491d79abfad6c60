#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

// Runs one program at a time, hidden, and collects what it writes to its standard output and
// standard error as one text, while the window goes on processing events: it repaints and its
// clock runs. A second run is refused while one goes on, and so is closing the window, which
// would pull the ground from under the command that waits for the program.
class TToolRunner : public QObject
{
    Q_OBJECT

public:
    // Ended: the program ended by itself with exit code 0. Failed: it crashed, ended with another
    // exit code or was still running when the wait gave up (ExitCode and Crashed tell which).
    // Canceled: Cancel ended the program.
    enum class TResult { Ended, Failed, NotStarted, Busy, Canceled };

    // Output is read in chunks of at most this many bytes, with pending events after each.
    static constexpr qint64 ChunkSize = 1024;
    // How long to wait for the program to end once its output has ended.
    static constexpr int EndWaitMs = 5000;

    // Window is the window whose close is refused while a program runs; it owns the runner.
    explicit TToolRunner(QObject *Window);

    bool Running() const { return m_running; }
    // How the last started program ended: its exit code (-1 when it crashed or was still
    // running) and whether it crashed.
    int ExitCode() const { return m_exitCode; }
    bool Crashed() const { return m_crashed; }

    // Runs Program with Arguments (passed as they are, never through a shell) in WorkDir with
    // Environment and no standard input, and returns once the program has ended. Output
    // receives its console text, decoded from the locale's encoding; it stays empty when the
    // program could not start or when a run is already going on.
    TResult Run(const QString &Program, const QStringList &Arguments, const QString &WorkDir, QString &Output,
                const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment());

    // Ends the running program at once; its Run returns Canceled. Nothing when none runs.
    void Cancel();

signals:
    // The window was asked to close while a program runs.
    void closeRefused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QObject *m_window;
    bool m_running = false;
    QProcess *m_process = nullptr;
    bool m_canceled = false;
    int m_exitCode = 0;
    bool m_crashed = false;
};
