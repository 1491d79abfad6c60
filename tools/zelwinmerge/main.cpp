// zelwinmerge "<language file>" "<head file>" [-!] [-x]
//
// Run in the language folder. Copies the language file to "<language file>.bak", then rewrites
// it from the head file: -! marks new and changed entries "(!)", -x keeps the entries that left
// the program, marked "(x)".

#include "langfile/LangFile.h"
#include "tools/common/merger.h"
#include "tools/common/toolconsole.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

struct Arguments
{
    QString Language;
    QString Head;
    MergeOptions Options;
};

bool parseArguments(const QStringList &args, Arguments *out)
{
    QStringList files;
    for (const QString &a : args) {
        if (a == QLatin1String("-!"))
            out->Options.MarkUntranslated = true;
        else if (a == QLatin1String("-x"))
            out->Options.KeepDeleted = true;
        else if (a.startsWith(QLatin1Char('-')))
            return false;
        else
            files.append(a);
    }
    if (files.size() != 2)
        return false;
    out->Language = files[0];
    out->Head = files[1];
    return true;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return bytes;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

LangDocument readDocument(const QString &path, const QByteArray &bytes)
{
    LangDocument doc = ParseLangDocument(SplitLangLines(DecodeEditorLangBytes(bytes)));
    if (!doc.HasSignature())
        throw EFOpenError(QStringLiteral("\"%1\" is not a Zelwin language file: its first line is not \"%2\"")
                              .arg(path, LangSignature));
    return doc;
}

int merge(const Arguments &args)
{
    if (QFileInfo(args.Language).absoluteFilePath() == QFileInfo(args.Head).absoluteFilePath())
        throw EFOpenError(QStringLiteral("The language file and the head file are the same file \"%1\"").arg(args.Head));
    const LangDocument head = readDocument(args.Head, readBytes(args.Head));
    if (head.Kind() == LanguageFileKind)
        throw EFOpenError(QStringLiteral("\"%1\" is a language file, not a head file").arg(args.Head));
    const QByteArray languageBytes = readBytes(args.Language);
    const LangDocument language = readDocument(args.Language, languageBytes);

    MergeReport report;
    const QStringList lines = MergeLanguageFile(language, head, args.Options, &report);
    // The new file is staged before the backup is written, so that a folder that takes no
    // files fails before anything has changed; the language file is replaced last.
    const QString backup = args.Language + QStringLiteral(".bak");
    QSaveFile staged(args.Language);
    const QByteArray encoded = EncodeLangFile(lines);
    if (!staged.open(QIODevice::WriteOnly) || staged.write(encoded) != encoded.size())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(args.Language, staged.errorString()));
    // The backup goes with the language file it was made from: when the language file cannot
    // be replaced, the backup of the file that stays is put back.
    QFile previous(backup);
    const bool hadBackup = previous.exists();
    const QByteArray previousBytes = hadBackup && previous.open(QIODevice::ReadOnly) ? previous.readAll() : QByteArray();
    previous.close();
    writeBytes(backup, languageBytes);
    if (!staged.commit()) {
        const QString reason = staged.errorString();
        if (hadBackup)
            writeBytes(backup, previousBytes);
        else
            QFile::remove(backup);
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(args.Language, reason));
    }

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
    Arguments args;
    if (!parseArguments(app.arguments().mid(1), &args)) {
        PrintError(QStringLiteral("Usage: zelwinmerge \"<language file>\" \"<head file>\" [-!] [-x]"));
        return 2;
    }
    try {
        return merge(args);
    } catch (const Exception &e) {
        PrintFailure(e, QStringLiteral("No file was changed."));
        return 1;
    }
}
