#include "editor/suggestionbuild.h"

#include "editor/translationstats.h"
#include "platform/exceptions.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

using TIndexPointer = std::shared_ptr<const TSuggestionIndex>;

void BuildIndex(QPromise<TIndexPointer> &Promise, const TTableTexts &Table, const QList<TMemorySource> &Sources,
                const QString &HeadFile)
{
    const auto stopped = [&Promise] { return Promise.isCanceled(); };
    QList<TMemoryFile> memory;
    for (const TMemorySource &source : Sources) {
        try {
            const TTableTexts table = LanguageFileTable(source.Path, HeadFile, nullptr, stopped);
            if (stopped())
                return;
            memory.append(MemoryOfTable(source.Name, table));
        } catch (const Exception &) {
            // A file that cannot be read gives no suggestions; the table works without them.
        }
    }
    auto index = std::make_shared<TSuggestionIndex>();
    index->Build(Table, memory, stopped);
    if (!Promise.isCanceled())
        Promise.addResult(TIndexPointer(std::move(index)));
}

} // namespace

TSuggestionBuild::TSuggestionBuild(QObject *parent)
    : QObject(parent),
      m_index(std::make_shared<TSuggestionIndex>())
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &TSuggestionBuild::Ready);
}

TSuggestionBuild::~TSuggestionBuild()
{
    m_build.cancel();
}

void TSuggestionBuild::Start(const TTableTexts &Table, const QList<TMemorySource> &Sources, const QString &HeadFile)
{
    // The worker gets its own copies: the grid's lists are shared, not copied, until the
    // window writes to them.
    // A build for an earlier table stops at its next look, freeing its memory and its thread.
    m_build.cancel();
    m_build = QtConcurrent::run(BuildIndex, Table, Sources, HeadFile);
    m_taken = false;
    m_watcher.setFuture(m_build);
}

void TSuggestionBuild::Stop()
{
    m_build.cancel();
    m_build.waitForFinished();
    m_index = std::make_shared<TSuggestionIndex>();
    m_taken = true;
}

bool TSuggestionBuild::IsReady() const
{
    return m_taken || m_build.isFinished();
}

const TSuggestionIndex &TSuggestionBuild::Index()
{
    if (!m_taken) {
        m_index = m_build.result();
        m_taken = true;
    }
    return *m_index;
}
