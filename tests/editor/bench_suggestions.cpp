// Benchmark (not a test): the suggestions for a row as the panel asks for them when the
// cursor moves, over a million entries: a table of 600 000 rows and a backup of 400 000
// entries, the texts made of words of a common vocabulary as a program's texts are. Prints
// the median and worst over many rows, in elapsed time and in the CPU time of the query, which
// a busy machine sways less; the target is under 50 ms for the worst. Also prints a digest of
// every suggestion given, so that a faster index can be seen to give the same.
//
// Prints the build too: its time, its CPU time, the most memory it held above what was held
// before it began and what its index holds at its end.
//
//   bench_suggestions [--set DIR]
//
// With --set, the table and its backup are a set written by bench_translationload --write-set:
// the table loaded as the editor loads bench.ru.lng, the backup read beside it as the program
// reads it for its suggestions.
#include "benchtiming.h"
#include "editor/suggestions.h"
#include "editor/translationstats.h"
#include "platform/freedmemory.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

namespace {

constexpr int TableRows = 600000;
constexpr int BackupEntries = 400000;
constexpr int Vocabulary = 3000;
constexpr int AskedRows = 300;

QStringList words()
{
    const QStringList syllables{"ка", "ло", "ре", "на", "ти", "мо", "пе", "чать", "до", "ку", "мент", "фай",
                                "л", "ско", "пи", "ров", "ать", "от", "кры", "ть", "со", "хра", "нить", "вид"};
    std::mt19937 random(7);
    QStringList list;
    while (list.size() < Vocabulary) {
        QString word;
        const int parts = 2 + int(random() % 3);
        for (int i = 0; i < parts; ++i)
            word += syllables[random() % syllables.size()];
        if (!list.contains(word))
            list.append(word);
    }
    return list;
}

// A text of one to six words; the first words of the vocabulary are the most frequent, as
// "Файл" and "Открыть" are in a program.
QString text(const QStringList &Words, std::mt19937 &Random)
{
    std::geometric_distribution<int> rank(0.004);
    QStringList parts;
    const int count = 1 + int(Random() % 6);
    for (int i = 0; i < count; ++i)
        parts.append(Words[rank(Random) % Words.size()]);
    QString joined = parts.join(QLatin1Char(' '));
    joined[0] = joined[0].toUpper();
    return joined;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void printSpread(const char *What, QList<double> Ms)
{
    std::sort(Ms.begin(), Ms.end());
    std::printf("%s: median %.2f ms, worst %.2f ms\n", What, Ms[Ms.size() / 2], Ms.back());
}

// A size the kernel gives in /proc/self/status ("VmRSS", "VmHWM"), in MiB; -1 when not told.
double statusMiB(const QByteArray &Key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(Key + ':'))
            return line.mid(Key.size() + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

// Starts counting the peak resident size anew from the present size.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The generated table and backup described above.
std::pair<TTableTexts, TMemoryFile> generatedTexts()
{
    const QStringList vocabulary = words();
    std::mt19937 random(11);
    TTableTexts table;
    for (QStringList *column : {&table.Markers, &table.Names, &table.Programs, &table.Translations}) {
        column->reserve(TableRows + 1);
        column->append(QString());
    }
    for (int row = 1; row <= TableRows; ++row) {
        const QString program = text(vocabulary, random);
        const bool translated = row % 4 != 0;
        table.Markers.append(translated ? QString() : QStringLiteral("!"));
        table.Names.append(QStringLiteral("Item%1.Caption").arg(row));
        table.Programs.append(program);
        table.Translations.append(translated ? QStringLiteral("T%1 ").arg(row % 5000) + program.right(5) : program);
    }
    // The backup: an older version, most texts as they are, some changed.
    TMemoryFile backup{QStringLiteral("program.de.lng.bak"), {}, {}};
    for (int i = 0; i < BackupEntries; ++i) {
        const int row = 1 + int(random() % TableRows);
        backup.Programs.append(i % 3 ? table.Programs[row] : text(vocabulary, random));
        backup.Translations.append(QStringLiteral("Alt %1").arg(i));
    }
    return {table, backup};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype setAt = arguments.indexOf(QStringLiteral("--set"));
    const QString setDir = setAt > 0 && setAt + 1 < arguments.size() ? arguments[setAt + 1] : QString();
    TTableTexts table;
    QList<TMemoryFile> memory;
    QList<TMemorySource> sources;
    QString headFile;
    if (setDir.isEmpty()) {
        auto [generated, backup] = generatedTexts();
        table = std::move(generated);
        memory.append(std::move(backup));
    } else {
        const QDir dir(setDir);
        headFile = dir.filePath(QStringLiteral("bench.lng"));
        table = LanguageFileTable(dir.filePath(QStringLiteral("bench.ru.lng")), headFile);
        sources.append({QStringLiteral("bench.ru.lng.bak"), dir.filePath(QStringLiteral("bench.ru.lng.bak"))});
    }
    // The build as the program makes it: the other files read, the index built, what it no
    // longer needs given back.
    ReleaseFreedMemory();
    const double heldBefore = statusMiB("VmRSS");
    resetPeakMemory();
    TSuggestionIndex index;
    QElapsedTimer build;
    build.start();
    const double buildCpu = threadCpuMs();
    if (!sources.isEmpty())
        memory = MemoryOfFiles(table, sources, headFile);
    int entries = int(table.Names.size()) - 1;
    for (const TMemoryFile &file : std::as_const(memory))
        entries += int(file.Programs.size());
    index.Build(table, std::move(memory));
    ReleaseFreedMemory();
    std::printf("index of %d entries built in %.0f ms, CPU %.0f ms; memory above the table: peak %.0f MiB, "
                "index %.0f MiB\n",
                entries, ElapsedMs(build), threadCpuMs() - buildCpu, statusMiB("VmHWM") - heldBefore,
                statusMiB("VmRSS") - heldBefore);

    const int rows = int(table.Names.size()) - 1;
    QList<double> ms;
    QList<double> cpuMs;
    QCryptographicHash digest(QCryptographicHash::Sha1);
    int offered = 0;
    for (int i = 0; i < AskedRows; ++i) {
        const int row = 1 + int((qint64(i) * 1999993) % rows);
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadCpuMs();
        const QList<TSuggestion> suggestions = index.For(table, row);
        cpuMs.append(threadCpuMs() - cpu);
        ms.append(ElapsedMs(timer));
        offered += int(suggestions.size());
        for (const TSuggestion &s : suggestions)
            digest.addData(QStringLiteral("%1|%2|%3|%4|%5\n")
                               .arg(s.Translation, s.Program, s.Source)
                               .arg(s.Percent)
                               .arg(s.Language)
                               .toUtf8());
    }
    std::printf("suggestions for %d rows of %d entries\n", AskedRows, entries);
    printSpread("  elapsed", ms);
    printSpread("  CPU", cpuMs);
    std::printf("suggestions offered: %d, digest %s\n", offered, digest.result().toHex().constData());
    return 0;
}
