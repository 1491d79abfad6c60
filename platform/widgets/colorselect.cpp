/*
 * A push button holding a 24-bit colour, shown as a 16 by 16 swatch icon; a click opens the colour
 * dialog, and setColorValue stores the choice, redraws the swatch and signals.
 */
#include "platform/widgets/colorselect.h"

#include "platform/dialogs.h"

#include <QPainter>
#include <QPixmap>

TColorSelect::TColorSelect(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &TColorSelect::chooseColor);
    updateSwatch();
}

void TColorSelect::setColorValue(int value)
{
    // Bits above 24 are dropped before comparing, so 0x1FF0000 is stored as 0xFF0000, which
    // toColor reads as blue.
    value &= 0xFFFFFF;
    if (value == m_colorValue)
        return;
    m_colorValue = value;
    updateSwatch();
    emit colorValueChanged(value);
}

QColor TColorSelect::toColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int TColorSelect::fromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

void TColorSelect::chooseColor()
{
    if (const auto chosen = ColorDialog(this, toColor(m_colorValue)))
        setColorValue(fromColor(*chosen));
}

void TColorSelect::updateSwatch()
{
    QPixmap swatch(16, 16);
    swatch.fill(toColor(m_colorValue));
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    // Shrunk by one pixel so the outline lies inside the 16-pixel pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
}
