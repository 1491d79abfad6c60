#pragma once

// The tr() texts of one language file, kept as compactly as the file holds them: every value as
// it is written there (not decoded), one after another in a single buffer, found through an
// open-addressing table of the texts' keys. A file of a million texts then costs a few dozen
// bytes a text instead of a string and a hash node for each, and building the table is a pass
// over the values with no allocation per text. A value is decoded when a text is asked for.
//
// The three arrays are plain data, so that a built table can be written to a file and used
// again by mapping that file (LangFileIndex.h). A mapped table is read with every index and
// every length checked against the arrays' sizes: a damaged one gives no text, never a fault.
//
// Built by one thread, then never changed: any number of threads may read a built table.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class TTrTextTable
{
public:
    // One form of a text. The first form of a text carries whether the text is a plural one.
    class TText
    {
    public:
        bool Plural() const { return m_plural; }

    private:
        friend class TTrTextTable;
        quint64 m_key = 0;
        quint32 m_valueAt = 0;
        quint32 m_valueLength = 0;
        // The next form of the same text, as an index into the forms plus one; 0: none.
        quint32 m_next = 0;
        quint8 m_form = 0;
        bool m_plural = false;
        quint16 m_spare = 0; // written as 0, so that a table's bytes are all defined
    };
    static_assert(std::is_trivially_copyable_v<TText> && sizeof(TText) == 24);

    // The arrays of a table, as a mapped index holds them.
    struct TArrays
    {
        const quint32 *Slots = nullptr;
        std::size_t SlotCount = 0;
        const TText *Forms = nullptr;
        std::size_t FormCount = 0;
        const QChar *Values = nullptr;
        std::size_t ValueCount = 0;
    };

    TTrTextTable() = default;
    // A table over arrays that Keeper keeps alive (a mapped file). None when the arrays cannot
    // be a table's: a slot count that is not a power of two, or not above the form count.
    static std::optional<TTrTextTable> Over(const TArrays &Arrays, std::shared_ptr<const void> Keeper);

    // Adds Value, as written in the file, as form Form (0 for a text without plural forms) of
    // the text Key; Plural marks the text a plural one. False, and nothing added, when the table
    // already holds that form of that text: of a repeated entry the first one counts.
    bool Add(quint64 Key, int Form, bool Plural, QStringView Value);
    // Frees the room kept for more texts; called once the file has been read.
    void Squeeze();

    bool IsEmpty() const { return Arrays().FormCount == 0; }
    TArrays Arrays() const;
    // The first form of the text of Key; null when the file has none.
    const TText *Find(quint64 Key) const;
    // The value of form Form of the text whose first form is Text, as written in the file; a
    // null view when the file lacks that form.
    QStringView Value(const TText &Text, qsizetype Form) const;

private:
    // The slot of Key's first form, or the empty slot where it goes; SlotCount when the table
    // has neither (only a damaged mapped table).
    static std::size_t SlotOf(const TArrays &A, int Shift, quint64 Key);
    void Grow();

    // Built here: every form of every text, a text's first form the one its slot names; the
    // slots hold an index into m_forms plus one (0: empty), a power of two of them, at most
    // half full.
    std::vector<TText> m_forms;
    std::vector<quint32> m_slots;
    QString m_values;
    int m_shift = 64;
    // Or mapped: the arrays, and what keeps them alive.
    TArrays m_mapped;
    std::shared_ptr<const void> m_keeper;
};
