#pragma once

#include <QString>

// The program's own language files, by the names the runtime loads them by.
inline const QString RussianLanguage = QStringLiteral("zelwingui.ru");
inline const QString EnglishLanguage = QStringLiteral("zelwingui.en");

// Russian, Ukrainian and Belarusian users get the Russian interface.
bool IsRussianLocale(int Locale);

// The language file of the interface language Locale as the settings file stores it: 0 for
// the user's locale, else a locale code.
QString InterfaceLanguageOfLocale(int Locale);

// Loads the interface language that the settings file of this login holds (the user's locale
// when there is none or it cannot be read), before the main window exists: what the program
// says then is said in the user's language. False when no language file was found.
bool LoadStoredInterfaceLanguage();

// The message of a start while a copy of the program named OwnName runs.
QString SecondInstanceText(const QString &OwnName);
