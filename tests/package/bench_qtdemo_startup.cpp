// Start-up cost of the localizer runtime for qtdemo: the same program built without the
// runtime, with the runtime and no language file, and with a language file that translates
// every text, each started many times with --dump-texts (every window built, every text read,
// then the program ends). A timer harness, not a test.

#include "packagebuild.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>

namespace {

struct TVariant
{
    const char *What;
    QString Program;
    QProcessEnvironment Environment;
    QList<double> Times;    // wall-clock ms
    QList<double> CpuTimes; // user + system ms of the program: less swayed by a busy machine
};

double ChildrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void TimeStart(TVariant &Variant)
{
    const double cpu = ChildrenCpuMs();
    QElapsedTimer timer;
    timer.start();
    const TRunResult run = RunToEnd(Variant.Program, {QStringLiteral("--dump-texts")}, QString(), Variant.Environment);
    Variant.Times.append(timer.nsecsElapsed() / 1e6);
    Variant.CpuTimes.append(ChildrenCpuMs() - cpu);
    if (!run.Ok)
        qFatal("%s", qPrintable(run.Output));
}

double Median(QList<double> Times)
{
    std::sort(Times.begin(), Times.end());
    return Times[Times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30;
    qputenv("ZELWIN_BIN_DIR", ZELWIN_BIN_DIR);
    QTemporaryDir dir;
    const QString tools = EnglishToolFolder(dir.filePath(QStringLiteral("zelwin5")));
    const TRunResult scanned = RunToEnd(tools + QStringLiteral("zelwinscan"), {QStringLiteral(QTDEMO), dir.path() + QLatin1Char('/')});
    if (!scanned.Ok)
        qFatal("%s", qPrintable(scanned.Output));
    const QString languageFile = dir.filePath(QStringLiteral("qtdemo.de.lng"));
    QFile::copy(dir.filePath(QStringLiteral("qtdemo.lng")), languageFile);
    const QStringList translated = TranslateEveryEntry(languageFile, QStringLiteral("[de]"));

    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    plain.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    plain.remove(QStringLiteral("ZELWIN_LANGUAGE_FILE"));
    QProcessEnvironment translating = plain;
    translating.insert(QStringLiteral("ZELWIN_LANGUAGE_FILE"), languageFile);

    QList<TVariant> variants{{"without the runtime", QStringLiteral(QTDEMO_PLAIN), plain, {}, {}},
                             {"runtime, no language file", QStringLiteral(QTDEMO), plain, {}, {}},
                             {"runtime, language file translating all", QStringLiteral(QTDEMO), translating, {}, {}}};
    // One start of each first, so that every variant finds its files in the page cache; then
    // the variants take turns, so that a change in the machine's load falls on all of them.
    for (TVariant &variant : variants) {
        TimeStart(variant);
        variant.Times.clear();
        variant.CpuTimes.clear();
    }
    for (int i = 0; i < runs; ++i) {
        for (TVariant &variant : variants)
            TimeStart(variant);
    }

    QTextStream out(stdout);
    out << "qtdemo --dump-texts, " << runs << " starts each; language file with " << translated.size()
        << " translated texts\n";
    out << "medians: wall-clock (overhead), CPU time (overhead)\n";
    const double base = Median(variants.first().Times);
    const double cpuBase = Median(variants.first().CpuTimes);
    for (const TVariant &variant : variants) {
        const double median = Median(variant.Times);
        const double cpu = Median(variant.CpuTimes);
        out << qSetFieldWidth(42) << Qt::left << variant.What << qSetFieldWidth(0) << median << " ms ("
            << median - base << " ms), " << cpu << " ms (" << cpu - cpuBase << " ms)\n";
    }
    return 0;
}
