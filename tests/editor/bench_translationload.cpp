// Benchmark (not a test): loading a generated language file with its backup and head file of
// 100 000 entries in 1 000 sections into the translation grid of the main window, and
// scrolling through the whole table page by page. Prints the load time (first and median of
// five), the peak memory, the frame times of the scroll, and the time the row-by-row merges
// take on a tenth of the files, extrapolated to the whole. The target is a load under 1 s.
#include "app/Unit1.h"
#include "editor/translationtable.h"
#include "generatedlang.h"
#include "langfile/LangFile.h"
#include "platform/seam.h"
#include "platform/zelwinresources.h"
#include "rowbyrowmerges.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QString HeadName = QStringLiteral("bench.lng");
const QString LanguageName = QStringLiteral("bench.ru.lng");

void WriteFiles(const QString &folder, const TGeneratedLangFiles &files)
{
    WriteLangFile(folder + LanguageName, files.Language);
    WriteLangFile(folder + LanguageName + QStringLiteral(".bak"), files.Backup);
    WriteLangFile(folder + HeadName, files.Head);
}

double Milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    RegisterZelwinResources();
    TestSeam::Activate();
    QTemporaryDir folder;
    const QString dir = folder.path() + QLatin1Char('/');

    TForm1 form;
    form.sTabSheet2->setEnabled(true);
    form.sPageControl1->setCurrentWidget(form.sTabSheet2);
    form.show();
    QApplication::processEvents();
    form.Dir_lng = dir;
    form.FileName_lng = HeadName;
    form.sComboBox2->addItem(LanguageName);
    form.sComboBox2->setCurrentIndex(0);
    TStringGrid *grid = form.StringGrid1;

    const double baseline = PeakMemoryMiB();
    WriteFiles(dir, GenerateLangFiles(1000, 100));
    QList<double> loads;
    int lines = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        lines = form.LoadTranslate();
        loads.append(Milliseconds(timer));
    }
    std::printf("load of %d lines (%d rows): first %.0f ms, median of 5 %.0f ms\n", lines, grid->RowCount() - 1,
                loads.first(), Median(loads));
    std::printf("peak memory: %.0f MiB (%.0f MiB with the window shown, before the files were made)\n", PeakMemoryMiB(), baseline);

    // Page by page from the top to the end, each page painted at once.
    QList<double> frames;
    const int page = qMax(1, grid->VisibleRowCount());
    for (int top = 1; top < grid->RowCount(); top += page) {
        QElapsedTimer timer;
        timer.start();
        grid->SetTopRow(top);
        grid->viewport()->repaint();
        frames.append(Milliseconds(timer));
    }
    std::sort(frames.begin(), frames.end());
    std::printf("scroll through the table: %lld pages of %d rows, frame median %.2f ms, 99th percentile %.2f ms, "
                "worst %.2f ms\n",
                qint64(frames.size()), page, frames.at(frames.size() / 2), frames.at(frames.size() * 99 / 100),
                frames.last());

    // The row-by-row merges on a tenth of the files: rows and key lines both shrink tenfold.
    WriteFiles(dir, GenerateLangFiles(100, 100));
    form.LoadTranslate();
    const QStringList names = grid->Cols(form.CurrentColumnComp);
    const QStringList translations = grid->Cols(form.CurrentColumnDest);
    const QStringList backup = ReadEditorLangFile(dir + LanguageName + QStringLiteral(".bak"));
    const QStringList head = ReadEditorLangFile(dir + HeadName);
    QElapsedTimer timer;
    timer.start();
    int count = 0;
    PreviousTranslations(names, translations, backup, &count);
    ProgramStrings(names, head);
    const double indexed = Milliseconds(timer);
    timer.start();
    int rowByRowCount = 0;
    RowByRowPreviousTranslations(names, translations, backup, &rowByRowCount);
    const double backupMs = Milliseconds(timer);
    timer.start();
    RowByRowProgramStrings(names, head);
    const double headMs = Milliseconds(timer);
    std::printf("a tenth (10 000 entries, 100 sections): indexed merges %.1f ms; row-by-row backup merge %.0f ms, "
                "head merge %.1f ms (%d changed, same as indexed: %s)\n",
                indexed, backupMs, headMs, rowByRowCount, rowByRowCount == count ? "yes" : "no");
    // Both row-by-row merges grow with rows times lines (sections), a hundredfold for ten
    // times the size.
    std::printf("row-by-row merges extrapolated to 100 000 entries: about %.0f s\n", (backupMs + headMs) * 100 / 1000);
    return 0;
}
