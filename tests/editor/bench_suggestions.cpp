// Benchmark (not a test): the suggestions for a row as the panel asks for them when the
// cursor moves, over a million entries: a table of 600 000 rows and a backup of 400 000
// entries, the texts made of words of a common vocabulary as a program's texts are. Prints
// the median and worst over many rows, in elapsed time and in the CPU time of the query, which
// a busy machine sways less; the target is under 50 ms for the worst. Also prints a digest of
// every suggestion given, so that a faster index can be seen to give the same.
#include "benchtiming.h"
#include "editor/suggestions.h"

#include <QCryptographicHash>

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

} // namespace

int main()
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

    TSuggestionIndex index;
    QElapsedTimer build;
    build.start();
    index.Build(table, {backup});
    std::printf("index of %d entries built in %.0f ms\n", TableRows + BackupEntries, ElapsedMs(build));

    QList<double> ms;
    QList<double> cpuMs;
    QCryptographicHash digest(QCryptographicHash::Sha1);
    int offered = 0;
    for (int i = 0; i < AskedRows; ++i) {
        const int row = 1 + int((qint64(i) * 1999993) % TableRows);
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
    std::printf("suggestions for %d rows of 1 000 000 entries\n", AskedRows);
    printSpread("  elapsed", ms);
    printSpread("  CPU", cpuMs);
    std::printf("suggestions offered: %d, digest %s\n", offered, digest.result().toHex().constData());
    return 0;
}
