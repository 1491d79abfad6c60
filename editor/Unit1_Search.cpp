// Text search in the translation table, the jumps to untranslated and deleted rows and the
// jump to a class.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "editor/rowmarkers.h"
#include "platform/system.h"

// Finds text in the grid's searchable columns, forwards or backwards from the current cell, and
// jumps to the first shown untranslated or deleted row or to a chosen class's section row. Both
// searches copy the grid's columns and the checked-column flags and pass them to m_textSearch. The
// hit goes through shownRow, so a match in a hidden row restarts the search beyond that row.
// showSearchResult then moves the grid or reports that the search finished. Jumps first close the
// cell editor through cellEditorClosed and do nothing if it stays open.
void TForm1::connectSearchHandlers()
{
    connect(sEdit4, &QLineEdit::textChanged, this, &TForm1::sEdit4Change);
    connect(sButton4, &QPushButton::clicked, this, &TForm1::sButton4Click);
    connect(Find, &QAction::triggered, this, &TForm1::FindExecute);
    connect(FindRev, &QAction::triggered, this, &TForm1::FindRevExecute);
    connect(FindNewString, &QAction::triggered, this, &TForm1::FindNewStringExecute);
    connect(MenuItem1, &QAction::triggered, this, &TForm1::MenuItem1Click);
    connect(Y1, &QAction::triggered, this, &TForm1::Y1Click);
    connect(sComboBox3, &QComboBox::activated, this, &TForm1::sComboBox3Select);
}

void TForm1::findTextInGrid(const QString &findText, bool atFirst)
{
    // An empty search text does nothing, not even a status message.
    if (findText.isEmpty())
        return;
    // With atFirst the search begins at column 1 of row 1, past the header row and the marker
    // column. Otherwise it begins at the cell after the current one, and past the grid's last cell
    // it only reports that the search finished.
    TGridCell start{1, 1};
    if (!atFirst) {
        const auto next = CellAfter({StringGrid1->Col(), StringGrid1->Row()}, StringGrid1->ColCount(),
                                    StringGrid1->RowCount());
        if (!next) {
            StatusBar(ResStr(Unit1::rsSearchFinished), spMessage);
            return;
        }
        start = *next;
    }
    const QList<QStringList> columns = gridColumns();
    const QList<bool> searched = searchedColumns();
    std::optional<TGridCell> found = m_textSearch.Forward(columns, searched, findText, start);
    // A hit in a hidden row restarts the search at column 1 of the following row. found is
    // overwritten on each try, so it ends as the match shownRow accepted; a negative row means
    // there is no shown match.
    const int row = shownRow(found ? found->Row : -1, [&](int hiddenRow) {
        found = m_textSearch.Forward(columns, searched, findText, {1, hiddenRow + 1});
        return found ? found->Row : -1;
    });
    showSearchResult(row < 0 ? std::nullopt : found);
}

void TForm1::findRevTextInGrid(const QString &findText)
{
    if (findText.isEmpty())
        return;
    // The backward search starts at the cell before the current one. Its hidden-row retry restarts
    // at the last column of the row above.
    const auto start = CellBefore({StringGrid1->Col(), StringGrid1->Row()}, StringGrid1->ColCount());
    if (!start) {
        StatusBar(ResStr(Unit1::rsSearchFinished), spMessage);
        return;
    }
    const QList<QStringList> columns = gridColumns();
    const QList<bool> searched = searchedColumns();
    std::optional<TGridCell> found = m_textSearch.Backward(columns, searched, findText, *start);
    const int row = shownRow(found ? found->Row : -1, [&](int hiddenRow) {
        found = m_textSearch.Backward(columns, searched, findText, {StringGrid1->ColCount() - 1, hiddenRow - 1});
        return found ? found->Row : -1;
    });
    showSearchResult(row < 0 ? std::nullopt : found);
}

void TForm1::PrepareSearch()
{
    m_textSearch.Prepare(gridColumns());
}

QList<QStringList> TForm1::gridColumns() const
{
    QList<QStringList> columns;
    columns.reserve(StringGrid1->ColCount());
    for (int col = 0; col < StringGrid1->ColCount(); ++col)
        columns.append(col == TGridColumns::Marker ? QStringList() : StringGrid1->Cols(col));
    return columns;
}

QList<bool> TForm1::searchedColumns() const
{
    // Column 0 is never searched; the four check boxes select columns 1 to 4 in order.
    return {false, sCheckBox12->isChecked(), sCheckBox13->isChecked(), sCheckBox14->isChecked(),
            sCheckBox15->isChecked()};
}

