// Start-up cost of the localizer runtime for qtdemo: the same program built without the
// runtime, with the runtime and no language file, with a language file that translates every
// text, and with that file grown by 100 000 and 1 000 000 tr() texts (the first start, which
// makes the file's index, and the later ones, which map it), beside the program without the
// runtime answering the same texts with Qt's QTranslator from a .qm that Qt's lrelease made.
// Each is started many times with --dump-texts (every window built, every text read, then the
// program ends); wall-clock time, CPU time and peak resident memory are taken of each start.
// Given the path of another build of qtdemo in ZELWIN_BENCH_OTHER_QTDEMO, that build is started
// with the same files in the same turns (a build from before a change, for figures before and
// after). A timer harness, not a test: "bench_qtdemo_startup [starts]".

#include "packagebuild.h"

#include "langfile/LangFile.h"
#include "langfile/TrTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

// The tr() context of the texts added to the language file.
constexpr char BenchContext[] = "ZelwinBench";

struct TVariant
{
    TVariant(QString What, QString Program, QProcessEnvironment Environment)
        : What(std::move(What)), Program(std::move(Program)), Environment(std::move(Environment))
    {
    }

    QString What;
    QString Program;
    QProcessEnvironment Environment;
    // A folder emptied before each start: the runtime's cache, for the first start.
    QString EmptiedFirst;
    QList<double> Times;    // wall-clock ms
    QList<double> CpuTimes; // user + system ms of the program: less swayed by a busy machine
    QList<double> PeakMiB;  // peak resident memory
};

