/*
 * Tests the clipboard edit format. CCrevonAppCore packs an EditRecord into a little-endian payload
 * with a fixed 584-byte part: five int32 fields, a 180-byte point image at 20, a 348-byte member
 * image at 200 and a 36-byte data-set image at 548. The carried point's image bytes follow, then
 * each member point's 180-byte image and its image bytes. Unpacking, PeekEditLevel and the
 * clipboard readers must refuse short or lying payloads without changing the target record and
 * without allocating for sizes a payload only claims. The replaced global operator new records the
 * largest request while g_trackAllocations is set, so each tracked test zeroes the maximum, turns
 * tracking on, makes the call and turns tracking off.
 */
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <gtest/gtest.h>

#include "archive.h"
#include "clipformat.h"
#include "test_calibration_bits.h"
#include "test_edit_fixtures.h"

// The replacement below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// The largest single allocation made while tracking is on, so the refusal
// tests can show that nothing is allocated for what a payload only claims.
namespace {
// The maximum only grows, so each tracked call resets it to 0 first. The flags are atomics because
// the global operator new can be entered from any thread.
std::atomic<size_t> g_largestAllocation{0};
std::atomic<bool> g_trackAllocations{false};
} // namespace

// The size is recorded before allocating, so even a request that then fails shows in the maximum.
// A zero-byte request asks malloc for one byte, so a null from malloc can only mean failure, and
// that becomes bad_alloc.
void* operator new(size_t n)
{
    if (g_trackAllocations && n > g_largestAllocation)
        g_largestAllocation = n;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Every block handed out here came from malloc, so both delete forms must release it with free.
// The sized form ignores the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

using namespace edittest;

namespace {

// A record with every field set to a distinct value.
EditRecord FullRecord()
{
    EditRecord r = MakeRecord(EDIT_CUT, LEVEL_MEMBER, 17, -4, "mb:M(a b c)");
    r.hasData = 3;
    r.point = MakePoint("p");
    std::memset(r.point.remark, 0xB2, sizeof r.point.remark);  // no NUL at all
    r.point.time = {2011, 5, 6, 7, 8, 9, 10};
    r.point.width = 0.125f;
    r.point.x1 = -1;
    r.point.y1 = 479;
    r.point.x2 = 640;
    r.point.y2 = INT32_MIN;
    r.point.reserved = 0xFE;
    r.point.ticked = 2;
    r.point.autoReading = {1, 2, 3, 4, 0.25f, {}};
    r.point.autoReading.reserved[27] = 0x99;
    r.point.sourceIndex = 12;
    MemberRecord& m = r.member;
    std::memset(m.remark, 'r', 63);
    m.time = {1999, 1, 2, 3, 4, 5, 6};
    m.kind = 7;
    m.ticked = 1;
    m.reserved[7] = 0x55;
    m.calibration.span = 600;
    m.calibration.reserved[99] = 0x44;
    m.maxWidth = 3.5f;
    m.minWidth = 0.1f;
    m.avgWidth = 1.25f;
    m.sourceIndex = 9;
    m.expanded = 1;
    // Images of 1000, 0 and 500 bytes; the middle point carries a negative
    // length without bytes.
    m.points[0].image = MakeImageBytes(std::vector<uint8_t>(1000, 0x11));
    // The packer goes by imageLength rather than by the bytes held, so this length must match the
    // 1000 bytes for the sizes asserted in the round-trip test.
    m.points[0].imageLength = 1000;
    m.points[1].ClearImage();
    // A negative length with no bytes must pack no image bytes and still come back as -5.
    m.points[1].imageLength = -5;
    m.points[2].image = MakeImageBytes(std::vector<uint8_t>(500, 0x22));
    m.points[2].imageLength = 500;
    m.points[2].sourceIndex = 4;
    // The bytes after the NUL are carried verbatim, and the round-trip test compares all 20.
    std::memcpy(r.dataSet.header.magic, "QEL_PQM_ANA\0junk!!!", 20);
    // The carried header's version is packed as is and checked after unpacking.
    r.dataSet.header.version = 77;
    return r;
}

// Text fields are compared over their full width with memcmp, so bytes after a NUL must survive
// too. Images are compared by content, not by handle.
void ExpectSamePoint(const PointRecord& a, const PointRecord& b)
{
    EXPECT_EQ(std::memcmp(a.number, b.number, 32), 0);
    EXPECT_EQ(std::memcmp(a.remark, b.remark, 64), 0);
    EXPECT_EQ(std::memcmp(&a.time, &b.time, sizeof a.time), 0);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.x1, b.x1);
    EXPECT_EQ(a.y1, b.y1);
    EXPECT_EQ(a.x2, b.x2);
    EXPECT_EQ(a.y2, b.y2);
    EXPECT_EQ(a.reserved, b.reserved);
    EXPECT_EQ(a.ticked, b.ticked);
    EXPECT_EQ(a.imageLength, b.imageLength);
    EXPECT_EQ(std::memcmp(&a.autoReading, &b.autoReading, sizeof a.autoReading), 0);
    EXPECT_EQ(a.sourceIndex, b.sourceIndex);
    // The presence of an image is asserted first, so the dereference below only runs when both
    // points hold bytes.
    ASSERT_EQ(bool(a.image), bool(b.image));
    if (a.image) {
        EXPECT_EQ(*a.image, *b.image);
    }
}

TEST(ClipFormat, PackThenUnpackGivesTheSameRecord)
{
    const EditRecord r = FullRecord();
    std::vector<uint8_t> payload;
    // The size is 584 fixed bytes, the carried point's 8 image bytes, three 180-byte member point
    // images and 1000 + 500 image bytes, 2632 in all. The point claiming -5 adds nothing, and the
    // returned count equals the payload size.
    ASSERT_EQ(CCrevonAppCore::PackEditRecord(r, payload), 584 + 1 + 7 + 3 * 180 + 1500);
    ASSERT_EQ(payload.size(), 584u + 8 + 3 * 180 + 1500);

    // back starts out as a different record, so every field that matches proves the unpack
    // overwrote it.
    EditRecord back = MakeRecord(EDIT_ADD, LEVEL_DATASET, 0, 0, "ds:X(x)");
    ASSERT_TRUE(CCrevonAppCore::UnpackEditRecord(back, payload.data(), payload.size()));
    EXPECT_EQ(back.op, r.op);
    EXPECT_EQ(back.level, r.level);
    EXPECT_EQ(back.pointIndex, r.pointIndex);
    EXPECT_EQ(back.memberIndex, r.memberIndex);
    EXPECT_EQ(back.hasData, r.hasData);
    ExpectSamePoint(back.point, r.point);
    const MemberRecord& a = back.member;
    const MemberRecord& b = r.member;
    EXPECT_EQ(std::memcmp(a.name, b.name, 32), 0);
    EXPECT_EQ(std::memcmp(a.remark, b.remark, 64), 0);
    EXPECT_EQ(std::memcmp(&a.time, &b.time, sizeof a.time), 0);
    EXPECT_EQ(a.pointCount, 3);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.ticked, b.ticked);
    EXPECT_EQ(std::memcmp(a.reserved, b.reserved, 8), 0);
    EXPECT_EQ(std::memcmp(&a.calibration, &b.calibration, sizeof a.calibration), 0);
    EXPECT_EQ(a.maxWidth, b.maxWidth);
    EXPECT_EQ(a.minWidth, b.minWidth);
    EXPECT_EQ(a.avgWidth, b.avgWidth);
    EXPECT_EQ(a.sourceIndex, b.sourceIndex);
    EXPECT_EQ(a.expanded, b.expanded);
    ASSERT_EQ(a.points.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        ExpectSamePoint(a.points[i], b.points[i]);
    // The carried data set travels without members.
    EXPECT_EQ(std::memcmp(back.dataSet.header.magic, r.dataSet.header.magic, 20), 0);
    EXPECT_EQ(back.dataSet.header.version, 77);
    EXPECT_EQ(back.dataSet.memberCount, 0);
    EXPECT_TRUE(back.dataSet.members.empty());
}

TEST(ClipFormat, PayloadSizes)
{
    std::vector<uint8_t> payload;
    EditRecord point = MakeRecord(EDIT_COPY, LEVEL_POINT, 0, 0);
    point.point.image = MakeImageBytes(std::vector<uint8_t>(20000, 1));
    point.point.imageLength = 20000;
    // A point-level record packs only the fixed part plus exactly imageLength image bytes.
    EXPECT_EQ(CCrevonAppCore::PackEditRecord(point, payload), 584 + 20000);

    EditRecord negative = MakeRecord(EDIT_COPY, LEVEL_POINT, 0, 0);
    negative.point.imageLength = -7;
    // A negative length packs no bytes, yet the call still succeeds with the fixed 584.
    EXPECT_EQ(CCrevonAppCore::PackEditRecord(negative, payload), 584);
}

// Builds expected bytes at the offsets the format fixes.
struct Bytes {
    std::vector<uint8_t> v;
    // The buffer starts all zero, so every offset a test does not set is expected to pack as zero.
    explicit Bytes(size_t n) : v(n, 0) {}
    // Each setter returns *this so that a row of fields chains on one line.
    Bytes& I32(size_t at, int32_t x) { StoreLE(&v[at], x); return *this; }
    Bytes& I16(size_t at, int16_t x) { StoreLE(&v[at], x); return *this; }
    Bytes& U32(size_t at, uint32_t x) { StoreLE(&v[at], x); return *this; }
    Bytes& B(size_t at, std::initializer_list<uint8_t> bytes)
    {
        std::copy(bytes.begin(), bytes.end(), v.begin() + static_cast<ptrdiff_t>(at));
        return *this;
    }
};

TEST(ClipFormat, PackedBytesOfASmallRecord)
{
    EditRecord r;
    r.op = EDIT_CUT;
    r.level = LEVEL_POINT;
    r.pointIndex = 2;
    r.memberIndex = 1;
    r.hasData = 0;
    std::strcpy(r.point.number, "P1");
    r.point.time = {2010, 3, 4, 5, 6, 7, 8};
    r.point.width = 0.5f;
    r.point.x1 = 1;
    r.point.y1 = 2;
    r.point.x2 = 3;
    r.point.y2 = 4;
    r.point.reserved = 9;
    r.point.ticked = 1;
    r.point.imageLength = 3;
    r.point.image = MakeImageBytes({0xAA, 0xBB, 0xCC});
    r.point.autoReading = {10, 11, 12, 13, 1.0f, {}};
    r.point.autoReading.reserved[0] = 0xEE;
    r.point.sourceIndex = 7;
    std::strcpy(r.member.name, "M");
    r.member.kind = 1;
    r.member.maxWidth = 2.0f;
    r.member.expanded = 1;
    PointRecord q;
    std::strcpy(q.number, "Q");
    q.imageLength = -2;
    r.member.points.push_back(q);
    r.member.pointCount = 1;

    // The expected size is the 584 fixed bytes, the point's 3 image bytes and one 180-byte member
    // point that has no bytes.
    Bytes e(584 + 3 + 180);
    // These are the five leading fields, op, level, pointIndex, memberIndex and hasData, with
    // EDIT_CUT packed as 5 and LEVEL_POINT as 0.
    e.I32(0, 5).I32(4, 0).I32(8, 2).I32(12, 1).I32(16, 0);
    // Point image at 20.
    e.B(20, {'P', '1'});
    e.I16(20 + 96, 2010).B(20 + 98, {3, 4, 5, 6, 7, 8});
    e.U32(20 + 104, 0x3f000000).I32(20 + 108, 1).I32(20 + 112, 2).I32(20 + 116, 3).I32(20 + 120, 4);
    // The reserved and ticked bytes are followed by two zero bytes, so imageLength sits aligned at
    // 128.
    e.B(20 + 124, {9, 1, 0, 0}).I32(20 + 128, 3);
    e.I16(20 + 132, 10).I16(20 + 134, 11).I16(20 + 136, 12).I16(20 + 138, 13).U32(20 + 140, 0x3f800000);
    e.B(20 + 144, {0xEE});
    // The four bytes at 172 stay zero, and sourceIndex sits at 176.
    e.I32(20 + 172, 0).I32(20 + 176, 7);
    // Member image at 200.
    e.B(200, {'M'});
    // The member's time was never set, so these bytes are the default stamp.
    e.I16(200 + 96, 2009).B(200 + 98, {12, 4, 9, 41, 30, 0});
    e.I32(200 + 104, 1).B(200 + 108, {1, 0});
    // From 120 on comes a new member's default calibration: image size 640 by 480, scale, span 610
    // and a table length of 11. The default thresholds follow at 132 and the factors at 176, as
    // bit patterns.
    e.I16(200 + 120, 640).I16(200 + 122, 480).U32(200 + 124, 0x41200000);
    e.I16(200 + 128, 610).I16(200 + 130, 11);
    for (int i = 0; i < 11; ++i) {
        e.U32(200 + 132 + 4 * i, kDefaultThresholdBits[i]);
        e.U32(200 + 176 + 4 * i, kDefaultFactorBits[i]);
    }
    // maxWidth at 328 holds 2.0f, sourceIndex at 340 keeps its default of -1, and expanded sits at
    // 344.
    e.U32(200 + 328, 0x40000000).I32(200 + 340, -1).B(200 + 344, {1});
    // Data-set image at 548: the default header, no members, no slots.
    e.B(548, {'Q', 'E', 'L', '_', 'P', 'Q', 'M', '_', 'A', 'N', 'A'}).I32(548 + 20, 2);
    // The point's image, then the member's one point without image bytes.
    e.B(584, {0xAA, 0xBB, 0xCC});
    e.B(587, {'Q', 0, '1'});  // "Q" over the default "001"
    e.I16(587 + 96, 2009).B(587 + 98, {12, 4, 9, 41, 30, 0});
    // These are the default width -1.0f, the claimed length -2 and the default sourceIndex -1. No
    // image bytes follow, because the length is negative.
    e.U32(587 + 104, 0xbf800000).I32(587 + 128, -2).I32(587 + 176, -1);

    std::vector<uint8_t> payload;
    ASSERT_EQ(CCrevonAppCore::PackEditRecord(r, payload), static_cast<int>(e.v.size()));
    ASSERT_EQ(payload.size(), e.v.size());
    // The bytes are checked one at a time, so a failure names the first wrong offset.
    for (size_t i = 0; i < payload.size(); ++i)
        ASSERT_EQ(payload[i], e.v[i]) << "offset " << i;
}

TEST(ClipFormat, PackingRefusesPayloadsAbove32Bits)
{
    EditRecord r = MakeRecord(EDIT_COPY, LEVEL_MEMBER, 0, -1, "mb:M(a b c)");
    for (PointRecord& p : r.member.points) {
        p.ClearImage();
        p.imageLength = 800000000;  // claimed only: no bytes are held
    }
    // The payload starts non-empty, so the test can see that a refused pack clears it.
    std::vector<uint8_t> payload(5, 1);
    g_largestAllocation = 0;
    g_trackAllocations = true;
    // Three claimed lengths of 800000000 plus the fixed parts exceed INT32_MAX, so the packer
    // returns -1. The allocation bound shows that it checks the total before reserving any buffer.
    EXPECT_EQ(CCrevonAppCore::PackEditRecord(r, payload), -1);
    g_trackAllocations = false;
    EXPECT_TRUE(payload.empty());
    EXPECT_LT(g_largestAllocation.load(), 4096u);
}

// Offsets of the counts and lengths an outside payload may lie about.
constexpr size_t kPointLength = 20 + 128;
// kPointLength is the carried point's imageLength, and this is the member's pointCount at offset
// 104 of the member image.
constexpr size_t kPointCount = 200 + 104;
constexpr size_t kFirstPoint = 584 + 8;  // after the carried point's 8 image bytes

TEST(ClipFormat, UnpackRefusesBadPayloadsWithoutAllocatingForThem)
{
    // One point with 8 image bytes; member "M" with points of 1000, 0 and
    // 500 bytes.
    EditRecord source = FullRecord();
    std::vector<uint8_t> good;
    CCrevonAppCore::PackEditRecord(source, good);
    // The return value of the pack goes unchecked here. This assert confirms the layout that the
    // offsets above assume.
    ASSERT_EQ(LoadLE<int32_t>(&good[kPointLength]), 8);

    // with overwrites one int32 in a copy of good, and cut keeps only the first size bytes.
    const auto with = [&](size_t at, int32_t value) {
        std::vector<uint8_t> bytes = good;
        StoreLE(&bytes[at], value);
        return bytes;
    };
    const auto cut = [&](size_t size) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(size));
    };
    // Counts are refused above 100000 and image lengths above 10000000. A value at its limit still
    // fails, because the bytes it announces are missing, whereas the data-file reader accepts such
    // data.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"record image cut", cut(583)},
        {"point image bytes cut", cut(584 + 7)},
        {"member point image cut", cut(kFirstPoint + 179)},
        {"member point bytes cut", cut(good.size() - 1)},
        {"negative point count", with(kPointCount, -1)},
        {"point count above the limit", with(kPointCount, 100001)},
        {"point count at the limit, bytes missing", with(kPointCount, 100000)},
        {"point count at int32 max", with(kPointCount, INT32_MAX)},
        {"point image above the limit", with(kPointLength, 10000001)},
        {"point image at the limit, bytes missing", with(kPointLength, 10000000)},
        {"member point image above the limit", with(kFirstPoint + 128, 10000001)},
        {"member point image at int32 max", with(kFirstPoint + 128, INT32_MAX)},
    };
    for (const auto& c : cases) {
        // The target holds recognisable values, and DescribeRecord must still show them after each
        // refusal, so a refused unpack writes nothing into the record.
        EditRecord r = MakeRecord(EDIT_ADD_SAVED, LEVEL_POINT, 3, 4, "pt:keep");
        int32_t level = -1;
        g_largestAllocation = 0;
        g_trackAllocations = true;
        const bool unpacked = CCrevonAppCore::UnpackEditRecord(r, c.bytes.data(), c.bytes.size());
        // PeekEditLevel refuses every case too, so it checks the whole payload and not only the
        // level field.
        const bool peeked = PeekEditLevel(c.bytes.data(), c.bytes.size(), level);
        g_trackAllocations = false;
        EXPECT_FALSE(unpacked) << c.name;
        EXPECT_FALSE(peeked) << c.name;
        // Allocation may grow with the bytes actually supplied plus a small margin, never with a
        // claimed count or length.
        EXPECT_LE(g_largestAllocation.load(), c.bytes.size() + 4096) << c.name;
        EXPECT_EQ(DescribeRecord(r), "ADD_SAVED POINT m3 p4 pt:keep") << c.name;
    }

    // Bytes after the payload are ignored; a null payload is empty.
    std::vector<uint8_t> longer = good;
    longer.resize(good.size() + 100, 0xFF);
    EditRecord r;
    EXPECT_TRUE(CCrevonAppCore::UnpackEditRecord(r, longer.data(), longer.size()));
    EXPECT_EQ(r.member.points.size(), 3u);
    // A null pointer is refused even with a nonzero size.
    EXPECT_FALSE(CCrevonAppCore::UnpackEditRecord(r, nullptr, 1000));
}

