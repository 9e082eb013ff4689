// The edit engine: performs an edit record on a data set and leaves the
// inverse step in the record.

#include "edit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace {

// "新构件" in GBK: the name of a member added by EDIT_ADD.
constexpr char kNewMemberName[] = "\xD0\xC2\xB9\xB9\xBC\xFE";

bool IsValidIndex(int64_t index, size_t size)
{
    return index >= 0 && static_cast<uint64_t>(index) < size;
}

int32_t ToIndex(int64_t index)
{
    return static_cast<int32_t>(std::clamp<int64_t>(index, INT32_MIN, INT32_MAX));
}

MemberRecord* MemberAt(DataSet& set, int32_t index)
{
    return IsValidIndex(index, set.members.size()) ? &set.members[static_cast<size_t>(index)]
                                                   : nullptr;
}

void SyncCount(MemberRecord& member)
{
    member.pointCount = static_cast<int32_t>(member.points.size());
}

void SyncCount(DataSet& set)
{
    set.memberCount = static_cast<int32_t>(set.members.size());
}

void InsertPoint(MemberRecord& member, size_t at, const PointRecord& point)
{
    PointRecord copy;
    CCrevonAppCore::CopyPoint(point, copy);
    member.points.insert(member.points.begin() + static_cast<ptrdiff_t>(at), std::move(copy));
    SyncCount(member);
}

void InsertMember(DataSet& set, size_t at, const MemberRecord& member)
{
    MemberRecord copy;
    CCrevonAppCore::CopyMember(member, copy);
    set.members.insert(set.members.begin() + static_cast<ptrdiff_t>(at), std::move(copy));
    SyncCount(set);
}

// The index an item placed "after" index goes to: index + 1 when that is a
// position inside or at the end of the array, otherwise the end.
size_t PositionAfter(int32_t index, size_t size)
{
    const int64_t after = static_cast<int64_t>(index) + 1;
    return after >= 0 && static_cast<uint64_t>(after) <= size ? static_cast<size_t>(after) : size;
}

// Reads the clipboard item a step of the record's level needs.
bool ReadClipItem(const EditRecord& r, EditRecord& item)
{
    return CCrevonAppCore::ReadClipboardEdit(item) && item.level == r.level;
}

bool IsItemLevel(int32_t level)
{
    return level == LEVEL_POINT || level == LEVEL_MEMBER;
}

void Delete(EditRecord& r, DataSet& s)
{
    MemberRecord* member = MemberAt(s, r.memberIndex);
    if (!member)
        return;
    if (r.level == LEVEL_POINT) {
        if (!IsValidIndex(r.pointIndex, member->points.size()))
            return;
        const size_t count = member->points.size();
        const size_t p = static_cast<size_t>(r.pointIndex);
        r.point = std::move(member->points[p]);
        member->points.erase(member->points.begin() + static_cast<ptrdiff_t>(p));
        SyncCount(*member);
        if (p == count - 1) {
            r.op = EDIT_ADD_SAVED;
            r.pointIndex = ToIndex(std::max<int64_t>(static_cast<int64_t>(count) - 2, 0));
        } else {
            r.op = EDIT_INSERT_SAVED;
        }
    } else if (r.level == LEVEL_MEMBER) {
        const size_t count = s.members.size();
        const size_t m = static_cast<size_t>(r.memberIndex);
        r.member = std::move(*member);
        s.members.erase(s.members.begin() + static_cast<ptrdiff_t>(m));
        SyncCount(s);
        if (m == count - 1) {
            r.op = EDIT_ADD_SAVED;
            r.memberIndex = ToIndex(std::max<int64_t>(static_cast<int64_t>(count) - 2, 0));
        } else {
            r.op = EDIT_INSERT_SAVED;
        }
    }
}

void Add(EditRecord& r, DataSet& s)
{
    if (r.level == LEVEL_MEMBER) {
        MemberRecord added;
        std::memcpy(added.name, kNewMemberName, sizeof kNewMemberName);
        added.kind = KIND_DETECTION;
        r.op = EDIT_DELETE;
        r.memberIndex = ToIndex(static_cast<int64_t>(s.members.size()));
        s.members.push_back(std::move(added));
        SyncCount(s);
    } else if (r.level == LEVEL_DATASET) {
        if (r.hasData == 1) {
            s.members.reserve(s.members.size() + r.dataSet.members.size());
            for (const MemberRecord& member : r.dataSet.members)
                InsertMember(s, s.members.size(), member);
        }
        // Undoing an append does nothing; whoever appends empties the stacks.
        r.op = EDIT_DELETE;
    }
}

// Puts a copy of the record on the clipboard, carrying the member or point
// at its indices when they are valid.
void Copy(const EditRecord& r, DataSet& s)
{
    if (!IsItemLevel(r.level))
        return;
    EditRecord item;
    CCrevonAppCore::CopyEditRecord(r, item);
    if (MemberRecord* member = MemberAt(s, r.memberIndex)) {
        if (r.level == LEVEL_MEMBER)
            CCrevonAppCore::CopyMember(*member, item.member);
        else if (IsValidIndex(r.pointIndex, member->points.size()))
            CCrevonAppCore::CopyPoint(member->points[static_cast<size_t>(r.pointIndex)], item.point);
    }
    CCrevonAppCore::WriteClipboardEdit(item);
}

