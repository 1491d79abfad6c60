#pragma once

#include <QString>
#include <QStringList>

// The scanner settings file "zelwinscan.ini", read by the scanner and edited by the front end:
// both link these rules, so that both see the same values in the same file.
//
// The file belongs to the scanner: it may hold comments, sections and keys the front end does
// not know. It is therefore edited as a list of lines, each known key in place, and every other
// line is left as it was.
//
// A comment line begins with ";" once blanks and control characters are removed from both
// ends. A line holds key K when it is no comment and contains "K=" anywhere (letter case
// counts, so a longer key ending in K holds K too). Its value is everything after its first "=".

// S without the blanks and control characters at both ends, the way values are compared.
QString TrimBlanksAndControls(const QString &S);

bool IsScanSettingsComment(const QString &Line);
bool LineHoldsKey(const QString &Line, const QString &K);

// The settings file in a tool folder (ending with "/"): "zelwinscan.ini", or "zelwinscan ini"
// when nothing of the first name exists and a file of the second does. A first name that
// exists but cannot be read (a folder, a pipe) is reported under its name rather than passed
// over: the scanner and the front end must never read two different files.
QString ScanSettingsPath(const QString &ToolDir);

// The value of the first line holding K; Value is left as it is when no line holds K.
void GetProp(const QStringList &Lines, const QString &K, QString &Value);
// The values of every line holding K, in file order, as they stand.
QStringList PropValues(const QStringList &Lines, const QString &K);
// The values of every line holding K in file order, each followed by CR LF, appended to
// Value; then blanks and control characters are removed from both ends of Value.
void GetStrProp(const QStringList &Lines, const QString &K, QString &Value);
// Replaces the value of the first line holding K by Value, written verbatim. A key that no
// line holds is not added.
void SetProp(QStringList &Lines, const QString &K, const QString &Value);
// Replaces the lines holding K by one line "K=" + line for each line of Value, at the place of
// the last run of such lines (at the top when there is none). An empty Value changes nothing.
void SetStrProp(QStringList &Lines, const QString &K, const QString &Value);

// The platform's boolean conversion: a number (anything but 0 is true, fractions included) or "True" / "False" in
// any letter case. Blanks and control characters around the text are ignored, as the scanner
// ignores them. Throws EConvertError for anything else.
bool StrToBool(const QString &S);

// A memo's text as the value of a single-line key, so that a save never leaves lines of it
// that no key reads. A text without line breaks is returned as it is; otherwise its lines,
// each without blanks around it, are joined with Separator, empty lines are dropped, and a
// break next to a Separator already typed adds none.
QString SingleLineValue(const QString &Text, const QString &Separator);

// The items of a skip list (properties, objects, classes, units). An item ends at a comma and
// also at a blank or any control character; blanks and control characters around a comma
// belong to the separator. An item that begins with a double quote runs to the closing quote,
// may hold commas and blanks, and loses its quotes; a doubled quote inside stands for one, the
// only way to name something with a quote in it. An empty item names nothing and is dropped,
// so "a,,b" and "a," (a list typed with a comma too many) are "a", "b" and "a".
QStringList SkipListItems(const QString &List);

// The keys of the file that the scanner settings tab shows, as the tab holds them: the lists
// and the substitutions as the text of their memos.
struct TScanSettingsValues
{
    bool SkipEmpty = true;
    QString MustHaveChars;
    QString SkipNames;
    QString SkipObjects;
    QString SkipClasses;
    QString SkipUnits;
    QString Subst; // one rule per line, lines separated by LF
    bool Humanize = true;
    // The line-break sequences: each the first line's value without blanks, as its one-line
    // edit shows and writes it back.
    QString HumanizedCR;
    QString HumanizedCRLF;
    QString HumanizedLF;
};

// The values of the lines: a key that no line holds gives an empty text; SkipEmpty is true
// when no line holds it or its value is blank, else converted by StrToBool (which throws
// EConvertError); Humanize is true when its value is "1".
TScanSettingsValues ReadScanSettingsValues(const QStringList &Lines);
// Writes Values into the lines holding their keys (SetProp, SetStrProp for subst). Booleans
// are written "1" or "0"; a list or the required characters typed on several lines are
// written as one line (SingleLineValue), since only the first line of a key is read.
void WriteScanSettingsValues(QStringList &Lines, const TScanSettingsValues &Values);