void TForm1::showSearchResult(const std::optional<TGridCell> &Found)
{
    if (!Found) {
        StatusBar(ResStr(Unit1::rsSearchFinished), spMessage);
        return;
    }
    // The found row is also passed as the top row, so the match scrolls to the top of the grid.
    moveToCell(Found->Col, Found->Row, Found->Row);
    StatusBar(ResStr(Unit1::rsMatchFoundRow) + QLatin1Char(' ') + QString::number(Found->Row) + QStringLiteral(", ")
                  + ResStr(Unit1::rsMatchColumn) + QLatin1Char(' ') + QString::number(Found->Col) + QLatin1Char(')'),
              spMessage);
}

int TForm1::shownRow(int Found, const std::function<int(int)> &Next) const
{
    return FirstShownRow(Found, Next, [this](int row) { return StringGrid1->RowHidden(row); });
}

// The first shown row with Marker, -1 when there is none.
int TForm1::firstShownRowMarked(const QString &Marker) const
{
    const QStringList markers = StringGrid1->Cols(TGridColumns::Marker);
    // indexOf starts at 1 to skip the header row, and each retry looks past the hidden row it was
    // given.
    return shownRow(int(markers.indexOf(Marker, 1)), [&](int row) { return int(markers.indexOf(Marker, row + 1)); });
}

void TForm1::moveToCell(int Col, int Row, int TopRow)
{
    StringGrid1->SetTopRow(TopRow);
    StringGrid1->SetRow(Row);
    StringGrid1->SetCol(Col);
}

bool TForm1::cellEditorClosed()
{
    // A jump moves away from the cell being edited: the editor closes first and keeps the
    // edit, as leaving it by a click elsewhere does.
    if (sMemo1->isVisible())
        leaveCellEditor();
    // Reports whether the editor is gone afterwards; callers abandon their jump while it is still
    // open.
    return !sMemo1->isVisible();
}

// The search text changed: searched from the current row on.
void TForm1::sEdit4Change()
{
    // Each change of the text searches again from the grid's first cell, not from the current one.
    findTextInGrid(sEdit4->text(), true);
}

// Search button: the next match, or the previous one with Shift.
void TForm1::sButton4Click()
{
    if (KeyboardState() & Qt::ShiftModifier)
        findRevTextInGrid(sEdit4->text());
    else
        findTextInGrid(sEdit4->text(), false);
    if (sPageControl1->currentWidget() == sTabSheet2)
        StringGrid1->setFocus();
}

void TForm1::FindExecute()
{
    // Because of the && order, the editor is closed only when the translation tab is shown.
    if (sPageControl1->currentWidget() == sTabSheet2 && cellEditorClosed())
        findTextInGrid(sEdit4->text(), false);
}

void TForm1::FindRevExecute()
{
    if (sPageControl1->currentWidget() == sTabSheet2 && cellEditorClosed())
        findRevTextInGrid(sEdit4->text());
}

void TForm1::FindNewStringExecute()
{
    MenuItem1Click();
}

// Alt+A: jumps to the first untranslated row.
void TForm1::MenuItem1Click()
{
    if (!cellEditorClosed())
        return;
    const int row = firstShownRowMarked(MarkerUntranslated);
    // row is -1 when no shown row carries the marker; header row 0 is never returned.
    if (row < 1) {
        StatusBar(ResStr(Unit1::rsNoUntranslatedRows), spMessage);
        return;
    }
    StringGrid1->SetRow(row);
    StringGrid1->SetCol(GridColumns.Dest);
    // The top row is computed from the row, the row count, the visible rows and the track edit's
    // value, instead of putting the row at the top as Y1Click does.
    StringGrid1->SetTopRow(UntranslatedJumpTopRow(row, StringGrid1->RowCount(), StringGrid1->VisibleRowCount(),
                                                  sTrackEdit4->value()));
    StatusBar(ResStr(Unit1::rsWentToUntranslated), spMessage);
}

// Jumps to the first deleted row.
void TForm1::Y1Click()
{
    if (!cellEditorClosed())
        return;
    const int row = firstShownRowMarked(MarkerDeleted);
    if (row < 1) {
        StatusBar(ResStr(Unit1::rsNoDeletedRows), spMessage);
        return;
    }
    moveToCell(GridColumns.Dest, row, row);
    StatusBar(ResStr(Unit1::rsWentToDeleted), spMessage);
}

// A class chosen in the class list: the grid jumps to its section.
void TForm1::sComboBox3Select()
{
    const auto row = HashedStringList.constFind(sComboBox3->currentText());
    // The lookup is by exact text; a name not in the index leaves the grid where it is.
    if (row == HashedStringList.cend())
        return;
    moveToCell(GridColumns.Comp, *row, *row);
    if (sPageControl1->currentWidget() == sTabSheet2)
        StringGrid1->setFocus();
    // A negative index means no item is selected, so no class is named.
    if (sComboBox3->currentIndex() >= 0)
        StatusBar(ResStr(Unit1::rsWentToClass) + QLatin1Char(' ') + sComboBox3->currentText(), spMessage);
}
