#pragma once

#include "platform/stacktrace.h"

#include <QApplication>
#include <QObject>

// The application object. Every exception that escapes an event handler ends in notify, which
// hands it to the application-events components instead of letting it tear down the program.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// An application-events component: a window that owns one hears of every unhandled error
// through OnException. Without any, an error goes to standard error.
class TApplicationEvents : public QObject
{
    Q_OBJECT

public:
    explicit TApplicationEvents(QObject *Owner);
    ~TApplicationEvents() override;

    // Hands an error to every component, in creation order.
    static void Dispatch(QObject *Sender, const CaughtException &E);

signals:
    void OnException(QObject *Sender, const CaughtException &E);
};
