#pragma once

#include <QStringList>
#include <Qt>

// The executable file names of the running processes, in the order of the process table:
// the file-name part of /proc/<pid>/exe, or /proc/<pid>/comm where the link cannot be read.
QStringList RunningProcessNames();

// True when OwnName occurs at least twice in Processes (the running program is the first).
// Names are compared by their file-name part and as a whole, upper-casing only ASCII a-z.
bool IsSecondInstance(const QString &OwnName, const QStringList &Processes);

// Upper-cases the ASCII letters a-z only.
QString AnsiUpperAscii(const QString &text);

// The keyboard modifiers held at this moment.
Qt::KeyboardModifiers KeyboardState();

// The user's locale as a Windows locale identifier (1049 Russian, 1058 Ukrainian,
// 1059 Belarusian, 1033 English, ...).
int UserLocaleCode();
// The mapping itself, for a language and territory of QLocale.
int LocaleCodeFor(int language, int territory);
