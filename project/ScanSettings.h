#pragma once

#include <QString>
#include <QStringList>

// The scanner settings file belongs to the scanner: it may hold comments, sections and keys
// the front end does not know. It is therefore edited as a list of lines, each known key in
// place, and every other line is left as it was.
//
// A comment line begins with ";" once blanks and control characters are removed from both
// ends. A line holds key K when it is no comment and contains "K=" anywhere (letter case
// counts, so a longer key ending in K holds K too). Its value is everything after its first "=".

bool IsScanSettingsComment(const QString &Line);
bool LineHoldsKey(const QString &Line, const QString &K);

// The value of the first line holding K; Value is left as it is when no line holds K.
void GetProp(const QStringList &Lines, const QString &K, QString &Value);
// The values of every line holding K in file order, each followed by CR LF, appended to
// Value; then blanks and control characters are removed from both ends of Value.
void GetStrProp(const QStringList &Lines, const QString &K, QString &Value);
// Replaces the value of the first line holding K by Value, written verbatim. A key that no
// line holds is not added.
void SetProp(QStringList &Lines, const QString &K, const QString &Value);
// Replaces the lines holding K by one line "K=" + line for each line of Value, at the place of
// the last run of such lines (at the top when there is none). An empty Value changes nothing.
void SetStrProp(QStringList &Lines, const QString &K, const QString &Value);

// The platform's boolean conversion: a number (anything but 0 is true) or "True" / "False" in
// any letter case. Blanks and control characters around the text are ignored, as the scanner
// ignores them. Throws EConvertError for anything else.
bool StrToBool(const QString &S);

// A memo's text as the value of a single-line key, so that a save never leaves lines of it
// that no key reads. A text without line breaks is returned as it is; otherwise its lines,
// each without blanks around it, are joined with Separator, empty lines are dropped, and a
// break next to a Separator already typed adds none.
QString SingleLineValue(const QString &Text, const QString &Separator);
