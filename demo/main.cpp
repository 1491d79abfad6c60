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
#include <QTextStream>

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
    form.show();
    return app.exec();
}
