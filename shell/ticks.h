#pragma once
// Tick bytes of members and points: read without unsharing a member's
// point array, set by member kind, counted.

#include <cstddef>
#include <cstdint>

#include "records.h"

// The column of a three-entry tick table a member kind uses: detection,
// monitoring, any other kind.
size_t KindColumn(uint8_t kind);

// Whether the member or one of its points has a tick byte for which the
// test holds.
template <typename Test>
bool AnyTick(const MemberRecord& member, Test test)
{
    if (test(member.ticked))
        return true;
    const CowVector<PointRecord>& points = member.points;
    for (const PointRecord& point : points)
        if (test(point.ticked))
            return true;
    return false;
}

// Sets each member's and its points' tick bytes to ticks[KindColumn(kind)];
// only point arrays with a byte to change are unshared. True when a byte
// changed.
bool SetTicksByKind(DataSet& set, const uint8_t ticks[3]);

// The ticked and unticked bytes of all members and points together.
struct TickCount {
    long long ticked = 0;
    long long unticked = 0;
};
TickCount CountTicks(const DataSet& set);
