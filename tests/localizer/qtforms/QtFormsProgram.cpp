// A program written the ordinary Qt way whose main() starts with ZelwinStart, before its
// application object. It prints, one per line and escaped: the message its application object fetched
// while it was being made, the title of the options dialog, the text of the dialog's Cancel
// button and the title of the help window. The runtime's reports go to standard error.

#include "QtForms.h"
#include "QtFormsUnit.rs.h"

#include "localizer/ZELWIN.Localizer.h"
#include "platform/stringtable.h"

#include <QApplication>
#include <QPushButton>
#include <QTextStream>

namespace {

class TProgramApplication : public QApplication
{
public:
    TProgramApplication(int &argc, char **argv)
        : QApplication(argc, argv)
        , Greeting(ResStr(QtFormsUnit::rsGreeting))
    {
    }

    const QString Greeting;
};

} // namespace

int main(int argc, char *argv[])
{
    ZariRavivivoz->SetErrorMode(TZariRavivivoz::emDebugOutput);
    ZelwinStart(argc, argv);
    TProgramApplication app(argc, argv);
    const OptionsDialog options;
    const HelpWindow help;
    QTextStream out(stdout);
    for (const QString &text : {app.Greeting, options.windowTitle(),
                                options.ui.buttonBox->button(QDialogButtonBox::Cancel)->text(), help.windowTitle()})
        out << EscapeText(text) << '\n';
    return 0;
}
