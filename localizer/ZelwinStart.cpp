/*
 * Works out, before any application object exists, which language file the program should load and
 * from where, then hands both to ZelwinStartLocalizer.
 */
#include "localizer/ZELWIN.Localizer.h"

#include "platform/zelwinresources.h"

#include <QFileInfo>
#include <QLocale>

void ZelwinStart(int argc, char *argv[], const QString &ProgramName)
{
    RegisterZelwinResources();
    // There is no application object yet to ask for the program's folder.
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    // The code is the system locale's name up to its first underscore ("de_DE" gives "de"); each
    // "--lang X" replaces it, so the last one counts, and a "--lang" with nothing after it is
    // ignored.
    QString code = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--lang") == 0)
            code = QString::fromLocal8Bit(argv[i + 1]);
    }
    const QString name = ProgramName.isEmpty() ? program.fileName() : ProgramName;
    // For /opt/app/foo with code "de": folder /opt/app/lang, file "foo.de".
    ZelwinStartLocalizer(program.absolutePath() + QStringLiteral("/lang"), name + QLatin1Char('.') + code);
}
