#pragma once

// The counts of a translation: per language file and summed for a project.

#include "editor/translationchecks.h"
#include "editor/translationtable.h"

#include <QHash>
#include <QString>

#include <exception>
#include <utility>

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

// Pairs of texts, a key of a kind (Tag) and its value, kept compact: one block of UTF-8 and an
// index of hashes, no allocation per text. A pair inserted later replaces one of the same key.
class TTextPairs
{
public:
    // A value as it is kept.
    struct TStoredText
    {
        bool operator==(QStringView Text) const;
        bool StartsWith(const QString &Text) const;
        QString ToString() const;

        bool Utf16 = false; // kept as UTF-16: a text with an unpaired surrogate
        const char *Data = nullptr;
        qsizetype Size = 0; // bytes
        const char *End = nullptr;
    };

    // Room for about ExpectedBytes of texts.
    explicit TTextPairs(qsizetype ExpectedBytes = 0);
    void Insert(int Tag, QStringView Key, QStringView Value, int Order = 0);
    // The value of Key, valid until the next Insert; Order, given, receives its Insert's Order.
    bool Find(int Tag, QStringView Key, TStoredText *Value, int *Order = nullptr) const;

private:
    static quint32 hashOf(int Tag, QStringView Key);
    static TStoredText textAt(const char *At);
    // The slot of Key, or the empty slot where it would go.
    qsizetype find(quint32 Hash, int Tag, QStringView Key) const;
    void grow();
    void append(QStringView Text);

    QByteArray m_bytes;
    QList<quint64> m_slots; // the hash, then 1 + the offset of the pair; 0 for an empty slot
    qsizetype m_count = 0;
};

// The program's texts of a head file as the rows of a language file take them, found by section
// line and name: read once, they serve the counts of every language file of the project.
class THeadTexts
{
public:
    // No head file: no program text is known.
    THeadTexts() = default;
    // The texts of HeadFile when it is a file; a file that cannot be read is kept as a failure,
    // which Check throws.
    explicit THeadTexts(const QString &HeadFile);

    // Whether a head file was read: then a row that it gives no text has an empty one.
    bool Exists() const { return m_exists; }
    // Throws the reader's EFOpenError of a head file that could not be read.
    void Check() const;

    // A text of the head file: the number of its line, -1 for none, and the text.
    struct TText
    {
        int Line = -1;
        QString Text;
    };
    // The head file's section with the line Line, -1 when it has none.
    int Section(const QString &Line) const { return m_sections.value(Line, -1); }
    // The text of the last entry of Section named Name.
    TText Entry(int Section, QStringView Name) const;
    // The text of the last plural text of Section whose forms are named Forms + "#<n>".
    TText Plural(int Section, QStringView Forms) const;

private:
    static int EntryTag(int Section) { return 2 * Section; }
    static int PluralTag(int Section) { return 2 * Section + 1; }
    TText text(int Tag, QStringView Name) const;

    bool m_exists = false;
    std::exception_ptr m_failure;
    QHash<QString, int> m_sections;
    TTextPairs m_texts;
};

// The statistics of a language file read from disk, taken line by line as the file is read:
// no table of the file is built and none of its texts is kept. Head gives the program's texts;
// the previous translations come from "<file>.bak" when it exists. Enabled selects the checks
// counted. Throws the reader's EFOpenError (the language file's, the backup's, then the head
// file's), and EConvertError for a file without a section.
TTranslationStats LanguageFileStats(const QString &LanguageFile, const THeadTexts &Head, TCheckKinds Enabled);
// The same with the head file read for this file alone.
TTranslationStats LanguageFileStats(const QString &LanguageFile, const QString &HeadFile, TCheckKinds Enabled);

// The line "zelwinmerge --stat" prints for a file: the name, a tab, then "key=value" counts
// separated by blanks.
QString StatsLine(const QString &FileName, const TTranslationStats &Stats);
