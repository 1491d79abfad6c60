#pragma once

// Advice on a translated entry: what the translation lost or gained against the program's
// text. The checks compare decoded texts; nothing is ever refused because of them.

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>

// One bit per kind of check.
enum TCheckKind : unsigned {
    CheckAccelerators = 1u << 0, // the number of "&" accelerators ("&&" is a plain "&")
    CheckPlaceholders = 1u << 1, // %1..%99, %L1, %n and printf-style markers: the same set on both sides
    CheckSpaces = 1u << 2,       // a leading or trailing blank present on one side only
    CheckLineBreaks = 1u << 3,   // the number of line breaks
    CheckPunctuation = 1u << 4,  // the ending ":", "…" (or "..."), ".", "?" or "!", in any script's form
    CheckUnchanged = 1u << 5,    // the program's text kept, though its letters are not the target's script
    CheckEmpty = 1u << 6,        // an entry marked translated with nothing in it
    CheckDoubleSpaces = 1u << 7, // the number of doubled blanks
    CheckGlossary = 1u << 8,     // a term of the project's glossary translated otherwise
    CheckSpelling = 1u << 9,     // a word the dictionary of the translation's language does not know
    CheckKindsEnd = 1u << 10,    // the next free bit
};
using TCheckKinds = unsigned;
inline constexpr TCheckKinds AllCheckKinds = CheckKindsEnd - 1;

class TGlossary;

// The spelling of a translation, as a dictionary of its language judges it.
class TSpellingCheck
{
public:
    virtual ~TSpellingCheck() = default;
    // Whether Text holds a word the dictionary does not know.
    virtual bool HasMisspelling(const QString &Text) const = 0;
};

// What a check looks at: the decoded texts, the script of the translation's language
// (QChar::Script_Unknown when the language is not known), the project's glossary and the
// dictionary of the language (null when there is none).
struct TCheckInput
{
    const QString &Program;
    const QString &Translation;
    QChar::Script TargetScript;
    const TGlossary *Glossary = nullptr;
    const TSpellingCheck *Spelling = nullptr;
};

// One check: its kind, the name it is known by in the settings and among the program's
// messages ("rsCheck" + Name is its remark, "rsCheckSwitch" + Name the switch of the options),
// and its test, true when Input fails it.
struct TCheck
{
    TCheckKind Kind;
    const char *Name;
    bool (*Fails)(const TCheckInput &Input);
};

// Every check, in the order the options and the hints list them.
std::span<const TCheck> CheckTable();

// The kinds among Enabled that Translation fails against Program (both decoded texts).
TCheckKinds CheckTexts(const QString &Program, const QString &Translation, TCheckKinds Enabled,
                       QChar::Script TargetScript = QChar::Script_Unknown, const TGlossary *Glossary = nullptr,
                       const TSpellingCheck *Spelling = nullptr);

// The script the letters of a language are written in: "ru" Cyrillic, "de" Latin, "zh"
// Han; Script_Unknown when the code names no language or its script is not known.
QChar::Script LanguageScript(const QString &Language);

// Turns a value as it stands in its file into the text it stands for.
using TValueDecoder = std::function<QString(const QString &)>;

// The decoder of the values of a file with these header lines (the humanized form or the
// source-literal form as the header says); a value that does not decode is taken as it is.
TValueDecoder ValueDecoderFromHeader(const QStringList &HeaderLines);

// The table's texts by row, as the grid holds them (index 0 is the caption row).
struct TTableTexts
{
    QStringList Markers;
    QStringList Names;
    QStringList Programs;
    QStringList Translations;
    QStringList Previous;
};

// Checks the rows of a table: only entries that have a program text and are not marked
// untranslated or deleted are checked; an empty one fails only the check of empty entries.
class TTranslationChecks
{
public:
    // Language is the code of the translation's language ("ru", "pt_BR"; empty: not known);
    // Glossary the project's terms in that language, Spelling its dictionary.
    TTranslationChecks(TCheckKinds Enabled, TValueDecoder Decoder, const QString &Language = QString(),
                       std::shared_ptr<const TGlossary> Glossary = {}, std::shared_ptr<const TSpellingCheck> Spelling = {});

    TCheckKinds Enabled() const { return m_enabled; }
    TCheckKinds RowProblems(const QString &Marker, const QString &Name, const QString &Program,
                            const QString &Translation) const;
    TCheckKinds RowProblems(const TTableTexts &Table, int Row) const;
    // The rows of the table (from row 1) that fail at least one check.
    int Count(const TTableTexts &Table) const;
    // The first failing row after Row, going on from the top past the last row; -1 when no
    // row fails.
    int NextProblemRow(const TTableTexts &Table, int Row) const;

private:
    TCheckKinds m_enabled;
    TValueDecoder m_decoder;
    QChar::Script m_targetScript;
    std::shared_ptr<const TGlossary> m_glossary;
    std::shared_ptr<const TSpellingCheck> m_spelling;
};
