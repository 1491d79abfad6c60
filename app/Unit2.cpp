#include "app/Unit2.h"

#include "app/Unit1Messages.h"
#include "platform/forms.h"
#include "platform/widgets/mnemonics.h"

#include <QEvent>
#include <QFontMetrics>
#include <QRegularExpression>

namespace {

constexpr int ButtonWidth = 75;
constexpr int ButtonRightMargin = 3;
constexpr int ButtonPitch = 81;
constexpr int ButtonTop = 2;
const char ResultProperty[] = "modalResult";

} // namespace

TForm2::TForm2(QWidget *Owner)
    : QDialog(Owner)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { setupUi(this); });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sPanel2->installEventFilter(this);
    for (QPushButton *b : {sButton1, sButton2, sButton3})
        connect(b, &QPushButton::clicked, this, [this, b] { done(ButtonResult(b)); });
    setButton(sButton1, true, 2, sButton1->text());
    setButton(sButton2, true, 7, sButton2->text());
    setButton(sButton3, true, 6, sButton3->text());
}

QString MessagePlainText(const QString &Text)
{
    static const QRegularExpression tag(QStringLiteral("<.*?>"));
    QString plain = Text;
    plain.replace(QStringLiteral("<br>"), QStringLiteral("\r\n"));
    plain.remove(tag);
    // The escapes of PlainTextMessage; "&amp;" last, so that an escaped escape stays text.
    plain.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    plain.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    plain.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    plain.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    plain.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return plain;
}

QString MessageRichText(const QString &Text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString rich = Text;
    rich.replace(lineBreak, QStringLiteral("<br>"));
    return rich;
}

QRect GetTextBounds(const QString &Text, const QFont &Font, const QRect &StartRect, int Flags)
{
    // Line breaks of the message are CR LF, LF or CR; the metrics want one break character.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
    QString text = Text;
    text.replace(lineBreak, QStringLiteral("\n"));
    const QRect bounds = QFontMetrics(Font).boundingRect(QRect(0, 0, StartRect.width(), INT_MAX / 2), Flags, text);
    return QRect(0, 0, bounds.width(), bounds.height());
}

void TForm2::FormShow()
{
    const QRect measured = GetTextBounds(MessagePlainText(sText), font(), QRect(QPoint(0, 0), frameGeometry().size()),
                                         Qt::TextWordWrap);
    const int height = measured.height() + 100;
    const int width = qMax(measured.width() + 40, 260);
    setMinimumSize(0, 0);
    resize(width, height);
    setMinimumSize(width, height);
    sHTMLLabel1->setText(MessageRichText(sText));
    setCaptions();
    placeButtons();
    focusFirstButton();
}

void TForm2::setCaptions()
{
    setWindowTitle(sCaption);
    switch (ButtonsFlag) {
    case mbOk:
        setButton(sButton3, false, 0, QString());
        setButton(sButton2, false, 0, QString());
        setButton(sButton1, true, 1, ResStr(Unit1::rsOk));
        break;
    case mbOkCancel:
        setButton(sButton3, false, 0, QString());
        setButton(sButton2, true, 1, ResStr(Unit1::rsOk));
        setButton(sButton1, true, 2, ResStr(Unit1::rsCancel));
        break;
    case mbYesNoCancel:
        setButton(sButton3, true, 6, ResStr(Unit1::rsYes));
        setButton(sButton2, true, 7, ResStr(Unit1::rsNo));
        setButton(sButton1, true, 2, ResStr(Unit1::rsCancel));
        break;
    case mbYesNo:
        setButton(sButton3, false, 0, QString());
        setButton(sButton2, true, 6, ResStr(Unit1::rsYes));
        setButton(sButton1, true, 7, ResStr(Unit1::rsNo));
        break;
    }
    // Each button answers Alt and a letter of its own, in any interface language.
    QList<QPushButton *> shown;
    QStringList captions;
    for (QPushButton *b : {sButton3, sButton2, sButton1}) {
        if (!b->isHidden()) {
            shown << b;
            captions << b->text();
        }
    }
    const QStringList marked = WithUniqueMnemonics(captions);
    for (qsizetype i = 0; i < shown.size(); ++i)
        shown[i]->setText(marked[i]);
}

void TForm2::focusFirstButton()
{
    // The leftmost button (OK or Yes) answers Enter and has the focus; Tab moves the focus,
    // and Enter then presses the focused button.
    QPushButton *first = nullptr;
    for (QPushButton *b : {sButton3, sButton2, sButton1}) {
        b->setAutoDefault(true);
        b->setDefault(false);
        if (!first && !b->isHidden())
            first = b;
    }
    QWidget::setTabOrder(sButton3, sButton2);
    QWidget::setTabOrder(sButton2, sButton1);
    if (!first)
        return;
    first->setDefault(true);
    first->setFocus(Qt::OtherFocusReason);
}

void TForm2::setButton(QPushButton *button, bool visible, int result, const QString &caption)
{
    button->setVisible(visible);
    button->setProperty(ResultProperty, result);
    if (visible)
        button->setText(caption);
}

int TForm2::ButtonResult(const QPushButton *button) const
{
    return button->property(ResultProperty).toInt();
}

QStringList TForm2::VisibleButtonCaptions() const
{
    QStringList captions;
    for (const QPushButton *b : {sButton3, sButton2, sButton1}) {
        if (!b->isHidden())
            captions.append(WithoutMnemonic(b->text()));
    }
    return captions;
}

QList<int> TForm2::PossibleResults() const
{
    QList<int> results{2};
    for (const QPushButton *b : {sButton3, sButton2, sButton1}) {
        if (!b->isHidden())
            results.append(ButtonResult(b));
    }
    return results;
}

void TForm2::reject()
{
    // The title-bar close button (and Escape) answer Cancel whatever buttons are shown.
    done(2);
}

void TForm2::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
    // A change of the interface language translates the open windows again once the events
    // queued before have run (at start-up, in this window's own loop), which would give the
    // fixed caption and buttons their design texts: they are set again after those events.
    QMetaObject::invokeMethod(this, &TForm2::setCaptions, Qt::QueuedConnection);
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sPanel2 && event->type() == QEvent::Resize)
        placeButtons();
    return QDialog::eventFilter(watched, event);
}

void TForm2::placeButtons()
{
    // The buttons keep their distance from the right edge of the bar.
    const int right = sPanel2->width() - ButtonRightMargin;
    QPushButton *const order[] = {sButton1, sButton2, sButton3};
    for (int i = 0; i < 3; ++i)
        order[i]->move(right - ButtonWidth - i * ButtonPitch, ButtonTop);
}
