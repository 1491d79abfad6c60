#include "localizer/TrTextTable.h"

#include <bit>
#include <stdexcept>

namespace {

// Fibonacci hashing: the keys are hashes already, but their low bits alone would cluster.
constexpr quint64 Spread = 0x9E3779B97F4A7C15ULL;

// The first table's size: a language file's usual few hundred texts fit without growing.
constexpr int FirstShift = 64 - 10;

// More forms than any text has (a plural text has at most 100): a longer chain is a damaged one.
constexpr int MaxChain = 128;

} // namespace

std::optional<TTrTextTable> TTrTextTable::Over(const TArrays &Arrays, std::shared_ptr<const void> Keeper)
{
    if (!std::has_single_bit(Arrays.SlotCount) || Arrays.SlotCount <= Arrays.FormCount || Arrays.FormCount >= 0xFFFFFFFFu)
        return std::nullopt;
    TTrTextTable table;
    table.m_mapped = Arrays;
    table.m_shift = 64 - std::countr_zero(Arrays.SlotCount);
    table.m_keeper = std::move(Keeper);
    return table;
}

TTrTextTable::TArrays TTrTextTable::Arrays() const
{
    if (m_keeper)
        return m_mapped;
    return {m_slots.data(), m_slots.size(), m_forms.data(), m_forms.size(), m_values.constData(), std::size_t(m_values.size())};
}

std::size_t TTrTextTable::SlotOf(const TArrays &A, int Shift, quint64 Key)
{
    const std::size_t mask = A.SlotCount - 1;
    std::size_t slot = Shift >= 64 ? 0 : std::size_t((Key * Spread) >> Shift);
    for (std::size_t probes = 0; probes < A.SlotCount; ++probes, slot = (slot + 1) & mask) {
        const quint32 first = A.Slots[slot];
        if (first == 0 || (first <= A.FormCount && A.Forms[first - 1].m_key == Key))
            return slot;
    }
    return A.SlotCount;
}

void TTrTextTable::Grow()
{
    m_shift = m_slots.empty() ? FirstShift : m_shift - 1;
    std::vector<quint32> old = std::move(m_slots);
    m_slots.assign(std::size_t(1) << (64 - m_shift), 0);
    const TArrays arrays = Arrays();
    for (const quint32 first : old) {
        if (first != 0)
            m_slots[SlotOf(arrays, m_shift, m_forms[first - 1].m_key)] = first;
    }
}

bool TTrTextTable::Add(quint64 Key, int Form, bool Plural, QStringView Value)
{
    // The offsets are 32 bits wide: a language file the readers take holds far fewer characters.
    if (m_forms.size() >= 0xFFFFFFFEu || quint64(m_values.size()) + quint64(Value.size()) > 0xFFFFFFFFu)
        throw std::length_error("too many tr() texts");
    if ((m_forms.size() + 1) * 2 > m_slots.size())
        Grow();
    TText form;
    form.m_key = Key;
    form.m_valueAt = quint32(m_values.size());
    form.m_valueLength = quint32(Value.size());
    form.m_form = quint8(Form);
    form.m_plural = Plural;
    const std::size_t slot = SlotOf(Arrays(), m_shift, Key);
    if (m_slots[slot] == 0) {
        m_slots[slot] = quint32(m_forms.size() + 1);
    } else {
        TText &first = m_forms[m_slots[slot] - 1];
        TText *last = nullptr;
        for (TText *f = &first; f; f = f->m_next ? &m_forms[f->m_next - 1] : nullptr) {
            if (f->m_form == Form)
                return false;
            last = f;
        }
        first.m_plural = first.m_plural || Plural;
        // Linked at the chain's end: forms keep the order of the file.
        last->m_next = quint32(m_forms.size() + 1);
    }
    m_values.append(Value);
    m_forms.push_back(form);
    return true;
}

void TTrTextTable::Squeeze()
{
    m_forms.shrink_to_fit();
    m_values.squeeze();
}

const TTrTextTable::TText *TTrTextTable::Find(quint64 Key) const
{
    const TArrays a = Arrays();
    if (a.SlotCount == 0)
        return nullptr;
    const std::size_t slot = SlotOf(a, m_shift, Key);
    if (slot == a.SlotCount || a.Slots[slot] == 0)
        return nullptr;
    return &a.Forms[a.Slots[slot] - 1];
}

QStringView TTrTextTable::Value(const TText &Text, qsizetype Form) const
{
    const TArrays a = Arrays();
    const TText *f = &Text;
    for (int steps = 0; f && steps < MaxChain; ++steps) {
        if (f->m_form == Form) {
            if (quint64(f->m_valueAt) + f->m_valueLength > a.ValueCount)
                return QStringView();
            return QStringView(a.Values + f->m_valueAt, qsizetype(f->m_valueLength));
        }
        f = f->m_next && f->m_next <= a.FormCount ? &a.Forms[f->m_next - 1] : nullptr;
    }
    return QStringView();
}