// Starts Program with --dump-texts, its output thrown away, and waits for it; false when it
// does not end with status 0.
bool TimeStart(TVariant &Variant)
{
    if (!Variant.EmptiedFirst.isEmpty())
        QDir(Variant.EmptiedFirst).removeRecursively();
    // The peak of this program so far is forgotten ("5": the peak resident memory is set to
    // the present one): the started program's peak begins as this program's.
    if (QFile clear(QStringLiteral("/proc/self/clear_refs")); clear.open(QIODevice::WriteOnly))
        clear.write("5");
    QList<QByteArray> env;
    const QStringList names = Variant.Environment.keys();
    for (const QString &name : names)
        env.append((name + QLatin1Char('=') + Variant.Environment.value(name)).toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QByteArray program = QFile::encodeName(Variant.Program);
    QByteArray option("--dump-texts");
    char *argv[] = {program.data(), option.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    Variant.Times.append(timer.nsecsElapsed() / 1e6);
    Variant.CpuTimes.append((usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    Variant.PeakMiB.append(usage.ru_maxrss / 1024.0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(QList<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

QString Spread(const QList<double> &Values)
{
    const auto [low, high] = std::minmax_element(Values.cbegin(), Values.cend());
    return QString::number(*low, 'f', 1) + QLatin1Char('-') + QString::number(*high, 'f', 1);
}

// Base, the program's translated language file, with Count tr() texts "Text <i>" added. Written
// a block at a time: this program's own peak memory stays below the programs it measures (a
// started program's peak counts that of its parent as it starts).
void AddTexts(const QString &Base, const QString &Path, int Count)
{
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ReadLangFileBytes(Base)) < 0)
        qFatal("cannot write %s", qPrintable(Path));
    QByteArray block;
    AppendLangLine(&block, QStringLiteral("[tr ") + QLatin1String(BenchContext) + QLatin1Char(']'));
    for (int i = 0; i < Count; ++i) {
        const QString key = TrKeyText(TrKey(BenchContext, "Text " + QByteArray::number(i), ""));
        AppendLangLine(&block, key + QStringLiteral("=Текст ") + QString::number(i));
        if (block.size() > (1 << 20) || i + 1 == Count) {
            if (file.write(block) != block.size())
                qFatal("cannot write %s", qPrintable(Path));
            block.clear();
        }
    }
}

// The same texts as Qt's translation source, made into Path (a .qm) by Qt's lrelease.
void ReleaseTexts(const QString &Path, int Count)
{
    const QString source = Path + QStringLiteral(".ts");
    {
        QFile ts(source);
        if (!ts.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(source));
        QTextStream out(&ts);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n<context>\n<name>"
            << BenchContext << "</name>\n";
        for (int i = 0; i < Count; ++i)
            out << "<message><source>Text " << i << "</source><translation>Текст " << i << "</translation></message>\n";
        out << "</context>\n</TS>\n";
    }
    const TRunResult released = RunToEnd(QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease"),
                                         {QStringLiteral("-silent"), source, QStringLiteral("-qm"), Path});
    QFile::remove(source);
    if (!released.Ok)
        qFatal("%s", qPrintable(released.Output));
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
    plain.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    plain.remove(QStringLiteral("ZELWIN_LANGUAGE_FILE"));
    const auto withFile = [&plain](const QString &File) {
        QProcessEnvironment e = plain;
        e.insert(QStringLiteral("ZELWIN_LANGUAGE_FILE"), File);
        return e;
    };
    const auto withCatalogue = [&plain](const QString &Catalogue) {
        QProcessEnvironment e = plain;
        e.insert(QStringLiteral("QTDEMO_QM"), Catalogue);
        return e;
    };

    QList<TVariant> variants{{QStringLiteral("without the runtime"), QStringLiteral(QTDEMO_PLAIN), plain},
                             {QStringLiteral("runtime, no language file"), QStringLiteral(QTDEMO), plain},
                             {QStringLiteral("runtime, language file translating all"), QStringLiteral(QTDEMO), withFile(languageFile)}};
    const QString other = qEnvironmentVariable("ZELWIN_BENCH_OTHER_QTDEMO");
    if (!other.isEmpty())
        variants.append({QStringLiteral("other build, no language file"), other, plain});
    for (const int count : {100000, 1000000}) {
        const QString size = count == 100000 ? QStringLiteral("100 000") : QStringLiteral("1 000 000");
        const QString file = dir.filePath(QStringLiteral("qtdemo.de%1.lng").arg(count));
        const QString catalogue = dir.filePath(QStringLiteral("bench%1.qm").arg(count));
        AddTexts(languageFile, file, count);
        ReleaseTexts(catalogue, count);
        TVariant first{QStringLiteral("runtime, +%1 texts, first start").arg(size), QStringLiteral(QTDEMO), withFile(file)};
        first.Environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("first")));
        first.EmptiedFirst = dir.filePath(QStringLiteral("first"));
        variants.append(first);
        variants.append({QStringLiteral("runtime, +%1 texts, index mapped").arg(size), QStringLiteral(QTDEMO), withFile(file)});
        variants.append({QStringLiteral("Qt's QTranslator, .qm of %1 texts").arg(size), QStringLiteral(QTDEMO_PLAIN), withCatalogue(catalogue)});
        if (!other.isEmpty())
            variants.append({QStringLiteral("other build, +%1 texts").arg(size), other, withFile(file)});
    }
    // One start of each first, so that every variant finds its files in the page cache (and
    // the index made); then the variants take turns, so that a change in the machine's load
    // falls on all of them.
    for (TVariant &variant : variants) {
        if (!TimeStart(variant))
            qFatal("%s did not start and end", qPrintable(variant.What));
        variant.Times.clear();
        variant.CpuTimes.clear();
        variant.PeakMiB.clear();
    }
    for (int i = 0; i < runs; ++i) {
        for (TVariant &variant : variants) {
            if (!TimeStart(variant))
                qFatal("%s did not start and end", qPrintable(variant.What));
        }
    }

    QTextStream out(stdout);
    out << "qtdemo --dump-texts, " << runs << " starts each; language file with " << translated.size()
        << " translated texts\n";
    out << "medians (lowest-highest): wall-clock ms (overhead), CPU ms (overhead), peak resident MiB\n";
    const double base = Median(variants.first().Times);
    const double cpuBase = Median(variants.first().CpuTimes);
    for (const TVariant &variant : variants) {
        const double median = Median(variant.Times);
        const double cpu = Median(variant.CpuTimes);
        out << qSetFieldWidth(44) << Qt::left << variant.What << qSetFieldWidth(0) << Qt::fixed << qSetRealNumberPrecision(1)
            << median << " (" << Spread(variant.Times) << ") ms (" << median - base << "), " << cpu << " ms ("
            << cpu - cpuBase << "), " << Median(variant.PeakMiB) << " MiB\n";
    }
    return 0;
}
