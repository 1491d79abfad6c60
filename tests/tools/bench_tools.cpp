// Benchmark, not a test: how long the tools take on a large program. Scans a generated target
// with 20 000 resource strings (a copy of a small executable with a generated Zelwin section)
// and one with 65 534 resource strings and 2 000 forms (200 000 texts), then merges a fully
// translated 20 000-entry language file with the head file, then merges the generated
// 1 000 000-entry set (1 000 forms of 1 000 entries). Each time is the whole process run, the best of five (of
// three for the large target and the 1 000 000-entry set); a scan also gives the scanner's CPU time
// (user and system), the best of the same runs. The 1 000 000-entry merge also gives its CPU time
// (which a busy machine sways less) and its peak memory, beside GNU msgmerge --no-fuzzy-matching
// on the same strings as PO (made by zelwinconv) when msgmerge is installed.
//
//   bench_tools [--million-set DIR | --large-target DIR]
//   bench_tools --measure DIR PROGRAM [ARGS...]   (used by the benchmark itself)
//
// With --million-set it only writes the 1 000 000-entry language file "big.ru.lng" and its
// head file "big.lng" into DIR (to profile the updater, or to compare its output). With
// --large-target it only writes the large target "largeprogram" into DIR (to profile the
// scanner, or to compare its output).

#include "benchtiming.h"
#include "generatedlang.h"
#include "toolfixture.h"

#include "langfile/LangFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <vector>

extern char **environ;

