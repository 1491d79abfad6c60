#pragma once

// How the files of a translated program are named. The head file is the program's file name
// with the extension ".lng" ("my.v2.bin" -> "my.v2.lng"); a language file puts its language
// code before that extension ("my.v2.ru.lng"). The scanner, the updater, the converter, the
// workbench and the runtime all name and recognise files through these functions.

#include <QString>
#include <QStringList>

inline const QString LangFileExtension = QStringLiteral(".lng");

// Name without a final ".lng" (in any letter case): a head file's name gives the program's.
QString WithoutLangExtension(const QString &Name);
// The head file's name for the program at ProgramPath (the file name only, no folder).
QString HeadFileName(const QString &ProgramPath);
// The language file of Code beside the head file HeadFile ("demo.lng", "ru" -> "demo.ru.lng");
// a folder in HeadFile is kept.
QString LanguageFileName(const QString &HeadFile, const QString &Code);
// The head file beside the language file LanguageFile ("lang/demo.ru.lng" -> "lang/demo.lng");
// a name without a language code is taken as the program's base name ("demo" -> "demo.lng").
QString HeadFileOfLanguageFile(const QString &LanguageFile);

// Whether Text can be a language code ("ru", "pt_BR", "zh-Hant", "sr@latin"): 2 to 35
// characters, two ASCII letters, then letters, digits, "_", "-" and "@".
bool IsLanguageCode(const QString &Text);
// The language code of a language file's name: "demo.ru.lng", "demo.ru" -> "ru"; empty when
// the name carries none ("demo.lng", "my.v2.lng").
QString LanguageOfFileName(const QString &FileName);

// The header key that names a language file's language; the updater writes it.
inline const QString LanguageKey = QStringLiteral("Language");

// The language of a language file from its lines (Path is the file's path): the header's
// LanguageKey when it holds a language code, else the code of the file's name.
QString LangFileLanguage(const QStringList &Lines, const QString &Path);
