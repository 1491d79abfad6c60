#pragma once

#include <QString>
#include <QStringList>

// The Zelwin resources of a program: one Qt resource blob in the ELF section "zelwin_res",
// holding forms/<Class>.ui for every form and frame, the string table "strings", the
// "version" (major.minor.release.build) and the help pages under "help/".

// Registers this program's own blob; safe to call more than once. False when the program
// carries no Zelwin resources.
bool RegisterZelwinResources();

// The resource path of a file of this program's Zelwin resources.
QString ZelwinResourcePath(const QString &relative);

// The class names that have a form in the Zelwin resources under a resource root
// (":/zelwin" for this program).
QStringList ZelwinFormClasses(const QString &root = QStringLiteral(":/zelwin"));

// The version resource as four numbers; false when it is missing or malformed.
bool ZelwinVersion(int *major, int *minor, int *release, int *build);
