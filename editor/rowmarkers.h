#pragma once

// The rules of the row markers of the translation table: which menu a marker click offers,
// marking all untranslated rows, restoring a previous translation, and the class index after
// a row was deleted.

#include <QHash>
#include <QString>
#include <QStringList>

// The marker texts of column 0.
inline const QString MarkerNone;
inline const QString MarkerUntranslated = QStringLiteral("!");
inline const QString MarkerTranslated = QStringLiteral(" ");
inline const QString MarkerDeleted = QStringLiteral("x");

// What an entry counts as in the statistics and the checks: deleted by its marker; untranslated
// by its marker, or by an empty translation where the program's text is not known to be empty
// too (an import or an update can leave an entry without its value); translated otherwise.
enum class TEntryState { Translated, Untranslated, Deleted };
TEntryState EntryState(const QString &Marker, const QString &Translation, bool ProgramKnownEmpty);

// The menu a left click on the marker cell opens.
enum class TMarkerMenu {
    None,     // empty row, or a marker the editor does not know
    Corner,   // the top-left cell: the jumps and "mark all" (PopupMenu4)
    Section,  // a section row, whatever its marker (PopupMenu3)
    Deleted,  // an entry marked deleted (PopupMenu1)
    Entry,    // an entry with no marker, or marked untranslated or translated (PopupMenu2)
};

// Row is the grid row, Name the row's name cell and Marker its marker cell.
TMarkerMenu MarkerMenuFor(int Row, const QString &Name, const QString &Marker);

// Every marker of a data row (index 1 on; index 0 is the caption row) that is exactly
// "untranslated" becomes "translated". Returns how many changed.
int MarkAllTranslated(QStringList &Markers);

// The translation that restoring the previous translation gives: the text without the
// changed-translation mark "‡" in front.
QString RestoredPreviousTranslation(const QString &Old);

// After grid row DeletedRow was removed: the section rows below it moved up by one, and a
// section that stood in the deleted row is gone from the index.
void ClassIndexAfterRowDeleted(QHash<QString, int> &Index, int DeletedRow);
