#include "app/MyMessage.h"

#include "Unit1.rs.h"
#include "app/Unit2.h"
#include "platform/seam.h"

#include <QUrl>

QString PlainTextMessage(const QString &Text)
{
    // The message window turns line breaks into breaks of its rich text itself.
    return Text.toHtmlEscaped();
}

int Mess(QWidget *Owner, const QString &Text, const QString &Caption, MessButtons Buttons)
{
    TForm2 form(Owner);
    form.setObjectName(QStringLiteral("FormMess"));
    // The caption of plain messages is a fixed text in the code; it is shown in the interface's
    // language.
    form.sCaption = Caption == MessageCaption ? ResStr(Unit1::rsMessageCaption) : Caption;
    form.sText = Text;
    form.ButtonsFlag = Buttons;
    if (TestSeam::Active()) {
        form.show();
        TestSeam::Question asked;
        asked.Text = Text;
        asked.Caption = form.sCaption;
        asked.Buttons = Buttons;
        asked.ButtonCaptions = form.VisibleButtonCaptions();
        asked.WindowSize = form.size();
        const int answer = TestSeam::TakeAnswer(asked);
        if (!form.PossibleResults().contains(answer))
            qFatal("Answer %d cannot be given to \"%s\" (button set %d)", answer, qPrintable(Text), int(Buttons));
        form.done(answer);
        return answer;
    }
    return form.exec();
}

bool ShellOpenOrSay(QWidget *Owner, const QUrl &Url)
{
    if (ShellOpen(Url))
        return true;
    const QString shown = Url.isLocalFile() ? Url.toLocalFile() : Url.toDisplayString();
    Mess(Owner, ResStr(Unit1::rsCannotOpen) + QStringLiteral(":\r\n\r\n") + PlainTextMessage(shown),
         MessageCaption, mbOk);
    return false;
}
