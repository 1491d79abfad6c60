/*
 * Shows the hints of one window through a single application-wide event filter. Each tool tip
 * event of a control in that window is checked with HintAllowed. The event is then either
 * swallowed or answered by QToolTip with HintText's wrapping and the chosen pause.
 */
#include "app/options/AlphaHints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace {

// A hint that is not hidden still goes when the mouse leaves its control; the tool tip
// needs some time, so it gets a day.
constexpr int UntilMouseLeaves = 24 * 60 * 60 * 1000;

} // namespace

TAlphaHints::TAlphaHints(QWidget *Window)
    : QObject(Window)
    , m_window(Window)
{
    setObjectName(QStringLiteral("sAlphaHints1"));
    // Filtering the whole application sees each child widget's tool tip event before the widget
    // handles it.
    qApp->installEventFilter(this);
}

void TAlphaHints::KeepOwnHints(QWidget *Control)
{
    m_ownSwitch.insert(Control);
}

bool TAlphaHints::HintAllowed(const QWidget *Control) const
{
    if (m_showHint)
        return true;
    // The walk stops at the window, or at a widget without a parent; a control given KeepOwnHints
    // also covers every control inside it.
    for (const QWidget *w = Control; w && w != m_window; w = w->parentWidget()) {
        if (m_ownSwitch.contains(w))
            return true;
    }
    return false;
}

QString TAlphaHints::HintText(const QString &Text)
{
    QTextDocument document;
    document.setHtml(Text);
    // Text that fits stays unwrapped as rich text; wider text goes into a table MaxWidth wide, so
    // it breaks into lines of at most 400 px.
    if (document.idealWidth() <= MaxWidth)
        return QStringLiteral("<qt>") + Text + QStringLiteral("</qt>");
    return QStringLiteral("<table width=\"%1\"><tr><td>").arg(MaxWidth) + Text + QStringLiteral("</td></tr></table>");
}

bool TAlphaHints::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::ToolTip || !Watched->isWidgetType())
        return false;
    auto *control = static_cast<QWidget *>(Watched);
    if (control->window() != m_window || control->toolTip().isEmpty())
        return false;
    if (!HintAllowed(control)) {
        QToolTip::hideText();
        // Consuming the event keeps the control from showing its own tool tip.
        return true;
    }
    const auto *help = static_cast<QHelpEvent *>(Event);
    QToolTip::showText(help->globalPos(), HintText(control->toolTip()), control, QRect(),
                       m_pause < 0 ? UntilMouseLeaves : m_pause);
    return true;
}
