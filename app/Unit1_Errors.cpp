// The main window's application-wide error handler: every error that reaches the event loop
// is sorted, shown in the error report window when it is worth a report, and written to the
// error log in the service folder.

#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/Application.h"
#include "app/Unit27.h"
#include "platform/errorlog.h"
#include "platform/exceptions.h"
#include "platform/paths.h"

#include <QDateTime>
#include <QtDebug>

namespace {

const QString ErrorLogName = QStringLiteral("ZELWIN_ErrorLog.txt");

} // namespace

void TForm1::connectErrorHandlers()
{
    connect(Error, &QAction::triggered, this, &TForm1::ErrorExecute);
    ApplicationEvents1 = new TApplicationEvents(this);
    ApplicationEvents1->setObjectName(QStringLiteral("ApplicationEvents1"));
    connect(ApplicationEvents1, &TApplicationEvents::OnException, this, &TForm1::ApplicationEvents1Exception);
}

// An error no handler caught: sorted, logged and shown in the error window.
void TForm1::ApplicationEvents1Exception(QObject *Sender, const CaughtException &E)
{
    Q_UNUSED(Sender);
    const ErrorDisposition disposition = SortError(E.Message, E.Trace);
    if (disposition == ErrorDisposition::Ignore)
        return;
    TForm27 *report = nullptr;
    if (disposition == ErrorDisposition::Report) {
        report = new TForm27(this);
        report->sMemo1->setPlainText(E.Message);
        report->sMemo2->setPlainText(E.Trace.join(QLatin1Char('\n')));
    }
    ErrorLog(ErrorLogText(E.Message, E.Trace));
    if (report)
        report->show();
}

void TForm1::ErrorLog(const QString &Text)
{
    const QString fileName = ServiceFolder + PathDelim + ErrorLogName;
    const QDateTime now = QDateTime::currentDateTime();
    // A log that cannot be written must not raise a second error; the entry still reaches
    // standard error.
    if (!AppendErrorLog(fileName, Text, now))
        qWarning().noquote() << fileName << "cannot be written:" << ErrorLogStamp(now) + Text;
}

void TForm1::ErrorExecute()
{
    throw Exception(ResStr(Unit1::rsTestError));
}
