#include "app/Application.h"

#include <QList>
#include <QPointer>

#include <cstdio>

namespace {

QList<TApplicationEvents *> &components()
{
    static QList<TApplicationEvents *> list;
    return list;
}

void WriteToStandardError(const CaughtException &E)
{
    QByteArray text = E.Message.toUtf8() + '\n';
    for (const QString &line : E.Trace)
        text += "    " + line.toUtf8() + '\n';
    std::fputs(text.constData(), stderr);
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    CaughtException caught;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        caught = CurrentException();
    }
    // Outside the catch block: the handler may open windows and run events of its own.
    try {
        TApplicationEvents::Dispatch(receiver, caught);
    } catch (...) {
        // The handler itself failed; the error is not lost, and nothing escapes into Qt.
        WriteToStandardError(caught);
        WriteToStandardError(CurrentException());
    }
    return false;
}

TApplicationEvents::TApplicationEvents(QObject *Owner)
    : QObject(Owner)
{
    components().append(this);
}

TApplicationEvents::~TApplicationEvents()
{
    components().removeOne(this);
}

void TApplicationEvents::Dispatch(QObject *Sender, const CaughtException &E)
{
    if (components().isEmpty()) {
        WriteToStandardError(E);
        return;
    }
    // A handler may close the window that owns a component.
    QList<QPointer<TApplicationEvents>> listeners;
    for (TApplicationEvents *component : components())
        listeners.append(component);
    for (const QPointer<TApplicationEvents> &component : listeners) {
        if (component)
            emit component->OnException(Sender, E);
    }
}
