#pragma once

// What a translation table turns into when it is saved, and the check for untranslated
// entries that runs on the project's other language files.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The texts of the scanner settings that stand for line breaks inside a value.
struct TLineBreakSequences
{
    QString CR;
    QString CRLF;
    QString LF;
};

// A translation as it stands after "=" in the file. A value must never hold a real line
// break, or it would split its line when the file is read again: every CR LF pair becomes the
// CRLF sequence, and a lone CR or LF (pasted text, an edit without the line-break command)
// becomes the CR or LF sequence. Where that sequence is empty the CRLF sequence stands in,
// so that the break survives as a break; with no sequence at all it is dropped.
QString TranslationFileValue(const QString &Translation, const TLineBreakSequences &Sequences);

// The file line of one table row: "(" marker ")" in front when the marker, without its
// surrounding blanks, is not empty; a row without translation is its name cell alone.
QString TranslationFileLine(const QString &Marker, const QString &Name, const QString &Translation,
                            const TLineBreakSequences &Sequences);

// The whole file: the kept header, then one line per data row. The three lists are grid
// columns, so index 0 is the caption row and is skipped; they have the same length.
QStringList TranslationFileLines(const QStringList &Header, const QStringList &Markers, const QStringList &Names,
                                 const QStringList &Translations, const TLineBreakSequences &Sequences);

// True when a body line of the file is an entry marked untranslated: its name part begins
// with the prefix "(!)" and a value follows. The search starts at the last header line.
bool HasUntranslatedEntries(const QStringList &Lines);

// The bytes of a language file with the untranslated marker "(!)" taken off every entry from
// the first section line on: every other byte stays as it was, and with it the file's encoding,
// whatever it is. *Marked counts the entries. None when the encoding cannot be told well enough
// to find the lines (NUL bytes without a UTF-16 byte-order mark): such a file is left alone.
std::optional<QByteArray> WithEntriesMarkedTranslated(const QByteArray &Bytes, int *Marked);
