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

signals:
    void Requested();

private:
    void readRequest();

    QSocketNotifier *m_notifier = nullptr;
};
