#pragma once

#include <QColor>
#include <QFrame>

// A framed patch of colour with a caption, promoted from a QFrame in Designer.
class ColorSwatch : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QColor m_color = QColor(0x2a, 0x82, 0xda);
};
