// Benchmark, not a test: zelwinconv on a generated set (language file, backup, head file) of
// 100 000 entries in sections of 100, or as many as --entries asks. Every direction is run:
// export to PO, XLIFF and TS, and import of a file of each format in which every translation
// changed (every entry rewritten, then the file and its backup written). Each figure is the
// whole process run, --runs times (five unless asked): wall-clock time, the process's own CPU
// time (user + system), which a busy machine sways less, and its peak resident memory, each as
// the median with the lowest and highest run.
//
// Beside each, lconvert does the same conversion of the same strings in the same run: an
// export is lconvert writing that format from the TS file zelwinconv wrote (the TS export from
// the PO file), an import is lconvert reading the changed file and writing TS (the TS import
// writing PO). With --before, the zelwinconv of that program folder runs too, and every file it
// writes, its report and its exit code must equal those of this build's, or the benchmark fails.
//
// Below them, the floor under the formats' libraries: the same PO file read and written by
// libgettextpo alone (with gettext's own character walk and with the byte-wise one zelwinconv
// asks for), and the same XLIFF file read by QXmlStreamReader alone, timed in this process.
//
// bench_zelwinconv [--entries N] [--runs N] [--before <program folder>] [--imports-only] [folder]:
// with a folder, the generated files and the exchange files stay there afterwards (for a
// profiler); --imports-only measures the imports alone, of files exported once.

#include "benchtiming.h"
#include "generatedlang.h"
#include "toolfixture.h"

#include "langfile/LangFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QXmlStreamReader>

#include <gettext-po.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

qint64 threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Runs of each figure below the processes' (--runs).
int floorRuns = 5;

