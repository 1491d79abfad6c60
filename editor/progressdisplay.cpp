#include "editor/progressdisplay.h"

#include "Unit1.rs.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace {

// The bar's steps: fine enough for any file, small enough for its range.
constexpr int BarSteps = 1000;

bool IsInput(QEvent::Type Type)
{
    switch (Type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

TProgressDisplay::TProgressDisplay(TBackgroundTask *Task, QWidget *Window, QWidget *parent)
    : QWidget(parent),
      m_task(Task),
      m_window(Window),
      m_title(new QLabel(this)),
      m_bar(new QProgressBar(this)),
      m_cancel(new QToolButton(this))
{
    setObjectName(QStringLiteral("ProgressDisplay"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    m_bar->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setAutoRaise(true);
    // The status line takes the height of its widgets even while they are hidden: kept to a
    // line of text, the display does not take that height from the tabs above.
    const int lineHeight = fontMetrics().height() + 4;
    m_bar->setMaximumHeight(lineHeight);
    m_cancel->setMaximumHeight(lineHeight);
    hide();

    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(ShowDelayMs);
    connect(&m_showTimer, &QTimer::timeout, this, &TProgressDisplay::appear);
    connect(m_cancel, &QToolButton::clicked, this, &TProgressDisplay::cancel);
    connect(m_task, &TBackgroundTask::started, this, &TProgressDisplay::started);
    connect(m_task, &TBackgroundTask::progressed, this, &TProgressDisplay::progressed);
    connect(m_task, &TBackgroundTask::finished, this, &TProgressDisplay::finished);
}

TProgressDisplay::~TProgressDisplay()
{
    if (m_active)
        qApp->removeEventFilter(this);
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
}

void TProgressDisplay::started(const QString &What)
{
    Begin(What, [this] { m_task->Cancel(); });
}

void TProgressDisplay::Begin(const QString &What, std::function<void()> OnCancel)
{
    m_onCancel = std::move(OnCancel);
    m_title->setText(What);
    m_cancel->setText(ResStr(Unit1::rsCancelWork));
    m_cancel->setEnabled(true);
    // Busy until the work says how much there is.
    m_bar->setRange(0, 0);
    m_bar->setValue(0);
    if (!m_active)
        qApp->installEventFilter(this);
    m_active = true;
    m_closeAfter = false;
    m_showTimer.start();
}

void TProgressDisplay::progressed(qint64 Done, qint64 Total)
{
    if (Total <= 0)
        return;
    m_bar->setRange(0, BarSteps);
    m_bar->setValue(int(qBound(qint64(0), Done * BarSteps / Total, qint64(BarSteps))));
}

void TProgressDisplay::finished()
{
    End();
}

void TProgressDisplay::End()
{
    m_showTimer.stop();
    if (m_active)
        qApp->removeEventFilter(this);
    m_active = false;
    m_onCancel = nullptr;
    hide();
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
    m_cursorSet = false;
    // The close asked for while the work ran, once the caller of the work has finished too.
    if (m_closeAfter && m_window)
        QTimer::singleShot(0, m_window.data(), &QWidget::close);
    m_closeAfter = false;
}

void TProgressDisplay::appear()
{
    if (!m_active)
        return;
    show();
    if (!m_cursorSet)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    m_cursorSet = true;
}

void TProgressDisplay::cancel()
{
    if (!m_active || !m_onCancel)
        return;
    m_cancel->setEnabled(false);
    m_onCancel();
}

bool TProgressDisplay::inWindow(QObject *Object) const
{
    if (!m_window || !Object->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(Object);
    return widget->window() == m_window;
}

bool TProgressDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_active)
        return false;
    // A started program is waited for: its runner refuses the close.
    if (watched == m_window && event->type() == QEvent::Close && m_task->Running()) {
        m_closeAfter = true;
        cancel();
        event->ignore();
        return true;
    }
    // The Cancel button takes its clicks; everything else of the window waits.
    if (watched == m_cancel || !IsInput(event->type()))
        return false;
    // Shortcuts reach their actions, which live outside the widget tree.
    if (event->type() == QEvent::Shortcut) {
        auto *action = qobject_cast<QAction *>(watched);
        if (!action && !inWindow(watched))
            return false;
        return true;
    }
    if (!inWindow(watched))
        return false;
    // Accepted, so that no shortcut takes the key: the key itself then comes here.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        cancel();
    return true;
}
