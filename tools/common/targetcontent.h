#pragma once

#include "platform/stringtable.h"
#include "tools/common/trtable.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What a target program carries in its Zelwin resources.
struct FormSource
{
    QString Class;
    QByteArray Ui;
};

struct TargetContent
{
    QString Version;              // major.minor.release.build
    QList<FormSource> Forms;      // in class-name order
    QList<ResStringEntry> Strings; // in ascending identifier order
    QList<TrContext> TrTexts;     // the tr() texts, when the program carries them
};

// The name of the ELF section that holds the Zelwin resources.
inline constexpr char ZelwinSectionName[] = "zelwin_res";

// Reads the Zelwin resources out of a target file without running it: the section's bytes are
// checked and registered as a Qt resource under a root of their own for as long as they are
// read. Throws EFOpenError when the file cannot be read and ETargetError when it carries no
// sound Zelwin resources (no section, a corrupt image, a missing or malformed string table or
// version, an identifier used twice, a tr() table that cannot be read).
TargetContent ReadTargetContent(const QString &TargetPath);
