#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Lets a window see every key pressed or released in it before its controls do.
class TKeyPreview : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(Qt::KeyboardModifiers Shift)>;

    TKeyPreview(QWidget *Window, Handler KeyChanged);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget *m_window;
    Handler m_keyChanged;
};
