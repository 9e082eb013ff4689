// The ticked part of a data set, which printing, saving images, the report
// and saving the ticked part work on.

#include <utility>

#include "crevonappcore.h"

int CCrevonAppCore::GetCheckedDataSet(const DataSet& src, DataSet& dst)
{
    DataSet checked;
    checked.header = src.header;
    int points = 0;
    for (size_t m = 0; m < src.members.size(); ++m) {
        const MemberRecord& source = src.members[m];
        if (!source.ticked)
            continue;
        MemberRecord& copy = checked.members.emplace_back();
        CopyMember(source, copy);
        copy.sourceIndex = static_cast<int32_t>(m);
        // Keep the ticked points of the copy, in order, with their index in
        // the source member.
        size_t kept = 0;
        for (size_t p = 0; p < copy.points.size(); ++p) {
            if (!copy.points[p].ticked)
                continue;
            if (kept != p)
                copy.points[kept] = std::move(copy.points[p]);
            copy.points[kept++].sourceIndex = static_cast<int32_t>(p);
        }
        copy.points.resize(kept);
        copy.points.shrink_to_fit();
        copy.pointCount = static_cast<int32_t>(kept);
        points += static_cast<int>(kept);
    }
    checked.memberCount = static_cast<int32_t>(checked.members.size());
    // Built aside, so the source may also be the destination.
    dst = std::move(checked);
    return points;
}
