// Program start: refuse a second running copy, then create the main window and run.

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/InterfaceLanguage.h"
#include "app/TerminationSignal.h"
#include "app/Unit1.h"
#include "localizer/ZELWIN.Localizer.h"
#include "platform/commandline.h"
#include "platform/paths.h"
#include "platform/seam.h"
#include "platform/stacktrace.h"
#include "platform/system.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

namespace {

QString OwnExecutableName()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return ExtractFileName(exe.isEmpty() ? QCoreApplication::applicationFilePath() : exe);
}

// Tells the user that the program is open already.
void ReportSecondInstance(const QString &own)
{
    // Said in the interface language, which no window has loaded yet.
    RegisterZelwinResources();
    LoadStoredInterfaceLanguage();
    const QString text = SecondInstanceText(own);
    // Also where a box may not be seen (another display, no display at all).
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
    if (TestSeam::Active()) {
        TestSeam::RecordMessageBox(text);
    } else {
        QMessageBox box(QMessageBox::NoIcon, own, text, QMessageBox::Ok);
        box.exec();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before anything else, so that they need no display and see no running copy.
    switch (FindInfoRequest(RawArguments(argc, argv))) {
    case TInfoRequest::Help:
        PrintLine(stdout, ProgramHelp());
        return 0;
    case TInfoRequest::Version:
        PrintLine(stdout, ProgramVersion());
        return 0;
    case TInfoRequest::None:
        break;
    }
    // Every throw records its call stack, so that the error log shows where an error was raised.
    const ScopedStackTracing stackTracing;
    // The message box of the check needs the application object; nothing else happens
    // before the check.
    TApplication app(argc, argv);
    // From the first moment: whoever sees the lock may end this copy with SIGTERM, whatever
    // it shows then.
    TTerminationSignal termination;
    new TTerminationHandler(&termination);
    // Qt has taken its own options out of the arguments; what is left is the program's.
    const TProgramArguments arguments = ParseProgramArguments(QCoreApplication::arguments().mid(1));
    if (!arguments.Wrong.isEmpty()) {
        PrintLine(stderr, arguments.Wrong + QStringLiteral("\nTry \"zelwingui --help\"."));
        return 2;
    }
    // Holds this copy's place for the whole run.
    const QString own = OwnExecutableName();
    const TSingleInstance instance(own);
    if (instance.AnotherRuns()) {
        ReportSecondInstance(own);
        return 0;
    }
    RegisterZelwinResources();
    ZariRavivivoz->SetAutoTranslate(true);

    // A project given is opened in place of the last one, once the window is on screen.
    TForm1 form(arguments.ProjectFile.isEmpty() ? QString() : QFileInfo(arguments.ProjectFile).absoluteFilePath(),
                TForm1::TStartOpening::Shown);
    // A request during the start ended the start's own event loops; the main one is not run.
    if (termination.Received())
        return 0;
    form.show();
    return app.exec();
}
