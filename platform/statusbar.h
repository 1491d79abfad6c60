#pragma once

#include <QLabel>
#include <QList>
#include <QStatusBar>

// A status line divided into panels; the last panel takes the rest of the bar.
// Panels are a collection whose items have a Text, as the language files address them.
class TStatusBar : public QStatusBar
{
    Q_OBJECT
    Q_PROPERTY(int panelCount READ panelCount WRITE setPanelCount)

public:
    explicit TStatusBar(QWidget *parent = nullptr);

    int panelCount() const { return int(m_panels.size()); }
    void setPanelCount(int count);

    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    int panelWidth(int index) const;
    void setPanelWidth(int index, int width);
    QLabel *panel(int index) const;

private:
    QList<QLabel *> m_panels;
};
