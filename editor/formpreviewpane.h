#pragma once

// The form preview beside the table: the form of the selected row's text, built from the
// target program's form description with the table's translations, the row's widget framed.

#include "editor/formpreview.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QTimer;

// What the preview shows: the form holding the text Path of Section of the program Target,
// with Texts in force.
struct TFormPreviewRequest
{
    QString Target;
    QString Section;
    QString Path;
    QList<TPreviewText> Texts;
};

class TFormPreviewPane : public QWidget
{
    Q_OBJECT

public:
    // Source gives the request when the pane is about to show it.
    explicit TFormPreviewPane(std::function<TFormPreviewRequest()> Source, QWidget *Parent = nullptr);

    // Shows the request of the source a moment later: a burst of changes (typing) is shown once.
    void Schedule();
    // Shows the request of the source now.
    void ShowNow();
    // Schedules a showing also when Editor is hidden: typing that is discarded leaves nothing.
    void FollowEditor(QWidget *Editor);

    // What is shown: the form (null when none), the note (why there is none, or what the framed
    // widget is), and the framed widget with the part of it framed.
    QWidget *Form() const { return m_form; }
    QString Note() const;
    TPreviewSpot Spot() const { return m_spot; }

private:
    void showNote(const QString &Note);
    void placeHighlight();
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    std::function<TFormPreviewRequest()> m_source;
    TFormSources m_sources;
    QTimer *m_delay = nullptr;
    QLabel *m_note = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_canvas = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_highlight = nullptr;
    QPointer<QWidget> m_editor;
    QPointer<QWidget> m_form;
    // The text framed on the form, and where it is.
    QString m_section;
    QString m_path;
    TPreviewSpot m_spot;
};
