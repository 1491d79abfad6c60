#pragma once

#include <QWidget>

class QSlider;
class QSpinBox;

// A slider with a spin box beside it, both showing one value.
class TTrackEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged USER true)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)

public:
    explicit TTrackEdit(QWidget *parent = nullptr);

    int value() const;
    int minimum() const;
    int maximum() const;

public slots:
    // A value outside the range is brought to the nearest bound; so is the value when the
    // range moves past it.
    void setValue(int value);
    void setMinimum(int minimum);
    void setMaximum(int maximum);

signals:
    void valueChanged(int value);

private:
    QSlider *m_slider;
    QSpinBox *m_spinBox;
};
