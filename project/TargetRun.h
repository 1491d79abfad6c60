#pragma once

// The target program started by the run command. It runs beside the window, which stays usable,
// and outlives it unless the user ends it. While it runs, a channel (a socket only this user can
// reach, named to the program in ZELWIN_LIVE_CHANNEL) carries the translator's changes to it and
// the texts the user picks in it back.

#include "langfile/LiveChannel.h"

#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>

class QSocketNotifier;
class QTimer;
class TLiveConnection;
class TLiveListener;

class TTargetRun : public QObject
{
    Q_OBJECT

public:
    explicit TTargetRun(QObject *Parent = nullptr);
    // Leaves the program running.
    ~TTargetRun() override;

    bool Running() const { return m_pid > 0; }
    qint64 Pid() const { return m_pid; }
    // Whether the program has connected to the channel.
    bool Connected() const;

    // Starts Program in WorkDir with Environment and the channel's variable; false, with the
    // reason, when it cannot be started. One program at a time: false while one runs.
    bool Start(const QString &Program, const QString &WorkDir, QProcessEnvironment Environment, QString *Reason);
    // Asks the program to bring its window forward.
    void Raise();
    // Asks the program to end (SIGTERM).
    void Terminate();
    // Has the program show File with Entries in place of its own.
    void Show(const QString &File, const QList<TLiveEntry> &Entries);

signals:
    void connected();
    void picked(const TLivePick &Pick);
    void ended();

private:
    void connectionMade(TLiveConnection *Connection);
    void processEnded();

    TLiveListener *m_listener = nullptr;
    QPointer<TLiveConnection> m_connection;
    qint64 m_pid = 0;
    int m_pidfd = -1;
    QSocketNotifier *m_exit = nullptr;
    QTimer *m_poll = nullptr;
};
