#pragma once

#include <QStringList>

// A generated set of files of one language: the language file, its backup and the head file,
// with the same header. Every section holds EntriesPerSection entries: a third untranslated,
// every fourth with a version suffix, every fifth translation changed since the backup, and
// program texts of two lines.
struct TGeneratedLangFiles
{
    QStringList Language, Backup, Head;
};
TGeneratedLangFiles GenerateLangFiles(int Sections, int EntriesPerSection);
