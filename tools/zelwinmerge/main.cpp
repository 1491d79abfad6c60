// zelwinmerge [-!] [-x] [--] "<language file>" "<head file>" [-!] [-x]
//
// Run in the language folder. Copies the language file to "<language file>.bak", then rewrites
// it from the head file: -! marks new and changed entries "(!)", -x keeps the entries that left
// the program, marked "(x)". A plural tr() text gets one entry per plural form of the language
// file's language: the one its header names ("Language=ru"), else the one its name gives
// ("demo.ru.lng": Russian, three forms). That language is written into the header.
//
// zelwinmerge --stat [--] FILE...
//
// Prints one line of counts per language file and changes no file: the file name as given, a
// tab, then "entries= translated= untranslated= deleted= changed= words= checks=" separated by
// blanks. Exits 1 when any entry is untranslated, 2 when a file cannot be read or the
// arguments are wrong, 0 otherwise.
//
// zelwinmerge --merge [--] BASE OURS THEIRS
//
// git's merge driver for language files (%O %A %B): merges the entries of both branches by
// their keys into OURS. Exits 1 when both branches changed an entry differently (ours stays,
// marked "(!)", with theirs on a comment line before it), 2 when a file cannot be read, in which
// case OURS stays as it was.

#include "editor/translationstats.h"
#include "langfile/LangDocument.h"
#include "langfile/FileNames.h"
#include "langfile/LangFile.h"
#include "langfile/TrTexts.h"
#include "tools/common/merger.h"
#include "tools/common/threeway.h"
#include "tools/common/toolconsole.h"
#include "tools/common/toolfiles.h"
#include "platform/fileio.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString StatOption = QStringLiteral("--stat");
const QString MergeOption = QStringLiteral("--merge");

const QString Help = QStringLiteral(
    "Usage: zelwinmerge [-!] [-x] [--] \"<language file>\" \"<head file>\" [-!] [-x]\n"
    "   or: zelwinmerge --stat [--] FILE...\n"
    "   or: zelwinmerge --merge [--] BASE OURS THEIRS\n"
    "\n"
    "Run in the language folder. Copies the language file to \"<language file>.bak\", then\n"
    "rewrites it from the head file that zelwinscan wrote: translations of the entries the\n"
    "program still has are kept, new entries get the program's text. The language of the file\n"
    "(its header's \"Language=\", else its name, as in demo.ru.lng) decides the plural forms of\n"
    "tr() texts.\n"
    "\n"
    "Options:\n"
    "  -!          mark new and changed entries untranslated with the prefix \"(!)\"\n"
    "  -x          keep the entries that left the program, with the prefix \"(x)\";\n"
    "              without it they are dropped\n"
    "  --stat      print one line of counts per language file and change no file: the name,\n"
    "              a tab, then \"entries= translated= untranslated= deleted= changed= words=\n"
    "              checks=\"\n"
    "  --merge     git's merge driver: merges the language files THEIRS and OURS, both\n"
    "              changed from BASE, entry by entry into OURS; an entry both changed\n"
    "              differently keeps ours, marked \"(!)\", with theirs on a comment line\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version of the tool suite and exit\n"
    "  --          end of the options: a file name may begin with \"-\"\n"
    "\n"
    "Exit status:\n"
    "  0  the language file was written; with --stat: no entry is untranslated\n"
    "  1  an error, no file was changed; with --stat: some entry is untranslated\n"
    "  2  wrong arguments; with --stat also: a file that cannot be read\n"
    "  with --merge: 0 merged, 1 merged with conflicts, 2 a file cannot be read or\n"
    "  written (OURS is left as it was)");

struct Arguments
{
    bool Stat = false;
    QStringList StatFiles;
    bool Branches = false;
    QStringList BranchFiles; // base, ours, theirs
    QString Language;
    QString Head;
    MergeOptions Options;
};

// Options may stand before and after the file names; after "--" every argument is a file name.
bool parseArguments(const QStringList &args, Arguments *out)
{
    QStringList options, files;
    SplitOptions(args, &options, &files);
    if (options.contains(StatOption)) {
        out->Stat = true;
        out->StatFiles = files;
        return options.size() == 1 && !files.isEmpty();
    }
    if (options.contains(MergeOption)) {
        out->Branches = true;
        out->BranchFiles = files;
        return options.size() == 1 && files.size() == 3;
    }
    for (const QString &a : std::as_const(options)) {
        if (a == QLatin1String("-!"))
            out->Options.MarkUntranslated = true;
        else if (a == QLatin1String("-x"))
            out->Options.KeepDeleted = true;
        else
            return false;
    }
    if (files.size() != 2)
        return false;
    out->Language = files[0];
    out->Head = files[1];
    return true;
}

