#pragma once

#include <QComboBox>

// A drop-down list whose choice changes only when the user means it: a wheel turned over it
// while the focus is elsewhere scrolls what lies beneath instead of choosing another item.
class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
