#pragma once

#include "platform/exceptions.h"

#include <QByteArray>
#include <QString>

// A target file that is not what it has to be: not an ELF file, a corrupt one, or one
// without (valid) Zelwin resources. The message says what is wrong.
ZELWIN_DECLARE_EXCEPTION(ETargetError, Exception)

// The contents of the named section of an ELF file (32 or 64 bit, either byte order), found
// through the section header table. Every offset and size is checked against the file.
// Throws EFOpenError when the file cannot be read, ETargetError when it is no valid ELF file
// or holds no such section with contents.
QByteArray ReadElfSection(const QString &Path, const QByteArray &SectionName);
