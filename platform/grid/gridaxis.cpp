/*
 * Keeps the size and hidden flag of each cell in one grid direction, and answers layout questions
 * by walking cells from the first scrolled cell. m_sizes and m_hidden hold one entry per cell, and
 * m_hiddenCount is kept equal to the number of true flags, so that with nothing hidden Shown and
 * MaxFirst can skip their searches. Every position query lays out the fixed cells from zero, then
 * the shown scrolled cells from m_first, each taking its size plus LineWidth. m_first stays
 * between the fixed count and the last cell: SetCount and Remove pull it back when cells go, and
 * SetFirst clamps it.
 */
#include "platform/grid/gridaxis.h"

#include <QtGlobal>

#include <cstdlib>

// m_first starts at the first scrolled cell; SetCount then pads the lists to at least one cell
// past the fixed ones.
TGridAxis::TGridAxis(int fixedCount, int count, int defaultSize)
    : m_fixed(fixedCount), m_defaultSize(defaultSize), m_first(fixedCount)
{
    SetCount(count);
}

void TGridAxis::SetCount(int count)
{
    m_sizes.resize(qMax(count, m_fixed + 1), m_defaultSize);
    m_hidden.resize(m_sizes.size(), false);
    // A shrink drops trailing cells together with their flags, so the hidden count is recounted
    // rather than adjusted.
    m_hiddenCount = int(m_hidden.count(true));
    // The first cell is pulled back when the cells from it onward were dropped.
    m_first = qMin(m_first, Count() - 1);
}

void TGridAxis::SetHidden(int index, bool hidden)
{
    // Fixed cells are never hidden, and an unchanged flag returns early, so m_hiddenCount counts
    // each hidden cell once.
    if (index < m_fixed || index >= Count() || m_hidden.at(index) == hidden)
        return;
    m_hidden[index] = hidden;
    m_hiddenCount += hidden ? 1 : -1;
}

void TGridAxis::SetHiddenCells(const QList<bool> &hidden)
{
    // Fixed cells, and cells the list is too short to cover, end up shown; the count is rebuilt
    // from scratch.
    m_hidden.fill(false);
    for (int i = m_fixed; i < qMin(Count(), int(hidden.size())); ++i)
        m_hidden[i] = hidden.at(i);
    m_hiddenCount = int(m_hidden.count(true));
}

int TGridAxis::Shown(int index, int step) const
{
    const int start = qBound(m_fixed, index, Count() - 1);
    // With nothing hidden, the clamped index is already a shown cell, and both walks are skipped.
    if (m_hiddenCount == 0)
        return start;
    // Each walk restarts at start. For example, with cells 4 and 5 hidden and 5 the last cell,
    // Shown(4, 1) finds nothing forward and then returns 3 on the way back.
    for (int dir : {step, -step}) {
        for (int i = start; i >= m_fixed && i < Count(); i += dir)
            if (!m_hidden.at(i))
                return i;
    }
    return -1;
}

void TGridAxis::SetSize(int index, int size)
{
    // A negative size becomes zero: the cell still takes its line, but it has no room for content.
    m_sizes[index] = qMax(0, size);
}

void TGridAxis::SetDefaultSize(int size)
{
    m_defaultSize = qMax(0, size);
    // Sizes set one by one are overwritten as well.
    m_sizes.fill(m_defaultSize);
}

void TGridAxis::Insert(int index)
{
    // The new cell is shown, so m_hiddenCount stays right without an update.
    m_sizes.insert(index, m_defaultSize);
    m_hidden.insert(index, false);
}

void TGridAxis::Remove(int index)
{
    // At least one scrolled cell always remains, as SetCount also guarantees.
    if (Count() <= m_fixed + 1)
        return;
    m_sizes.remove(index);
    // The flag is read before the cell goes, taking one off the count when the cell was hidden.
    m_hiddenCount -= m_hidden.at(index);
    m_hidden.remove(index);
    m_first = qMin(m_first, Count() - 1);
}

void TGridAxis::Move(int from, int to)
{
    // The hidden flag travels with the cell's size.
    m_sizes.move(from, to);
    m_hidden.move(from, to);
}

bool TGridAxis::SetFirst(int first, int extent)
{
    int clamped = qBound(m_fixed, first, MaxFirst(extent));
    // The view starts at a shown cell: going on toward where it was asked to go.
    if (const int shown = Shown(clamped, clamped < m_first ? -1 : 1); shown >= 0)
        clamped = qMin(shown, qMax(m_fixed, MaxFirst(extent)));
    // Returns false when nothing changed, so callers repaint and signal only on a real scroll.
    if (clamped == m_first)
        return false;
    m_first = clamped;
    return true;
}

