// Benchmark (not a test): undo and redo in the main window over a table of 100 000 rows: a
// marker of one row, and "mark all as translated" (a change of every row). Prints each time;
// the target is under 10 ms an undo.
#include "benchtable.h"
#include "benchtiming.h"
#include "benchwindow.h"

#include <QElapsedTimer>
#include <QUndoStack>

#include <cstdio>

namespace {

constexpr int Rows = 100000;

template <typename F>
double milliseconds(F &&Run)
{
    QElapsedTimer timer;
    timer.start();
    Run();
    return ElapsedMs(timer);
}

} // namespace

int main(int argc, char **argv)
{
    TBenchApplication app(argc, argv);

    TForm1 form;
    ShowTranslationTab(form);
    form.StringGrid1->SetTable(GeneratedGridTable(Rows));
    TStringGrid *grid = form.StringGrid1;

    grid->SetSelection(QRect(QPoint(1, Rows / 2), QPoint(4, Rows / 2)));
    form.N8Click();
    const double markerUndo = milliseconds([&] { form.UndoEditClick(); });
    const double markerRedo = milliseconds([&] { form.RedoEditClick(); });
    form.G4Click();
    const double allUndo = milliseconds([&] { form.UndoEditClick(); });
    const double allRedo = milliseconds([&] { form.RedoEditClick(); });
    const bool redone = !grid->Cols(0).contains(QStringLiteral("!"));
    std::printf("undo over %d rows\n", Rows);
    std::printf("  a row's marker: undo %.2f ms, redo %.2f ms\n", markerUndo, markerRedo);
    std::printf("  mark all as translated: undo %.2f ms, redo %.2f ms\n", allUndo, allRedo);
    std::printf("  target: under 10 ms an undo: %s\n", markerUndo < 10 && allUndo < 10 ? "met" : "NOT met");
    return redone ? 0 : 1;
}
