// zelwinscan [--] "<target>" "<language folder>/"
//
// Writes the head file of a target program: every text of its Zelwin resources that the
// settings file zelwinscan.ini (or "zelwinscan ini") beside this program lets through. The
// target is only read, never run.

#include "langfile/FileNames.h"
#include "langfile/LangFile.h"
#include "platform/paths.h"
#include "tools/common/elfsection.h"
#include "tools/common/headbuilder.h"
#include "tools/common/scanexit.h"
#include "tools/common/toolconsole.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

namespace {

const QString Help = QStringLiteral(
    "Usage: zelwinscan [--] \"<target program>\" \"<language folder>/\"\n"
    "\n"
    "Writes the head file of a target program into the language folder: every text of the\n"
    "program's Zelwin resources that the settings file zelwinscan.ini beside the scanner lets\n"
    "through, in a file named like the program with the extension .lng. The program is only\n"
    "read, never run.\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version of the tool suite and exit\n"
    "  --          end of the options: a target or folder name may begin with \"-\"\n"
    "\n"
    "Exit status:\n"
    "  0  the head file was written\n"
    "  1  an error; no file was changed\n"
    "  2  wrong arguments\n"
    "  3  the head file was written, but the skip lists left out every text of the program\n"
    "  4  the head file was written, but no text of the program holds a character of\n"
    "     MustHaveChars, so every text was left out");

// The previous head file, whose versions the new one continues; none when there is no file.
std::optional<LangDocument> readPreviousHead(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    LangDocument doc = ParseLangDocument(ReadEditorLangFile(path));
    if (!doc.HasSignature())
        throw EFOpenError(QStringLiteral("\"%1\" is in the way: it is no Zelwin language file. Move it away or "
                                         "delete it, then scan again").arg(path));
    if (doc.Kind() == LanguageFileKind)
        throw EFOpenError(QStringLiteral("\"%1\" is a language file, not a head file; it is left as it is. Rename it, "
                                         "then scan again").arg(path));
    return doc;
}

int scan(const QString &target, const QString &folderArg)
{
    // An empty folder would make the head file's path a name in the root folder.
    if (folderArg.isEmpty())
        throw EFOpenError(QStringLiteral("No language folder given: the second argument is empty"));
    const QString folder = IncludeTrailingPathDelimiter(folderArg);
    if (!QFileInfo(folder).isDir())
        throw EFOpenError(QStringLiteral("The language folder \"%1\" does not exist").arg(folder));
    const QString settingsPath = ScanSettingsPath(AppDir());
    if (!QFileInfo::exists(settingsPath))
        throw EFOpenError(QStringLiteral("The settings file \"%1\" does not exist").arg(settingsPath));
    const ScanSettings settings = ReadScanSettings(settingsPath);
    const TargetContent content = ReadTargetContent(target);

    const QString program = ExtractFileName(target);
    const QString headPath = folder + HeadFileName(program);
    const std::optional<LangDocument> previous = readPreviousHead(headPath);

    ScanReport report;
    const QStringList lines = BuildHeadFile(content, settings, previous ? &*previous : nullptr, program,
                                            ToolSuiteVersion, &report);
    // The head file is the scanner's own: a link in its place is replaced, not written through.
    WriteLangFileBytes(headPath, EncodeLangFile(lines), WriteTarget::OwnFile);

    PrintReport(QStringLiteral("Target: %1 (version %2)").arg(target, content.Version));
    PrintReport(QStringLiteral("Settings: %1").arg(settingsPath));
    PrintReport(QStringLiteral("Form texts: %1 in %2 classes; resource strings: %3; left out by the settings: %4")
                    .arg(report.FormTexts).arg(report.Sections).arg(report.ResourceStrings).arg(report.Skipped));
    if (report.TrContexts > 0)
        PrintReport(QStringLiteral("tr() texts: %1 in %2 contexts").arg(report.TrTexts).arg(report.TrContexts));
    if (previous)
        PrintReport(QStringLiteral("Since the last scan: %1 new, %2 changed").arg(report.New).arg(report.Changed));
    else
        PrintReport(QStringLiteral("First scan: no previous head file"));
    for (const QString &w : report.Warnings)
        PrintReport(QStringLiteral("Warning: ") + w);
    PrintReport(QStringLiteral("Head file written: %1 (%2 lines)").arg(headPath).arg(lines.size()));
    if (!report.EveryTextLeftOut)
        return ScanExit::Done;
    return report.LackingChars > 0 ? ScanExit::EveryTextLeftOutByRequiredChars : ScanExit::EveryTextLeftOutBySkipLists;
}

} // namespace

int main(int argc, char **argv)
{
    if (AnswerInfoRequest(argc, argv, QStringLiteral("zelwinscan"), Help))
        return 0;
    QCoreApplication app(argc, argv);
    PrintReport(QStringLiteral("zelwinscan %1").arg(ToolSuiteVersion));
    try {
        // The scanner has no options: "--" is taken so that names beginning with "-" can be
        // passed as with the updater, and anything else is a file name.
        QStringList args = ToolArguments(argc, argv);
        args.removeOne(QStringLiteral("--"));
        if (args.size() != 2) {
            PrintError(QStringLiteral("Usage: zelwinscan [--] \"<target program>\" \"<language folder>/\"\n"
                                      "Try \"zelwinscan --help\"."));
            return ScanExit::Usage;
        }
        return scan(args[0], args[1]);
    } catch (const Exception &e) {
        PrintFailure(e, QStringLiteral("No file was changed."));
        return ScanExit::Failed;
    }
}
