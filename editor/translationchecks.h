#pragma once

// Advice on a translated entry: what the translation lost or gained against the program's
// text. The checks compare decoded texts; nothing is ever refused because of them.

#include <QString>
#include <QStringList>

#include <functional>

// One bit per kind of check.
enum TCheckKind : unsigned {
    CheckAccelerators = 1u << 0, // the number of "&" accelerators ("&&" is a plain "&")
    CheckPlaceholders = 1u << 1, // %1..%99, %n and printf-style markers: the same set on both sides
    CheckSpaces = 1u << 2,       // a leading or trailing blank present on one side only
    CheckLineBreaks = 1u << 3,   // the number of line breaks
    CheckPunctuation = 1u << 4,  // the ending ":", "…" (or "...") or "."
};
using TCheckKinds = unsigned;
inline constexpr TCheckKinds AllCheckKinds =
    CheckAccelerators | CheckPlaceholders | CheckSpaces | CheckLineBreaks | CheckPunctuation;
// The kinds in the order the options and the hints list them.
inline constexpr TCheckKind CheckKindOrder[] = {CheckAccelerators, CheckPlaceholders, CheckSpaces,
                                                CheckLineBreaks, CheckPunctuation};

// The kinds among Enabled that Translation fails against Program (both decoded texts).
TCheckKinds CheckTexts(const QString &Program, const QString &Translation, TCheckKinds Enabled);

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

// Checks the rows of a table: only translated entries (no "!" or "x" marker) that have a
// program text are checked.
class TTranslationChecks
{
public:
    TTranslationChecks(TCheckKinds Enabled, TValueDecoder Decoder);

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
};
