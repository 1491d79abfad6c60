// qtdemo: an order book with a main window, an options dialog and a few messages.

#include "mainwindow.h"
#include "optionsdialog.h"
#include "textdump.h"

#include <localizer/ZELWIN.Localizer.h>

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    ZelwinStart(argc, argv);
    QApplication app(argc, argv);

    MainWindow window;
    // "--dump-texts": every text of every window and every message, one per line, instead of
    // showing the window; lets a script read what the user would see.
    if (app.arguments().contains(QStringLiteral("--dump-texts"))) {
        const OptionsDialog options;
        QTextStream out(stdout);
        for (const QStringList &texts : {VisibleTexts(&window), VisibleTexts(&options), MainWindow::messages()}) {
            for (const QString &line : texts)
                out << line << '\n';
        }
        return 0;
    }
    window.show();
    return app.exec();
}
