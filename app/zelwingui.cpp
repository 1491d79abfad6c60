// Program start: refuse a second running copy, then create the main window and run.

#include "app/Application.h"
#include "app/TerminationSignal.h"
#include "app/Unit1.h"
#include "localizer/ZELWIN.Localizer.h"
#include "platform/paths.h"
#include "platform/seam.h"
#include "platform/stacktrace.h"
#include "platform/system.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QString OwnExecutableName()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return ExtractFileName(exe.isEmpty() ? QCoreApplication::applicationFilePath() : exe);
}

// Tells the user that the program is open already.
void ReportSecondInstance(const QString &own)
{
    const QString text = QStringLiteral("Процесс ") + QLatin1Char('"') + own + QLatin1Char('"')
        + QStringLiteral(" в системе уже запущен, значит программа уже открыта!");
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
    // Every throw records its call stack, so that the error log shows where an error was raised.
    const ScopedStackTracing stackTracing;
    // The message box of the check needs the application object; nothing else happens
    // before the check.
    TApplication app(argc, argv);
    // Before the instance lock exists: whoever sees the lock may end this copy with SIGTERM.
    TTerminationSignal termination;
    // Holds this copy's place for the whole run.
    const QString own = OwnExecutableName();
    const TSingleInstance instance(own);
    if (instance.AnotherRuns()) {
        ReportSecondInstance(own);
        return 0;
    }
    RegisterZelwinResources();
    ZariRavivivoz->SetAutoTranslate(true);

    // "zelwingui [project file]": the project is opened in place of the last one.
    const QStringList arguments = QCoreApplication::arguments();
    TForm1 form(arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString());
    form.show();
    QObject::connect(&termination, &TTerminationSignal::Requested, &form, &QWidget::close);
    return app.exec();
}
