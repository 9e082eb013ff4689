/*
 * Works on tick bytes: SetTicksByKind writes each member's table entry, skipping members already
 * matching so their point arrays stay shared, and CountTicks tallies every byte.
 */
#include "ticks.h"

size_t KindColumn(uint8_t kind)
{
    // Example: a kind that is neither detection nor monitoring uses column 2.
    return kind == KIND_DETECTION ? 0 : kind == KIND_MONITORING ? 1 : 2;
}

bool SetTicksByKind(DataSet& set, const uint8_t ticks[3])
{
    bool changed = false;
    for (MemberRecord& member : set.members) {
        const uint8_t value = ticks[KindColumn(member.kind)];
        // A member whose own byte and point bytes all equal value already is skipped untouched.
        if (!AnyTick(member, [value](uint8_t tick) { return tick != value; }))
            continue;
        changed = true;
        member.ticked = value;
        for (PointRecord& point : member.points)
            point.ticked = value;
    }
    return changed;
}

TickCount CountTicks(const DataSet& set)
{
    TickCount count;
    for (const MemberRecord& member : set.members) {
        (member.ticked ? count.ticked : count.unticked) += 1;
        const CowVector<PointRecord>& points = member.points;
        for (const PointRecord& point : points)
            (point.ticked ? count.ticked : count.unticked) += 1;
    }
    return count;
}
