#pragma once

// The translation table as lists of cells: built from a language file, then filled with the
// program's strings from the head file and the previous translations from the backup file.
// A column is a list of cells indexed by grid row: index 0 is the caption row, the data rows
// start at 1. Values are kept exactly as they stand in their files.

#include "editor/rowindex.h"
#include "langfile/LangFile.h"

#include <QString>
#include <QStringList>

#include <optional>

// The mark in front of a previous translation that differs from the translation.
inline const QString ChangedTranslationMark = QStringLiteral("\u2021");

// The kinds of rows, told by the name cell.
enum class TRowKind {
    Section, // the name begins with "["
    Entry,   // any other name that is not empty
    Empty,
};
TRowKind RowKind(const QString &Name);

// The index of the first line that begins with "[", or the line count when none does.
int FirstSectionLine(const QStringList &Lines);

// The index of the last header line, the line before the first section line: -1 when the
// first line is a section line, and 0 also when no line is (then every line is header).
int LastHeaderLine(const QStringList &Lines);

// Removes a version suffix: a final "}" takes the last three characters with it, and a "{"
// then left at the end goes too ("Name{1}" -> "Name", "Name{123}" -> "Name{1").
QString DeleteNumVersion(const QString &S);
QStringView WithoutNumVersion(QStringView S);

// The texts of a column already held, found by their text: a cell read again with the same
// text shares the held string instead of a copy, so that a table read beside a loaded one holding
// the same texts costs little more than its lists. The caption row (index 0) is left out.
// An object is used by one thread at a time.
class TSharedTexts
{
public:
    explicit TSharedTexts(const QStringList &Column);
    // The held string equal to Text, else null. The held text of Row, when given, is looked at
    // first: a table read beside one of the same program mostly has the same text in the same
    // row, and then no index of the column is needed. An empty text is never looked up.
    const QString *Find(QStringView Text, int Row = 0) const;

private:
    const TRowIndex &index() const;

    QStringList m_texts;
    mutable std::optional<TRowIndex> m_index; // built when a text is first looked up by its text
};

// The columns of a loaded table whose texts a table read beside it shares.
struct TSharedColumns
{
    TSharedTexts Names;
    TSharedTexts Translations;
    TSharedTexts Programs;
};

// The rows of a language file: one per line from the first section line on.
struct TTranslationRows
{
    QStringList Header;       // the lines before the first section line
    QStringList Markers;      // the character inside a "(c)" prefix of the name, else empty
    QStringList Names;        // the name without prefix; the whole line when it has no "="
    QStringList Translations; // the text after the first "="
};
// The cells of the row of one line: every line splits at its first "=", section lines and
// comments too; a line without "=" is all name.
struct TRowCells
{
    QChar Marker;            // the character inside a "(c)" prefix of the name, else null
    QStringView Name;        // the name without prefix; the whole line when it has no "="
    QStringView Translation; // the text after the first "="
};
TRowCells RowCellsOf(QStringView Line);

// Read from a file, the lines are decoded one at a time as their rows are made, into blocks that
// the cells of many rows share (LangLines::NextShared). Names and
// translations equal to texts of Shared, when given, share their strings.
TTranslationRows TranslationRows(LangLines Lines, const TSharedColumns *Shared = nullptr);

// The previous-translation column from the lines of a backup file. Every row whose section
// and name (both without version suffix) match a backup entry gets that entry's value, the
// last matching entry deciding; a value that differs from the row's translation carries the
// changed-translation mark. *Changed counts every matching entry that differed.
QStringList PreviousTranslations(const QStringList &Names, const QStringList &Translations, LangLines BackupLines,
                                 int *Changed);

// A key line of a backup file: Line, the section line seen last being Section, read as a key
// (the joined text before its first "=", without version suffix) and a value (the text after
// that "="). Key receives the key and Value the value, which may point into Joined. False for a
// line that is no key line.
bool BackupKeyLine(QStringView Section, QStringView Line, QString *Key, QString *Joined, QStringView *Value);

// The key of a table's entry row in a backup file: its section row's name followed by its name
// without version suffix.
QString BackupRowKey(QStringView SectionName, QStringView Name);

// The string-in-program column from the lines of the head file. Each head entry fills the
// first row of its section (the rows up to the next section row) whose name, without any
// "(!)", equals the entry's name; a section the table lacks fills nothing. A plural tr() text,
// "<key>#n" in the head file, fills every row of its forms, "<key>#0", "<key>#1", ...
// Texts equal to texts of Shared, when given, share their strings.
QStringList ProgramStrings(const QStringList &Names, LangLines HeadLines, const TSharedTexts *Shared = nullptr);

// The name a head entry is matched with: a row's name without any "(!)" in it.
QString HeadEntryName(const QString &Name);
