#pragma once

#include <QColor>
#include <QPushButton>

// A button that shows a colour beside its caption and lets the user pick another one.
// The colour is a 24-bit integer with red in the lowest byte, as the settings store it.
class TColorSelect : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int colorValue READ colorValue WRITE setColorValue NOTIFY colorValueChanged)

public:
    explicit TColorSelect(QWidget *parent = nullptr);

    int colorValue() const { return m_colorValue; }
    void setColorValue(int value);

    static QColor toColor(int value);
    static int fromColor(const QColor &color);

signals:
    void colorValueChanged(int value);

private:
    void chooseColor();
    void updateSwatch();

    int m_colorValue = 0;
};
