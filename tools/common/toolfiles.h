#pragma once

#include "langfile/LangDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading and writing the files of the tools; every failure is an exception with the file's name.

// The bytes of a regular file (EFOpenError).
QByteArray ReadToolFile(const QString &Path);
// Replaces a file safely (EFCreateError); the old file stays whole on failure.
void WriteToolFile(const QString &Path, const QByteArray &Bytes);
// The lines of a head or language file with the signature line (EFOpenError otherwise).
QStringList LangFileLines(const QString &Path, const QByteArray &Bytes);
// The lines as a document; throws as LangFileLines does.
LangDocument ReadLangDocument(const QString &Path, const QByteArray &Bytes);

// Copies the language file's old bytes to "<language file>.bak", then writes its new bytes.
// When the language file cannot be replaced, the backup that was there before is put back, so
// that a failure changes nothing. Returns the backup's name.
QString ReplaceLanguageFile(const QString &Path, const QByteArray &OldBytes, const QByteArray &NewBytes);