int merge(const Arguments &args)
{
    if (IsSameFile(args.Language, args.Head))
        throw EFOpenError(QStringLiteral("The language file and the head file are the same file \"%1\"").arg(args.Head));
    QByteArray headBytes = ReadSignedLangFile(args.Head);
    QByteArray headConverted;
    const QByteArrayView head = LangFileUtf8(args.Head, headBytes, &headConverted);
    if (LangFileKind(head) == LanguageFileKind)
        throw EFOpenError(QStringLiteral("\"%1\" is a language file, not a head file").arg(args.Head));
    const QByteArray languageBytes = ReadSignedLangFile(args.Language);
    QByteArray languageConverted;
    const QByteArrayView language = LangFileUtf8(args.Language, languageBytes, &languageConverted);
    MergeOptions options = args.Options;
    // The file's language says how many plural forms a tr() text has.
    options.Language = LangFileLanguage(LangHeaderLines(language), args.Language);

    MergeReport report;
    // The merged file is about as large as the larger of the two.
    const QByteArray merged = MergeLanguageFile(language, head, options, &report,
                                                qMax(head.size(), language.size()) * 11 / 10);
    // The head file is done with: its memory is given back before the files are written.
    headBytes.clear();
    headConverted.clear();
    const QString backup = args.Language + QStringLiteral(".bak");
    ReplaceLanguageFile(args.Language, backup, languageBytes, merged);

    PrintReport(QStringLiteral("Language file: %1%2").arg(args.Language,
        report.FreshCopy ? QStringLiteral(" (a copy of a head file: every entry is new)") : QString()));
    PrintReport(QStringLiteral("Head file: %1 (%2 entries)").arg(args.Head).arg(report.Entries));
    PrintReport(QStringLiteral("Kept: %1; new: %2; changed: %3; back in the program: %4; resource strings renumbered: %5")
                    .arg(report.Kept).arg(report.New).arg(report.Changed).arg(report.Restored).arg(report.Renumbered));
    PrintReport(QStringLiteral("Left the program: %1, %2").arg(report.Deleted)
                    .arg(args.Options.KeepDeleted ? QStringLiteral("kept as (x)") : QStringLiteral("dropped")));
    if (report.Reencoded > 0)
        PrintReport(QStringLiteral("Translations rewritten in the head file's line-break encoding: %1").arg(report.Reencoded));
    for (const QString &w : report.Warnings)
        PrintReport(QStringLiteral("Warning: ") + w);
    PrintReport(QStringLiteral("Backup written: %1").arg(backup));
    PrintReport(QStringLiteral("Language file written: %1 (%2 lines)").arg(args.Language).arg(report.Lines));
    return 0;
}

// A file of a branch as its lines; git gives an empty file as the base of a file that both
// branches added.
QStringList branchLines(const QString &Path)
{
    const QByteArray bytes = ReadLangFileBytes(Path);
    return bytes.isEmpty() ? QStringList() : LangFileLines(Path, bytes);
}

int mergeBranches(const QStringList &Files)
{
    const QString &ours = Files.at(1);
    const QByteArray oursBytes = ReadLangFileBytes(ours);
    ThreeWayReport report;
    const QStringList merged = MergeThreeWay(branchLines(Files.at(0)), LangFileLines(ours, oursBytes), branchLines(Files.at(2)), &report);
    const QByteArray mergedBytes = EncodeLangFile(merged);
    if (mergedBytes != oursBytes)
        WriteLangFileBytes(ours, mergedBytes);
    PrintReport(QStringLiteral("Merged: %1 (%2 entries)").arg(ours).arg(report.Entries));
    PrintReport(QStringLiteral("Taken from theirs: %1 changed, %2 added, %3 removed")
                    .arg(report.FromTheirs).arg(report.AddedByTheirs).arg(report.RemovedByTheirs));
    for (const QString &c : std::as_const(report.Conflicts))
        PrintReport(QStringLiteral("Conflict: ") + c);
    PrintReport(QStringLiteral("Conflicts: %1").arg(report.Conflicts.size()));
    return report.Conflicts.isEmpty() ? 0 : 1;
}

// The statistics of each file, read as the editor reads it with its backup and its head file.
int printStats(const QStringList &Files)
{
    int exitCode = 0;
    for (const QString &file : Files) {
        try {
            RequireSignedLangFile(file);
            const TTranslationStats stats = LanguageFileStats(file, HeadFileOfLanguageFile(file), AllCheckKinds);
            PrintReport(StatsLine(file, stats));
            if (stats.Untranslated > 0 && exitCode == 0)
                exitCode = 1;
        } catch (const Exception &e) {
            PrintError(QStringLiteral("Error: %1: %2").arg(e.ClassName(), e.Message));
            exitCode = 2;
        }
    }
    return exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    if (AnswerInfoRequest(argc, argv, QStringLiteral("zelwinmerge"), Help))
        return 0;
    QCoreApplication app(argc, argv);
    try {
        Arguments args;
        const bool valid = parseArguments(ToolArguments(argc, argv), &args);
        // Standard output of the statistics holds only their lines, for scripts to read.
        if (!args.Stat)
            PrintReport(QStringLiteral("zelwinmerge %1").arg(ToolSuiteVersion));
        if (!valid) {
            PrintError(QStringLiteral("Usage: zelwinmerge [-!] [-x] [--] \"<language file>\" \"<head file>\" [-!] [-x]"));
            PrintError(QStringLiteral("       zelwinmerge --stat [--] FILE..."));
            PrintError(QStringLiteral("       zelwinmerge --merge [--] BASE OURS THEIRS"));
            PrintError(QStringLiteral("Try \"zelwinmerge --help\"."));
            return 2;
        }
        if (args.Branches) {
            try {
                return mergeBranches(args.BranchFiles);
            } catch (const Exception &e) {
                // git takes any exit code but 0 and 1 for a failed merge and keeps ours.
                PrintFailure(e, QStringLiteral("No file was changed."));
                return 2;
            }
        }
        return args.Stat ? printStats(args.StatFiles) : merge(args);
    } catch (const Exception &e) {
        PrintFailure(e, QStringLiteral("No file was changed."));
        return 1;
    }
}
