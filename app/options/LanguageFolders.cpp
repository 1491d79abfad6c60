/*
 * Lists the folders that are searched for interface language files and finds the first that holds
 * a given file or subfolder. The order that InterfaceLanguageFolders returns is the search order.
 */
#include "app/options/LanguageFolders.h"

#include "langfile/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Folder(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    // cleanPath drops a trailing slash, so one is added: "/opt/app/../lib/zelwingui/" becomes
    // "/opt/lib/zelwingui/".
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

} // namespace

QStringList InterfaceLanguageFolders(const QString &AppDir, const QString &CurrentFolder)
{
    QStringList folders;
    for (const QString &path : {AppDir, AppDir + QStringLiteral("../lib/zelwingui/"), CurrentFolder}) {
        if (path.isEmpty())
            continue;
        const QString folder = Folder(path);
        // Comparing cleaned paths drops a folder listed twice and keeps its first place, for
        // example when CurrentFolder is the program's folder.
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

QString FolderWithLanguageFile(const QStringList &Folders, const QString &Name)
{
    for (const QString &folder : Folders) {
        if (QFileInfo(folder + Name + LangFileExtension).isFile())
            return folder;
    }
    // An empty result means that no folder holds the file.
    return QString();
}

QString FolderWithFolder(const QStringList &Folders, const QString &Name)
{
    for (const QString &folder : Folders) {
        if (QFileInfo(folder + Name).isDir())
            return folder;
    }
    return QString();
}
