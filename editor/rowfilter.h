#pragma once

// Which rows of the translation table a filter lets through: by the state of the entry, by a
// remark of the checks and by a text, all combined.

#include "editor/translationchecks.h"

#include <QList>
#include <QString>

enum TRowStateFilter : unsigned {
    FilterUntranslated = 1u << 0, // untranslated as the statistics count it
    FilterChanged = 1u << 1,      // the previous translation differs ("‡")
    FilterDeleted = 1u << 2,
    FilterTranslated = 1u << 3,
};

struct TRowFilter
{
    unsigned States = 0;  // an entry in any of these states; none: every state
    bool Remarks = false; // only entries with a remark of the checks
    QString Text;         // found in the name, the program's text, the translation or the previous one
                          // (letter case ignored)

    bool IsEmpty() const { return States == 0 && !Remarks && Text.isEmpty(); }
};

// The rows the filter hides, indexed by row (row 0, the captions, never). A section row stays
// while an entry of its section is let through. Shown receives how many entries are.
QList<bool> FilteredOutRows(const TTableTexts &Table, const TRowFilter &Filter, const TTranslationChecks &Checks,
                            int *Shown);
