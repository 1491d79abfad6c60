// A small ordinary Qt program whose run-time texts are tr() texts. It loads the language file
// that ZELWIN_LANGUAGE_FILE names and prints every text, one per line: tag TAB escaped text,
// then "copied:<n>" for a row of counts, then the text of a label that retranslates itself on
// LanguageChange. Given a second language file as its argument, it switches to that file and
// prints the label again as "label-after". The runtime's reports go to standard error.

#include "TrMessages.h"

#include "localizer/ZELWIN.Localizer.h"
#include "platform/paths.h"
#include "platform/stringtable.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTextStream>

namespace {

class TRetranslatedLabel : public QLabel
{
public:
    TRetranslatedLabel() { retranslateUi(); }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslateUi();
        QLabel::changeEvent(event);
    }

private:
    void retranslateUi() { setText(TrMessages::Greeting()); }
};

} // namespace

int main(int argc, char *argv[])
{
    // Started as an ordinary program starts the runtime: before its application object exists.
    ZariRavivivoz->SetErrorMode(TZariRavivivoz::emDebugOutput);
    ZelwinStart(argc, argv);
    QApplication app(argc, argv);
    TRetranslatedLabel label;
    label.show();

    QTextStream out(stdout);
    for (const TPrintedText &t : TrMessages::Texts())
        out << t.Tag << '\t' << EscapeText(t.Text) << '\n';
    for (const int n : {0, 1, 2, 5, 11, 21, 22, 25, 111})
        out << "copied:" << n << '\t' << EscapeText(TrMessages::Copied(n)) << '\n';
    out << "label\t" << EscapeText(label.text()) << '\n';
    if (argc > 1) {
        const QFileInfo file(QString::fromLocal8Bit(argv[1]));
        ZariRavivivoz->SetLanguageFolder(file.absolutePath());
        ZariRavivivoz->LoadLanguageFile(file.fileName());
        out << "label-after\t" << EscapeText(label.text()) << '\n';
    }
    return 0;
}
