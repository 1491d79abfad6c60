// Benchmark (not a test): one keystroke of the incremental search over a table of 1 000 000
// rows with no match, through the search field of the main window. Prints the first
// keystroke after the table was filled (it prepares the columns for search) and the median
// and worst of the keystrokes after it, and a keystroke after one cell was edited; the target
// is under 30 ms a keystroke.
#include "benchtable.h"
#include "benchtiming.h"
#include "benchwindow.h"

#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rows = 1000000;
constexpr double TargetMs = 30;

} // namespace

int main(int argc, char **argv)
{
    TBenchApplication app(argc, argv);

    TForm1 form;
    ShowTranslationTab(form);
    form.StringGrid1->SetTable(GeneratedGridTable(Rows));
    form.sEdit4->setFocus();

    // Keystrokes that build and shorten a text found nowhere: "q", "qz", ... and back.
    const QList<Qt::Key> keys{Qt::Key_Q, Qt::Key_Z, Qt::Key_X, Qt::Key_J, Qt::Key_Backspace, Qt::Key_Backspace,
                              Qt::Key_W, Qt::Key_V, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace};
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(form.sEdit4, Qt::Key_Q);
    const double cold = ElapsedMs(timer);

    // As after a load: the columns are prepared beside the window, and the first keystrokes
    // wait for what is left of that.
    form.StringGrid1->SetTable(GeneratedGridTable(Rows));
    timer.restart();
    form.PrepareSearch();
    const double prepare = ElapsedMs(timer);
    timer.restart();
    QTest::keyClick(form.sEdit4, Qt::Key_Backspace);
    QTest::keyClick(form.sEdit4, Qt::Key_Q);
    const double first = ElapsedMs(timer);

    QList<double> times;
    for (int round = 0; round < 5; ++round) {
        for (Qt::Key key : keys) {
            timer.restart();
            QTest::keyClick(form.sEdit4, key);
            times.append(ElapsedMs(timer));
        }
    }
    std::sort(times.begin(), times.end());

    // An edited translation: the next keystroke brings that column up to date.
    form.StringGrid1->SetCells(form.GridColumns.Dest, Rows / 2, QStringLiteral("Edited translation"));
    timer.restart();
    QTest::keyClick(form.sEdit4, Qt::Key_Z);
    const double afterEdit = ElapsedMs(timer);
    const bool noMatch = form.sStatusBar1->panelText(2) == QStringLiteral("Поиск закончен, совпадений больше нет");

    // Texts found nowhere whose letters every row holds: no row is passed over unread.
    QList<double> unreadTimes;
    for (const QString &text : {QStringLiteral("elif"), QStringLiteral("лйаф"), QStringLiteral("N.TTUB")}) {
        timer.restart();
        form.sEdit4->setText(text);
        unreadTimes.append(ElapsedMs(timer));
    }
    const bool noMatchEither = form.sStatusBar1->panelText(2) == QStringLiteral("Поиск закончен, совпадений больше нет");
    std::printf("incremental search over %d rows, no match%s\n", Rows, noMatch ? "" : " (unexpected match!)");
    std::printf("  first keystroke on a table never searched nor prepared: %.1f ms\n", cold);
    std::printf("  starting the preparation of the table after a load: %.1f ms\n", prepare);
    std::printf("  first two keystrokes after it: %.1f ms\n", first);
    std::printf("  keystrokes after it: median %.1f ms, worst %.1f ms (%lld keystrokes)\n", times.at(times.size() / 2),
                times.last(), qlonglong(times.size()));
    std::printf("  first keystroke after one cell was edited: %.1f ms\n", afterEdit);
    std::printf("  texts whose letters every row holds (elif, лйаф, N.TTUB): %.1f, %.1f, %.1f ms%s\n", unreadTimes.at(0),
                unreadTimes.at(1), unreadTimes.at(2), noMatchEither ? "" : " (unexpected match!)");
    std::printf("  target: under %.0f ms a keystroke: %s\n", TargetMs,
                first < TargetMs && times.last() < TargetMs && afterEdit < TargetMs ? "met" : "NOT met");
    return noMatch && noMatchEither ? 0 : 1;
}