void Replace(EditRecord& r, DataSet& s)
{
    if (r.level == LEVEL_DATASET) {
        std::swap(s, r.dataSet);
        CCrevonAppCore::CopyDataSet(s, s);  // cuts the text fields as a copy does
        SyncCount(s);
        return;
    }
    MemberRecord* member = MemberAt(s, r.memberIndex);
    if (!member)
        return;
    if (r.level == LEVEL_MEMBER) {
        MemberRecord old = std::move(*member);
        CCrevonAppCore::CopyMember(r.member, *member);
        r.member = std::move(old);
    } else if (r.level == LEVEL_POINT && IsValidIndex(r.pointIndex, member->points.size())) {
        PointRecord& slot = member->points[static_cast<size_t>(r.pointIndex)];
        PointRecord old = std::move(slot);
        CCrevonAppCore::CopyPoint(r.point, slot);
        r.point = std::move(old);
    }
}

// EDIT_INSERT_CLIP and EDIT_INSERT_SAVED: the item goes before index m (a
// member) or before point p of member m.
bool Insert(EditRecord& r, DataSet& s, bool fromClipboard)
{
    if (!IsItemLevel(r.level))
        return true;
    if (MemberRecord* member = MemberAt(s, r.memberIndex)) {
        EditRecord clip;
        if (fromClipboard && !ReadClipItem(r, clip))
            return false;
        const EditRecord& item = fromClipboard ? clip : r;
        if (r.level == LEVEL_MEMBER)
            InsertMember(s, static_cast<size_t>(r.memberIndex), item.member);
        else if (IsValidIndex(r.pointIndex, member->points.size()))
            InsertPoint(*member, static_cast<size_t>(r.pointIndex), item.point);
    }
    r.op = EDIT_DELETE;
    return true;
}

// EDIT_ADD_CLIP and EDIT_ADD_SAVED: the item goes after index m (a member)
// or after point p of member m, or to the end when that is no position in
// the array. The inverse deletes at the index actually used.
bool AddAfter(EditRecord& r, DataSet& s, bool fromClipboard)
{
    if (!IsItemLevel(r.level))
        return true;
    EditRecord clip;
    if (fromClipboard && !ReadClipItem(r, clip))
        return false;
    const EditRecord& item = fromClipboard ? clip : r;
    if (r.level == LEVEL_MEMBER) {
        const size_t at = PositionAfter(r.memberIndex, s.members.size());
        InsertMember(s, at, item.member);
        r.memberIndex = ToIndex(static_cast<int64_t>(at));
    } else if (MemberRecord* member = MemberAt(s, r.memberIndex)) {
        const size_t at = PositionAfter(r.pointIndex, member->points.size());
        InsertPoint(*member, at, item.point);
        r.pointIndex = ToIndex(static_cast<int64_t>(at));
    } else {
        r.pointIndex = ToIndex(std::max<int64_t>(static_cast<int64_t>(r.pointIndex) + 1, 0));
    }
    r.op = EDIT_DELETE;
    return true;
}

bool Paste(EditRecord& r, DataSet& s)
{
    if (!IsItemLevel(r.level))
        return true;
    EditRecord item;
    if (!ReadClipItem(r, item))
        return false;
    if (item.op < 0)
        return true;
    item.op = EDIT_REPLACE;
    item.memberIndex = r.memberIndex;
    item.pointIndex = r.pointIndex;
    r = std::move(item);
    return CCrevonAppCore::ExecuteEdit(r, s);
}

} // namespace

bool CCrevonAppCore::ExecuteEdit(EditRecord& r, DataSet& s)
{
    bool done = true;
    switch (r.op) {
    case EDIT_DELETE:
        Delete(r, s);
        break;
    case EDIT_ADD:
        Add(r, s);
        break;
    case EDIT_COPY:
        Copy(r, s);
        break;
    case EDIT_PASTE:
        return Paste(r, s);
    case EDIT_REPLACE:
        Replace(r, s);
        break;
    case EDIT_CUT:
        r.op = EDIT_COPY;
        ExecuteEdit(r, s);
        r.op = EDIT_DELETE;
        return ExecuteEdit(r, s);
    case EDIT_INSERT_CLIP:
    case EDIT_INSERT_SAVED:
        done = Insert(r, s, r.op == EDIT_INSERT_CLIP);
        break;
    case EDIT_ADD_CLIP:
    case EDIT_ADD_SAVED:
        done = AddAfter(r, s, r.op == EDIT_ADD_CLIP);
        break;
    default:
        break;
    }
    // The record left behind is the inverse as a copy would hold it.
    if (done)
        CopyEditRecord(r, r);
    return done;
}
