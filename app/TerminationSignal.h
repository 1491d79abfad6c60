#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM (the end of the desktop session, a "kill" from a terminal or a service
// manager) into a Qt signal, so that the program closes its window the normal way and
// keeps its settings instead of dying in the middle. The signal handler only writes a byte
// to a socket; the notifier reads it in the event loop.
class TTerminationSignal : public QObject
{
    Q_OBJECT

public:
    explicit TTerminationSignal(QObject *Parent = nullptr);
    ~TTerminationSignal() override;

    // True once SIGTERM has arrived, whether an event loop has run since or not.
    bool Received();

signals:
    void Requested();

private:
    void readRequest();

    QSocketNotifier *m_notifier = nullptr;
    bool m_received = false;
};

// Ends the program when its termination signal asks, at any moment: the modal windows open
// then (a question, the message of a second copy) and those the way out would still open are
// closed unanswered, and every running event loop ends. What the program does after its
// event loops (saving its settings) still happens.
class TTerminationHandler : public QObject
{
    Q_OBJECT

public:
    explicit TTerminationHandler(TTerminationSignal *Signal);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void terminate();
};
