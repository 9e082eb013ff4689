/*
 * Exercises the record types and the CCrevonAppCore helpers that copy, append and convert them.
 * Copies and appends pass each point or member through a copy that cuts texts to their field size
 * less one. That copy drops an image buffer whose length is 0 and leaves the source as it was.
 * Point arrays stay shared between copies until one side writes. The date conversions to and from
 * SYSTEMTIME clamp every field, so a stamp that was in range comes back byte for byte.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "crevonappcore.h"
#include "test_calibration_bits.h"

namespace {

// Copies the float's bit pattern so the defaults are compared exactly rather than within a
// tolerance.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

TEST(Records, DefaultsAreTheNearestSinglePrecisionValues)
{
    const CalibrationBlock c;
    EXPECT_EQ(c.imageWidth, 640);
    EXPECT_EQ(c.imageHeight, 480);
    EXPECT_EQ(Bits(c.scale), 0x41200000u);
    EXPECT_EQ(c.span, 610);
    EXPECT_EQ(c.tableLength, 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(Bits(c.thresholds[i]), kDefaultThresholdBits[i]) << i;
        EXPECT_EQ(Bits(c.factors[i]), kDefaultFactorBits[i]) << i;
    }
    const PointRecord p;
    EXPECT_STREQ(p.number, "001");
    EXPECT_EQ(p.width, -1.0f);
    EXPECT_EQ(p.sourceIndex, -1);
    EXPECT_EQ(p.time.year, 2009);
    EXPECT_EQ(p.time.second, 30);
    const DataSetHeader h;
    EXPECT_STREQ(h.magic, "QEL_PQM_ANA");
    // The bytes after the magic text, up to index 19, must be zero.
    for (int i = 12; i < 20; ++i)
        EXPECT_EQ(h.magic[i], 0);
    EXPECT_EQ(h.version, 2);
}

TEST(Records, CopyCutsTextAtTheFieldLimitKeepingAHalfCharacter)
{
    PointRecord src;
    // Thirty-two bytes fill number with no NUL, so the copy must cut it to 31 bytes and terminate
    // it.
    std::memset(src.number, 'A', 32);
    // A GBK double-byte character (0xB2 0xE2) straddling bytes 62/63.
    std::memset(src.remark, 'B', 64);
    src.remark[62] = static_cast<char>(0xB2);
    src.remark[63] = static_cast<char>(0xE2);
    PointRecord dst;
    // The remark, cut to 63 bytes, keeps 0xB2 at index 62 although its second byte at 63 is gone.
    // Unlike the settings read, this copy does not drop a half character.
    CCrevonAppCore::CopyPoint(src, dst);
    EXPECT_EQ(std::strlen(dst.number), 31u);
    EXPECT_EQ(std::strlen(dst.remark), 63u);
    EXPECT_EQ(static_cast<uint8_t>(dst.remark[62]), 0xB2);
}

// A member copy passes each point through a point copy, also when the point
// array itself is shared rather than rebuilt.
TEST(Records, MemberCopyCutsThePointsTexts)
{
    MemberRecord src;
    src.points.resize(2);
    src.pointCount = 2;
    std::memset(src.points[0].number, 'A', 32);
    std::memset(src.points[1].remark, 'B', 64);
    src.points[1].image = MakeImageBytes({1});  // a buffer without a length
    MemberRecord dst;
    CCrevonAppCore::CopyMember(src, dst);
    ASSERT_EQ(dst.points.size(), 2u);
    EXPECT_EQ(std::strlen(dst.points[0].number), 31u);
    EXPECT_EQ(std::strlen(dst.points[1].remark), 63u);
    // A buffer built without setting imageLength is not carried over.
    EXPECT_EQ(dst.points[1].ImageData(), nullptr);
    // The source is left as it was.
    EXPECT_EQ(src.points[0].number[31], 'A');
    EXPECT_NE(src.points[1].ImageData(), nullptr);

    DataSet set;
    set.members.push_back(src);
    set.memberCount = 1;
    DataSet copy;
    CCrevonAppCore::CopyDataSet(set, copy);
    EXPECT_EQ(std::strlen(copy.members[0].points[0].number), 31u);
}

TEST(Records, CopyIsIndependentOfLaterSourceEdits)
{
    DataSet src;
    MemberRecord m;
    std::strcpy(m.name, "KL-1");
    m.maxWidth = 0.5f;
    m.expanded = 1;
    m.sourceIndex = 3;
    PointRecord p;
    p.imageLength = 3;
    p.image = MakeImageBytes({1, 2, 3});
    CCrevonAppCore::AppendPoint(m, p);
    CCrevonAppCore::AppendMember(src, m);
    src.header.magic[15] = 'x';

    DataSet dst;
    CCrevonAppCore::CopyDataSet(src, dst);
    // Every edit to the source after the copy, clearing the image included, must leave the copy's
    // name, coordinates and image bytes alone.
    src.members[0].name[0] = 'Z';
    src.members[0].points[0].x1 = 99;
    src.members[0].points[0].ClearImage();

    ASSERT_EQ(dst.memberCount, 1);
    EXPECT_STREQ(dst.members[0].name, "KL-1");
    EXPECT_EQ(dst.members[0].maxWidth, 0.5f);
    EXPECT_EQ(dst.members[0].expanded, 1);
    EXPECT_EQ(dst.members[0].sourceIndex, 3);
    EXPECT_EQ(dst.header.magic[15], 'x');
    ASSERT_EQ(dst.members[0].pointCount, 1);
    EXPECT_EQ(dst.members[0].points[0].x1, 0);
    ASSERT_EQ(dst.members[0].points[0].imageLength, 3);
    EXPECT_EQ((*dst.members[0].points[0].image)[2], 3);
}

TEST(Records, CopyingAPointWithoutImageDropsTheDestinationBuffer)
{
    PointRecord dst;
    dst.imageLength = 2;
    dst.image = MakeImageBytes({7, 7});
    // Copying a point with no image into one that has a buffer leaves the destination with length
    // 0 and no data, not with its old bytes.
    CCrevonAppCore::CopyPoint(PointRecord{}, dst);
    EXPECT_EQ(dst.imageLength, 0);
    EXPECT_EQ(dst.ImageData(), nullptr);
}

// Appending passes every existing element through a copy, as a rebuild of
// the container would: texts are cut, a buffer without length is dropped.
TEST(Records, AppendCopiesTheExistingElementsToo)
{
    MemberRecord m;
    PointRecord p;
    p.imageLength = 2;
    p.image = MakeImageBytes({5, 6});
    CCrevonAppCore::AppendPoint(m, p);
    std::memset(m.points[0].number, 'N', 32);
    m.points[0].imageLength = 0;
    // Appending the first point again copies it as the new element, and the existing element is
    // copied too. Both end with a 31-byte number and, since imageLength is now 0, with no buffer.
    CCrevonAppCore::AppendPoint(m, m.points[0]);
    ASSERT_EQ(m.pointCount, 2);
    for (const PointRecord& q : m.points) {
        EXPECT_EQ(std::strlen(q.number), 31u);
        EXPECT_EQ(q.ImageData(), nullptr);
    }
    // The member itself is the container, not an element: its fields stay.
    std::memset(m.name, 'K', 32);
    CCrevonAppCore::AppendPoint(m, PointRecord{});
    EXPECT_EQ(m.name[31], 'K');

    DataSet set;
    MemberRecord named;
    std::memset(named.name, 'M', 32);
    CCrevonAppCore::AppendMember(set, named);
    // The first member gets an unterminated 32nd byte back after its own append, so only the
    // second append can have cut it to 31 again.
    set.members[0].name[31] = 'M';
    CCrevonAppCore::AppendMember(set, MemberRecord{});
    ASSERT_EQ(set.memberCount, 2);
    EXPECT_EQ(std::strlen(set.members[0].name), 31u);
    EXPECT_EQ(set.header.version, 2);
}

TEST(Records, KindText)
{
    // Only 0 gives the first text; any other kind, 100 included, gives the second.
    EXPECT_EQ(CCrevonAppCore::GetKindText(0), "检测");
    EXPECT_EQ(CCrevonAppCore::GetKindText(1), "监测");
    EXPECT_EQ(CCrevonAppCore::GetKindText(100), "监测");
}

struct StampCase {
    DateTimeStamp stamp;
    SYSTEMTIME expected;
};

TEST(Records, StampToSystemTimeClampsEveryField)
{
    auto st = [](int y, int mo, int d, int h, int mi, int s, int ms) {
        SYSTEMTIME t;
        t.wYear = y; t.wMonth = mo; t.wDay = d; t.wHour = h;
        t.wMinute = mi; t.wSecond = s; t.wMilliseconds = ms;
        return t;
    };
    auto stamp = [](int y, int mo, int d, int h, int mi, int s, int hs) {
        return DateTimeStamp{int16_t(y), int8_t(mo), int8_t(d), int8_t(h),
                             int8_t(mi), int8_t(s), int8_t(hs)};
    };
    // Negative fields land on the upper bound, as they would if read as unsigned: all -1 gives
    // 2038-12-31 23:59:59.999, and a year of -32768 gives 2038. Hundredths become milliseconds
    // times ten, so 99 gives 990 and 5 gives 50, while 100 stops at 999. All zeros clamp up to
    // 1971-01-01.
    const StampCase cases[] = {
        {DateTimeStamp{}, st(2009, 12, 4, 9, 41, 30, 0)},
        {stamp(0, 0, 0, 0, 0, 0, 0), st(1971, 1, 1, 0, 0, 0, 0)},
        {stamp(2000, 13, 32, 24, 60, 60, 99), st(2000, 12, 31, 23, 59, 59, 990)},
        {stamp(2000, 1, 1, 0, 0, 0, 100), st(2000, 1, 1, 0, 0, 0, 999)},
        {stamp(-1, -1, -1, -1, -1, -1, -1), st(2038, 12, 31, 23, 59, 59, 999)},
        {stamp(-32768, 5, 5, 5, 5, 5, 5), st(2038, 5, 5, 5, 5, 5, 50)},
    };
    for (const StampCase& c : cases) {
        const SYSTEMTIME r = CCrevonAppCore::StampToSystemTime(c.stamp);
        EXPECT_EQ(r.wYear, c.expected.wYear);
        EXPECT_EQ(r.wMonth, c.expected.wMonth);
        EXPECT_EQ(r.wDay, c.expected.wDay);
        EXPECT_EQ(r.wHour, c.expected.wHour);
        EXPECT_EQ(r.wMinute, c.expected.wMinute);
        EXPECT_EQ(r.wSecond, c.expected.wSecond);
        EXPECT_EQ(r.wMilliseconds, c.expected.wMilliseconds);
        // The day of the week is left at 0, not computed.
        EXPECT_EQ(r.wDayOfWeek, 0);
    }
}

TEST(Records, SystemTimeToStampClampsAndRoundTrips)
{
    SYSTEMTIME t;
    t.wYear = 2040; t.wMonth = 2; t.wDay = 30; t.wHour = 12; t.wMilliseconds = 500;
    DateTimeStamp s;
    // Year 2040 clamps to 2038, while 30 February is kept, so the day is not checked against the
    // month. 500 ms becomes 50 hundredths and 999 ms becomes 99, with the remainder dropped.
    CCrevonAppCore::SystemTimeToStamp(t, s);
    EXPECT_EQ(s.year, 2038);
    EXPECT_EQ(s.month, 2);
    EXPECT_EQ(s.day, 30);
    EXPECT_EQ(s.hundredths, 50);
    t.wMilliseconds = 999;
    CCrevonAppCore::SystemTimeToStamp(t, s);
    EXPECT_EQ(s.hundredths, 99);

    // Months 1 and 12 (a step of 11), day 31, hour 23 and second 59 walk the edges of the ranges,
    // and memcmp then requires the round trip to restore every byte.
    for (int y : {1971, 2000, 2038})
        for (int mo = 1; mo <= 12; mo += 11)
            for (int hs : {0, 37, 99}) {
                const DateTimeStamp in{int16_t(y), int8_t(mo), 31, 23, 0, 59, int8_t(hs)};
                DateTimeStamp out;
                CCrevonAppCore::SystemTimeToStamp(CCrevonAppCore::StampToSystemTime(in), out);
                EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
            }
}

} // namespace

TEST(Records, CopiesSharePointsUntilOneSideChanges)
{
    MemberRecord m;
    CCrevonAppCore::AppendPoint(m, PointRecord{});
    CCrevonAppCore::AppendPoint(m, PointRecord{});
    MemberRecord copy;
    CCrevonAppCore::CopyMember(m, copy);
    // Copying a member shares its point array instead of rebuilding it.
    EXPECT_TRUE(copy.points.SharesWith(m.points));

    DataSet set;
    CCrevonAppCore::AppendMember(set, m);
    CCrevonAppCore::AppendMember(set, m);  // terminating clean texts unshares nothing
    EXPECT_TRUE(set.members[0].points.SharesWith(m.points));

    // Writing through one copy's points gives that copy an array of its own. The others keep their
    // old values, and the erase on m below shows their sizes are kept as well.
    copy.points[1].x1 = 42;
    EXPECT_FALSE(copy.points.SharesWith(m.points));
    EXPECT_EQ(m.points[1].x1, 0);
    EXPECT_EQ(set.members[0].points[1].x1, 0);

    m.points.erase(m.points.begin());
    EXPECT_EQ(set.members[1].points.size(), 2u);
    EXPECT_EQ(copy.points.size(), 2u);
}
