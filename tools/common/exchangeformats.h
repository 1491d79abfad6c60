#pragma once

#include "tools/common/exchange.h"

#include <QByteArray>
#include <QString>

// The exchange formats of translators' tools. Writers return the file's bytes; readers take a
// file by path and throw EConvertError with the line for a file that is not well formed or was
// not made from a language file of this suite.

// Gettext PO (a template when File names no language file), through GNU gettext's libgettextpo.
QByteArray WritePo(const ExchangeFile &File);
ExchangeFile ReadPo(const QString &Path);

// XLIFF 1.2.
QByteArray WriteXliff(const ExchangeFile &File);
ExchangeFile ReadXliff(const QString &Path);

// Qt's TS format: one context per tr() context and per section of forms, one message per text;
// entries of one section with one program text and different translations have their path as
// the disambiguation. Read with ReadTrTable and made units by ExchangeOfQtTranslation.
QByteArray WriteTs(const ExchangeFile &File);

// The header field and property that name the files an exchange file was made from.
inline const char LanguageFileField[] = "X-Zelwin-Language-File";
inline const char HeadFileField[] = "X-Zelwin-Head-File";
