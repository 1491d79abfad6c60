#pragma once

#include "platform/fileio.h"
#include "tools/common/exchange.h"

#include <QByteArray>
#include <QString>

// The exchange formats of translators' tools. Writers hand the file's bytes to a sink piece by
// piece, so that a large file is never held whole, and stop with EFCreateError when the sink
// cannot take a piece; readers take a file by path, read it a part at a time and hand each unit
// to a sink as soon as it is read (what the file says of itself goes into *File, without
// units), and throw EConvertError with the line for a file that is not well formed or was not
// made from a language file of this suite.

// Writers take what the file says of itself from File and its units from Units.

// Gettext PO (a template when File names no language file): read through GNU gettext's
// libgettextpo, written byte for byte as its writer writes it.
void WritePo(const ExchangeFile &File, const ExchangeUnits &Units, const ByteSink &Write);
// The same, of the units File holds.
void WritePo(const ExchangeFile &File, const ByteSink &Write);
// The fields of the header entry of File's PO file, one "Name: value" line each, for units of
// which a plural text has at most MostForms forms; without it, of the units File holds.
QString PoHeaderText(const ExchangeFile &File, int MostForms);
QString PoHeaderText(const ExchangeFile &File);
void ReadPo(const QString &Path, ExchangeFile *File, ExchangeUnitSink *Units);

// XLIFF 1.2.
void WriteXliff(const ExchangeFile &File, const ExchangeUnits &Units, const ByteSink &Write);
void ReadXliff(const QString &Path, ExchangeFile *File, ExchangeUnitSink *Units);

// Qt's TS format: one context per tr() context and per section of forms, one message per text;
// entries of one section with one program text and different translations have their path as
// the disambiguation. Read with ReadTrTable and made units by ExchangeOfQtTranslation.
void WriteTs(const ExchangeFile &File, const ExchangeUnits &Units, const ByteSink &Write);

// The header field and property that name the files an exchange file was made from.
inline const char LanguageFileField[] = "X-Zelwin-Language-File";
inline const char HeadFileField[] = "X-Zelwin-Head-File";
