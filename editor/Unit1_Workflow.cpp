// The translator's way through the table: the next or previous unfinished row, and the
// program's text taken as the start of a translation.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "app/Unit1Messages.h"
#include "editor/gridsearch.h"
#include "editor/translationstats.h"

void TForm1::connectWorkflowHandlers()
{
    addActions({NextUnfinished, PreviousUnfinished, CopyProgramText});
    connect(NextUnfinished, &QAction::triggered, this, [this] { goToUnfinished(true); });
    connect(PreviousUnfinished, &QAction::triggered, this, [this] { goToUnfinished(false); });
    connect(CopyProgramText, &QAction::triggered, this, &TForm1::copyProgramText);
}

// Ctrl+J, Ctrl+Shift+J: an open cell keeps its edit, then the grid moves to the row.
void TForm1::goToUnfinished(bool Forward)
{
    if (sPageControl1->currentWidget() != sTabSheet2 || !cellEditorClosed())
        return;
    const TTableTexts texts = tableTexts();
    const int row = shownRow(UnfinishedRow(texts, StringGrid1->Row(), Forward),
                             [&](int hiddenRow) { return UnfinishedRow(texts, hiddenRow, Forward); });
    if (row < 1) {
        StatusBar(ResStr(Unit1::rsNoUntranslatedRows), spMessage);
        return;
    }
    moveToCell(GridColumns.Dest, row,
               UntranslatedJumpTopRow(row, StringGrid1->RowCount(), StringGrid1->VisibleRowCount(), sTrackEdit4->value()));
}

// Ctrl+B: the program's text of the row becomes its translation, to be edited from there.
void TForm1::copyProgramText()
{
    if (sPageControl1->currentWidget() != sTabSheet2)
        return;
    putIntoTranslation(StringGrid1->Cells(GridColumns.Sour, StringGrid1->Row()));
}
