/*
 * Answers position questions along one grid axis from a cached running sum of the entry sizes,
 * where m_prefix[i] is the start of entry i and m_prefix[Count()] is the total. Edits only lower
 * m_validUpTo, and each query first calls EnsurePrefix, which recomputes the sums from that point
 * on. Positions are either absolute (from entry 0) or client positions, where the fixed entries
 * come first and the body is shown from a given first entry.
 */
#include "gridaxis.h"

#include <algorithm>

void GridAxis::Resize(int n, int defaultSize)
{
    const int old = Count();
    m_sizes.resize(static_cast<size_t>(n), defaultSize);
    // Sums up to the smaller count still hold, so when the axis grows, only the new tail is
    // recomputed.
    Invalidate(std::min(old, n));
}

void GridAxis::Clear()
{
    m_sizes.clear();
    m_fixed = 0;
    Invalidate(0);
}

int GridAxis::Size(int i) const
{
    return (i < 0 || i >= Count()) ? -1 : m_sizes[static_cast<size_t>(i)];
}

bool GridAxis::SetSize(int i, int size)
{
    if (i < 0 || i >= Count() || size < 0)
        return false;
    // Setting an unchanged size leaves the cached sums valid.
    if (m_sizes[static_cast<size_t>(i)] != size) {
        m_sizes[static_cast<size_t>(i)] = size;
        Invalidate(i);
    }
    return true;
}

void GridAxis::Invalidate(int from)
{
    // The valid mark only moves down, so several edits before a query cost one recomputation, from
    // the lowest edited entry.
    m_validUpTo = std::min(m_validUpTo, std::max(from, 0));
}

void GridAxis::EnsurePrefix() const
{
    const int n = Count();
    m_prefix.resize(static_cast<size_t>(n) + 1);
    m_prefix[0] = 0;
    // Starts at the first stale sum, whose predecessor m_prefix[m_validUpTo] is still valid.
    for (int i = m_validUpTo; i < n; ++i)
        m_prefix[static_cast<size_t>(i) + 1] = m_prefix[static_cast<size_t>(i)] + m_sizes[static_cast<size_t>(i)];
    m_validUpTo = n;
}

int64_t GridAxis::Start(int i) const
{
    EnsurePrefix();
    i = std::clamp(i, 0, Count());
    return m_prefix[static_cast<size_t>(i)];
}

int64_t GridAxis::FixedExtent() const
{
    return Start(std::min(m_fixed, Count()));
}

int GridAxis::FirstVisible(int scrollPos) const
{
    const int n = Count();
    if (m_fixed >= n)
        return m_fixed;  // no body: the walk has nothing to read
    if (scrollPos <= 0)
        return m_fixed;
    EnsurePrefix();
    // Example: sizes {20,10,10,10} with one fixed entry give prefix {0,20,30,40,50}; scrollPos 15
    // sets target 35, and the search over 20,30,40 stops at index 3.
    const int64_t target = m_prefix[static_cast<size_t>(m_fixed)] + scrollPos;
    auto begin = m_prefix.begin() + m_fixed;
    auto end = m_prefix.begin() + n;  // indexes fixed .. n-1
    auto it = std::lower_bound(begin, end, target);
    if (it == end)
        return n - 1;
    return static_cast<int>(it - m_prefix.begin());
}

GridAxis::VisibleEnd GridAxis::LastVisible(int first, int clientExtent) const
{
    const int n = Count();
    const int64_t fixedExt = FixedExtent();
    if (first < 0 || first >= n)
        return {n - 1, fixedExt, false};
    EnsurePrefix();
    const int64_t base = m_prefix[static_cast<size_t>(first)];
    const int64_t target = clientExtent - fixedExt + base;
    // Smallest k in first+1 .. n with Start(k) >= target: entry k-1 reaches the edge.
    auto begin = m_prefix.begin() + first + 1;
    auto end = m_prefix.begin() + n + 1;
    auto it = std::lower_bound(begin, end, target);
    // Example: with fixed extent 20, first 1 and client extent 45, the target is 45, so k is 4 and
    // the last entry is 3; it ends at 50 > 45, so it is cut.
    if (it == end)
        return {n - 1, fixedExt + m_prefix[static_cast<size_t>(n)] - base, false};
    const int k = static_cast<int>(it - m_prefix.begin());
    const bool cut = fixedExt + *it - base > clientExtent;
    return {k - 1, clientExtent, cut};
}

int GridAxis::HitTest(int coord, bool includeFixed, int first) const
{
    if (coord < 0)
        return -1;
    const int n = Count();
    const int64_t fixedExt = FixedExtent();
    EnsurePrefix();
    if (coord < fixedExt) {
        if (!includeFixed)
            return -1;
        const int fixed = std::min(m_fixed, n);
        // upper_bound finds the first start past coord, so the entry before it contains coord.
        auto it = std::upper_bound(m_prefix.begin(), m_prefix.begin() + fixed + 1, int64_t(coord));
        return static_cast<int>(it - m_prefix.begin()) - 1;
    }
    if (first < 0 || first >= n)
        return -1;
    const int64_t abs = coord - fixedExt + m_prefix[static_cast<size_t>(first)];
    auto it = std::upper_bound(m_prefix.begin() + first + 1, m_prefix.begin() + n + 1, abs);
    // The coordinate lies beyond the last entry's end.
    if (it == m_prefix.begin() + n + 1)
        return -1;
    return static_cast<int>(it - m_prefix.begin()) - 1;
}

bool GridAxis::ClientStart(int i, int first, int64_t* out) const
{
    if (i < 0 || i >= Count())
        return false;
    if (i < m_fixed) {
        *out = Start(i);
        return true;
    }
    if (i < first)
        return false;
    *out = FixedExtent() + Start(i) - Start(first);
    return true;
}
