// The demo target program: a small Qt 6 program with Russian texts that carries Zelwin
// resources, so that the tool suite and the front end have something real to localize.

#include "MainForm.h"
#include "SettingsDialog.h"
#include "TextDump.h"

#include "localizer/ZELWIN.Localizer.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QTextStream>

namespace {

// Long enough for the window to be shown and laid out.
constexpr int PickDelayMs = 300;

// A left click in the middle of Widget with Modifiers held, delivered as the window system's.
void ClickWithModifiers(QWidget *Widget, Qt::KeyboardModifiers Modifiers)
{
    const QPointF at = QRectF(Widget->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, Widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Modifiers);
        QApplication::sendEvent(Widget, &event);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    RegisterZelwinResources();

    // The localizer runtime is switched on here, before the first form is created: automatic
    // translation of new forms, then the language file to load: the one ZELWIN_LANGUAGE_FILE
    // names, else demo.<code>.lng for the code given with --lang, else for the user's locale
    // (Russian for the Russian, Ukrainian and Belarusian locales, English otherwise).
    const QStringList args = app.arguments();
    const qsizetype lang = args.indexOf(QStringLiteral("--lang"));
    const int locale = UserLocaleCode();
    const QString code = lang > 0 && lang + 1 < args.size()                  ? args[lang + 1]
                         : locale == 1049 || locale == 1058 || locale == 1059 ? QStringLiteral("ru")
                                                                              : QStringLiteral("en");
    ZelwinStartLocalizer(AppDir() + QStringLiteral("lang"), QStringLiteral("demo.") + code);

    TMainForm form;
    // "--print-title": the main window's title as the chosen language gives it, on standard
    // output, instead of showing the window; shows from a script which language was loaded.
    if (args.contains(QStringLiteral("--print-title"))) {
        QTextStream(stdout) << form.windowTitle() << Qt::endl;
        return 0;
    }
    // "--dump-texts": every text of every form (the main window with its frame, the settings
    // dialog with its base dialog) and every message, on standard output, instead of showing
    // anything; lets a script check a translation for completeness.
    if (args.contains(QStringLiteral("--dump-texts"))) {
        const TSettingsDialog settings;
        QTextStream out(stdout);
        for (const QStringList &texts : {VisibleTexts(&form), VisibleTexts(&settings), MessageTexts()}) {
            for (const QString &line : texts)
                out << line << '\n';
        }
        return 0;
    }
    // "--watch-title": shows the window and prints its title on standard output, then again each
    // time it changes; shows from a script when a reloaded language file reached the window.
    if (args.contains(QStringLiteral("--watch-title"))) {
        const auto print = [](const QString &Title) { QTextStream(stdout) << Title << Qt::endl; };
        print(form.windowTitle());
        QObject::connect(&form, &QWidget::windowTitleChanged, &form, print);
    }
    // "--type-name <text>": the name field holds text, as if the user had typed it.
    if (const qsizetype typed = args.indexOf(QStringLiteral("--type-name")); typed > 0 && typed + 1 < args.size()) {
        if (auto *edit = form.findChild<QLineEdit *>(QStringLiteral("edtName")))
            edit->setText(args[typed + 1]);
    }
    // "--pick <name>": once the window shows, a click with Ctrl+Alt+Shift on the widget of that
    // name, as a translator picks a text to find its row in the workbench.
    if (const qsizetype pick = args.indexOf(QStringLiteral("--pick")); pick > 0 && pick + 1 < args.size()) {
        QTimer::singleShot(PickDelayMs, &form, [&form, name = args[pick + 1]] {
            if (QWidget *widget = form.findChild<QWidget *>(name))
                ClickWithModifiers(widget, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        });
    }
    form.show();
    return app.exec();
}
