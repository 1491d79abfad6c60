#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;

// The hints of one window: tool tips drawn as rich text at most 400 px wide, hidden after the
// chosen pause or only when the mouse leaves. The window's hint switch silences the hints of
// every control that follows it; controls with their own switch keep showing theirs.
class TAlphaHints : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxWidth = 400;

    explicit TAlphaHints(QWidget *Window);

    // How long a hint stays, in ms; -1: until the mouse leaves.
    int HintPause() const { return m_pause; }
    void SetHintPause(int Pause) { m_pause = Pause; }

    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool Show) { m_showHint = Show; }

    // Control (with its children) keeps its hints whatever the window's switch says.
    void KeepOwnHints(QWidget *Control);

    // Whether a hint of Control is shown now.
    bool HintAllowed(const QWidget *Control) const;

    // Text as the rich text of a hint, broken into lines no wider than MaxWidth.
    static QString HintText(const QString &Text);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget *m_window;
    QSet<const QWidget *> m_ownSwitch;
    int m_pause = -1;
    bool m_showHint = true;
};
