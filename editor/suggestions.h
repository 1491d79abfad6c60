#pragma once

// Suggestions for the translation of a row: translations of the same program text, and of
// similar ones, found in the table itself and in other language files (the backups of the
// project's files). Similarity is the Dice coefficient of the texts' character trigrams, or
// for a text inside another at least the threshold of near matches (ContainedPercent).

#include "editor/translationchecks.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

struct TSuggestion
{
    QString Translation;
    QString Program; // the program text it translates
    QString Source;  // the file it comes from; empty for the table itself
    int Percent = 0; // similarity of the program texts; 100 for an exact match; 0 for a reference
    // A translation of the same program text into another language, this language: shown for
    // reference only, never as a match. Empty for a suggestion in the table's own language.
    QString Language = {};
    friend bool operator==(const TSuggestion &, const TSuggestion &) = default;
};

// Entries of another file: program texts with their translations. A "translation" that is the
// program's text itself (the native-language file, a row not translated yet) is no suggestion.
struct TMemoryFile
{
    QString Name;
    QStringList Programs;
    QStringList Translations;
    // The file's language when it is another than the table's: its entries are references,
    // never matches. Empty for a file of the table's own language.
    QString Language = {};
};

// A file whose translations are suggested: its name as the suggestions show it, its path, and
// its language when it is another than the table's (its translations are then references).
struct TMemorySource
{
    QString Name;
    QString Path;
    QString Language = {};
};

// The similarity of two texts one of which stands whole inside the other (letter case
// ignored, the shorter of at least three characters): MinPercent, so that "Печать" inside
// "Печать документа" is near whatever the trigrams alone say (44 %); 0 otherwise.
int ContainedPercent(const QString &A, const QString &B);

// The memory of one file from its table: translated entries with a program text.
TMemoryFile MemoryOfTable(const QString &Name, const TTableTexts &Table);

// The memories of Sources, each file read as the editor loads it with the program texts of
// HeadFile; a file that cannot be read gives none. Stopped, when given, is asked now and then;
// once it answers true the files left are not read, and the caller drops what was read.
QList<TMemoryFile> MemoryOfFiles(const TTableTexts &Table, const QList<TMemorySource> &Sources,
                                 const QString &HeadFile, const std::function<bool()> &Stopped = {});

// A case-folded text as the index keeps it: one byte a character when every character is
// Latin-1, else UTF-16.
struct TFoldedText
{
    const void *Data = nullptr;
    qsizetype Size = 0; // characters
    bool Utf16 = false;
};

class TSuggestionIndex
{
public:
    // Near matches below this similarity are not offered.
    static constexpr int MinPercent = 50;
    static constexpr int NearCount = 3;
    // At most this many of the most common trigrams, each held by at least CommonTexts texts,
    // are kept as one bit per text instead of a list of the texts: in a large table of
    // similar texts a few trigrams occur in nearly every row, and their lists would make up
    // most of the index and of the work of every lookup. The suggestions are the same
    // whatever CommonTexts is.
    static constexpr int CommonGrams = 64;
    static constexpr int DefaultCommonTexts = 2048;

    explicit TSuggestionIndex(int CommonTexts = DefaultCommonTexts)
        : m_commonTexts(qMax(1, CommonTexts))
    {
    }

    // Indexes the table's rows (their translations are read from the table at each query,
    // so that edits count) and the other files. Once their entries are indexed the other
    // files' program texts are let go: moved in, they are freed before the larger part of the
    // build begins.
    // Stopped, when given, is asked now and then; once it answers true the build stops and
    // leaves a partial index, which the caller drops.
    void Build(const TTableTexts &Table, QList<TMemoryFile> Others, const std::function<bool()> &Stopped = {});
    // Exact matches first (each translation once, the table's own before other files'), then
    // the best NearCount near matches by similarity, then the translations of the same text
    // into other languages, for reference. Row is left out: it is the row asked for. Matches
    // come from files of the table's own language only.
    QList<TSuggestion> For(const TTableTexts &Table, int Row) const;
    // The distinct translations of exactly this program text in the table's own language, Row
    // left out.
    QStringList ExactTranslations(const TTableTexts &Table, int Row) const;
    // Every untranslated row whose program text has exactly one distinct exact translation,
    // with that translation.
    QList<QPair<int, QString>> SingleExactMatches(const TTableTexts &Table) const;

private:
    // A translation of a text: a row of the table, or an entry of another file.
    struct TEntry
    {
        int File = -1; // index into m_files; -1 for a row of the table
        int Item = 0;  // the row of the table, or the index into the file's lists
        bool IsRow(int Row) const { return File < 0 && Item == Row; }
    };
    struct TCandidate
    {
        int Text;
        int Percent;
    };
    // The suggestions of one query so far, each translation once in each language.
    struct TOffers
    {
        QList<TSuggestion> List;
        QSet<QString> Offered;
    };
    struct TFile
    {
        QString Name;
        QStringList Translations; // the file's own list, shared, not copied
        QString Language;         // another language's, or empty
        int First = 0;            // the number of its first entry (see entryOf)
    };
    // The case-folded texts one after the other in one block, each in its own form, so that a
    // query tells a text inside another without folding each text again.
    class TFoldedTexts
    {
    public:
        // The end of Text after Bytes of texts; Utf16 receives whether it is kept as UTF-16.
        static qsizetype BytesAfter(qsizetype Bytes, QStringView Text, bool *Utf16);
        void Reserve(qsizetype Texts, qsizetype Bytes);
        void Append(QStringView Text);
        TFoldedText At(int Text) const;

