// Benchmark (not a test): the checks and the statistics of a table of 100 000 rows, as the
// jump to the next remark, the count after a save and the project tab compute them. Prints
// the median and worst of several runs; the target is under 100 ms for all checks and the
// statistics together. Also the suggestions for a row (target under 20 ms) and "translate all
// exact matches" (target under 1 s), over the same table and a backup of as many entries, and
// over a million rows that share a thousand texts (target under 2 s).
#include "benchtiming.h"
#include "editor/suggestions.h"
#include "editor/translationchecks.h"
#include "editor/translationstats.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rows = 100000;
constexpr int RowsPerSection = 100;
constexpr int Runs = 9;

const QStringList HumanizedHeader{QStringLiteral("Humanize=1"), QStringLiteral("HumanizedCR=\\r"),
                                  QStringLiteral("HumanizedCRLF=\\r\\n"), QStringLiteral("HumanizedLF=\\n")};

TTableTexts generatedTable()
{
    TTableTexts t;
    for (QStringList *column : {&t.Markers, &t.Names, &t.Programs, &t.Translations, &t.Previous}) {
        column->reserve(Rows + 1);
        column->append(QString());
    }
    for (int row = 1; row <= Rows; ++row) {
        const bool isSection = row % RowsPerSection == 1;
        t.Markers.append(row % 7 == 0 ? QStringLiteral("!") : QString());
        t.Names.append(isSection ? QStringLiteral("[TForm%1]").arg(row / RowsPerSection)
                                 : QStringLiteral("Button%1.Caption").arg(row % RowsPerSection));
        // One row in five lost its colon.
        t.Programs.append(isSection ? QString() : QStringLiteral("&Открыть\\r\\nфайл проекта номер %1:").arg(row));
        t.Translations.append(isSection ? QString()
                                        : QStringLiteral("&Open\\r\\nthe project file number %1%2")
                                              .arg(row)
                                              .arg(row % 5 ? QStringLiteral(":") : QString()));
        t.Previous.append(isSection || row % 3 ? QString() : QStringLiteral("\u2021Open project file %1").arg(row));
    }
    return t;
}

template <typename F>
void measure(const char *What, F &&Run)
{
    QList<double> ms;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        Run();
        ms.append(ElapsedMs(timer));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-52s median %8.2f ms, worst %8.2f ms\n", What, ms[Runs / 2], ms.back());
}

} // namespace

int main()
{
    const TTableTexts table = generatedTable();
    const TTranslationChecks checks(AllCheckKinds, ValueDecoderFromHeader(HumanizedHeader));
    int count = 0;
    measure("all checks over 100 000 rows (count)", [&] { count = checks.Count(table); });
    TTranslationStats stats;
    measure("statistics with the checks over 100 000 rows", [&] { stats = TableStats(table, checks); });
    measure("next remark from the last row (wraps to the top)", [&] { checks.NextProblemRow(table, Rows); });
    std::printf("rows with remarks: %d; %s\n", count, qPrintable(StatsLine(QStringLiteral("table"), stats)));

    // A backup of as many entries, every tenth text a little different from the table's.
    TMemoryFile backup{QStringLiteral("demo.de.lng.bak"), {}, {}};
    for (int row = 1; row <= Rows; ++row) {
        backup.Programs.append(row % 10 ? table.Programs[row] : QStringLiteral("Открыть файл номер %1").arg(row));
        backup.Translations.append(QStringLiteral("Datei %1 öffnen").arg(row));
    }
    TSuggestionIndex index;
    measure("suggestion index of the table and the backup", [&] { index.Build(table, {backup}); });
    int suggested = 0;
    int row = 2;
    measure("suggestions for one row", [&] {
        suggested = int(index.For(table, row).size());
        row += 997;
    });
    int filled = 0;
    measure("rows that \"translate all exact matches\" fills", [&] {
        filled = int(index.SingleExactMatches(table).size());
    });
    std::printf("suggestions for the last row: %d; rows with one exact match: %d\n", suggested, filled);

    // A million rows of a thousand texts, every other row untranslated: each text has a
    // thousand rows, and the fill must not gather their translations again for each of them.
    TTableTexts repeated;
    constexpr int ManyRows = 1000000;
    for (QStringList *column : {&repeated.Markers, &repeated.Names, &repeated.Programs, &repeated.Translations}) {
        column->reserve(ManyRows + 1);
        column->append(QString());
    }
    for (int r = 1; r <= ManyRows; ++r) {
        repeated.Markers.append(r % 2 ? QStringLiteral("!") : QString());
        repeated.Names.append(QStringLiteral("Label%1.Caption").arg(r));
        repeated.Programs.append(QStringLiteral("Текст %1").arg(r / 2 % 1000));
        repeated.Translations.append(r % 2 ? repeated.Programs.back() : QStringLiteral("Text %1").arg(r / 2 % 1000));
    }
    TSuggestionIndex many;
    many.Build(repeated, {});
    measure("\"translate all exact matches\", 1 000 000 rows", [&] { filled = int(many.SingleExactMatches(repeated).size()); });
    std::printf("rows with one exact match of 1 000 000: %d\n", filled);
    return 0;
}
