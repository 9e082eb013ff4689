#pragma once
// The sizes of the grid's rows (or columns) with their fixed count, and the
// geometry along that one axis, answered from prefix sums.

#include <cstdint>
#include <vector>

class GridAxis {
public:
    int Count() const { return static_cast<int>(m_sizes.size()); }
    int FixedCount() const { return m_fixed; }
    void SetFixedCount(int n) { m_fixed = n; }

    // New entries get defaultSize; entries that stay keep theirs.
    void Resize(int n, int defaultSize);
    void Clear();
    // -1 out of range.
    int Size(int i) const;
    bool SetSize(int i, int size);

    // Sum of the sizes before i (0 <= i <= Count()).
    int64_t Start(int i) const;
    int64_t Total() const { return Start(Count()); }
    // Sum over the fixed entries.
    int64_t FixedExtent() const;

    // First body entry scrolled into view at the scroll position: the first
    // one whose start, counted from the first body entry, is at or beyond
    // the position, but at most the last entry. FixedCount() when there is
    // no body entry.
    int FirstVisible(int scrollPos) const;

    struct VisibleEnd {
        int last;        // last entry at least partly inside; < first when none
        int64_t extent;  // where the painted entries end, cut at the client edge
        bool cut;        // the last entry reaches beyond the client edge
    };
    VisibleEnd LastVisible(int first, int clientExtent) const;

    // Entry under a client coordinate, or -1.
    int HitTest(int coord, bool includeFixed, int first) const;

    // Client coordinate of an entry's start; false for a body entry before
    // `first` or an entry out of range.
    bool ClientStart(int i, int first, int64_t* out) const;

private:
    void EnsurePrefix() const;
    void Invalidate(int from);

    std::vector<int> m_sizes;
    int m_fixed = 0;
    mutable std::vector<int64_t> m_prefix{0};  // m_prefix[i] = Start(i)
    mutable int m_validUpTo = 0;               // m_prefix[0..m_validUpTo] valid
};
