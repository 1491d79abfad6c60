/*
 * Keeps the panels as a list of labels, in order; setPanelCount grows or shrinks that list and
 * lays it out again. The other methods reach a panel through panel(), which returns null for an
 * index out of range, so reads give an empty text or zero width and writes do nothing.
 */
#include "platform/statusbar.h"

TStatusBar::TStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

void TStatusBar::setPanelCount(int count)
{
    // A negative count is taken as zero, so setPanelCount(-3) deletes every panel.
    count = qMax(0, count);
    while (m_panels.size() > count)
        delete m_panels.takeLast();
    while (m_panels.size() < count) {
        auto *panel = new QLabel(this);
        // The name is the panel's index at creation, so the third panel is Panel2.
        panel->setObjectName(QStringLiteral("Panel%1").arg(m_panels.size()));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        m_panels.append(panel);
    }
    // Every panel but the last keeps its width; the last stretches.
    for (QLabel *panel : std::as_const(m_panels))
        removeWidget(panel);
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        // With three panels, indices 0 and 1 get stretch 0 and index 2 gets 1.
        addWidget(m_panels[i], i + 1 == m_panels.size() ? 1 : 0);
        m_panels[i]->show();
    }
}

QLabel *TStatusBar::panel(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index] : nullptr;
}

QString TStatusBar::panelText(int index) const
{
    const QLabel *label = panel(index);
    return label ? label->text() : QString();
}

void TStatusBar::setPanelText(int index, const QString &text)
{
    if (QLabel *label = panel(index))
        label->setText(text);
}

int TStatusBar::panelWidth(int index) const
{
    const QLabel *label = panel(index);
    return label ? label->width() : 0;
}

void TStatusBar::setPanelWidth(int index, int width)
{
    if (QLabel *label = panel(index))
        label->setFixedWidth(width);
}