namespace {

constexpr int StringCount = 20000;
// The large target: every identifier a resource string can have (16 bits, none twice, the
// mark's taken), and 2 000 forms whose labels make up the rest of 200 000 texts.
constexpr int LargeStringCount = 65534;
constexpr int LargeFormCount = 2000;
constexpr int LabelsPerForm = 68;
constexpr int MillionSetForms = 1000;
constexpr int MillionSetEntries = 1000;

const QString MillionLanguage = QStringLiteral("big.ru.lng");
const QString MillionHead = QStringLiteral("big.lng");

// The generated language and head files of 1 000 000 entries in Folder; the language file's
// lines, to restore it before each merge.
QStringList writeMillionSet(const QString &Folder)
{
    const TGeneratedLangFiles files = GenerateLangFiles(MillionSetForms, MillionSetEntries);
    WriteLangFile(Folder + MillionHead, files.Head);
    WriteLangFile(Folder + MillionLanguage, files.Language);
    return files.Language;
}

// What one process run took: wall-clock and CPU time (user + system) and its peak resident
// memory, as the kernel counts them; Ok is false when it could not run or failed.
struct ProcessFigures
{
    bool Ok = false;
    double WallMs = 0;
    double CpuMs = 0;
    double PeakMb = 0;
};

// Runs Program straight from this process. The kernel counts into a child's peak memory what
// it had before its exec, and a child of this process starts as a copy of it: the peak is only
// the program's own when this process is small (see measureFromSmallProcess).
ProcessFigures runMeasured(const QString &Program, const QStringList &Args, const QString &WorkDir)
{
    ProcessFigures figures;
    std::vector<QByteArray> argBytes{QFile::encodeName(Program)};
    for (const QString &a : Args)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(WorkDir).constData());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return figures;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return figures;
    figures.WallMs = ElapsedMs(timer);
    figures.CpuMs = double(CpuMs(usage));
    figures.PeakMb = usage.ru_maxrss / 1024.0;
    figures.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

// Runs Program through a new, small instance of this benchmark ("--measure"), so that the peak
// memory is the program's own and not that of the million lines this process holds.
ProcessFigures measureFromSmallProcess(const QString &Program, const QStringList &Args, const QString &WorkDir)
{
    QProcess helper;
    helper.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--measure"), WorkDir, Program} + Args);
    ProcessFigures figures;
    if (!helper.waitForFinished(-1) || helper.exitCode() != 0)
        return figures;
    const QStringList fields = QString::fromLatin1(helper.readAllStandardOutput()).split(QLatin1Char(' '));
    if (fields.size() != 3)
        return figures;
    figures.WallMs = fields[0].toDouble();
    figures.CpuMs = fields[1].toDouble();
    figures.PeakMb = fields[2].toDouble();
    figures.Ok = true;
    return figures;
}

// The best wall-clock and CPU times of Runs runs and the largest peak; Prepare runs before each.
template <typename Prepare, typename Run>
ProcessFigures bestOf(int Runs, Prepare prepare, Run run)
{
    ProcessFigures best;
    for (int i = 0; i < Runs; ++i) {
        prepare();
        const ProcessFigures f = run();
        if (!f.Ok)
            return f;
        best.WallMs = i == 0 ? f.WallMs : std::min(best.WallMs, f.WallMs);
        best.CpuMs = i == 0 ? f.CpuMs : std::min(best.CpuMs, f.CpuMs);
        best.PeakMb = std::max(best.PeakMb, f.PeakMb);
        best.Ok = true;
    }
    return best;
}

void printFigures(const char *what, const ProcessFigures &f)
{
    std::printf("%s: %.0f ms wall, %.0f ms CPU, peak %.0f MB\n", what, f.WallMs, f.CpuMs, f.PeakMb);
}

// A target with Strings resource strings (the mark among them) and Forms forms of
// LabelsPerForm labels each.
TargetFiles generatedTarget(int Strings, int Forms)
{
    TargetFiles files;
    ResStringEntry mark;
    mark.Identifier = 65114;
    mark.Unit = QStringLiteral("ZELWIN.Localizer");
    mark.Name = QStringLiteral("rsZelwinMark");
    mark.Text = QStringLiteral("*ZELWIN*Mark*");
    files.Strings.append(mark);
    for (int i = 0; i < Strings; ++i) {
        ResStringEntry e;
        e.Identifier = quint32(65535 - i);
        if (e.Identifier == mark.Identifier)
            e.Identifier = quint32(65535 - Strings);
        e.Unit = QStringLiteral("Unit%1").arg(i % 20);
        e.Name = QStringLiteral("rsMessage%1").arg(i);
        e.Text = QStringLiteral("Сообщение номер %1\r\nс переносом строки").arg(i);
        files.Strings.append(e);
    }
    for (int f = 0; f < Forms; ++f) {
        const QString form = QStringLiteral("TForm%1").arg(f);
        QList<QPair<QString, QString>> labels;
        for (int l = 0; l < LabelsPerForm; ++l)
            labels.append({QStringLiteral("lbl%1").arg(l), QStringLiteral("Надпись %1 формы %2").arg(l).arg(f)});
        files.Forms.append({form, LabelForm(form, labels)});
    }
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZELWIN_BIN_DIR"))
        qputenv("ZELWIN_BIN_DIR", ZELWIN_BIN_DIR_DEFAULT);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 3 && args[0] == QLatin1String("--measure")) {
        const ProcessFigures f = runMeasured(args[2], args.mid(3), args[1]);
        std::printf("%.1f %.1f %.1f", f.WallMs, f.CpuMs, f.PeakMb);
        return f.Ok ? 0 : 1;
    }
    if (args.size() == 2 && args[0] == QLatin1String("--million-set")) {
        writeMillionSet(args[1] + QLatin1Char('/'));
        return 0;
    }
    const auto buildLargeTarget = [](const QString &Path, QString *Error) {
        return BuildTarget(generatedTarget(LargeStringCount, LargeFormCount), Path, Error);
    };
    if (args.size() == 2 && args[0] == QLatin1String("--large-target")) {
        QString error;
        if (buildLargeTarget(args[1] + QStringLiteral("/largeprogram"), &error))
            return 0;
        std::fprintf(stderr, "cannot build the target: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');

    const QString target = folder + QStringLiteral("bigprogram");
    const QString largeTarget = folder + QStringLiteral("largeprogram");
    QString error;
    if (!BuildTarget(generatedTarget(StringCount, 0), target, &error)
        || !buildLargeTarget(largeTarget, &error)) {
        std::fprintf(stderr, "cannot build the target: %s\n", qPrintable(error));
        return 1;
    }

    const QString scanner = ToolDir() + QStringLiteral("zelwinscan");
    const auto scanOf = [&](const QString &program) {
        const ToolRun run = RunTool(scanner, {program, folder}, folder);
        if (run.ExitCode != 0)
            std::fprintf(stderr, "%s\n", qPrintable(run.Output));
        return run.ExitCode == 0;
    };
    const auto scan = [&] { return scanOf(target); };
    QFile::remove(folder + QStringLiteral("bigprogram.lng"));
    const auto nothing = [] {};
    const TRunTimes firstScan = BestRunOf(1, nothing, scan);
    const TRunTimes rescan = BestRunOf(5, nothing, scan);
    const auto largeScan = [&] { return scanOf(largeTarget); };
    const TRunTimes largeFirstScan = BestRunOf(1, nothing, largeScan);
    const TRunTimes largeRescan = BestRunOf(3, nothing, largeScan);

    const QStringList head = ReadLines(folder + QStringLiteral("bigprogram.lng"));
    QStringList language;
    int entries = 0;
    bool inSections = false;
    for (const QString &line : head) {
        inSections = inSections || line.startsWith(QLatin1Char('['));
        if (line == QStringLiteral("ZelwinFile=head"))
            language.append(QStringLiteral("ZelwinFile=language"));
        else if (inSections && !line.startsWith(QLatin1Char('[')) && !line.contains(QStringLiteral("rsZelwinMark"))) {
            language.append(line.section(QLatin1Char('='), 0, 0) + QStringLiteral("=Message ") + QString::number(entries));
            ++entries;
        } else {
            language.append(line);
        }
    }
    const QString langPath = folder + QStringLiteral("bigprogram.en.lng");
    const QString merger = ToolDir() + QStringLiteral("zelwinmerge");
    const qint64 merge = BestOfMs(5, [&] {
        WriteLines(langPath, language);
        return RunTool(merger, {QStringLiteral("bigprogram.en.lng"), QStringLiteral("bigprogram.lng"), QStringLiteral("-!")}, folder)
                   .ExitCode == 0;
    });

    const QStringList millionLanguage = writeMillionSet(folder);
    const double inputMb = (QFileInfo(folder + MillionLanguage).size() + QFileInfo(folder + MillionHead).size()) / 1048576.0;
    const ProcessFigures millionMerge = bestOf(
        3, [&] { WriteLangFile(folder + MillionLanguage, millionLanguage); },
        [&] { return measureFromSmallProcess(merger, {MillionLanguage, MillionHead, QStringLiteral("-!")}, folder); });

    // The peer on the same strings: the language file as PO, the head file as its template.
    const QString msgmerge = QStandardPaths::findExecutable(QStringLiteral("msgmerge"));
    ProcessFigures peer;
    if (!msgmerge.isEmpty()) {
        WriteLangFile(folder + MillionLanguage, millionLanguage);
        const QString converter = ToolDir() + QStringLiteral("zelwinconv");
        // Run without RunTool's time limit: an export of a million entries may take longer.
        if (!runMeasured(converter, {QStringLiteral("export"), MillionLanguage, MillionHead, QStringLiteral("big.ru.po")}, folder).Ok
            || !runMeasured(converter, {QStringLiteral("export"), MillionLanguage, MillionHead, QStringLiteral("big.pot")}, folder).Ok) {
            std::fprintf(stderr, "zelwinconv could not export the 1 000 000-entry set\n");
            return 1;
        }
        peer = measureFromSmallProcess(msgmerge, {QStringLiteral("--no-fuzzy-matching"), QStringLiteral("--quiet"), QStringLiteral("-o"),
                                                 QStringLiteral("merged.po"), QStringLiteral("big.ru.po"), QStringLiteral("big.pot")}, folder);
    }

    if (firstScan.WallMs < 0 || rescan.WallMs < 0 || largeFirstScan.WallMs < 0 || largeRescan.WallMs < 0 || merge < 0 || !millionMerge.Ok) {
        std::fprintf(stderr, "a tool failed\n");
        return 1;
    }
    std::printf("zelwinscan, target with %d resource strings: first scan %lld ms (CPU %lld ms), rescan with versions %lld ms "
                "(CPU %lld ms)\n",
                StringCount, firstScan.WallMs, firstScan.CpuMs, rescan.WallMs, rescan.CpuMs);
    std::printf("zelwinscan, target with %d resource strings and %d forms of %d labels: first scan %lld ms (CPU %lld ms), "
                "rescan %lld ms (CPU %lld ms)\n",
                LargeStringCount, LargeFormCount, LabelsPerForm, largeFirstScan.WallMs, largeFirstScan.CpuMs, largeRescan.WallMs,
                largeRescan.CpuMs);
    std::printf("zelwinmerge, language file with %d translated entries: %lld ms\n", entries, merge);
    std::printf("generated set of %d entries: language file and head file %.1f MB together\n",
                MillionSetForms * MillionSetEntries, inputMb);
    printFigures("zelwinmerge -!, generated set", millionMerge);
    if (msgmerge.isEmpty())
        std::printf("GNU msgmerge is not installed: no figures of the peer\n");
    else if (!peer.Ok)
        std::printf("GNU msgmerge failed on the same strings as PO\n");
    else
        printFigures("GNU msgmerge --no-fuzzy-matching, the same strings as PO", peer);
    return 0;
}
