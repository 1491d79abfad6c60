#include "app/TerminationSignal.h"

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>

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

// Closes a modal window as its title bar's close button would, once the present event is done.
void CloseLater(QWidget *Window)
{
    QMetaObject::invokeMethod(Window, &QWidget::close, Qt::QueuedConnection);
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

bool TTerminationSignal::Received()
{
    // A request that came while no event loop ran is still in the socket.
    char bytes[16];
    while (m_notifier && ::read(Sockets[1], bytes, sizeof bytes) > 0)
        m_received = true;
    return m_received;
}

void TTerminationSignal::readRequest()
{
    const bool first = !m_received;
    Received();
    if (first)
        emit Requested();
}

TTerminationHandler::TTerminationHandler(TTerminationSignal *Signal)
    : QObject(Signal)
{
    connect(Signal, &TTerminationSignal::Requested, this, &TTerminationHandler::terminate);
}

bool TTerminationHandler::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Show && Watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(Watched);
        if (window->isWindow() && window->isModal())
            CloseLater(window);
    }
    return QObject::eventFilter(Watched, Event);
}

void TTerminationHandler::terminate()
{
    qApp->installEventFilter(this);
    bool modal = false;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isModal()) {
            CloseLater(window);
            modal = true;
        }
    }
    // In the middle of nothing, the windows are closed the normal way first; a question that
    // closing asks is closed unanswered as it opens, and the program ends all the same.
    if (!modal)
        QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}
