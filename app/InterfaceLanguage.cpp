/*
 * Chooses the interface language from the stored locale and loads its file before the main window
 * exists, and builds the second-copy message.
 */
#include "app/InterfaceLanguage.h"

#include "app/Unit1.h"
#include "app/Unit1Messages.h"
#include "app/options/LanguageFolders.h"
#include "localizer/ZELWIN.Localizer.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/system.h"

#include <QDir>

bool IsRussianLocale(int Locale)
{
    return Locale == 1049 || Locale == 1058 || Locale == 1059;
}

QString InterfaceLanguageOfLocale(int Locale)
{
    // A Locale of 0 defers to the user's locale: 0 on a 1049 system gives RussianLanguage, and any
    // code outside the three gives EnglishLanguage.
    return IsRussianLocale(Locale == 0 ? UserLocaleCode() : Locale) ? RussianLanguage : EnglishLanguage;
}

bool LoadStoredInterfaceLanguage()
{
    // The locale stays 0 when the settings cannot be read, so the user's locale decides.
    int locale = 0;
    try {
        const TIniFile ini(SettingsFilePath(ServiceFolderPath()));
        locale = TAppSettings::Read(ini, ::AppDir(), QSize()).Locale;
    } catch (const std::exception &) {
        // An unreadable settings file is reported by the window that reads it for good.
    }
    const QString name = InterfaceLanguageOfLocale(locale);
    const QString folder = FolderWithLanguageFile(InterfaceLanguageFolders(::AppDir(), QDir::currentPath()), name);
    // When no folder holds the file, nothing is loaded.
    if (folder.isEmpty())
        return false;
    ZariRavivivoz->SetLanguageFolder(folder);
    ZariRavivivoz->LoadLanguageFile(name);
    return true;
}

QString SecondInstanceText(const QString &OwnName)
{
    return ResStr(Unit1::rsProcess) + QStringLiteral(" \"") + OwnName + QStringLiteral("\" ") + ResStr(Unit1::rsAlreadyRunning);
}