    private:
        QByteArray m_bytes;
        // Per text and one past the last: its first byte times four, plus one for UTF-16, plus
        // two when a byte before it is left out so that its characters are aligned.
        QList<qsizetype> m_starts;
    };
    // Trigram -> its number, in an open-addressing table: a hash node per trigram would take
    // several times more, and a large table has hundreds of thousands of them.
    class TGramNumbers
    {
    public:
        int Size() const { return m_size; }
        // The number of Gram, -1 when it has none.
        int Find(quint64 Gram) const;
        // The number of Gram, given the next one when it has none yet.
        int Insert(quint64 Gram);
        // Gives Visit every trigram and its number.
        template<typename Visit>
        void ForEach(Visit &&visit) const
        {
            for (const TSlot &slot : m_slots) {
                if (slot.Number >= 0)
                    visit(slot.Gram, slot.Number);
            }
        }

    private:
        struct TSlot
        {
            quint64 Gram = 0;
            int Number = -1;
        };
        size_t slotOf(quint64 Gram) const;
        void grow();
        QList<TSlot> m_slots;
        size_t m_mask = 0;
        int m_size = 0;
    };

    QString translationOf(const TEntry &Entry, const TTableTexts &Table) const;
    // Adds the entry's translation unless it is empty or offered already; true when added.
    bool offer(TOffers &Offers, const TTableTexts &Table, const TEntry &Entry, const QString &Program,
               int Percent) const;
    // The parts of For: the exact matches, the near texts by their shared trigrams, the best of
    // them, and the references in other languages. Own is the index of the row's text, or -1.
    void offerExact(TOffers &Offers, const TTableTexts &Table, int Row, int Own) const;
    QList<TCandidate> nearTexts(const QString &Program, int Own) const;
    void offerNearest(TOffers &Offers, const TTableTexts &Table, int Row, QList<TCandidate> Candidates) const;
    void offerReferences(TOffers &Offers, const TTableTexts &Table, int Own) const;
    // The language of an entry of another language's file; empty for the table's own language.
    QString languageOf(const TEntry &Entry) const;
    static bool isTranslated(const TTableTexts &Table, int Row);
    // The entry kept as Number: the table's rows first, then each file's entries from its First.
    TEntry entryOf(int Number) const;
    std::span<const int> entriesOf(int Text) const;
    const QString &programOf(int Text) const { return *m_programs[Text]; }
    // The texts that hold a trigram numbered Gram, in increasing order, to Visit.
    template<typename Visit>
    void forEachTextOf(int Gram, Visit &&visit) const;
    // The index in m_programs of the program text of the table's Row, -1 when no entry has it.
    int textOf(const TTableTexts &Table, int Row) const;
    // Gives every text its entries, in the order Build met them; false when stopped.
    bool indexEntries(const TTableTexts &Table, const QList<TMemoryFile> &Others,
                      const std::function<bool(qsizetype)> &Stopped);
    // Picks the common trigrams by their counts over every text and lists the texts of the
    // others; false when stopped.
    bool indexGrams(const std::function<bool(qsizetype)> &Stopped);

    int m_commonTexts;
    // Per text, the distinct program texts: the text itself, in m_tablePrograms or
    // m_otherPrograms, and its first entry in m_entries (one more, past the last text's).
    QList<const QString *> m_programs;
    QList<int> m_firstEntry;
    // Per text, apart from the texts so that a query that reads them for every text reads
    // nothing else: the common trigrams it holds, one bit each, and its number of trigrams.
    QList<quint64> m_commonOfText;
    QList<int> m_gramsOfText;
    TFoldedTexts m_folded;
    // The entries of all texts, grouped by text, each as its number (see entryOf).
    QList<int> m_entries;
    QList<int> m_textOfRow; // the text of each row of the table indexed, -1 for a row of none
    // Per numbered trigram: its bit among the common ones, or -1, and where its texts begin in
    // m_gramTexts (one more, past the last trigram's). The texts that hold a trigram are kept
    // as their distances from the one before, seven bits a byte, lowest first, with the high
    // bit on every byte but the last: in a large table the distances are small, and most take
    // one byte.
    TGramNumbers m_gramNumbers;
    QList<qint8> m_commonBit;
    QList<qsizetype> m_gramStart;
    QByteArray m_gramTexts;
    // The program texts m_programs points to, in lists never changed after the build: the
    // table's column, shared, not copied, and the texts that only other files have.
    QStringList m_tablePrograms;
    QStringList m_otherPrograms;
    QList<TFile> m_files;
};
