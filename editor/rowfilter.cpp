/*
 * Decides for each row of the table whether the filter hides it. An entry row passes only when it
 * meets the state bits, the checks' remarks and the text together. A section row is settled once
 * the next section starts or the table ends: it is hidden when none of its entries passed. Empty
 * rows show only while the filter is empty.
 */
#include "editor/rowfilter.h"

#include "editor/rowmarkers.h"
#include "editor/translationtable.h"

namespace {

// Columns may be shorter than the names column; a cell past the end reads as empty.
QString cellOf(const QStringList &Column, int Row)
{
    return Row < Column.size() ? Column[Row] : QString();
}

unsigned rowStates(const TTableTexts &Table, int Row)
{
    unsigned states = 0;
    const QString program = cellOf(Table.Programs, Row);
    // The program's text counts as known empty only when its column reaches this row; a missing
    // cell is not known to be empty.
    switch (EntryState(cellOf(Table.Markers, Row), cellOf(Table.Translations, Row),
                       Row < Table.Programs.size() && program.isEmpty())) {
    case TEntryState::Untranslated:
        states |= FilterUntranslated;
        break;
    case TEntryState::Deleted:
        states |= FilterDeleted;
        break;
    case TEntryState::Translated:
        states |= FilterTranslated;
        break;
    }
    if (cellOf(Table.Previous, Row).startsWith(ChangedTranslationMark))
        states |= FilterChanged;
    return states;
}

bool holdsText(const TTableTexts &Table, int Row, const QString &Text)
{
    for (const QStringList *column : {&Table.Names, &Table.Programs, &Table.Translations, &Table.Previous})
        if (cellOf(*column, Row).contains(Text, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QList<bool> FilteredOutRows(const TTableTexts &Table, const TRowFilter &Filter, const TTranslationChecks &Checks,
                            int *Shown)
{
    const int rows = int(Table.Names.size());
    QList<bool> hidden(rows, false);
    int shown = 0;
    // The row of the open section, -1 before the first one; closeSection settles that row's
    // visibility once all its entries have been seen.
    int section = -1;
    bool sectionShown = false;
    const auto closeSection = [&] {
        if (section > 0)
            hidden[section] = !sectionShown;
    };
    // Row 0, the captions, is never visited and stays shown.
    for (int row = 1; row < rows; ++row) {
        switch (RowKind(Table.Names[row])) {
        case TRowKind::Section:
            closeSection();
            section = row;
            sectionShown = false;
            continue;
        case TRowKind::Empty:
            hidden[row] = !Filter.IsEmpty();
            continue;
        case TRowKind::Entry:
            break;
        }
        const bool through = (Filter.States == 0 || (rowStates(Table, row) & Filter.States) != 0)
                             && (!Filter.Remarks || Checks.RowProblems(Table, row) != 0)
                             && (Filter.Text.isEmpty() || holdsText(Table, row, Filter.Text));
        hidden[row] = !through;
        shown += through;
        sectionShown |= through;
    }
    closeSection();
    if (Shown)
        *Shown = shown;
    return hidden;
}
