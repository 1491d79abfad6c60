// Benchmark, not a test: zelwinconv on the generated set of 100 000 entries in 1 000 sections
// (language file, backup, head file). Export to PO and to XLIFF, import of the unchanged files,
// and import of a PO in which every translation changed (every entry rewritten, then the file
// and its backup written). Each time is the whole process run, the best of five.

#include "benchtiming.h"
#include "generatedlang.h"
#include "toolfixture.h"

#include "langfile/LangFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZELWIN_BIN_DIR"))
        qputenv("ZELWIN_BIN_DIR", ZELWIN_BIN_DIR_DEFAULT);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const TGeneratedLangFiles files = GenerateLangFiles(1000, 100);
    const QString language = QStringLiteral("bench.ru.lng");
    WriteLangFile(folder + language + QStringLiteral(".bak"), files.Backup);
    WriteLangFile(folder + QStringLiteral("bench.lng"), files.Head);
    const QString conv = ToolDir() + QStringLiteral("zelwinconv");
    const auto run = [&](const QStringList &args) {
        const ToolRun r = RunTool(conv, args, folder);
        if (r.ExitCode != 0)
            std::fprintf(stderr, "%s\n", qPrintable(r.Output));
        return r.ExitCode == 0;
    };
    const auto restore = [&] { WriteLangFile(folder + language, files.Language); };
    restore();

    const qint64 exportPo = BestOfMs(5, [&] { return run({"export", language, "bench.lng", "bench.po"}); });
    const qint64 exportXliff = BestOfMs(5, [&] { return run({"export", language, "bench.lng", "bench.xlf"}); });
    const qint64 importPo = BestOfMs(5, [&] { return run({"import", "bench.po", language}); });
    const qint64 importXliff = BestOfMs(5, [&] { return run({"import", "bench.xlf", language}); });
    QByteArray changed = ReadFileBytes(folder + QStringLiteral("bench.po"));
    changed.replace("msgstr \"Перевод", "msgstr \"Новый перевод");
    WriteFileBytes(folder + QStringLiteral("changed.po"), changed);
    const qint64 importChanged = BestOfMs(5, [&] {
        restore();
        return run({"import", "changed.po", language});
    });
    if (exportPo < 0 || exportXliff < 0 || importPo < 0 || importXliff < 0 || importChanged < 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("zelwinconv, %lld entries:\n", qint64(files.Language.size() - 5 - 1000));
    std::printf("  export PO %lld ms, export XLIFF %lld ms\n", exportPo, exportXliff);
    std::printf("  import unchanged PO %lld ms, unchanged XLIFF %lld ms\n", importPo, importXliff);
    std::printf("  import PO with every translation changed %lld ms (including the restore of the file)\n", importChanged);
    return 0;
}
