// A program written the ordinary Qt way whose main() starts with ZelwinStart, before its
// application object, and which parses its command line with QCommandLineParser. It prints, one
// per line and escaped: the message its application object fetched while it was being made, the
// title of the options dialog, the text of the dialog's Cancel button, the title of the help
// window and its positional arguments. With --watch it then waits (20 s at most) until the
// options dialog's title changes, prints the new title and ends. The runtime's reports go to
// standard error.

#include "QtForms.h"
#include "QtFormsUnit.rs.h"

#include "localizer/ZELWIN.Localizer.h"
#include "platform/stringtable.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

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
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption watch(QStringLiteral("watch"));
    parser.addOption(watch);
    parser.process(app);
    const OptionsDialog options;
    const HelpWindow help;
    QTextStream out(stdout);
    for (const QString &text : {app.Greeting, options.windowTitle(),
                                options.ui.buttonBox->button(QDialogButtonBox::Cancel)->text(), help.windowTitle(),
                                parser.positionalArguments().join(QLatin1Char(' '))})
        out << EscapeText(text) << '\n';
    if (!parser.isSet(watch))
        return 0;
    out.flush();
    const QString title = options.windowTitle();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (options.windowTitle() != title) {
            out << EscapeText(options.windowTitle()) << '\n';
            app.exit(0);
        }
    });
    poll.start(20);
    QTimer::singleShot(20000, &app, [&app] { app.exit(3); });
    return app.exec();
}
