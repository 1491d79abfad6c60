/*
 * Shows the form that holds the selected row's text, built from the target program's form
 * description with the request's texts applied, and frames the widget that shows that text. Each
 * Schedule restarts a single-shot timer, so a burst of calls ends in one ShowNow. ShowNow asks the
 * source for a request and drops the previous form. It then either puts the reason for having no
 * form in the note, or puts the new form on the canvas between the title label and the stretch.
 * placeHighlight looks up where the text is shown and lays the frame over it. The canvas filter
 * calls it again after resizes and relayouts, and the followed editor's filter schedules a showing
 * when the editor hides.
 */
#include "editor/formpreviewpane.h"

#include "Unit1.rs.h"
#include "platform/resstrings.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Long enough to take a burst of keys as one change, short enough to follow the typing.
constexpr int DelayMs = 150;

// The frame around the row's widget, above the form; clicks pass through it.
class THighlight : public QWidget
{
public:
    explicit THighlight(QWidget *Parent)
        : QWidget(Parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor colour(230, 60, 20);
        // A faint tint of the colour (alpha 40 of 255) over the whole area. The 3-pixel pen is
        // drawn on a rectangle inset by 1 and 2, so the line stays inside the widget.
        painter.fillRect(rect(), QColor(colour.red(), colour.green(), colour.blue(), 40));
        painter.setPen(QPen(colour, 3));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
};

// The canvas keeps this margin on every side, so a frame grown by it around a widget at the form's
// edge still lies on the canvas.
constexpr int HighlightMargin = 3;

} // namespace

TFormPreviewPane::TFormPreviewPane(std::function<TFormPreviewRequest()> Source, QWidget *Parent)
    : QWidget(Parent), m_source(std::move(Source))
{
    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    m_delay->setInterval(DelayMs);
    connect(m_delay, &QTimer::timeout, this, &TFormPreviewPane::ShowNow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    layout->addWidget(m_note);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);

    // The canvas layout holds the title at index 0 and the stretch after it; ShowNow inserts each
    // form at index 1, between them.
    m_canvas = new QWidget;
    auto *canvasLayout = new QVBoxLayout(m_canvas);
    canvasLayout->setContentsMargins(HighlightMargin, HighlightMargin, HighlightMargin, HighlightMargin);
    canvasLayout->setSpacing(0);
    // The form's title, which its window's frame would show.
    m_title = new QLabel(m_canvas);
    m_title->setTextFormat(Qt::PlainText);
    // Its own look, above any skin's look of labels.
    m_title->setStyleSheet(QStringLiteral(
        "QLabel { background-color: palette(highlight); color: palette(highlighted-text); padding: 4px; }"));
    canvasLayout->addWidget(m_title);
    canvasLayout->addStretch(1);
    m_scroll->setWidget(m_canvas);
    // A child of the canvas but not in its layout, so placeHighlight sets its geometry by hand and
    // raises it above the form.
    m_highlight = new THighlight(m_canvas);
    m_canvas->installEventFilter(this);
    showNote(QString());
}

QString TFormPreviewPane::Note() const
{
    return m_note->text();
}

void TFormPreviewPane::Schedule()
{
    m_delay->start();
}

void TFormPreviewPane::showNote(const QString &Note)
{
    m_note->setText(Note);
    m_note->setVisible(!Note.isEmpty());
}

void TFormPreviewPane::ShowNow()
{
    m_delay->stop();
    const TFormPreviewRequest request = m_source();
    // m_form is a QPointer, so it is null here when no form was shown.
    delete m_form;
    m_spot = {};
    m_highlight->hide();
    m_title->hide();

    QString why;
    std::unique_ptr<QWidget> form;
    // The checks run in order and the first that fails gives the reason. A form is built only when
    // all of them pass.
    if (!IsFormSection(request.Section) || request.Path.isEmpty())
        why = ResStr(Unit1::rsPreviewNoFormText);
    else if (!QFileInfo(request.Target).isFile())
        why = ResStr(Unit1::rsPreviewNoTarget) + QLatin1Char(' ') + request.Target;
    else if (!m_sources.Load(request.Target, &why))
        why = ResStr(Unit1::rsPreviewNoForms) + QLatin1Char(' ') + why;
    else if (!m_sources.Has(request.Section))
        why = ResStr(Unit1::rsPreviewFormNotFound) + QLatin1Char(' ') + request.Section;
    else if (form = BuildPreviewForm(m_sources, request.Section, &why); !form)
        why = ResStr(Unit1::rsPreviewCannotBuild) + QLatin1Char(' ') + why;
    if (!form) {
        showNote(why);
        return;
    }
    ApplyPreviewTexts(form.get(), request.Texts);
    // A window of its own becomes a part of the pane.
    form->setParent(m_canvas, Qt::Widget);
    // Lifts any maximum size the description set, so the canvas layout can widen the form.
    form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_form = form.release();
    auto *canvasLayout = static_cast<QVBoxLayout *>(m_canvas->layout());
    canvasLayout->insertWidget(1, m_form);
    m_title->setText(m_form->windowTitle());
    m_title->setVisible(!m_form->windowTitle().isEmpty());
    m_form->show();
    m_section = request.Section;
    m_path = request.Path;
    placeHighlight();
    // A form was built but the text was not found on it, so the note says so.
    showNote(m_spot.Widget ? QString() : ResStr(Unit1::rsPreviewNotShown));
}

void TFormPreviewPane::placeHighlight()
{
    if (!m_form) {
        m_highlight->hide();
        return;
    }
    // Found again each time: a tab's place is known only once its bar is laid out.
    m_canvas->layout()->activate();
    m_spot = ShowPreviewSpot(m_form, m_section, m_path);
    if (!m_spot.Widget) {
        m_highlight->hide();
        return;
    }
    QRect rect;
    if (m_spot.Title) {
        m_title->show();
        // The title label is a child of the canvas, so its geometry is already in canvas
        // coordinates.
        rect = m_title->geometry();
    } else {
        // An invalid Rect means the whole widget is framed; its corner is then mapped into canvas
        // coordinates.
        const QRect part = m_spot.Rect.isValid() ? m_spot.Rect : m_spot.Widget->rect();
        rect = QRect(m_spot.Widget->mapTo(m_canvas, part.topLeft()), part.size());
    }
    m_highlight->setGeometry(rect.adjusted(-HighlightMargin, -HighlightMargin, HighlightMargin, HighlightMargin));
    m_highlight->raise();
    m_highlight->show();
    m_scroll->ensureWidgetVisible(m_highlight, 0, 0);
}

void TFormPreviewPane::FollowEditor(QWidget *Editor)
{
    m_editor = Editor;
    Editor->installEventFilter(this);
}

bool TFormPreviewPane::eventFilter(QObject *Watched, QEvent *Event)
{
    // Reacts only while the pane is visible; a hidden pane builds nothing.
    if (Watched == m_editor && Event->type() == QEvent::Hide && isVisible())
        Schedule();
    // The form's widgets move when the pane is resized or laid out again.
    if (Watched == m_canvas && (Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutRequest))
        QTimer::singleShot(0, this, &TFormPreviewPane::placeHighlight);
    return QWidget::eventFilter(Watched, Event);
}
