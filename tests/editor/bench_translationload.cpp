// Benchmark (not a test): loading a generated language file with its backup and head file of
// 1 000 000 entries in 1 000 sections into the translation grid of the main window, scrolling
// through the table, and saving it. Prints the load time (first and median of three), the
// peak memory of the loads, the time the suggestions of a row take, the frame times of the
// scroll, the save time (and whether the saved file is byte for byte the loaded one), and the
// time the row-by-row merges take on 10 000 entries. The targets at 1 000 000 entries: a load
// under 3 s and 600 MB, a frame median under 4 ms, a save under 1.5 s, the suggestions of a
// row under 50 ms.
//
//   bench_translationload [--entries N] [--switch]
//       N entries in 1 000 sections, 1 000 000 by default; --switch measures the loads and the
//       switches between two language files of that size only
//
// A switch is the user choosing the other language file in the list: it prints the time until
// the grid shows it, the processor time of the window's thread and of the whole program, and
// the longest the window's thread went without taking its events (a timer of 10 ms watches it).
//
// The files are written by a child process (bench_translationload --write-set DIR N), so that
// the peak memory is that of the window alone.
#include "benchtiming.h"
#include "benchwindow.h"
#include "editor/suggestionbuild.h"
#include "editor/translationtable.h"
#include "generatedlang.h"
#include "langfile/LangFile.h"
#include "rowbyrowmerges.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

const QString HeadName = QStringLiteral("bench.lng");
const QString LanguageName = QStringLiteral("bench.ru.lng");
const QString OtherLanguageName = QStringLiteral("bench.de.lng");
constexpr int Sections = 1000;
constexpr int DefaultEntries = 1000000;
// The scroll paints about this many pages spread evenly over the table.
constexpr int ScrollFrames = 2000;
// The suggestions are looked up for about this many rows spread over the table.
constexpr int LookupRows = 50;