// The best CPU time of floorRuns runs of Run in this thread.
template <typename Run>
qint64 bestCpuOf(Run run)
{
    qint64 best = -1;
    for (int i = 0; i < floorRuns; ++i) {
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


// One run of a program: its times, its peak memory and what it printed.
struct ProcessRun
{
    int ExitCode = -1;
    qint64 WallMs = 0, CpuMs = 0, PeakKiB = 0;
    QByteArray Output;
};

// Runs Program with Args in Dir and waits for it; standard output and error go to a file.
ProcessRun runProcess(const QString &Program, const QStringList &Args, const QString &Dir)
{
    const QByteArray outputPath = QFile::encodeName(Dir + QStringLiteral("output.txt"));
    std::vector<QByteArray> words{QFile::encodeName(Program)};
    for (const QString &a : Args)
        words.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const QByteArray dir = QFile::encodeName(Dir);
    ProcessRun run;
    // A child's peak counts the pages of this process it had until it started the program:
    // what this process freed goes back first, so that the peak is the program's.
    ::malloc_trim(0);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open(outputPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::chdir(dir.constData()) != 0)
            _exit(127);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.WallMs = timer.elapsed();
    run.CpuMs = CpuMs(usage);
    run.PeakKiB = usage.ru_maxrss;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Output = ReadFileBytes(QFile::decodeName(outputPath));
    return run;
}

// The median, lowest and highest of some figures, as "median (lowest-highest)".
QByteArray spread(std::vector<qint64> Figures, qint64 Divisor = 1)
{
    std::sort(Figures.begin(), Figures.end());
    const auto at = [&](size_t i) { return QByteArray::number(Figures[i] / Divisor); };
    return at(Figures.size() / 2) + " (" + at(0) + "-" + at(Figures.size() - 1) + ")";
}

QByteArray digest(const QByteArray &Bytes)
{
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex().left(16);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZELWIN_BIN_DIR"))
        qputenv("ZELWIN_BIN_DIR", ZELWIN_BIN_DIR_DEFAULT);
    QStringList args = app.arguments().mid(1);
    const auto option = [&args](const QString &Name, const QString &Default) {
        const qsizetype at = args.indexOf(Name);
        if (at < 0 || at + 1 >= args.size())
            return Default;
        const QString value = args.at(at + 1);
        args.remove(at, 2);
        return value;
    };
    const int entries = option(QStringLiteral("--entries"), QStringLiteral("100000")).toInt();
    const int runs = std::max(1, option(QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    const QString before = option(QStringLiteral("--before"), QString());
    const bool importsOnly = args.removeAll(QStringLiteral("--imports-only")) > 0;
    floorRuns = runs;
    // Each line as soon as it is measured: a run at a million entries takes a while.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir temporary;
    const QString kept = args.isEmpty() ? QString() : QDir(args.at(0)).absolutePath();
    if (!kept.isEmpty() && !QDir().mkpath(kept)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(kept));
        return 1;
    }
    const QString folder = (kept.isEmpty() ? temporary.path() : kept) + QLatin1Char('/');
    const QString language = QStringLiteral("bench.ru.lng");
    {
        const TGeneratedLangFiles files = GenerateLangFiles(std::max(1, entries / 100), 100);
        WriteLangFile(folder + QStringLiteral("bench.lng"), files.Head);
        WriteLangFile(folder + language, files.Language);
        WriteLangFile(folder + language + QStringLiteral(".bak"), files.Backup);
    }
    const QByteArray languageBytes = ReadFileBytes(folder + language);
    const QByteArray backupBytes = ReadFileBytes(folder + language + QStringLiteral(".bak"));
    const qint64 inputBytes = QFileInfo(folder + QStringLiteral("bench.lng")).size() + languageBytes.size() + backupBytes.size();
    // An import that changes the file makes the old file the backup: both go back.
    const auto restore = [&] {
        WriteFileBytes(folder + language, languageBytes);
        WriteFileBytes(folder + language + QStringLiteral(".bak"), backupBytes);
    };

    struct Program
    {
        const char *Name;
        QString Path;
    };
    std::vector<Program> programs{{"zelwinconv", ToolDir() + QStringLiteral("zelwinconv")}};
    if (!before.isEmpty())
        programs.push_back({"zelwinconv before", before + QStringLiteral("/zelwin5/zelwinconv")});
    const QString lconvert = QStringLiteral("/usr/lib/qt6/bin/lconvert");

    // What a run left: its exit code, its report and the files it wrote, to compare programs.
    const auto outcome = [&](const ProcessRun &R, const QStringList &Written) {
        QByteArray o = QByteArray::number(R.ExitCode) + ' ' + digest(R.Output);
        for (const QString &w : Written)
            o += ' ' + digest(ReadFileBytes(folder + w));
        return o;
    };
    bool failed = false;
    std::printf("zelwinconv, %d entries, input %lld MB (three files); %d runs each: median (lowest-highest)\n", entries,
                inputBytes >> 20, runs);
    std::printf("  %-24s %-18s %-22s %-22s %s\n", "direction", "program", "wall ms", "CPU ms", "peak MB");
    // Measures one direction: every program, then lconvert on the same strings.
    const auto direction = [&](const char *What, const QStringList &Args, const QStringList &Written, bool Import,
                               const QStringList &LconvertArgs) {
        QByteArray first;
        for (const Program &p : programs) {
            std::vector<qint64> wall, cpu, peak;
            QByteArray seen;
            for (int i = 0; i < runs; ++i) {
                if (Import)
                    restore();
                const ProcessRun r = runProcess(p.Path, Args, folder);
                if (r.ExitCode != 0) {
                    std::fprintf(stderr, "%s %s: exit %d\n%s\n", p.Name, What, r.ExitCode, r.Output.constData());
                    failed = true;
                    return;
                }
                wall.push_back(r.WallMs), cpu.push_back(r.CpuMs), peak.push_back(r.PeakKiB);
                seen = outcome(r, Written);
            }
            if (first.isEmpty()) {
                first = seen;
            } else if (seen != first) {
                std::fprintf(stderr, "%s: %s differs from zelwinconv: %s against %s\n", What, p.Name, seen.constData(),
                             first.constData());
                failed = true;
            }
            std::printf("  %-24s %-18s %-22s %-22s %s\n", What, p.Name, spread(wall).constData(), spread(cpu).constData(),
                        spread(peak, 1024).constData());
        }
        std::vector<qint64> wall, cpu, peak;
        for (int i = 0; i < runs; ++i) {
            const ProcessRun r = runProcess(lconvert, LconvertArgs, folder);
            if (r.ExitCode != 0) {
                std::fprintf(stderr, "lconvert %s: exit %d\n%s\n", What, r.ExitCode, r.Output.constData());
                failed = true;
                return;
            }
            wall.push_back(r.WallMs), cpu.push_back(r.CpuMs), peak.push_back(r.PeakKiB);
        }
        std::printf("  %-24s %-18s %-22s %-22s %s\n", What, "lconvert", spread(wall).constData(), spread(cpu).constData(),
                    spread(peak, 1024).constData());
    };
    // lconvert's exports start from zelwinconv's TS file, made once beforehand.
    if (runProcess(programs.front().Path, {"export", language, "bench.lng", "bench.ts"}, folder).ExitCode != 0) {
        std::fprintf(stderr, "the TS export failed\n");
        return 1;
    }
    if (importsOnly) {
        // The files the imports start from, made once.
        for (const char *out : {"bench.po", "bench.xlf"}) {
            if (runProcess(programs.front().Path, {"export", language, "bench.lng", out}, folder).ExitCode != 0) {
                std::fprintf(stderr, "the export %s failed\n", out);
                return 1;
            }
        }
    } else {
        direction("export PO", {"export", language, "bench.lng", "bench.po"}, {"bench.po"}, false,
                  {"-i", "bench.ts", "-o", "lconvert.po"});
        direction("export XLIFF", {"export", language, "bench.lng", "bench.xlf"}, {"bench.xlf"}, false,
                  {"-i", "bench.ts", "-o", "lconvert.xlf"});
        direction("export TS", {"export", language, "bench.lng", "bench.ts"}, {"bench.ts"}, false,
                  {"-i", "bench.po", "-o", "lconvert.ts"});
    }
    for (const char *suffix : {"po", "xlf", "ts"}) {
        QByteArray changed = ReadFileBytes(folder + QStringLiteral("bench.") + QLatin1String(suffix));
        changed.replace("Перевод", "Новый перевод");
        WriteFileBytes(folder + QStringLiteral("changed.") + QLatin1String(suffix), changed);
    }
    const QStringList importWritten{language, language + QStringLiteral(".import.bak")};
    direction("import PO", {"import", "changed.po", language}, importWritten, true, {"-i", "changed.po", "-o", "lconvert.ts"});
    direction("import XLIFF", {"import", "changed.xlf", language}, importWritten, true,
              {"-i", "changed.xlf", "-o", "lconvert.ts"});
    direction("import TS", {"import", "changed.ts", language}, importWritten, true, {"-i", "changed.ts", "-o", "lconvert.po"});
    restore();
    if (failed)
        return 1;
    std::printf("The floor under them (CPU ms):\n");
    printPoFloor(QFile::encodeName(folder + QStringLiteral("bench.po")));
    printXliffFloor(ReadFileBytes(folder + QStringLiteral("bench.xlf")));
    return 0;
}
