#include "tools/common/toolfiles.h"

#include "langfile/LangFile.h"
#include "platform/exceptions.h"
#include "platform/fileio.h"
#include "tools/common/toolconsole.h"

#include <QFile>
#include <QFileInfo>

namespace {

[[noreturn]] void throwNoSignature(const QString &Path)
{
    throw EFOpenError(QStringLiteral("\"%1\" is not a Zelwin language file: its first line is not \"%2\"")
                          .arg(Path, LangSignature));
}

} // namespace

void RequireSignedLangFile(const QString &Path)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, Path, MaxLangFileSize, &reason))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(Path, reason));
    if (!LangFileStartIsSigned(file.read(LangSignatureProbeSize)))
        throwNoSignature(Path);
}

QByteArray ReadSignedLangFile(const QString &Path)
{
    RequireSignedLangFile(Path);
    return ReadLangFileBytes(Path);
}

QStringList LangFileLines(const QString &Path, const QByteArray &Bytes)
{
    // Decoded line by line: no UTF-16 copy of the whole file.
    QStringList lines = DecodeEditorLangLines(Bytes, AnsiCodePage());
    if (lines.isEmpty() || lines.first() != LangSignature)
        throwNoSignature(Path);
    return lines;
}

QByteArrayView LangFileUtf8(const QString &Path, const QByteArray &Bytes, QByteArray *Converted)
{
    const qsizetype mark = Bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QByteArrayView text = QByteArrayView(Bytes).sliced(mark);
    // Valid UTF-8 is read line for line as it stands; anything else (invalid bytes after a mark
    // become U+FFFD, UTF-16, the ANSI code page) is decoded and written out again in UTF-8.
    if (text.isValidUtf8()) {
        static const QByteArray signature = LangSignature.toUtf8();
        LangByteLines lines(text);
        QByteArrayView first;
        if (!lines.Next(&first) || first != signature)
            throwNoSignature(Path);
        return text;
    }
    *Converted = EncodeLangFile(LangFileLines(Path, Bytes));
    return QByteArrayView(*Converted).sliced(3); // after the mark the writer puts first
}

QString LangFileKind(QByteArrayView Utf8Text)
{
    return LangFileKindOf(LangHeaderLines(Utf8Text));
}

void ReplaceLanguageFile(const QString &Path, const QString &Backup, const QByteArray &OldBytes, const QByteArray &NewBytes)
{
    ReplaceLanguageFile(Path, Backup, OldBytes, [&NewBytes](const ByteSink &Write) { Write(NewBytes); });
}

void ReplaceLanguageFile(const QString &Path, const QString &Backup, const QByteArray &OldBytes, const ByteProducer &Produce)
{
    // The backup is the tool's own file: a link in its place is replaced, never written
    // through or read, and the backup is as private as the language file.
    const QFileInfo previous(Backup);
    const bool hadBackup = previous.isFile() && !previous.isSymLink();
    const QByteArray previousBackup = hadBackup ? ReadLangFileBytes(Backup) : QByteArray();
    WriteLangFileBytes(Backup, OldBytes, WriteTarget::OwnFile, Path);
    try {
        WriteLangFileBytes(Path, Produce);
    } catch (const Exception &) {
        QString reason;
        const bool restored = hadBackup ? WriteFileAtomically(Backup, previousBackup, &reason, WriteTarget::OwnFile)
                                        : QFile::remove(Backup);
        if (!restored)
            PrintError(QStringLiteral("The backup \"%1\" now holds the language file as it still is; its previous "
                                      "content could not be put back. %2").arg(Backup, reason));
        throw;
    }
}