void WriteFiles(const QString &folder, const TGeneratedLangFiles &files)
{
    WriteLangFile(folder + LanguageName, files.Language);
    WriteLangFile(folder + LanguageName + QStringLiteral(".bak"), files.Backup);
    WriteLangFile(folder + HeadName, files.Head);
    // The other language of a switch: the same entries with the backup's translations.
    WriteLangFile(folder + OtherLanguageName, files.Backup);
    WriteLangFile(folder + OtherLanguageName + QStringLiteral(".bak"), files.Language);
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The peak resident size of the process so far, in MiB.
double PeakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

// The processor time the calling thread has used, in milliseconds: on a shared machine the
// elapsed time also counts the other programs.
double ThreadCpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// Starts counting the peak resident size anew from the present size.
void ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QByteArray FileBytes(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--write-set") {
        QCoreApplication app(argc, argv);
        WriteFiles(QString::fromLocal8Bit(argv[2]) + QLatin1Char('/'),
                   GenerateLangFiles(Sections, QByteArray(argv[3]).toInt() / Sections));
        return 0;
    }
    int entries = DefaultEntries;
    bool switchOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--entries" && i + 1 < argc)
            entries = qMax(Sections, QByteArray(argv[++i]).toInt());
        else if (QByteArray(argv[i]) == "--switch")
            switchOnly = true;
    }
    TBenchApplication app(argc, argv);
    QTemporaryDir folder;
    const QString dir = folder.path() + QLatin1Char('/');
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--write-set"), folder.path(), QString::number(entries)})
        != 0) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }

    TForm1 form;
    ShowTranslationTab(form);
    QApplication::processEvents();
    form.Dir_lng = dir;
    form.FileName_lng = HeadName;
    form.sComboBox2->addItems({LanguageName, OtherLanguageName});
    form.sComboBox2->setCurrentIndex(0);
    TStringGrid *grid = form.StringGrid1;

    ResetPeakMemory();
    const double baseline = PeakMemoryMiB();
    QList<double> loads;
    QList<double> loadsCpu;
    int lines = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = ThreadCpuMs();
        lines = form.LoadTranslate();
        loadsCpu.append(ThreadCpuMs() - cpu);
        loads.append(ElapsedMs(timer));
    }
    const double peak = PeakMemoryMiB();
    // The suggestion index is built on a worker thread after each load; how long it goes on
    // after the last load, and the peak with it.
    QElapsedTimer suggestTimer;
    suggestTimer.start();
    form.findChild<TSuggestionBuild *>()->Index();
    const double suggestMs = ElapsedMs(suggestTimer);
    const double suggestPeak = PeakMemoryMiB();
    std::printf("load of %d lines (%d rows): first %.0f ms, median of 3 %.0f ms; CPU time of the window's thread: "
                "best of 3 %.0f ms\n",
                lines, grid->RowCount() - 1, loads.first(), Median(loads),
                *std::min_element(loadsCpu.cbegin(), loadsCpu.cend()));
    std::printf("peak memory of the loads: %.0f MiB (%.0f MiB with the window shown, before the first load)\n", peak,
                baseline);
    std::printf("suggestion index ready %.0f ms after the last load; peak memory with it %.0f MiB\n", suggestMs,
                suggestPeak);

    // Switches to the other file and back, as the user chooses it in the list.
    QList<double> switches, switchesCpu, switchesProcessCpu, stalls;
    for (int run = 0; run < 4; ++run) {
        form.sComboBox2->setCurrentIndex(1 - form.sComboBox2->currentIndex());
        QElapsedTimer timer;
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            longest = qMax(longest, ElapsedMs(sinceTick));
            sinceTick.start();
        });
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const double cpu = ThreadCpuMs();
        timer.start();
        sinceTick.start();
        watch.start();
        form.sComboBox2Select();
        switches.append(ElapsedMs(timer));
        watch.stop();
        switchesCpu.append(ThreadCpuMs() - cpu);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        switchesProcessCpu.append(double(CpuMs(after) - CpuMs(before)));
        stalls.append(qMax(longest, ElapsedMs(sinceTick)));
        // What follows the switch beside the window before the next one.
        QApplication::processEvents();
        form.findChild<TSuggestionBuild *>()->Index();
    }
    std::printf("file switch of %d rows: median of %lld %.0f ms (%.0f-%.0f); CPU of the window's thread median %.0f ms, "
                "of the program %.0f ms; longest pause of the window's thread median %.0f ms, worst %.0f ms\n",
                grid->RowCount() - 1, qint64(switches.size()), Median(switches),
                *std::min_element(switches.cbegin(), switches.cend()), *std::max_element(switches.cbegin(), switches.cend()),
                Median(switchesCpu), Median(switchesProcessCpu), Median(stalls),
                *std::max_element(stalls.cbegin(), stalls.cend()));
    if (switchOnly)
        return 0;

    // The suggestions of a row, as each move of the cursor asks them, for rows spread over the
    // table.
    const TTableTexts table{grid->Cols(TGridColumns::Marker), grid->Cols(form.GridColumns.Comp),
                            grid->Cols(form.GridColumns.Sour), grid->Cols(form.GridColumns.Dest),
                            grid->Cols(form.GridColumns.Old)};
    const TSuggestionIndex &index = form.findChild<TSuggestionBuild *>()->Index();
    QList<double> lookups;
    int offered = 0;
    for (int row = 2; row < grid->RowCount(); row += qMax(1, grid->RowCount() / LookupRows)) {
        QElapsedTimer timer;
        timer.start();
        offered += int(index.For(table, row).size());
        lookups.append(ElapsedMs(timer));
    }
    std::sort(lookups.begin(), lookups.end());
    std::printf("suggestions of a row: %lld rows, median %.1f ms, worst %.1f ms (%d suggestions in all)\n",
                qint64(lookups.size()), lookups.at(lookups.size() / 2), lookups.last(), offered);

    // Pages spread evenly from the top to the end, each painted at once.
    QList<double> frames;
    const int page = qMax(1, grid->VisibleRowCount());
    const int stride = qMax(page, grid->RowCount() / ScrollFrames);
    for (int top = 1; top < grid->RowCount(); top += stride) {
        QElapsedTimer timer;
        timer.start();
        grid->SetTopRow(top);
        grid->viewport()->repaint();
        frames.append(ElapsedMs(timer));
    }
    std::sort(frames.begin(), frames.end());
    std::printf("scroll through the table: %lld pages of %d rows, every %d rows, frame median %.2f ms, 99th percentile %.2f ms, "
                "worst %.2f ms\n",
                qint64(frames.size()), page, stride, frames.at(frames.size() / 2), frames.at(frames.size() * 99 / 100),
                frames.last());

    // A save of the whole table, as after an edit; nothing changed, so the file must come out
    // as it was read.
    const QByteArray loaded = FileBytes(dir + LanguageName);
    QList<double> saves;
    for (int run = 0; run < 3; ++run) {
        form.flagModifyGrid = true;
        QElapsedTimer timer;
        timer.start();
        form.SaveTranslate(false, false);
        saves.append(ElapsedMs(timer));
    }
    const bool identical = FileBytes(dir + LanguageName) == loaded;
    std::printf("save of %d rows: first %.0f ms, median of 3 %.0f ms (saved file identical to the loaded one: %s)\n",
                grid->RowCount() - 1, saves.first(), Median(saves), identical ? "yes" : "NO");

    // The row-by-row merges on 10 000 entries in 100 sections.
    WriteFiles(dir, GenerateLangFiles(100, 100));
    form.LoadTranslate();
    const QStringList names = grid->Cols(form.GridColumns.Comp);
    const QStringList translations = grid->Cols(form.GridColumns.Dest);
    const QStringList backup = ReadEditorLangFile(dir + LanguageName + QStringLiteral(".bak"));
    const QStringList head = ReadEditorLangFile(dir + HeadName);
    QElapsedTimer timer;
    timer.start();
    int count = 0;
    PreviousTranslations(names, translations, backup, &count);
    ProgramStrings(names, head);
    const double indexed = ElapsedMs(timer);
    timer.start();
    int rowByRowCount = 0;
    RowByRowPreviousTranslations(names, translations, backup, &rowByRowCount);
    const double backupMs = ElapsedMs(timer);
    timer.start();
    RowByRowProgramStrings(names, head);
    const double headMs = ElapsedMs(timer);
    std::printf("10 000 entries, 100 sections: indexed merges %.1f ms; row-by-row backup merge %.0f ms, "
                "head merge %.1f ms (%d changed, same as indexed: %s)\n",
                indexed, backupMs, headMs, rowByRowCount, rowByRowCount == count ? "yes" : "no");
    // Both row-by-row merges grow with rows times lines (sections), a hundredfold for ten
    // times the size.
    std::printf("row-by-row merges extrapolated to 100 000 entries: about %.0f s\n", (backupMs + headMs) * 100 / 1000);
    return identical ? 0 : 1;
}
