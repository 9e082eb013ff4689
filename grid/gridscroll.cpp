/*
 * Computes scroll-bar positions without a window: the clamp, the range end, the target each scroll
 * code asks for, and the wheel's steps. A line-by-line plan replays the same requests the handler
 * makes.
 */
#include "gridscroll.h"

#include <algorithm>

int ClampScrollPos(int pos, int max, int page)
{
    if (max <= 0)
        return 0;
    // With max 999 and page 200, the highest position is 800.
    const int hi = page > 0 ? std::max(0, max - page + 1) : max;
    return std::clamp(pos, 0, hi);
}

int ScrollMaxFor(int64_t bodyExtent, int visibleExtent)
{
    if (visibleExtent < bodyExtent)
        return static_cast<int>(std::min<int64_t>(bodyExtent - 1, 0x7FFFFFFE));
    return 0;
}

int ScrollRequestTarget(const ScrollRequest& r)
{
    switch (r.code) {
    case SB_LINEDOWN:
        // A line step moves by the size of the top-left body column or row, or by the one before
        // it going up. A result of -1 leaves the position as it is.
        return r.pos < r.max ? r.pos + r.topLeftSize : -1;
    case SB_LINEUP:
        return (r.pos > 0 && r.prevSize >= 0) ? std::max(r.pos - r.prevSize, 0) : -1;
    case SB_PAGEDOWN:
        return r.pos < r.max ? static_cast<int>(std::min<int64_t>(r.max, int64_t(r.pos) + r.pageExtent)) : -1;
    case SB_PAGEUP:
        return r.pos > 0 ? std::max(0, r.pos - r.pageExtent) : -1;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return r.trackPos;
    case SB_TOP:
        return r.pos > 0 ? 0 : -1;
    case SB_BOTTOM:
        return r.pos < r.max ? r.max : -1;
    default:
        return -1;
    }
}

WheelScroll WheelScrollSteps(int zDelta, int wheelLines)
{
    if (wheelLines == -1) {
        const int n = zDelta / 120;
        // One notch is 120 units, and a positive delta scrolls up. With 3 lines per notch, a
        // zDelta of -240 gives 6 SB_LINEDOWN steps.
        return n > 0 ? WheelScroll{SB_PAGEUP, n} : WheelScroll{SB_PAGEDOWN, -n};
    }
    const int n = static_cast<int>(int64_t(zDelta) * wheelLines / 120);
    return n > 0 ? WheelScroll{SB_LINEUP, n} : WheelScroll{SB_LINEDOWN, -n};
}

LineScrollPlan PlanLineScroll(const GridAxis& axis, int pos, int max, int page, bool forward, int count)
{
    LineScrollPlan plan;
    plan.before.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        plan.before.push_back(pos);
        ScrollRequest req;
        req.code = forward ? SB_LINEDOWN : SB_LINEUP;
        req.pos = pos;
        req.max = max;
        const int first = axis.FirstVisible(pos);
        req.topLeftSize = std::max(axis.Size(first), 0);
        // The first visible index is recomputed at each step, so every step uses the sizes at its
        // own position.
        req.prevSize = first > axis.FixedCount() ? axis.Size(first - 1) : -1;
        const int target = ScrollRequestTarget(req);
        if (target >= 0)
            pos = ClampScrollPos(target, max, page);
    }
    plan.finalPos = pos;
    return plan;
}
