#include "app/options/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TKeyPreview::TKeyPreview(QWidget *Window, Handler KeyChanged)
    : QObject(Window)
    , m_window(Window)
    , m_keyChanged(std::move(KeyChanged))
{
    qApp->installEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject *Watched, QEvent *Event)
{
    if ((Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease) || !Watched->isWidgetType())
        return false;
    // A menu opened over the window takes the keys while it is open, the release of a Shift
    // pressed before it opened among them.
    const QWidget *window = static_cast<QWidget *>(Watched)->window();
    if (window == m_window || (window->windowType() == Qt::Popup && window->parentWidget()
                               && window->parentWidget()->window() == m_window))
        m_keyChanged(static_cast<QKeyEvent *>(Event)->modifiers());
    return false;
}
