#include "app/Unit27.h"

#include "app/Unit1Messages.h"
#include "platform/errorlog.h"
#include "platform/forms.h"
#include "platform/seam.h"
#include "platform/widgets/mnemonics.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

namespace {

// The desktop tells no reason when it cannot open a link; the usual one is that no program
// handles mail links, which the shell reports as "no association".
constexpr int SE_ERR_NOASSOC = 31;
// The error text's memo starts this high; the splitter gives the rest to the call stack.
constexpr int MessageMemoHeight = 67;

} // namespace

QString ErrorReportText(const QString &Caption, const QString &MessageLabel, const QString &Message,
                        const QString &StackLabel, const QString &Stack)
{
    const QString gap = QStringLiteral("\n\n");
    return WithCrLf(Caption + gap + MessageLabel + gap + Message + gap + StackLabel + gap + Stack);
}

QUrl ErrorReportMailLink(const QString &Address)
{
    return QUrl(QStringLiteral("mailto:") + Address + QStringLiteral("?subject=ZELWIN%20GUI&body=")
                + ResStr(Unit1::rsGreeting) + QStringLiteral("%0D%0A%0D%0A[") + ResStr(Unit1::rsPasteReportHere)
                + QLatin1Char(']'));
}

TForm27::TForm27(QWidget *Owner)
    : QDialog(Owner)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { setupUi(this); });
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    connect(sBitBtn1, &QPushButton::clicked, this, &TForm27::sBitBtn1Click);
    connect(sBitBtn3, &QPushButton::clicked, this, &TForm27::sBitBtn3Click);
    connect(sBitBtn2, &QPushButton::clicked, this, &TForm27::sBitBtn2Click);
}

QString TForm27::ReportText() const
{
    const QString caption = parentWidget() ? parentWidget()->window()->windowTitle() : QString();
    return ErrorReportText(caption, WithoutMnemonic(sLabel1->text()), sMemo1->toPlainText(), WithoutMnemonic(sLabel2->text()),
                           sMemo2->toPlainText());
}

void TForm27::sBitBtn1Click()
{
    QGuiApplication::clipboard()->setText(ReportText());
}

void TForm27::sBitBtn3Click()
{
    QGuiApplication::clipboard()->setText(ReportText());
    if (!ShellOpen(ErrorReportMailLink(QStringLiteral(ZELWIN_SUPPORT_ADDRESS))))
        PlainMessageBox(ResStr(Unit1::rsCannotStartMail) + QLatin1Char(' ') + QString::number(SE_ERR_NOASSOC));
}

void TForm27::sBitBtn2Click()
{
    close();
}

void TForm27::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Centred on the screen rather than over the window that failed.
    if (const QScreen *display = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(display->availableGeometry().center());
        move(frame.topLeft());
    }
    const int rest = sSplitter1->height() - sSplitter1->handleWidth() - MessageMemoHeight;
    sSplitter1->setSizes({MessageMemoHeight, qMax(rest, 0)});
}
