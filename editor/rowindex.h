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

private:
    struct TSlot
    {
        quint32 Hash = 0;
        int Row = 0;
    };
    QList<TSlot> m_slots;
    size_t m_mask = 0;
};
