/*
 * Turns the arguments left after Qt took its own into a project file or a reason to refuse them,
 * and builds the texts that --help and --version print. ParseProgramArguments makes one pass: "--"
 * ends the options, a dash-led argument before it refuses at once, and everything else is
 * collected as an operand. More than one operand is refused after the pass. ProgramVersion
 * registers the program's resources before it asks for the version numbers.
 */
#include "app/CommandLine.h"

#include "platform/zelwinresources.h"

TProgramArguments ParseProgramArguments(const QStringList &Args)
{
    TProgramArguments parsed;
    QStringList operands;
    bool optionsEnded = false;
    for (const QString &a : Args) {
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a.startsWith(QLatin1Char('-'))) {
            parsed.Wrong = QStringLiteral("Unknown option \"%1\"").arg(a);
            return parsed;
        } else {
            operands.append(a);
        }
    }
    if (operands.size() > 1) {
        // For example, operands a and b give: More than one project file: "a", "b".
        parsed.Wrong = QStringLiteral("More than one project file: \"%1\"").arg(operands.join(QStringLiteral("\", \"")));
        return parsed;
    }
    // With no operands, value(0) gives an empty string, which means that no project file was
    // given.
    parsed.ProjectFile = operands.value(0);
    return parsed;
}

QString ProgramHelp()
{
    return QStringLiteral(
        "Usage: zelwingui [options] [--] [project file]\n"
        "\n"
        "The workbench of the Zelwin tools: keeps a localization project (*.zelwinproj) for a\n"
        "program, scans it with zelwinscan, updates its language files with zelwinmerge and\n"
        "translates them in a table. Opens the project file given; without one, the last project\n"
        "when the settings say so. One copy runs per login session: a second one tells so and\n"
        "ends.\n"
        "\n"
        "Options:\n"
        "  -h, --help      show this help and exit\n"
        "  --version       show the program's version and exit\n"
        "  --              end of the options: the project file's name may begin with \"-\"\n"
        "  -platform NAME  Qt's platform plugin (xcb, wayland, offscreen, ...); Qt's other\n"
        "                  options (-style NAME, -reverse, ...) are taken as well\n"
        "\n"
        "Files:\n"
        "  $XDG_CONFIG_HOME/ZELWIN/zelwingdi.ini   the settings (~/.config when XDG_CONFIG_HOME\n"
        "                                          is not set)\n"
        "  $XDG_CONFIG_HOME/ZELWIN/ZELWIN_ErrorLog.txt   the error log\n"
        "\n"
        "Exit status:\n"
        "  0  the window was closed, or another copy runs already\n"
        "  2  wrong arguments");
}

QString ProgramVersion()
{
    int major = 0, minor = 0, release = 0, build = 0;
    RegisterZelwinResources();
    // The result of ZelwinVersion is not checked, so the zeros stay in the text if it sets no
    // numbers.
    ZelwinVersion(&major, &minor, &release, &build);
    return QStringLiteral("zelwingui %1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}