int TGridAxis::MaxFirst(int extent) const
{
    // Walks back from the last cell, keeping the lowest index from which all later cells still
    // fit. For example, with 75 pixels left after the fixed cells and scrolled cells 1 to 4 of 24
    // pixels plus a line each, cells 4, 3 and 2 use exactly 75 and cell 1 would overflow, so the
    // result is 2. If even the last cell does not fit, the result stays the last cell.
    const int available = extent - FixedExtent();
    int result = Count() - 1;
    int used = 0;
    for (int i = Count() - 1; i >= m_fixed; --i) {
        used += extentOf(i);
        if (used > available)
            break;
        result = i;
    }
    // Hidden cells before it take no room: the view starts at the shown cell after them.
    return m_hiddenCount == 0 ? result : qMax(m_fixed, Shown(result, 1));
}

int TGridAxis::FirstToShow(int index, int extent) const
{
    // A fixed cell is always in view, so the view stays where it is.
    if (index < m_fixed)
        return m_first;
    // A cell before the view becomes the first cell, the least scroll that shows it.
    if (index < m_first)
        return index;
    if (index < m_first + FullyVisibleCount(extent))
        return m_first;
    // Otherwise the cell is brought in at the far end: the result is the lowest shown cell from
    // which the cells up to index still fit. A cell larger than the view gives index itself.
    const int available = extent - FixedExtent();
    int result = index;
    int used = 0;
    for (int i = index; i >= m_fixed; --i) {
        used += extentOf(i);
        if (used > available)
            break;
        if (!m_hidden.at(i))
            result = i;
    }
    return result;
}

int TGridAxis::FixedExtent() const
{
    // Fixed cells are never hidden, so each one counts its full size and line.
    int extent = 0;
    for (int i = 0; i < m_fixed; ++i)
        extent += m_sizes.at(i) + LineWidth;
    return extent;
}

int TGridAxis::FullyVisibleCount(int extent) const
{
    const int available = extent - FixedExtent();
    int used = 0;
    int count = 0;
    // Hidden cells between count too: the result spans indexes from First().
    for (int i = m_first; i < Count(); ++i) {
        used += extentOf(i);
        if (used > available)
            break;
        ++count;
    }
    return count;
}

int TGridAxis::Start(int index, int extent) const
{
    if (index < 0 || index >= Count())
        return -1;
    int pos = 0;
    // A fixed cell sits at the sum of the fixed cells before it, whatever the scroll.
    if (index < m_fixed) {
        for (int i = 0; i < index; ++i)
            pos += m_sizes.at(i) + LineWidth;
        return pos < extent ? pos : -1;
    }
    // Scrolled cells before the first one, and hidden cells, are out of view.
    if (index < m_first || m_hidden.at(index))
        return -1;
    pos = FixedExtent();
    // The walk stops once it reaches the far edge, so a cell far past the view costs no more than
    // the cells in view.
    for (int i = m_first; i < index && pos < extent; ++i)
        pos += extentOf(i);
    return pos < extent ? pos : -1;
}

int TGridAxis::IndexAt(int pos, int extent) const
{
    if (pos < 0 || pos >= extent)
        return -1;
    // Each cell owns its trailing line. A position past the last cell in view gives -1.
    for (const auto &[index, start] : VisibleCells(extent)) {
        if (pos < start + m_sizes.at(index) + LineWidth)
            return index;
    }
    return -1;
}

int TGridAxis::BorderAt(int pos, int extent, int grip) const
{
    for (const auto &[index, start] : VisibleCells(extent)) {
        // The far border is the line pixel at start plus size. The first cell in walk order that
        // is within grip wins.
        if (std::abs(pos - (start + m_sizes.at(index))) <= grip)
            return index;
    }
    return -1;
}

QList<std::pair<int, int>> TGridAxis::VisibleCells(int extent) const
{
    QList<std::pair<int, int>> cells;
    int pos = 0;
    // A cell is listed when its start lies before the far edge, so the last one listed may be cut
    // off.
    for (int i = 0; i < m_fixed && pos < extent; ++i) {
        cells.append({i, pos});
        pos += m_sizes.at(i) + LineWidth;
    }
    for (int i = m_first; i < Count() && pos < extent; ++i) {
        // Hidden cells get no position at all.
        if (m_hidden.at(i))
            continue;
        cells.append({i, pos});
        pos += m_sizes.at(i) + LineWidth;
    }
    return cells;
}

int IndexAfterMove(int index, int from, int to)
{
    // For example, moving 2 to 5 maps 2 to 5 and maps 3, 4, 5 to 2, 3, 4. Moving 5 to 2 maps 5 to
    // 2 and maps 2, 3, 4 to 3, 4, 5. Other indexes stay.
    if (index == from)
        return to;
    if (from < to && index > from && index <= to)
        return index - 1;
    if (to < from && index >= to && index < from)
        return index + 1;
    return index;
}
