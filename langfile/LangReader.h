#pragma once

// The grammar of a language file's lines, read the same way by the runtime, the editor and the
// tools: the header (every line before the first section line), section lines "[...]",
// comments ";...", and entries "name=value" whose name may begin with a marker prefix "(c)".

#include "langfile/LangFile.h"

#include <QByteArrayView>
#include <QStringView>

// The length of a marker prefix: "(", the marker character, ")".
inline constexpr qsizetype MarkerPrefixLength = 3;

enum class TLangLineKind {
    Blank,
    Comment, // begins with ";"
    Section, // begins with "["
    Entry,   // anything else
};

// The grammar's rules over the code units of a line, for a line in UTF-16 and for a line in
// valid UTF-8, so that the tools, which read bytes, cut a line exactly where the readers do.
namespace LangGrammar {

inline char16_t UnitAt(QStringView Text, qsizetype I) { return Text[I].unicode(); }
inline char16_t UnitAt(QByteArrayView Text, qsizetype I) { return uchar(Text[I]); }

// The code units of the character at the start of Text when it is a character of one UTF-16
// code unit; 0 for a character of two (it can be no marker).
inline qsizetype BmpCharLength(QStringView) { return 1; }
inline qsizetype BmpCharLength(QByteArrayView Text)
{
    const uchar lead = uchar(Text.front());
    return lead < 0x80 ? 1 : lead >= 0xC0 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : 0;
}

// The length in code units of the marker prefix "(c)" Text begins with; 0 when it begins with
// none. The marker c is one character of one UTF-16 code unit and no "=", which ends a name
// part: the prefix is the same whether it is looked for in the name part or in the whole line.
// Any other text that begins with "(" has no prefix and is kept whole, so that it is written
// back as it was read.
template <typename View>
qsizetype MarkerPrefixSize(View Text)
{
    if (Text.size() < MarkerPrefixLength || UnitAt(Text, 0) != u'(' || UnitAt(Text, 1) == u'=')
        return 0;
    const qsizetype marker = BmpCharLength(Text.sliced(1));
    return marker > 0 && Text.size() > marker + 1 && UnitAt(Text, marker + 1) == u')' ? marker + 2 : 0;
}

template <typename View>
TLangLineKind LineKind(View Line)
{
    if (Line.isEmpty())
        return TLangLineKind::Blank;
    switch (UnitAt(Line, 0)) {
    case u';':
        return TLangLineKind::Comment;
    case u'[':
        return TLangLineKind::Section;
    default:
        return TLangLineKind::Entry;
    }
}

} // namespace LangGrammar

// Whether Line is a section line: it begins with "[".
inline bool IsSectionLine(QStringView Line)
{
    return LangGrammar::LineKind(Line) == TLangLineKind::Section;
}
inline bool IsSectionLine(QByteArrayView Utf8Line)
{
    return LangGrammar::LineKind(Utf8Line) == TLangLineKind::Section;
}

// The text inside a section line's brackets: the line without its first and last character,
// whatever they are ("[TForm1]" -> "TForm1").
QStringView SectionName(QStringView Line);

// The marker prefix "(c)" Text begins with (LangGrammar::MarkerPrefixSize); empty when it
// begins with none.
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
    // Whether the name part begins with "(", with a marker prefix or without one ("(ab)c"): the
    // runtime reads no such entry.
    bool BeginsWithParenthesis() const { return !Prefix.isEmpty() || Name.startsWith(u'('); }
};
TLangEntry LangEntryOf(QStringView Line);

TLangLineKind LangLineKind(QStringView Line);
inline TLangLineKind LangLineKind(QByteArrayView Utf8Line)
{
    return LangGrammar::LineKind(Utf8Line);
}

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
