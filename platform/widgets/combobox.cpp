#include "platform/widgets/combobox.h"

#include <QWheelEvent>

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // The wheel must not give the focus, or the first notch would take it and choose.
    setFocusPolicy(Qt::StrongFocus);
}

void TComboBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
