#pragma once

#include "langfile/LangDocument.h"
#include "tools/common/scansettings.h"
#include "tools/common/targetcontent.h"

#include <QStringList>

struct ScanReport
{
    int Sections = 0;        // form and frame classes written
    int FormTexts = 0;
    int TrContexts = 0;      // tr() sections written
    int TrTexts = 0;
    int ResourceStrings = 0; // the mark entry included
    int Skipped = 0;         // texts left out by the settings
    int LackingChars = 0;    // of them, texts that hold none of the required characters
    int New = 0;             // entries that the previous head file did not have
    int Changed = 0;         // entries whose version went up
    bool EveryTextLeftOut = false; // the program has texts, the settings left out all of them
    QStringList Warnings;
};

// The head file of a target: the signature, a comment naming the program, the kind key and
// the encoding keys of the settings, then one [Class] section per form or frame class that
// has texts left, then one [tr <context>] section per context of tr() texts (a disambiguation
// as a comment line before its entry), then [RESOURCESTRINGS] in ascending identifier order,
// always with the mark. The comments for translators of form and tr() texts stand before their
// entries as TranslatorComments.h writes them.
//
// Versions: an entry is matched with the previous head file (if any) by its class and name,
// a resource string by its qualified name. A new entry starts at version 1, written without
// suffix; an entry whose decoded value differs from the previous one gets the next version;
// any other keeps the previous suffix.
//
// When the settings leave out every text the program has, a warning says so and names the
// setting that left them out.
//
// Throws ETargetError for a form whose .ui cannot be read.
QStringList BuildHeadFile(const TargetContent &Content, const ScanSettings &Settings,
                          const LangDocument *Previous, const QString &ProgramName,
                          const QString &ToolVersion, ScanReport *Report);
