/*
 * Path string helpers that treat "/" as the only delimiter, plus lookups of the program folder and
 * config folder, and folder creation.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString IncludeTrailingPathDelimiter(const QString &path)
{
    if (path.endsWith(PathDelim))
        return path;
    return path + PathDelim;
}

QString ExcludeTrailingPathDelimiter(const QString &path)
{
    QString result = path;
    // Stops at one character, so "/" stays the root instead of becoming empty; "a//" becomes "a".
    while (result.size() > 1 && result.endsWith(PathDelim))
        result.chop(1);
    return result;
}

QString ExtractFilePath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(PathDelim);
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString ExtractFileName(const QString &path)
{
    // With no delimiter, lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(PathDelim) + 1);
}

QString ExtractFileExt(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last delimiter, as in "a.b/c", belongs to a folder, so there is no
    // extension.
    if (dot < 0 || dot < path.lastIndexOf(PathDelim))
        return QString();
    return path.mid(dot);
}

QString ChangeFileExt(const QString &path, const QString &ext)
{
    const QString old = ExtractFileExt(path);
    // With no extension, old is empty and ext is simply appended.
    return path.left(path.size() - old.size()) + ext;
}

QString AppDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return IncludeTrailingPathDelimiter(dir);
}

QString RoamingAppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool ForceDirectories(const QString &path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}
