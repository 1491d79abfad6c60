#include "project/TargetRun.h"

#include "langfile/LiveSocket.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int PollMs = 500;

} // namespace

TTargetRun::TTargetRun(QObject *Parent)
    : QObject(Parent)
{
}

TTargetRun::~TTargetRun()
{
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

bool TTargetRun::Connected() const
{
    return m_connection && m_connection->IsOpen();
}

bool TTargetRun::Start(const QString &Program, const QString &WorkDir, QProcessEnvironment Environment,
                       QString *Reason)
{
    if (Running())
        return false;
    // A new channel for each start: a program left over from an earlier one cannot take it.
    delete m_listener;
    m_listener = new TLiveListener(this);
    if (m_listener->Listen(Reason)) {
        connect(m_listener, &TLiveListener::Connected, this, &TTargetRun::connectionMade);
        Environment.insert(QString::fromLatin1(LiveChannelVariable), m_listener->Path());
    } else {
        // The program still runs, only without the channel.
        Environment.remove(QString::fromLatin1(LiveChannelVariable));
    }
    QProcess process;
    process.setProgram(Program);
    process.setWorkingDirectory(WorkDir);
    process.setProcessEnvironment(Environment);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0) {
        *Reason = process.errorString();
        return false;
    }
    m_pid = pid;
    // The program is not this process's child (it outlives the window): its end is seen through
    // a descriptor of the process, which becomes readable when it ends.
    m_pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (m_pidfd >= 0) {
        m_exit = new QSocketNotifier(qintptr(m_pidfd), QSocketNotifier::Read, this);
        connect(m_exit, &QSocketNotifier::activated, this, &TTargetRun::processEnded);
    } else {
        // A kernel without process descriptors: the process is looked for now and then.
        m_poll = new QTimer(this);
        connect(m_poll, &QTimer::timeout, this, [this] {
            if (::kill(pid_t(m_pid), 0) != 0 && errno == ESRCH)
                processEnded();
        });
        m_poll->start(PollMs);
    }
    return true;
}

void TTargetRun::connectionMade(TLiveConnection *Connection)
{
    // The first connection is the program's; a second one (a program it started in turn)
    // is not let in.
    if (Connected()) {
        Connection->deleteLater();
        return;
    }
    m_connection = Connection;
    connect(Connection, &TLiveConnection::Received, this, [this](const TLiveMessage &Message) {
        if (Message.Kind == TLiveKind::Pick)
            emit picked(Message.Pick);
    });
    connect(Connection, &TLiveConnection::Closed, Connection, &QObject::deleteLater);
    emit connected();
}

void TTargetRun::processEnded()
{
    // Called by the notifier or the timer itself: they go once the call has returned.
    if (m_exit) {
        m_exit->setEnabled(false);
        m_exit->deleteLater();
    }
    m_exit = nullptr;
    if (m_poll)
        m_poll->deleteLater();
    m_poll = nullptr;
    if (m_pidfd >= 0)
        ::close(m_pidfd);
    m_pidfd = -1;
    m_pid = 0;
    if (m_connection)
        m_connection->deleteLater();
    if (m_listener)
        m_listener->deleteLater();
    m_listener = nullptr;
    emit ended();
}

void TTargetRun::Raise()
{
    if (Connected())
        m_connection->Send(EncodeLiveRaise());
}

void TTargetRun::Terminate()
{
    // Through the descriptor when there is one: it cannot reach another process that took the
    // number after the program ended.
    if (m_pidfd >= 0)
        ::syscall(SYS_pidfd_send_signal, m_pidfd, SIGTERM, nullptr, 0);
    else if (Running())
        ::kill(pid_t(m_pid), SIGTERM);
}

void TTargetRun::Show(const QString &File, const QList<TLiveEntry> &Entries)
{
    if (!Connected())
        return;
    for (const QByteArray &message : EncodeLiveShow(File, Entries))
        m_connection->Send(message);
}
