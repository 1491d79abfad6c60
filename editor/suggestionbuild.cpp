#include "editor/suggestionbuild.h"

#include "editor/translationstats.h"
#include "editor/translationtable.h"
#include "platform/exceptions.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

using TIndexPointer = std::shared_ptr<const TSuggestionIndex>;

void BuildIndex(QPromise<TIndexPointer> &Promise, const TTableTexts &Table, const QList<TMemorySource> &Sources,
                const QString &HeadFile)
{
    const auto stopped = [&Promise] { return Promise.isCanceled(); };
    QList<TMemoryFile> memory;
    if (!Sources.isEmpty()) {
        // The other files are mostly the table's own texts (a backup, another language of the
        // same program): read beside the table, they share its strings.
        const TSharedColumns shared{TSharedTexts(Table.Names), TSharedTexts(Table.Translations),
                                    TSharedTexts(Table.Programs)};
        for (const TMemorySource &source : Sources) {
            if (stopped())
                return;
            try {
                const TTableTexts table = LanguageFileTable(source.Path, HeadFile, nullptr, stopped, &shared);
                if (stopped())
                    return;
                memory.append(MemoryOfTable(source.Name, table));
            } catch (const Exception &) {
                // A file that cannot be read gives no suggestions; the table works without them.
            }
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
    m_beginTimer.setSingleShot(true);
    m_beginTimer.setInterval(0);
    connect(&m_beginTimer, &QTimer::timeout, this, &TSuggestionBuild::begin);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &TSuggestionBuild::Ready);
}

TSuggestionBuild::~TSuggestionBuild()
{
    m_build.cancel();
}

void TSuggestionBuild::Start(const TTableTexts &Table, const QList<TMemorySource> &Sources, const QString &HeadFile)
{
    // A build for an earlier table stops at its next look, freeing its memory and its thread.
    m_build.cancel();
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
    m_build = QtConcurrent::run(BuildIndex, std::move(pending.Table), std::move(pending.Sources),
                                std::move(pending.HeadFile));
    m_watcher.setFuture(m_build);
}

void TSuggestionBuild::Stop()
{
    m_beginTimer.stop();
    m_pending.reset();
    m_build.cancel();
    m_build.waitForFinished();
    m_index = std::make_shared<TSuggestionIndex>();
    m_taken = true;
}

bool TSuggestionBuild::IsReady() const
{
    return m_taken || (!m_pending && m_build.isFinished());
}

const TSuggestionIndex &TSuggestionBuild::Index()
{
    if (!m_taken) {
        begin();
        m_index = m_build.result();
        m_taken = true;
    }
    return *m_index;
}
