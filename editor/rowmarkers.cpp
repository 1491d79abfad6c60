/*
 * Holds the marker rules as free functions without state. The two functions that change data
 * change only the list or the hash they are given.
 */
#include "editor/rowmarkers.h"

#include "editor/translationtable.h"

TEntryState EntryState(const QString &Marker, const QString &Translation, bool ProgramKnownEmpty)
{
    // Deleted is tested first, so a deleted entry with an empty translation counts as deleted, not
    // untranslated.
    if (Marker == MarkerDeleted)
        return TEntryState::Deleted;
    if (Marker == MarkerUntranslated || (Translation.isEmpty() && !ProgramKnownEmpty))
        return TEntryState::Untranslated;
    return TEntryState::Translated;
}

TMarkerMenu MarkerMenuFor(int Row, const QString &Name, const QString &Marker)
{
    if (Row == 0)
        return TMarkerMenu::Corner;
    switch (RowKind(Name)) {
    case TRowKind::Empty:
        return TMarkerMenu::None;
    case TRowKind::Section:
        return TMarkerMenu::Section;
    case TRowKind::Entry:
        break;
    }
    if (Marker == MarkerDeleted)
        return TMarkerMenu::Deleted;
    if (Marker == MarkerUntranslated || Marker == MarkerTranslated || Marker == MarkerNone)
        return TMarkerMenu::Entry;
    return TMarkerMenu::None;
}

int MarkAllTranslated(QStringList &Markers)
{
    int count = 0;
    for (qsizetype row = 1; row < Markers.size(); ++row) {
        if (Markers.at(row) == MarkerUntranslated) {
            Markers[row] = MarkerTranslated;
            ++count;
        }
    }
    return count;
}

QString RestoredPreviousTranslation(const QString &Old)
{
    // Only one leading mark is removed: a text with two marks in front keeps one of them.
    return Old.startsWith(ChangedTranslationMark) ? Old.mid(1) : Old;
}

void ClassIndexAfterRowDeleted(QHash<QString, int> &Index, int DeletedRow)
{
    // Erasing through the iterator keeps the walk valid. With DeletedRow 5, a section at row 5 is
    // dropped, one at row 8 becomes 7, and one at row 3 stays.
    for (auto it = Index.begin(); it != Index.end();) {
        if (it.value() == DeletedRow) {
            it = Index.erase(it);
        } else {
            if (it.value() > DeletedRow)
                --it.value();
            ++it;
        }
    }
}
