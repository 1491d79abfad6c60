#pragma once

#include <QString>
#include <QStringList>

// Where the program's own language files and skins are looked for, in this order: the program's folder,
// the data folder of an installation (the program's folder is then <prefix>/lib/zelwingui/,
// reached through <prefix>/bin), and the current folder. A program started from a desktop
// launcher runs in the home folder, so the current folder alone is not enough.
QStringList InterfaceLanguageFolders(const QString &AppDir, const QString &CurrentFolder);

// The first of Folders (each ending with "/") that holds the file Name + ".lng"; "" when none does.
QString FolderWithLanguageFile(const QStringList &Folders, const QString &Name);
// The first of Folders that holds the folder Name; "" when none does.
QString FolderWithFolder(const QStringList &Folders, const QString &Name);
