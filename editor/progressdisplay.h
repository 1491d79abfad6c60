#pragma once

// The status line's display of a background task: what runs, how far it got (a bar that
// moves by the work's own measure, or a busy bar when the amount is not known) and a Cancel
// button; Escape cancels too. It shows only for work that lasts, with a busy cursor. While the
// task runs, the window takes no other input: what the task works on must not change under it.
// A request to close the window cancels a task and closes the window once the task is gone.

#include "editor/backgroundtask.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

class TProgressDisplay : public QWidget
{
    Q_OBJECT

public:
    // Work shorter than this shows nothing, unless told otherwise.
    static constexpr int ShowDelayMs = 200;
    void setShowDelay(int Ms) { m_showTimer.setInterval(Ms); }

    // Shows Task; Window is the window whose input waits for it.
    TProgressDisplay(TBackgroundTask *Task, QWidget *Window, QWidget *parent = nullptr);
    ~TProgressDisplay() override;

    QLabel *Title() const { return m_title; }
    QProgressBar *Bar() const { return m_bar; }
    QToolButton *CancelButton() const { return m_cancel; }
    // The title of work that is not a task of its own: a started program. Cancel then calls
    // OnCancel; End hides the display again.
    void Begin(const QString &What, std::function<void()> OnCancel);
    void End();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void started(const QString &What);
    void progressed(qint64 Done, qint64 Total);
    void finished();
    void appear();
    void cancel();
    bool inWindow(QObject *Object) const;

    TBackgroundTask *m_task;
    QPointer<QWidget> m_window;
    QLabel *m_title;
    QProgressBar *m_bar;
    QToolButton *m_cancel;
    QTimer m_showTimer;
    std::function<void()> m_onCancel;
    bool m_active = false;
    bool m_cursorSet = false;
    bool m_closeAfter = false;
};
