#pragma once

#include <QList>

#include <utility>

// One direction of a grid, rows or columns: the size of every cell, the fixed cells at the
// start and the first scrolled cell in view. Every cell is followed by a grid line of
// LineWidth pixels. Positions are measured from the start of the view; "extent" is the length
// of the view in this direction. The view scrolls by whole cells, so everything about the
// view is found by walking only the cells in view.
class TGridAxis
{
public:
    static constexpr int LineWidth = 1;

    TGridAxis(int fixedCount, int count, int defaultSize);

    int Count() const { return int(m_sizes.size()); }
    // Keeps the sizes of the cells that stay; new cells get the default size. Never fewer
    // cells than one beyond the fixed ones.
    void SetCount(int count);

    int Size(int index) const { return m_sizes.at(index); }
    void SetSize(int index, int size);
    int DefaultSize() const { return m_defaultSize; }
    // Every cell takes the new default size.
    void SetDefaultSize(int size);

    // A hidden cell keeps its size but takes no room and no line; the view passes over it.
    bool Hidden(int index) const { return m_hidden.at(index); }
    void SetHidden(int index, bool hidden);
    // Every scrolled cell by index (fixed cells and indexes past the list stay shown).
    void SetHiddenCells(const QList<bool> &hidden);
    bool AnyHidden() const { return m_hiddenCount > 0; }
    // The nearest shown scrolled cell from index in the direction of step (+1 or -1), then
    // the other way; -1 when every scrolled cell is hidden.
    int Shown(int index, int step) const;

    void Insert(int index);
    void Remove(int index);
    void Move(int from, int to);

    int First() const { return m_first; }
    // Clamped to the fixed count .. MaxFirst(extent), so the view never runs past the end.
    // Returns whether the first cell changed.
    bool SetFirst(int first, int extent);
    // The largest first cell: the one from which the last cell is fully in view.
    int MaxFirst(int extent) const;
    // The first cell that brings `index` fully into view with the least scrolling.
    int FirstToShow(int index, int extent) const;

    int FixedExtent() const;
    // Scrolled cells fully in view from First().
    int FullyVisibleCount(int extent) const;
    // Start of a cell in the view, -1 when it is not in view.
    int Start(int index, int extent) const;
    // The cell at a position (a grid line belongs to the cell before it), -1 outside the cells.
    int IndexAt(int pos, int extent) const;
    // The cell whose far border lies within `grip` pixels of a position, -1 when none.
    int BorderAt(int pos, int extent, int grip) const;
    // (index, start) of every cell in view, fixed cells first.
    QList<std::pair<int, int>> VisibleCells(int extent) const;

private:
    // The room a cell takes with its line.
    int extentOf(int index) const { return m_hidden.at(index) ? 0 : m_sizes.at(index) + LineWidth; }

    QList<int> m_sizes;
    QList<bool> m_hidden;
    int m_hiddenCount = 0;
    int m_fixed;
    int m_defaultSize;
    int m_first;
};

// Where a cell at `index` stands after the cell at `from` was moved to `to` and the cells
// between shifted by one toward `from`.
int IndexAfterMove(int index, int from, int to);
