#pragma once

#include <QString>
#include <QStringList>

// The skip lists of the scanner settings (properties, objects, classes): names separated by
// commas, which the translator extends from the rows of the translation table.

// True when one item of List (SkipListItems) equals Name, letter case ignored.
bool isItemInMemo(const QString &Name, const QString &List);

// List with Name appended at the very end after a comma, or Name alone for an empty List.
QString AppendSkipItem(const QString &List, const QString &Name);

// The names a row of the table gives, from its name cell.
// A section row "[TMainForm]" gives the class TMainForm, "[tr TMainForm]" the context TMainForm.
QString SkipClassName(const QString &NameCell);
// Button1.Caption gives Caption, Panel1.Font.Name gives Font.Name; a name without "." is the
// property itself (a resource string).
QString SkipPropertyName(const QString &NameCell);
// Button1.Caption gives Button1; a name without "." or with nothing before it gives no
// object (an empty text).
QString SkipObjectName(const QString &NameCell);
