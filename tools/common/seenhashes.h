#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

// The hashes of the keys an exchange file named so far, to notice a key that comes twice
// without holding the keys: a hash seen again is a key seen again, or (rarely) another key of
// the same hash, which the reader then tells apart by reading the file again with the keys.
class SeenHashes
{
public:
    // Adds Hash; false when it was there already.
    bool Insert(size_t Hash)
    {
        Hash |= 1; // 0 marks a free slot
        if (m_used * 2 >= qsizetype(m_slots.size()))
            grow();
        size_t &slot = m_slots[find(Hash)];
        if (slot == Hash)
            return false;
        slot = Hash;
        ++m_used;
        return true;
    }

private:
    size_t find(size_t Hash) const
    {
        const size_t mask = m_slots.size() - 1;
        size_t at = (Hash * 0x9E3779B97F4A7C15ull) >> 7 & mask;
        while (m_slots[at] != 0 && m_slots[at] != Hash)
            at = (at + 1) & mask;
        return at;
    }
    void grow()
    {
        std::vector<size_t> old(std::max<size_t>(m_slots.size() * 2, 1024));
        old.swap(m_slots);
        for (size_t h : old) {
            if (h != 0)
                m_slots[find(h)] = h;
        }
    }

    std::vector<size_t> m_slots; // open addressing; a power of two, at most half used
    qsizetype m_used = 0;
};
