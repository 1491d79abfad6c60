// Benchmark, not a test: zelwinconv on the generated set of 100 000 entries in 1 000 sections
// (language file, backup, head file). Export to PO and to XLIFF, import of the unchanged files,
// and import of a PO in which every translation changed (every entry rewritten, then the file
// and its backup written). Each figure is the whole process run, the best of five, as
// wall-clock time and as the process's own CPU time (user + system), which a busy machine
// sways less.
//
// Beside them, the floor under each: the same PO file read and written by libgettextpo alone
// (with gettext's own character walk and with the byte-wise one zelwinconv asks for), and the
// same XLIFF file read by QXmlStreamReader alone, timed in this process (CPU time).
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
#include <QFile>
#include <QTemporaryDir>

#include <QXmlStreamReader>

#include <gettext-po.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

qint64 threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The best CPU time of five runs of Run in this thread.
template <typename Run>
qint64 bestCpuOf(Run run)
{
    qint64 best = -1;
    for (int i = 0; i < 5; ++i) {
        const qint64 start = threadCpuMs();
        run();
        const qint64 used = threadCpuMs() - start;
        best = best < 0 ? used : std::min(best, used);
    }
    return best;
}

void poProblem(int Severity, po_message_t, const char *, size_t Line, size_t, int, const char *Text)
{
    if (Severity != PO_SEVERITY_WARNING) {
        std::fprintf(stderr, "libgettextpo: line %zu: %s\n", Line, Text);
        std::exit(1);
    }
}
void poProblem2(int Severity, po_message_t, const char *, size_t Line, size_t, int, const char *Text, po_message_t,
                const char *, size_t, size_t, int, const char *)
{
    poProblem(Severity, nullptr, nullptr, Line, 0, 0, Text);
}
const po_xerror_handler poHandler{poProblem, poProblem2};

// Runs Work with gettext's switch for the PO files of old tools set (byte-wise characters) or not.
template <typename Work>
void withSwitch(const char *Variable, bool On, Work work)
{
    if (On)
        setenv(Variable, "1", 1);
    else
        unsetenv(Variable);
    work();
    unsetenv(Variable);
}

// libgettextpo alone on Path: reading it, and writing a file of the same messages.
void printPoFloor(const QByteArray &Path)
{
    for (const bool bytewise : {false, true}) {
        const qint64 read = bestCpuOf([&] {
            withSwitch("OLD_PO_FILE_INPUT", bytewise, [&] { po_file_free(po_file_read(Path.constData(), &poHandler)); });
        });
        const po_file_t in = po_file_read(Path.constData(), &poHandler);
        const qint64 write = bestCpuOf([&] {
            const po_file_t out = po_file_create();
            const po_message_iterator_t to = po_message_iterator(out, nullptr);
            const po_message_iterator_t from = po_message_iterator(in, nullptr);
            while (const po_message_t m = po_next_message(from)) {
                const po_message_t copy = po_message_create();
                if (const char *context = po_message_msgctxt(m))
                    po_message_set_msgctxt(copy, context);
                po_message_set_msgid(copy, po_message_msgid(m));
                po_message_set_msgstr(copy, po_message_msgstr(m));
                if (const char *previous = po_message_prev_msgid(m))
                    po_message_set_prev_msgid(copy, previous);
                po_message_set_fuzzy(copy, po_message_is_fuzzy(m));
                po_message_set_obsolete(copy, po_message_is_obsolete(m));
                po_message_insert(to, copy);
            }
            po_message_iterator_free(from);
            po_message_iterator_free(to);
            withSwitch("OLD_PO_FILE_OUTPUT", bytewise, [&] { po_file_write(out, "/dev/null", &poHandler); });
            po_file_free(out);
        });
        po_file_free(in);
        std::printf("  libgettextpo alone, %-26s read %6lld, build and write %6lld\n",
                    bytewise ? "byte-wise characters:" : "its own character walk:", read, write);
    }
}

void printXliffFloor(const QByteArray &Bytes)
{
    const qint64 read = bestCpuOf([&] {
        QXmlStreamReader reader(Bytes);
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError())
            std::fprintf(stderr, "XLIFF: %s\n", qPrintable(reader.errorString()));
    });
    std::printf("  QXmlStreamReader alone, every token:          read %6lld\n", read);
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

    const TRunTimes exportPo = BestRunOf(5, nothing, [&] { return run({"export", language, "bench.lng", "bench.po"}); });
    const TRunTimes exportXliff = BestRunOf(5, nothing, [&] { return run({"export", language, "bench.lng", "bench.xlf"}); });
    const TRunTimes importPo = BestRunOf(5, nothing, [&] { return run({"import", "bench.po", language}); });
    const TRunTimes importXliff = BestRunOf(5, nothing, [&] { return run({"import", "bench.xlf", language}); });
    QByteArray changed = ReadFileBytes(folder + QStringLiteral("bench.po"));
    changed.replace("msgstr \"Перевод", "msgstr \"Новый перевод");
    WriteFileBytes(folder + QStringLiteral("changed.po"), changed);
    const TRunTimes importChanged = BestRunOf(5, restore, [&] { return run({"import", "changed.po", language}); });
    restore();
    for (const TRunTimes &t : {exportPo, exportXliff, importPo, importXliff, importChanged}) {
        if (t.WallMs < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
    }
    std::printf("zelwinconv, %lld entries (best of five; wall-clock ms / CPU ms):\n", qint64(files.Language.size() - 5 - 1000));
    const auto line = [](const char *What, const TRunTimes &T) { std::printf("  %-44s %6lld / %6lld\n", What, T.WallMs, T.CpuMs); };
    line("export PO", exportPo);
    line("export XLIFF", exportXliff);
    line("import unchanged PO", importPo);
    line("import unchanged XLIFF", importXliff);
    line("import PO with every translation changed", importChanged);
    std::printf("The floor under them (CPU ms):\n");
    printPoFloor(QFile::encodeName(folder + QStringLiteral("bench.po")));
    printXliffFloor(ReadFileBytes(folder + QStringLiteral("bench.xlf")));
    return 0;
}
