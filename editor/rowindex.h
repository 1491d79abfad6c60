#pragma once

// Rows of a table found by the hash of a key: an open-addressing table of row numbers, a few
// bytes per row where a hash node per row would take several times more. Which row a key
// belongs to is told by the caller's IsKey, asked only for rows of the same hash. Row 0, the
// caption row of every table here, is no key's row.

#include <QList>

class TRowIndex
{
public:
    explicit TRowIndex(qsizetype Keys = 0)
    {
        qsizetype size = 16;
        while (size < 2 * Keys)
            size *= 2;
        // Made at its size: a resize would round the allocation up to the next power of two
        // past the size, twice what a large index needs.
        m_slots = QList<TSlot>(size);
        m_mask = size_t(size - 1);
    }

    // The row of the key, 0 when it has none.
    template<typename IsKey>
    int Find(size_t Hash, IsKey &&isKey) const
    {
        for (size_t i = Hash & m_mask;; i = (i + 1) & m_mask) {
            const TSlot &slot = m_slots[qsizetype(i)];
            if (slot.Row == 0)
                return 0;
            if (slot.Hash == quint32(Hash) && isKey(slot.Row))
                return slot.Row;
        }
    }
    // Gives the key Row unless it has a row already; returns the key's row. At most as many
    // keys as given to the constructor.
    template<typename IsKey>
    int Insert(size_t Hash, int Row, IsKey &&isKey)
    {
        for (size_t i = Hash & m_mask;; i = (i + 1) & m_mask) {
            TSlot &slot = m_slots[qsizetype(i)];
            if (slot.Row == 0) {
                slot = {quint32(Hash), Row};
                return Row;
            }
            if (slot.Hash == quint32(Hash) && isKey(slot.Row))
                return slot.Row;
        }
    }

    // Inserts the rows First..End-1 in row order, as Insert one by one would: HashOf(Row, &Hash)
    // gives a row's hash, or false for a row that has no key; SameKey(Row, Other) tells whether
    // two rows have the same key; Added(Row, KeyRow) is told the key's row of each row inserted.
    // The slots of the next rows are fetched ahead: the index of a large table is far larger
    // than the processor's caches, and waiting for each slot in turn takes most of the time.
    template<typename HashOf, typename SameKey, typename Added>
    void InsertRows(int First, int End, HashOf &&hashOf, SameKey &&sameKey, Added &&added)
    {
        constexpr int Batch = 32;
        size_t hashes[Batch];
        bool keyed[Batch];
        for (int start = First; start < End; start += Batch) {
            const int count = qMin(Batch, End - start);
            for (int i = 0; i < count; ++i) {
                keyed[i] = hashOf(start + i, &hashes[i]);
                if (keyed[i])
                    Prefetch(hashes[i]);
            }
            for (int i = 0; i < count; ++i) {
                if (!keyed[i])
                    continue;
                const int row = start + i;
                added(row, Insert(hashes[i], row, [&](int other) { return sameKey(other, row); }));
            }
        }
    }

    // Starts fetching the slot of Hash, which a Find or Insert soon needs.
    void Prefetch(size_t Hash) const { __builtin_prefetch(m_slots.constData() + (Hash & m_mask)); }

private:
    struct TSlot
    {
        quint32 Hash = 0;
        int Row = 0;
    };
    QList<TSlot> m_slots;
    size_t m_mask = 0;
};
