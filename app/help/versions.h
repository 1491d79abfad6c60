#pragma once

#include <QString>
#include <QStringList>

// The words of a line: separated by blanks and control characters; a word in straight double
// quotes may hold blanks (a doubled quote inside stands for one).
QStringList SplitWords(const QString &Line);

// The version of the Zelwin tools in ToolFolder (a folder path ending with PathDelim) as the
// versions window shows it: NoFolderText for an empty folder; the last word of the first line
// of its zelwin.diz ("" when that line has no word); without zelwin.diz, message 64729 and
// " zelwin.diz?".
QString ZelwinToolsVersion(const QString &ToolFolder, const QString &NoFolderText);

// The development environment the program was built with: Qt's version and the compiler.
QString DevelopmentEnvironment();

// A name as an underlined link to Url, for the versions window's HTML labels.
QString VersionLink(const QString &Url, const QString &Name);
