#include <algorithm>

#include "crevonappcore.h"

namespace {

// Ends a text field at its last byte, so at most size-1 bytes of text
// survive a copy (a double-byte character cut there keeps its first byte).
template <size_t N>
void Terminate(char (&text)[N])
{
    text[N - 1] = '\0';
}

template <typename T>
T Clamp(int value, int lo, int hi)
{
    return static_cast<T>(std::clamp(value, lo, hi));
}

// True when a copy of the point differs from it: a text without its
// terminator, or a buffer without a length.
bool CopyChanges(const PointRecord& p)
{
    return p.number[31] != '\0' || p.remark[63] != '\0' || (p.imageLength <= 0 && p.image);
}

// Passes every point of the member through CCrevonAppCore::CopyPoint, as a
// rebuilt array does, touching (and so unsharing) the array only when that
// changes a point. The member's own fields stay as they are.
void CopyPointsInPlace(MemberRecord& member)
{
    const CowVector<PointRecord>& points = member.points;
    if (std::none_of(points.begin(), points.end(), CopyChanges))
        return;
    for (PointRecord& p : member.points)
        CCrevonAppCore::CopyPoint(p, p);
}

} // namespace

void CCrevonAppCore::CopyPoint(const PointRecord& src, PointRecord& dst)
{
    if (&src != &dst)
        dst = src;
    Terminate(dst.number);
    Terminate(dst.remark);
    // A buffer without a length is not carried.
    if (dst.imageLength <= 0)
        dst.image.reset();
}

void CCrevonAppCore::CopyMember(const MemberRecord& src, MemberRecord& dst)
{
    // The point array is shared until either side changes it (copy on
    // write), so copying a member or a data set copies no points unless a
    // copy of a point differs from it.
    if (&src != &dst) {
        dst = src;
        if (dst.pointCount <= 0 || dst.points.empty())
            dst.points.clear();
    }
    Terminate(dst.name);
    Terminate(dst.remark);
    CopyPointsInPlace(dst);
}

void CCrevonAppCore::CopyDataSet(const DataSet& src, DataSet& dst)
{
    if (&src == &dst) {
        for (MemberRecord& m : dst.members)
            CopyMember(m, m);
        return;
    }
    dst.RemoveAll();
    dst.header = src.header;
    dst.memberCount = src.memberCount;
    if (!src.members.empty()) {
        dst.members.resize(src.members.size());
        for (size_t i = 0; i < src.members.size(); ++i)
            CopyMember(src.members[i], dst.members[i]);
    }
}

void CCrevonAppCore::AppendPoint(MemberRecord& member, const PointRecord& point)
{
    PointRecord copy;
    CopyPoint(point, copy);
    // The existing points pass through a copy as well, as a rebuild of the
    // array would: texts are terminated, a buffer without length dropped.
    // The member's own fields stay unchanged.
    CopyPointsInPlace(member);
    member.points.push_back(std::move(copy));
    member.pointCount = static_cast<int32_t>(member.points.size());
}

void CCrevonAppCore::AppendMember(DataSet& set, const MemberRecord& member)
{
    MemberRecord copy;
    CopyMember(member, copy);
    for (MemberRecord& m : set.members)
        CopyMember(m, m);
    set.members.push_back(std::move(copy));
    set.memberCount = static_cast<int32_t>(set.members.size());
}

std::string CCrevonAppCore::GetKindText(uint8_t kind)
{
    return kind == KIND_DETECTION ? "检测" : "监测";
}

SYSTEMTIME CCrevonAppCore::StampToSystemTime(const DateTimeStamp& stamp)
{
    SYSTEMTIME st;
    st.wYear = Clamp<uint16_t>(static_cast<uint16_t>(stamp.year), 1971, 2038);
    st.wMonth = stamp.month == 0 ? 1 : Clamp<uint16_t>(stamp.month < 0 ? 12 : stamp.month, 1, 12);
    st.wDay = stamp.day == 0 ? 1 : Clamp<uint16_t>(stamp.day < 0 ? 31 : stamp.day, 1, 31);
    st.wHour = Clamp<uint16_t>(stamp.hour < 0 ? 23 : stamp.hour, 0, 23);
    st.wMinute = Clamp<uint16_t>(stamp.minute < 0 ? 59 : stamp.minute, 0, 59);
    st.wSecond = Clamp<uint16_t>(stamp.second < 0 ? 59 : stamp.second, 0, 59);
    const int ms = stamp.hundredths * 10;
    st.wMilliseconds = Clamp<uint16_t>(ms < 0 ? 999 : ms, 0, 999);
    st.wDayOfWeek = 0;
    return st;
}

void CCrevonAppCore::SystemTimeToStamp(const SYSTEMTIME& st, DateTimeStamp& stamp)
{
    stamp.year = Clamp<int16_t>(st.wYear, 1971, 2038);
    stamp.month = Clamp<int8_t>(st.wMonth, 1, 12);
    stamp.day = Clamp<int8_t>(st.wDay, 1, 31);
    stamp.hour = Clamp<int8_t>(st.wHour, 0, 23);
    stamp.minute = Clamp<int8_t>(st.wMinute, 0, 59);
    stamp.second = Clamp<int8_t>(st.wSecond, 0, 59);
    stamp.hundredths = Clamp<int8_t>(st.wMilliseconds / 10, 0, 99);
}
