#pragma once

// The counts of a translation: per language file and summed for a project.

#include "editor/translationchecks.h"
#include "editor/translationtable.h"

#include <QString>

struct TTranslationStats
{
    int Entries = 0;      // entry rows, whatever their marker
    int Translated = 0;   // entries without "!" or "x"
    int Untranslated = 0; // "(!)"
    int Deleted = 0;      // "(x)": left the program
    int Changed = 0;      // entries whose previous translation differs ("‡")
    int Words = 0;        // words of the program's text of the untranslated entries
    int Checks = 0;       // translated entries that fail a check

    // The share of translated entries among those still in the program, 0..100.
    int Percent() const;
    TTranslationStats &operator+=(const TTranslationStats &Other);
    bool operator==(const TTranslationStats &) const = default;
};

// The words of a text: runs of letters and digits.
int WordCount(const QString &Text);

TTranslationStats TableStats(const TTableTexts &Table, const TTranslationChecks &Checks);

// The next entry row after Row (Forward) or before it that is untranslated as the statistics
// count it, going on past the end from the other end; -1 when there is none.
int UnfinishedRow(const TTableTexts &Table, int Row, bool Forward);

// What LanguageFileTable reads besides the language file itself.
struct TTableReading
{
    QStringList *HeaderLines = nullptr; // given, receives the lines before the first section
    bool Previous = true;               // the previous translations from "<file>.bak"
    // Given, asked after each file; once it answers true the rest is left out, and the caller
    // drops the partial table.
    std::function<bool()> Stopped;
    const TSharedColumns *Shared = nullptr; // given, texts equal to its texts share their strings
};

// The table of a language file as the editor loads it: the file itself, the previous
// translations from "<file>.bak" and the program's texts from the head file, when each exists.
// Throws the reader's EFOpenError for a language file that cannot be read.
TTableTexts LanguageFileTable(const QString &LanguageFile, const QString &HeadFile, const TTableReading &How = {});

// The statistics of a language file read from disk; Enabled selects the checks counted. Throws
// the reader's EFOpenError, and EConvertError for a file without a section.
TTranslationStats LanguageFileStats(const QString &LanguageFile, const QString &HeadFile, TCheckKinds Enabled);

// The line "zelwinmerge --stat" prints for a file: the name, a tab, then "key=value" counts
// separated by blanks.
QString StatsLine(const QString &FileName, const TTranslationStats &Stats);
