#pragma once

// The suggestion index of the loaded table, built on a worker thread: reading the project's
// other files and indexing the program texts of a large table takes seconds, which the
// window must not spend frozen right after a load.

#include "editor/suggestions.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class TSuggestionBuild : public QObject
{
    Q_OBJECT

public:
    explicit TSuggestionBuild(QObject *parent = nullptr);
    // A build still running is stopped: nobody is left to take its index, and the thread pool
    // would otherwise hold the program's exit until it ends.
    ~TSuggestionBuild() override;

    // Indexes Table and the translations of Sources, each file read as the editor loads it
    // with the program texts of HeadFile; a file that cannot be read gives none. A build
    // still running is stopped and forgotten. The build begins once the event loop is back,
    // so that the window shows the table first and a run of loads begins one build only;
    // Index() begins it at once.
    void Start(const TTableTexts &Table, const QList<TMemorySource> &Sources, const QString &HeadFile);
    // Stops a running build and waits for its end, and drops the index: a table about to be
    // loaded needs the memory that both hold. Until the next Start the index is empty.
    void Stop();
    bool IsReady() const;
    // Whether the last build has ended, for another thread to ask while it waits there, so
    // that the window's thread need not: the build begins now when it has not begun yet.
    std::function<bool()> BuildEnded();
    // The index of the last build; waits for it when it is still running.
    const TSuggestionIndex &Index();

signals:
    // The last build has finished.
    void Ready();

private:
    struct TPending
    {
        TTableTexts Table;
        QList<TMemorySource> Sources;
        QString HeadFile;
    };
    // Begins the build asked for by the last Start, if it has not begun yet.
    void begin();
    // Waits for the build's end and takes its index, none when it was stopped.
    std::shared_ptr<const TSuggestionIndex> takeBuiltIndex();

    std::optional<TPending> m_pending;
    QTimer m_beginTimer;
    QFuture<std::shared_ptr<const TSuggestionIndex>> m_build;
    // Asks the running build to stop; each build has its own.
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    // Set by the running build when it ends, whether with an index or stopped.
    std::shared_ptr<std::atomic<bool>> m_ended = std::make_shared<std::atomic<bool>>(true);
    QFutureWatcher<std::shared_ptr<const TSuggestionIndex>> m_watcher;
    // The index of the last build once taken from it; before the first build an empty one.
    std::shared_ptr<const TSuggestionIndex> m_index;
    bool m_taken = true;
};
