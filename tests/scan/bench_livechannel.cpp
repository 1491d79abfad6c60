// The time from committing an edit in the workbench to the changed text in the running program
// (target: below 300 ms): the demo is started by the run command, the main window's title is
// edited 100 times with Ctrl+Enter, and each time the demo's own report of its new title is
// awaited. Prints the median and the worst. A plain timer harness on a copy of the demo.

#include "app/Unit1.h"
#include "platform/seam.h"
#include "project/TargetRun.h"
#include "scanfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <csignal>

namespace {

constexpr int Edits = 100;
constexpr int WaitMs = 20000;

// The last line the demo wrote to Path.
QString LastLine(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!it->isEmpty())
            return QString::fromUtf8(*it);
    }
    return QString();
}

// Waits, processing events, until Done or the time is up; whether Done came.
template <typename TDone>
bool WaitFor(TDone Done)
{
    QElapsedTimer timer;
    timer.start();
    while (!Done()) {
        if (timer.elapsed() > WaitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TScanFixture::InitTestCase();
    TScanFixture f;
    for (const char *name : {"demo.en.lng", "demo.ru.lng"}) {
        const QString path = f.LangDir() + QLatin1String(name);
        TScanFixture::WriteBytes(path, TScanFixture::ReadBytes(path).replace("(!)", ""));
    }
    std::unique_ptr<TForm1> form = f.OpenDemo(-1);
    const QString titles = f.Root() + QStringLiteral("titles.txt");
    const QString script = f.Root() + QStringLiteral("run-demo.sh");
    TScanFixture::WriteBytes(script,
                             "#!/bin/sh\nexec '" + f.Target().toUtf8() + "' --watch-title > '" + titles.toUtf8()
                                 + "' 2>/dev/null\n",
                             true);
    form->sFilenameEdit1->setText(script);
    form->sPageControl1->setCurrentWidget(form->sTabSheet2);
    form->show();
    form->activateWindow();

    form->N20Click();
    if (!WaitFor([&] { return form->TargetRun->Connected() && !LastLine(titles).isEmpty(); })) {
        std::fprintf(stderr, "the demo did not start\n");
        return 1;
    }
    const qint64 pid = form->TargetRun->Pid();
    int row = 0;
    const QStringList names = form->StringGrid1->Cols(form->GridColumns.Comp);
    for (bool inMain = false; row < names.size(); ++row) {
        if (names[row].startsWith(QLatin1Char('[')))
            inMain = names[row] == QStringLiteral("[TMainForm]");
        else if (inMain && names[row].startsWith(QStringLiteral("windowTitle")))
            break;
    }

    std::vector<double> latencies;
    for (int i = 0; i < Edits; ++i) {
        const QString title = QStringLiteral("Edit %1").arg(i);
        form->StringGrid1->SetCol(form->GridColumns.Dest);
        form->StringGrid1->SetRow(row);
        form->StringGrid1->setFocus();
        QTest::keyClick(form->StringGrid1, Qt::Key_F2);
        form->sMemo1->selectAll();
        QTest::keyClicks(form->sMemo1, title);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(form->sMemo1, Qt::Key_Return, Qt::ControlModifier);
        if (!WaitFor([&] { return LastLine(titles) == title; })) {
            std::fprintf(stderr, "edit %d did not reach the demo\n", i);
            ::kill(pid_t(pid), SIGTERM);
            return 1;
        }
        latencies.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    ::kill(pid_t(pid), SIGTERM);
    std::sort(latencies.begin(), latencies.end());
    std::printf("commit -> text in the running demo, %d edits: median %.1f ms, worst %.1f ms (target: below 300 ms)\n",
                Edits, latencies[latencies.size() / 2], latencies.back());
    return latencies.back() < 300 ? 0 : 2;
}
