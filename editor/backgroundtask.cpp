#include "editor/backgroundtask.h"

#include "platform/fileio.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {

// Thrown where a cancelled work looks; of no error class, so that no handler of the work's own
// errors takes it for one.
class TTaskCanceled
{
};

} // namespace

struct TBackgroundTask::TControl::TState
{
    std::atomic<qint64> Done{0};
    std::atomic<qint64> Total{0};
    std::atomic<bool> Cancel{false};
    bool Canceled = false;
    std::exception_ptr Failure;
};

void TBackgroundTask::TControl::SetTotal(qint64 Total)
{
    m_state.Total = Total;
}

void TBackgroundTask::TControl::Advance(qint64 Amount)
{
    m_state.Done += Amount;
}

void TBackgroundTask::TControl::CheckCanceled() const
{
    if (m_state.Cancel)
        throw TTaskCanceled();
}

namespace {

// The bytes read by the work count as its progress, and every block read is a point where a
// cancel stops it.
class TTaskReads : public TReadWatcher
{
public:
    explicit TTaskReads(TBackgroundTask::TControl &Control)
        : m_control(Control)
    {
    }
    void Read(qint64 Bytes) override
    {
        m_control.CheckCanceled();
        m_control.Advance(Bytes);
    }

private:
    TBackgroundTask::TControl &m_control;
};

// How often the window hears of the progress: often enough for a smooth bar, rarely enough
// to cost nothing.

} // namespace

std::future<void> TBackgroundTask::TControl::Beside(std::function<void()> Part)
{
    return std::async(std::launch::async, [this, Part = std::move(Part)] {
        const TTaskReads reads(*this);
        Part();
    });
}

TBackgroundTask::TBackgroundTask(QObject *parent)
    : QObject(parent)
{
}

TBackgroundTask::~TBackgroundTask()
{
    Cancel();
}

TBackgroundTask::TOutcome TBackgroundTask::Run(const QString &What, std::function<void(TControl &)> Work)
{
    if (m_state)
        return TOutcome::Busy;
    auto state = std::make_shared<TControl::TState>();
    m_state = state;
    m_what = What;
    m_reportedDone = -1;
    emit started(What);

    std::unique_ptr<QThread> worker(QThread::create([state, work = std::move(Work)] {
        TControl control(*state);
        const TTaskReads reads(control);
        try {
            work(control);
        } catch (const TTaskCanceled &) {
            state->Canceled = true;
        } catch (...) {
            state->Failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    bool ended = false;
    connect(worker.get(), &QThread::finished, &loop, [&loop, &ended] {
        ended = true;
        loop.quit();
    });
    QTimer ticks;
    ticks.setInterval(ReportIntervalMs);
    connect(&ticks, &QTimer::timeout, this, &TBackgroundTask::report);
    ticks.start();
    worker->start();
    loop.exec();
    // The loop also ends when the application quits: the work is of no use then.
    if (!ended)
        state->Cancel = true;
    worker->wait();
    ticks.stop();
    report();
    m_state.reset();
    const TOutcome outcome = state->Canceled ? TOutcome::Canceled : TOutcome::Done;
    emit finished(outcome);
    if (state->Failure)
        std::rethrow_exception(state->Failure);
    return outcome;
}

qint64 TBackgroundTask::Done() const
{
    return m_state ? m_state->Done.load() : 0;
}

qint64 TBackgroundTask::Total() const
{
    return m_state ? m_state->Total.load() : 0;
}

void TBackgroundTask::Cancel()
{
    if (m_state)
        m_state->Cancel = true;
}

void TBackgroundTask::report()
{
    const qint64 done = Done();
    if (done == m_reportedDone)
        return;
    m_reportedDone = done;
    emit progressed(done, Total());
}