TEST(ClipFormat, LevelIsReadWithoutUnpacking)
{
    ScopedClipboard clipboard;
    // With nothing on the clipboard the level is -1.
    EXPECT_EQ(CCrevonAppCore::GetClipboardEditLevel(), -1);
    ASSERT_TRUE(CCrevonAppCore::WriteClipboardEdit(FullRecord()));
    EXPECT_EQ(CCrevonAppCore::GetClipboardEditLevel(), LEVEL_MEMBER);

    std::vector<uint8_t>& bytes = clipboard.fake.data[EDIT_CLIP_FORMAT];
    int32_t level = -1;
    EXPECT_TRUE(PeekEditLevel(bytes.data(), bytes.size(), level));
    EXPECT_EQ(level, LEVEL_MEMBER);
    // Dropping one byte leaves the last 500-byte image short, and the level then reads as -1
    // instead of the member level.
    bytes.pop_back();
    EXPECT_EQ(CCrevonAppCore::GetClipboardEditLevel(), -1);
}

TEST(ClipFormat, ReadingWhenTheClipboardHoldsOtherDataFails)
{
    ScopedClipboard clipboard;
    clipboard.fake.data["text/plain"] = {'h', 'i'};
    EditRecord r = MakeRecord(EDIT_PASTE, LEVEL_POINT, 1, 2, "pt:keep");
    // On failure only op changes, to -1; memberIndex and the point number keep their values.
    EXPECT_FALSE(CCrevonAppCore::ReadClipboardEdit(r));
    EXPECT_EQ(r.op, -1);
    EXPECT_EQ(r.memberIndex, 1);
    EXPECT_STREQ(r.point.number, "keep");

    // A payload that is too short leaves the record as it was, too.
    clipboard.fake.data[EDIT_CLIP_FORMAT] = std::vector<uint8_t>(100, 0);
    EXPECT_FALSE(CCrevonAppCore::ReadClipboardEdit(r));
    EXPECT_EQ(r.op, -1);
    EXPECT_STREQ(r.point.number, "keep");
}

TEST(ClipFormat, MemberTravelsWithItsImagesThroughTheClipboard)
{
    ScopedClipboard clipboard;
    // There are two members, and the first has three points. The middle point's image is cleared,
    // so the expected size counts only the bytes of a and c.
    DataSet set = MakeSet("A(a b c) B()");
    set.members[0].points[1].ClearImage();
    EditRecord copy = MakeRecord(EDIT_COPY, LEVEL_MEMBER, 0, -1);
    ASSERT_TRUE(CCrevonAppCore::ExecuteEdit(copy, set));
    // Copying member 0 puts the fixed part, three point images and the image bytes of a and c on
    // the clipboard, with no image bytes for the carried point.
    EXPECT_EQ(clipboard.fake.data[EDIT_CLIP_FORMAT].size(),
              584 + 3 * 180 + ImageFor("a").size() + ImageFor("c").size());

    EditRecord item;
    ASSERT_TRUE(CCrevonAppCore::ReadClipboardEdit(item));
    ASSERT_EQ(item.member.points.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        ExpectSamePoint(item.member.points[i], set.members[0].points[i]);
}

} // namespace
