#pragma once

#include <QString>

// Folder paths end with PathDelim; file paths are built by plain concatenation.
inline constexpr QChar PathDelim = QLatin1Char('/');

QString IncludeTrailingPathDelimiter(const QString &path);
QString ExcludeTrailingPathDelimiter(const QString &path);
// The folder part of a path, ending with PathDelim ("" when there is none).
QString ExtractFilePath(const QString &path);
QString ExtractFileName(const QString &path);
// The extension with its dot ("" when there is none); a dot in a folder name does not count.
QString ExtractFileExt(const QString &path);
QString ChangeFileExt(const QString &path, const QString &ext);

// The folder of the running program, ending with PathDelim.
QString AppDir();
// The user's roaming application-data folder ($XDG_CONFIG_HOME or ~/.config), no trailing
// delimiter; "" when it cannot be determined.
QString RoamingAppDataFolder();
// Creates a folder with all missing parents; false when that fails.
bool ForceDirectories(const QString &path);
