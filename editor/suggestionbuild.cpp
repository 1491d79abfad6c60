#include "editor/suggestionbuild.h"

#include "platform/freedmemory.h"

#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace {

using TIndexPointer = std::shared_ptr<const TSuggestionIndex>;

void BuildIndex(QPromise<TIndexPointer> &Promise, const TTableTexts &Table, const QList<TMemorySource> &Sources,
                const QString &HeadFile, const std::shared_ptr<const std::atomic<bool>> &Stop,
                const std::shared_ptr<std::atomic<bool>> &Ended)
{
    const auto end = qScopeGuard([&Ended] { *Ended = true; });
    const auto stopped = [&Stop] { return Stop->load(); };
    QList<TMemoryFile> memory = MemoryOfFiles(Table, Sources, HeadFile, stopped);
    if (stopped())
        return;
    auto index = std::make_shared<TSuggestionIndex>();
    index->Build(Table, std::move(memory), stopped);
    // The other files' tables and the build's own work are freed in this thread's arena.
    ReleaseFreedMemory();
    if (!stopped())
        Promise.addResult(TIndexPointer(std::move(index)));
}

} // namespace

TSuggestionBuild::TSuggestionBuild(QObject *parent)
    : QObject(parent),
      m_index(std::make_shared<TSuggestionIndex>())
{
    m_beginTimer.setSingleShot(true);
    m_beginTimer.setInterval(0);
    connect(&m_beginTimer, &QTimer::timeout, this, &TSuggestionBuild::begin);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &TSuggestionBuild::Ready);
}

TSuggestionBuild::~TSuggestionBuild()
{
    *m_stop = true;
}

void TSuggestionBuild::Start(const TTableTexts &Table, const QList<TMemorySource> &Sources, const QString &HeadFile)
{
    // A build for an earlier table stops at its next look, freeing its memory and its thread.
    *m_stop = true;
    // The worker gets its own copies: the grid's lists are shared, not copied, until the
    // window writes to them.
    m_pending = TPending{Table, Sources, HeadFile};
    m_taken = false;
    m_beginTimer.start();
}

void TSuggestionBuild::begin()
{
    if (!m_pending)
        return;
    m_beginTimer.stop();
    TPending pending = std::move(*m_pending);
    m_pending.reset();
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_ended = std::make_shared<std::atomic<bool>>(false);
    m_build = QtConcurrent::run(BuildIndex, std::move(pending.Table), std::move(pending.Sources),
                                std::move(pending.HeadFile), std::shared_ptr<const std::atomic<bool>>(m_stop), m_ended);
    m_watcher.setFuture(m_build);
}

void TSuggestionBuild::Stop()
{
    m_beginTimer.stop();
    m_pending.reset();
    *m_stop = true;
    takeBuiltIndex();
    m_index = std::make_shared<TSuggestionIndex>();
    m_taken = true;
}

std::shared_ptr<const TSuggestionIndex> TSuggestionBuild::takeBuiltIndex()
{
    // A build keeps its index as its result until the result is taken (a cancel would leave it
    // there out of reach, which is why builds are stopped by their own flag). A future whose
    // result was taken is no finished one any more, so it gives way to an empty one.
    m_build.waitForFinished();
    std::shared_ptr<const TSuggestionIndex> index;
    if (m_build.isValid() && m_build.resultCount() > 0)
        index = m_build.takeResult();
    m_build = {};
    return index;
}

bool TSuggestionBuild::IsReady() const
{
    return m_taken || (!m_pending && m_build.isFinished());
}

std::function<bool()> TSuggestionBuild::BuildEnded()
{
    begin();
    // Not the build's future: once the window takes its index, that future is no finished one
    // any more. An index taken already has ended its build.
    if (m_taken)
        return [] { return true; };
    return [ended = m_ended] { return ended->load(); };
}

const TSuggestionIndex &TSuggestionBuild::Index()
{
    if (!m_taken) {
        begin();
        m_index = takeBuiltIndex();
        if (!m_index)
            m_index = std::make_shared<TSuggestionIndex>();
        m_taken = true;
    }
    return *m_index;
}
