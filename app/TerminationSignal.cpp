#include "app/TerminationSignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Sockets[2] = {-1, -1};

void OnTerminate(int)
{
    const char byte = 1;
    // Nothing else is safe in a signal handler; a full socket already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(Sockets[0], &byte, 1);
}

} // namespace

TTerminationSignal::TTerminationSignal(QObject *Parent)
    : QObject(Parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Sockets) != 0)
        return;
    m_notifier = new QSocketNotifier(Sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TTerminationSignal::readRequest);
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TTerminationSignal::~TTerminationSignal()
{
    if (!m_notifier)
        return;
    ::signal(SIGTERM, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(Sockets[0]);
    ::close(Sockets[1]);
    Sockets[0] = Sockets[1] = -1;
}

void TTerminationSignal::readRequest()
{
    char bytes[16];
    while (::read(Sockets[1], bytes, sizeof bytes) > 0) {
    }
    emit Requested();
}
