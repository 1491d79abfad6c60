#pragma once

#include <QByteArrayView>
#include <QStringList>

struct MergeOptions
{
    bool MarkUntranslated = false; // -!: new and changed entries get "(!)"
    bool KeepDeleted = false;      // -x: entries that left the program stay as "(x)"
    QString Language;              // the language code: the plural forms of tr() texts, the header's language
};

struct MergeReport
{
    bool FreshCopy = false; // the language file was still a copy of a head file
    int Entries = 0;        // entries of the head file written
    int Kept = 0;           // translations kept
    int New = 0;
    int Changed = 0;        // the version suffix differs: the program text replaced the translation
    int Restored = 0;       // entries that had left the program and came back
    int Renumbered = 0;     // resource strings whose identifier changed
    int Deleted = 0;        // entries that left the program (dropped, or kept with -x)
    int Reencoded = 0;      // translations rewritten in the head file's line-break encoding
    QStringList Warnings;
    qsizetype Lines = 0;    // lines of the file written
};

// The language file rewritten from the head file, ready to be written:
// - the header is the head file's, with the file kind "language" and, on the line after it,
//   the file's language ("Language=ru"; it replaces a language line of the head file, and none
//   is added when the language is not known);
// - sections and entries come in the head file's order; an entry is matched by its class and
//   its name without version suffix, a resource string by its qualified name (it takes the
//   head file's identifier);
// - a matched entry with the same version suffix keeps its translation and marker; an entry
//   that was "(x)" and is back keeps its translation, marked as new;
// - a new entry, and one whose version suffix changed, gets the program text ("(!)" with -!);
// - the mark entry always takes the head file's line unmarked: the runtime needs it as it is;
// - entries that left the program are dropped, or with -x kept marked "(x)" at the end of their
//   section; a whole class that left goes to the end of the file as "[(x)Class]";
// - comment lines stay with what they stand before: an entry's with the entry, those after a
//   section's last entry at the end of the section (the head file's where the language file
//   has no such section);
// - a plural tr() text ("<key>#n" in the head file) becomes one entry per plural form of the
//   language, "<key>#0", "<key>#1", ..., each merged like any other entry;
// - a language file that is still a copy of a head file counts as holding no translation;
// - kept translations are rewritten when the head file uses another line-break encoding.
// Both files are given as their text in UTF-8 without a mark (LangFileUtf8): lines that need
// no change are copied as bytes, and only what is compared by its text is decoded.
// Returns the file's bytes as the language-file writer writes them (EncodeLangFile). ExpectedBytes
// is room reserved up front (the size the file will have, about).
QByteArray MergeLanguageFile(QByteArrayView Language, QByteArrayView Head, const MergeOptions &Options,
                             MergeReport *Report, qsizetype ExpectedBytes = 0);
