// Benchmark, not a test: zelwinconv on the generated set of 100 000 entries in 1 000 sections
// (language file, backup, head file). Export to PO and to XLIFF, import of the unchanged files,
// and import of a PO in which every translation changed (every entry rewritten, then the file
// and its backup written). Each figure is the whole process run, the best of five, as
// wall-clock time and as the process's own CPU time (user + system), which a busy machine
// sways less.
//
// bench_zelwinconv [folder]: with a folder, the generated files and the exchange files stay
// there afterwards (for a profiler).

#include "benchtiming.h"
#include "generatedlang.h"
#include "toolfixture.h"

#include "langfile/LangFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

qint64 childrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
         + (qint64(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) / 1000;
}

struct Timing
{
    qint64 WallMs = -1;
    qint64 CpuMs = -1;
};

// The best wall-clock and the best CPU time of Runs runs; -1 as soon as a run fails. Prepare
// runs before each run and is not counted.
template <typename Prepare, typename Run>
Timing bestOf(int Runs, Prepare prepare, Run run)
{
    Timing best;
    for (int i = 0; i < Runs; ++i) {
        prepare();
        const qint64 cpu = childrenCpuMs();
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return {};
        const qint64 wall = timer.elapsed(), used = childrenCpuMs() - cpu;
        best.WallMs = best.WallMs < 0 ? wall : std::min(best.WallMs, wall);
        best.CpuMs = best.CpuMs < 0 ? used : std::min(best.CpuMs, used);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZELWIN_BIN_DIR"))
        qputenv("ZELWIN_BIN_DIR", ZELWIN_BIN_DIR_DEFAULT);
    QTemporaryDir temporary;
    const QStringList args = app.arguments();
    const QString kept = args.size() > 1 ? QDir(args.at(1)).absolutePath() : QString();
    if (!kept.isEmpty() && !QDir().mkpath(kept)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(kept));
        return 1;
    }
    const QString folder = (kept.isEmpty() ? temporary.path() : kept) + QLatin1Char('/');
    const TGeneratedLangFiles files = GenerateLangFiles(1000, 100);
    const QString language = QStringLiteral("bench.ru.lng");
    WriteLangFile(folder + QStringLiteral("bench.lng"), files.Head);
    const QString conv = ToolDir() + QStringLiteral("zelwinconv");
    const auto run = [&](const QStringList &args) {
        const ToolRun r = RunTool(conv, args, folder);
        if (r.ExitCode != 0)
            std::fprintf(stderr, "%s\n", qPrintable(r.Output));
        return r.ExitCode == 0;
    };
    // An import that changes the file makes the old file the backup: both go back.
    const auto restore = [&] {
        WriteLangFile(folder + language, files.Language);
        WriteLangFile(folder + language + QStringLiteral(".bak"), files.Backup);
    };
    const auto nothing = [] {};
    restore();

    const Timing exportPo = bestOf(5, nothing, [&] { return run({"export", language, "bench.lng", "bench.po"}); });
    const Timing exportXliff = bestOf(5, nothing, [&] { return run({"export", language, "bench.lng", "bench.xlf"}); });
    const Timing importPo = bestOf(5, nothing, [&] { return run({"import", "bench.po", language}); });
    const Timing importXliff = bestOf(5, nothing, [&] { return run({"import", "bench.xlf", language}); });
    QByteArray changed = ReadFileBytes(folder + QStringLiteral("bench.po"));
    changed.replace("msgstr \"Перевод", "msgstr \"Новый перевод");
    WriteFileBytes(folder + QStringLiteral("changed.po"), changed);
    const Timing importChanged = bestOf(5, restore, [&] { return run({"import", "changed.po", language}); });
    restore();
    for (const Timing &t : {exportPo, exportXliff, importPo, importXliff, importChanged}) {
        if (t.WallMs < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
    }
    std::printf("zelwinconv, %lld entries (best of five; wall-clock ms / CPU ms):\n", qint64(files.Language.size() - 5 - 1000));
    const auto line = [](const char *What, const Timing &T) { std::printf("  %-44s %6lld / %6lld\n", What, T.WallMs, T.CpuMs); };
    line("export PO", exportPo);
    line("export XLIFF", exportXliff);
    line("import unchanged PO", importPo);
    line("import unchanged XLIFF", importXliff);
    line("import PO with every translation changed", importChanged);
    return 0;
}
