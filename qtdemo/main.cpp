// qtdemo: an order book with a main window, an options dialog and a few messages.

#include "mainwindow.h"
#include "optionsdialog.h"
#include "textdump.h"

#include <localizer/ZELWIN.Localizer.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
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
    // "--watch-title": prints the window's title on standard output, then again each time it
    // changes; shows from a script when a new translation reached the window.
    if (app.arguments().contains(QStringLiteral("--watch-title"))) {
        const auto print = [](const QString &Title) { QTextStream(stdout) << Title << Qt::endl; };
        print(window.windowTitle());
        QObject::connect(&window, &QWidget::windowTitleChanged, &window, print);
    }
    // "--pick <name>": once the window shows, a click with Ctrl+Alt+Shift on the widget of that
    // name, as a translator picks a text in the program to find it in the workbench.
    const QStringList args = app.arguments();
    if (const qsizetype pick = args.indexOf(QStringLiteral("--pick")); pick > 0 && pick + 1 < args.size()) {
        QTimer::singleShot(300, &window, [&window, name = args[pick + 1]] {
            QWidget *widget = window.findChild<QWidget *>(name);
            if (!widget)
                return;
            const QPointF at = QRectF(widget->rect()).center();
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
                QApplication::sendEvent(widget, &event);
            }
        });
    }
    // "--opened <n>": the status line says that n order files were opened, a text of tr()
    // with a number.
    if (const qsizetype opened = args.indexOf(QStringLiteral("--opened")); opened > 0 && opened + 1 < args.size())
        window.statusBar()->showMessage(MainWindow::filesOpenedMessage(args[opened + 1].toInt()));
    window.show();
    return app.exec();
}
