/*
 * Draws the frame, then a square patch of the set colour at the left, as tall as the contents less
 * a 4-pixel margin, with the caption vertically centred 6 pixels to its right. A new caption also
 * asks the layout to recompute the size hint.
 */
#include "colorswatch.h"

#include <QPainter>

ColorSwatch::ColorSwatch(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
}

void ColorSwatch::setCaption(const QString &caption)
{
    m_caption = caption;
    updateGeometry();
    update();
}

void ColorSwatch::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize ColorSwatch::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // The width is the caption plus three line heights for the patch and gaps; a 100-pixel caption
    // with 16-pixel lines gives 148 by 32.
    return {metrics.horizontalAdvance(m_caption) + metrics.height() * 3, metrics.height() * 2};
}

void ColorSwatch::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect().adjusted(4, 4, -4, -4);
    const QRect patch(inside.topLeft(), QSize(inside.height(), inside.height()));
    painter.fillRect(patch, m_color);
    painter.drawText(inside.adjusted(patch.width() + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
}
