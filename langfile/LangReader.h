#pragma once

// The grammar of a language file's lines, read the same way by the runtime, the editor and the
// tools: the header (every line before the first section line), section lines "[...]",
// comments ";...", and entries "name=value" whose name may begin with a marker prefix "(c)".

#include "langfile/LangFile.h"

#include <QStringView>

// The length of a marker prefix: "(", the marker character, ")".
inline constexpr qsizetype MarkerPrefixLength = 3;

// Whether Line is a section line: it begins with "[".
inline bool IsSectionLine(QStringView Line)
{
    return Line.startsWith(u'[');
}

// The text inside a section line's brackets: the line without its first and last character,
// whatever they are ("[TForm1]" -> "TForm1").
QStringView SectionName(QStringView Line);

// The marker prefix Text begins with: its first MarkerPrefixLength characters (all of a shorter
// text) when it begins with "(", else nothing.
QStringView MarkerPrefix(QStringView Text);

// An entry line's parts: the text before the first "=" is the name, the text after it the
// value; a line without "=" is all name and has no value. The name's marker prefix is apart.
struct TLangEntry
{
    QStringView Prefix; // "(!)", "(x)" or another "(c)"; empty for an entry without one
    QStringView Name;   // the name without its prefix
    QStringView Value;
    bool HasValue = false;

    // The character inside the prefix; a null QChar without one.
    QChar Marker() const { return Prefix.size() > 1 ? Prefix[1] : QChar(); }
    bool IsUntranslated() const { return Prefix == UntranslatedPrefix; }
    bool IsDeleted() const { return Prefix == DeletedPrefix; }
};
TLangEntry LangEntryOf(QStringView Line);

enum class TLangLineKind {
    Blank,
    Comment, // begins with ";"
    Section, // begins with "["
    Entry,   // anything else
};
TLangLineKind LangLineKind(QStringView Line);

// One line as the reader hands it out. Its text lasts until the reader's next call.
struct TLangLine
{
    QStringView Text;
    qsizetype Number = 0; // 1 for the first line of the file
    TLangLineKind Kind = TLangLineKind::Blank;
    bool InHeader = false; // before the first section line

    TLangEntry Entry() const { return LangEntryOf(Text); }
    QStringView Section() const { return SectionName(Text); }
};

// Reads a language file's lines in order, either every line (Next) or by sections and their
// entries (NextSection, NextEntry), counting line numbers for reports.
class TLangReader
{
public:
    explicit TLangReader(LangLines Lines);
    // Lines that a file has from line LinesBefore + 1 on, numbered so; the header is before them.
    TLangReader(LangLines Lines, qsizetype LinesBefore);

    // The next line, whatever it is; false at the end.
    bool Next(TLangLine *Line);
    // The next section line; the lines before it (the header, the rest of the section before)
    // are passed over. False at the end.
    bool NextSection(TLangLine *Section);
    // The next entry line of the section NextSection gave; blank lines and comments are passed
    // over. False at the next section line, which NextSection then gives, or at the end.
    bool NextEntry(TLangLine *Entry);

    // Why a file's lines ended early; empty when they did not.
    QString Failure() const { return m_lines.Failure(); }

private:
    LangLines m_lines;
    TLangLine m_line;
    bool m_pending = false; // m_line is a section line that NextEntry stopped at
    bool m_inHeader = true;
};
