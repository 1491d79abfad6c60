#pragma once

// ZELWIN.StringUtils — the value codec of language files.
//
// Every function here is pure and reentrant: no state, any thread may call it.
// All text is UTF-16; "character" means one UTF-16 code unit; positions are 1-based.

#include "platform/exceptions.h"

#include <QString>

// The line break of language files and of multi-line values.
inline const QString CRLF = QStringLiteral("\r\n");

// Raised by DelphiToString when a character other than an apostrophe or "#" stands outside
// every quoted run and character code. Position is the 1-based position of that character in
// the text given to DelphiToString; PartialResult is the text decoded before it, delivered
// before raising. Message: "Bad decoded string: " + '"' + text + '"'.
class EDelphiToStringError : public Exception
{
public:
    EDelphiToStringError(const QString &message, int position, const QString &partialResult)
        : Exception(message), Position(position), PartialResult(partialResult)
    {
    }
    QString ClassName() const override { return QStringLiteral("EDelphiToStringError"); }

    int Position;
    QString PartialResult;
};

// The general decoding error is an instance of the platform's base class
// `Exception` itself (ClassName() "Exception"), with the message
// "Bad decoded string: " + '"' + the whole text given to DelphiToString + '"'.
// It is raised for: an unclosed quoted run; a code followed by a character other than a digit,
// "#" or an apostrophe; a code inside the value that does not convert (no digits, or a number
// above 2147483647). At the very end of the value a bare "#" (no digits) is dropped without an
// error, while a number above 2147483647 is the general error (#99999999999).
// Catch EDelphiToStringError before Exception.

// SplitBy: finds the first occurrence of Delimiter in Text (exact, case-sensitive).
// Found: Head = the characters before it; Text loses everything up to and including it.
// Not found: Head = all of Text; Text becomes empty.
// An empty Delimiter counts as not found (so a loop "while (!Text.isEmpty()) SplitBy(...)"
// always ends).
QString SplitBy(QString &Text, const QString &Delimiter);
// The same with Head as an out parameter: SplitBy(S in/out, Delimiter, Head out).
void SplitBy(QString &Text, const QString &Delimiter, QString &Head);

// Decodes one source-literal value ('First line'#13#10'Second line').
// Throws EDelphiToStringError (position + partial result) or Exception (general error).
QString DelphiToString(const QString &Value);

// Decodes one or more source-literal groups separated by other characters, joining them
// with CR. EDelphiToStringError never escapes; the general decoding error (Exception) does:
// its message quotes the remaining tail that was passed to DelphiToString.
QString DelphiToStringEx(const QString &Value);

// Decodes a humanized value. If CRSeq == CRLFSeq, that sequence becomes EqualReplacement;
// otherwise CRSeq becomes CR, then (in that result) CRLFSeq becomes CR LF. Then LFSeq becomes
// LF. Every replacement is left-to-right, non-overlapping, case-sensitive; an empty search
// text replaces nothing.
QString HumanizedToString(const QString &Value, const QString &CRSeq, const QString &CRLFSeq,
                          const QString &LFSeq, const QString &EqualReplacement);

// The runtime's entry point: HumanizedToString when Humanize, else DelphiToStringEx.
QString LngToString(const QString &Value, bool Humanize, const QString &CRSeq,
                    const QString &CRLFSeq, const QString &LFSeq,
                    const QString &EqualReplacement);

// ---- Encoders (for the tool suite; not part of the original unit) ----

// Encodes Text in the source-literal form so that DelphiToString (and DelphiToStringEx)
// give Text back exactly. Runs of characters from U+0020 on go between apostrophes (an
// apostrophe doubled); control characters (below U+0020), U+007F and unpaired surrogates are
// written as #<decimal code>. Empty text gives '' (two apostrophes). The result never holds
// a CR or LF, so it fits on one file line.
QString StringToDelphi(const QString &Text);

// Encodes Text in the humanized form: every CR LF pair becomes CRLFSeq, then every lone CR
// becomes CRSeq and every lone LF becomes LFSeq; everything else is unchanged. (A single left
// to right pass, so a sequence's own characters are never replaced again.)
// Decoding gives Text back when the three sequences are non-empty, distinct, none contains
// another, none occurs in Text, and (for CRSeq == CRLFSeq) the equal replacement matches.
QString StringToHumanized(const QString &Text, const QString &CRSeq, const QString &CRLFSeq,
                          const QString &LFSeq);
