#include "platform/widgets/trackedit.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

TTrackEdit::TTrackEdit(QWidget *parent)
    : QWidget(parent)
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_spinBox(new QSpinBox(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_spinBox);
    setFocusProxy(m_spinBox);
    // A label's mnemonic gives the focus only to a widget that takes it.
    setFocusPolicy(m_spinBox->focusPolicy());

    // The spin box holds the value; the slider follows it and hands the user's moves to it.
    connect(m_slider, &QSlider::valueChanged, m_spinBox, &QSpinBox::setValue);
    connect(m_spinBox, &QSpinBox::valueChanged, this, [this](int v) {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(v);
        emit valueChanged(v);
    });
}

int TTrackEdit::value() const { return m_spinBox->value(); }
int TTrackEdit::minimum() const { return m_spinBox->minimum(); }
int TTrackEdit::maximum() const { return m_spinBox->maximum(); }

void TTrackEdit::setValue(int value) { m_spinBox->setValue(value); }

void TTrackEdit::setMinimum(int minimum)
{
    {
        const QSignalBlocker blocker(m_slider);
        m_slider->setMinimum(minimum);
    }
    m_spinBox->setMinimum(minimum);
}

void TTrackEdit::setMaximum(int maximum)
{
    {
        const QSignalBlocker blocker(m_slider);
        m_slider->setMaximum(maximum);
    }
    m_spinBox->setMaximum(maximum);
}
