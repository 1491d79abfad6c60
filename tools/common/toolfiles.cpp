#include "tools/common/toolfiles.h"

#include "langfile/LangFile.h"
#include "platform/exceptions.h"
#include "platform/fileio.h"
#include "tools/common/toolconsole.h"

#include <QFile>
#include <QFileInfo>

QStringList LangFileLines(const QString &Path, const QByteArray &Bytes)
{
    // Decoded line by line: no UTF-16 copy of the whole file.
    QStringList lines = DecodeEditorLangLines(Bytes, AnsiCodePage());
    if (lines.isEmpty() || lines.first() != LangSignature)
        throw EFOpenError(QStringLiteral("\"%1\" is not a Zelwin language file: its first line is not \"%2\"")
                              .arg(Path, LangSignature));
    return lines;
}

LangDocument ReadLangDocument(const QString &Path, const QByteArray &Bytes)
{
    return ParseLangDocument(LangFileLines(Path, Bytes));
}

QString ReplaceLanguageFile(const QString &Path, const QByteArray &OldBytes, const QByteArray &NewBytes)
{
    const QString backup = Path + QStringLiteral(".bak");
    const bool hadBackup = QFileInfo::exists(backup);
    const QByteArray previousBackup = hadBackup ? ReadLangFileBytes(backup) : QByteArray();
    WriteLangFileBytes(backup, OldBytes);
    try {
        WriteLangFileBytes(Path, NewBytes);
    } catch (const Exception &) {
        QString reason;
        const bool restored = hadBackup ? WriteFileAtomically(backup, previousBackup, &reason) : QFile::remove(backup);
        if (!restored)
            PrintError(QStringLiteral("The backup \"%1\" now holds the language file as it still is; its previous "
                                      "content could not be put back. %2").arg(backup, reason));
        throw;
    }
    return backup;
}
