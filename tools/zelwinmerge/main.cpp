// zelwinmerge [-!] [-x] [--] "<language file>" "<head file>" [-!] [-x]
//
// Run in the language folder. Copies the language file to "<language file>.bak", then rewrites
// it from the head file: -! marks new and changed entries "(!)", -x keeps the entries that left
// the program, marked "(x)".

#include "langfile/LangFile.h"
#include "platform/fileio.h"
#include "tools/common/merger.h"
#include "tools/common/toolconsole.h"
#include "tools/common/toolfiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

struct Arguments
{
    QString Language;
    QString Head;
    MergeOptions Options;
};

// Options may stand before and after the file names; after "--" every argument is a file name.
bool parseArguments(const QStringList &args, Arguments *out)
{
    QStringList options, files;
    SplitOptions(args, &options, &files);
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
    if (QFileInfo(args.Language).absoluteFilePath() == QFileInfo(args.Head).absoluteFilePath())
        throw EFOpenError(QStringLiteral("The language file and the head file are the same file \"%1\"").arg(args.Head));
    const LangDocument head = ReadLangDocument(args.Head, ReadToolFile(args.Head));
    if (head.Kind() == LanguageFileKind)
        throw EFOpenError(QStringLiteral("\"%1\" is a language file, not a head file").arg(args.Head));
    const QByteArray languageBytes = ReadToolFile(args.Language);
    const LangDocument language = ReadLangDocument(args.Language, languageBytes);

    MergeReport report;
    const QStringList lines = MergeLanguageFile(language, head, args.Options, &report);
    const QString backup = ReplaceLanguageFile(args.Language, languageBytes, EncodeLangFile(lines));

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
    PrintReport(QStringLiteral("Language file written: %1 (%2 lines)").arg(args.Language).arg(lines.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PrintReport(QStringLiteral("zelwinmerge %1").arg(ToolSuiteVersion));
    try {
        Arguments args;
        if (!parseArguments(ToolArguments(argc, argv), &args)) {
            PrintError(QStringLiteral("Usage: zelwinmerge [-!] [-x] [--] \"<language file>\" \"<head file>\" [-!] [-x]"));
            return 2;
        }
        return merge(args);
    } catch (const Exception &e) {
        PrintFailure(e, QStringLiteral("No file was changed."));
        return 1;
    }
}
