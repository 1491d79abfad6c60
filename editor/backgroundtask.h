#pragma once

// Long work of the window — loading a large translation, waiting for an index — run on a
// worker thread while the window goes on painting and taking the one command that stops it.
// The work tells how far it got; a cancel makes it stop at its next look.

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <memory>

class TBackgroundTask : public QObject
{
    Q_OBJECT

public:
    // What the work sees of its task. Reads of language files on the worker thread report
    // their bytes here by themselves and stop there once a cancel was asked.
    class TControl
    {
    public:
        // The amount of work, in the unit Advance counts (bytes for reading); 0 when not known.
        void SetTotal(qint64 Total);
        void Advance(qint64 Amount);
        // Throws once a cancel was asked: the work unwinds and leaves nothing behind.
        void CheckCanceled() const;
        // Starts Part of the work on a thread of its own beside the calling one; its reads
        // count and stop on a cancel as the work's own do. The future gives what Part threw,
        // and waits for Part when it goes unasked.
        std::future<void> Beside(std::function<void()> Part);

    private:
        friend class TBackgroundTask;
        struct TState;
        explicit TControl(TState &State)
            : m_state(State)
        {
        }
        TState &m_state;
    };

    enum class TOutcome {
        Done,     // the work ran to its end
        Canceled, // the work stopped on a cancel; what it made is gone
        Busy,     // another work runs: nothing was started
    };

    // How often the window is told how far the work got.
    static constexpr int ReportIntervalMs = 50;

    explicit TBackgroundTask(QObject *parent = nullptr);
    ~TBackgroundTask() override;

    // Runs Work on a worker thread under the title What and returns once it has ended; until
    // then the calling thread goes on with its events. An error Work throws is thrown here.
    // Also when the application quits meanwhile, the work is stopped and waited for.
    TOutcome Run(const QString &What, std::function<void(TControl &)> Work);

    bool Running() const { return m_state != nullptr; }
    QString What() const { return m_what; }
    // How far the running work got, and of how much; a total of 0 is not known.
    qint64 Done() const;
    qint64 Total() const;

    // Asks the running work to stop; nothing when none runs.
    void Cancel();

signals:
    void started(const QString &What);
    void progressed(qint64 Done, qint64 Total);
    void finished(TBackgroundTask::TOutcome Outcome);

private:
    void report();

    std::shared_ptr<TControl::TState> m_state;
    QString m_what;
    qint64 m_reportedDone = -1;
};
