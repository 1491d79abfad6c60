#pragma once

#include "langfile/LangDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The language files of the tools as lines and documents, and the replacement of a language
// file beside its backup; every failure is an exception with the file's name. The bytes are
// read and written by ReadLangFileBytes and WriteLangFileBytes.

// Refuses a file that is no head or language file by its first bytes, however large it is:
// EFOpenError when its first line is not the signature line, or when it cannot be read.
void RequireSignedLangFile(const QString &Path);
// The bytes of a head or language file, refused as RequireSignedLangFile refuses before the
// file is read whole.
QByteArray ReadSignedLangFile(const QString &Path);
// The lines of a head or language file with the signature line (EFOpenError otherwise).
QStringList LangFileLines(const QString &Path, const QByteArray &Bytes);
// The text of a head or language file in UTF-8 without a mark, line for line what LangFileLines
// decodes: a view of Bytes when they are UTF-8 already (Bytes must then outlive it), else
// of *Converted, which holds the decoded lines as the writer encodes them. Throws as
// LangFileLines does.
QByteArrayView LangFileUtf8(const QString &Path, const QByteArray &Bytes, QByteArray *Converted);
// The value of the header key ZelwinFile of such a text, trimmed; empty when there is none.
QString LangFileKind(QByteArrayView Utf8Text);

// Copies the language file's old bytes to Backup with the language file's permissions,
// replacing whatever is there (a link included), then writes its new bytes. When the language
// file cannot be replaced, the backup that was there before is put back, so that a failure
// changes nothing.
void ReplaceLanguageFile(const QString &Path, const QString &Backup, const QByteArray &OldBytes, const QByteArray &NewBytes);
// The same, the new file made piece by piece by Produce (WriteFileAtomically).
void ReplaceLanguageFile(const QString &Path, const QString &Backup, const QByteArray &OldBytes, const ByteProducer &Produce);
