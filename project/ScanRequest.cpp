/*
 * Checks a scan request and builds the scanner's and the updater's command lines from it. All four
 * functions read only the request and call none of the others. Refusals come back as a value with
 * the offending path, never as an exception.
 */
#include "project/ScanRequest.h"

#include <QFileInfo>

TScanCheck CheckScanRequest(const TScanRequest &Request, const std::function<bool(const QString &)> &HasUntranslated)
{
    if (Request.TableModified)
        return {TScanRefusal::TableModified, QString()};
    if (!QFileInfo(Request.Scanner).isFile())
        return {TScanRefusal::NoScanner, Request.Scanner};
    if (!QFileInfo(Request.Target).isFile())
        return {TScanRefusal::NoTarget, Request.Target};
    if (!QFileInfo(Request.Folder).isDir())
        return {TScanRefusal::NoLanguageFolder, Request.Folder};
    // A native name of only blanks counts as none, and then no language file is asked about.
    if (!Request.NativeLanguageFile.trimmed().isEmpty()) {
        for (const QString &name : Request.LanguageFiles) {
            // The native file itself is never asked about. Folder already ends with "/", so a bare
            // name joins it directly.
            if (name != Request.NativeLanguageFile && HasUntranslated(Request.Folder + name))
                return {TScanRefusal::UntranslatedLanguage, Request.Folder + name};
        }
    }
    // Refusal None with an empty Path.
    return {};
}

QStringList ScannerArguments(const TScanRequest &Request)
{
    return {QStringLiteral("--"), Request.Target, Request.Folder};
}

QStringList LanguageFilesToUpdate(const TScanRequest &Request)
{
    QStringList files;
    for (const TProjectLanguageName &name : Request.Names) {
        if (name.Checked && IsBareFileName(name.Name))
            files.append(name.Name);
    }
    return files;
}

QStringList UpdaterArguments(const TScanRequest &Request, const QString &LanguageFile)
{
    QStringList arguments{QStringLiteral("-!")};
    // With KeepDeleted the list is {"-!", "-x", "--", LanguageFile, HeadName}; without it "-x" is
    // left out.
    if (Request.KeepDeleted)
        arguments.append(QStringLiteral("-x"));
    arguments << QStringLiteral("--") << LanguageFile << Request.HeadName;
    return arguments;
}
