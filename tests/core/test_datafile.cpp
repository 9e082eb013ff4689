/*
 * Tests CDataFileIO reading and writing data files through CArchive, which works over a memory
 * buffer, a FILE stream or a path. A version 2 file is a 24-byte header (a 20-byte magic and an
 * int32 version) and an int32 member count, followed by a 318-byte record per member. Each
 * member's pointCount announces 170-byte point records, each followed by imageLength image bytes,
 * and all values are little-endian. The tests pin those offsets, bit-exact round trips, header and
 * limit checks, how data ending early keep earlier values and are reported, archive reads across
 * the file buffer and after errors, and images shared with a twin set. Fixture, Read and Write
 * build and parse the bytes.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <gtest/gtest.h>

#include "crevonappcore.h"
#include "datafile.h"
#include "failingstream.h"
#include "samplegen.h"

namespace {

// memcpy rather than arithmetic keeps NaN payloads and signalling bits exactly, which the NaN
// checks below rely on.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

float FromBits(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Builds data-file bytes piece by piece.
struct Fixture {
    // A default CArchive collects the written bytes in memory, and Bytes fetches them with
    // GetBuffer.
    CArchive ar;

    Fixture& Raw(const std::string& bytes) { ar.Write(bytes.data(), bytes.size()); return *this; }
    Fixture& I32(int32_t v)
    {
        uint8_t b[4];
        StoreLE(b, v);
        ar.Write(b, 4);
        return *this;
    }
    // magic[20] exactly as given (padded with NULs), then the version.
    Fixture& Header(const std::string& magic = "QEL_PQM_ANA", int32_t version = 2)
    {
        std::string m = magic;
        // Padding or truncating to exactly 20 bytes means a 20-letter magic leaves no NUL at all.
        m.resize(20, '\0');
        return Raw(m).I32(version);
    }
    // Member and Point use the real writers, so the fixtures follow the writers' layout.
    Fixture& Member(const MemberRecord& m) { CDataFileIO::WriteMember(ar, m); return *this; }
    Fixture& Point(const PointRecord& p) { CDataFileIO::WritePoint(ar, p); return *this; }
    // Drops bytes from the end.
    std::vector<uint8_t> Bytes(size_t cut = 0) const
    {
        std::vector<uint8_t> b = ar.GetBuffer();
        // cut must be at most the number of bytes written.
        b.resize(b.size() - cut);
        return b;
    }
};

// The points are default-constructed and counted in pointCount, so the writer announces all of
// them.
MemberRecord MemberWithPoints(int32_t points)
{
    MemberRecord m;
    std::strcpy(m.name, "KL-1");
    m.points.resize(static_cast<size_t>(points));
    m.pointCount = points;
    return m;
}

bool Read(const std::vector<uint8_t>& bytes, DataSet& set)
{
    // Reads one data set from the front of bytes; anything after it is left unread.
    CArchive ar(bytes.data(), bytes.size());
    return CDataFileIO::ReadDataSet(ar, set);
}

std::vector<uint8_t> Write(const DataSet& set)
{
    CArchive ar;
    CDataFileIO::WriteDataSet(ar, set);
    return ar.TakeBuffer();
}

// A data set whose every stored field holds a distinct, unusual value.
DataSet OddSet()
{
    DataSet set;
    MemberRecord m;
    std::memset(m.name, 'N', 32);
    // High bytes in the remark check that text passes through as raw bytes.
    std::strcpy(m.remark, "\xC1\xD1\xB7\xEC remark");
    // Out-of-range values check that each byte is stored as given; the bytes after the year are
    // signed in the file.
    m.time = {-2, -3, 40, 99, -128, 127, 100};
    m.kind = 7;
    m.ticked = 200;
    for (int i = 0; i < 8; ++i)
        m.reserved[i] = static_cast<uint8_t>(0xA0 + i);
    m.calibration.imageWidth = -640;
    m.calibration.imageHeight = 32767;
    m.calibration.scale = FromBits(0x7FA00001);  // a signalling NaN with payload
    m.calibration.span = -32768;
    // 99 does not match the 11-entry table, and the writer still stores it unchanged.
    m.calibration.tableLength = 99;
    m.calibration.thresholds[10] = FromBits(0xFFC12345);
    m.calibration.factors[0] = -0.0f;
    for (int i = 0; i < 100; ++i)
        m.calibration.reserved[i] = static_cast<uint8_t>(i * 3);
    m.maxWidth = 1.0f;  // statistics are not stored

    PointRecord p;
    std::strcpy(p.number, "\xB2\xE2\xB5\xE3" "007");
    std::memset(p.remark, 'R', 64);
    p.time = {2038, 12, 31, 23, 59, 59, 99};
    // This is another signalling NaN, whose bits only a byte-for-byte copy keeps.
    p.width = FromBits(0x7F800001);
    p.x1 = INT32_MIN; p.y1 = -1; p.x2 = INT32_MAX; p.y2 = 640;
    p.reserved = 0xEE;
    p.ticked = 2;
    p.autoReading = {-1, 32767, -32768, 5, FromBits(0x80000001), {}};
    for (int i = 0; i < 28; ++i)
        p.autoReading.reserved[i] = static_cast<uint8_t>(255 - i);
    p.imageLength = 5;
    p.image = MakeImageBytes({0xFF, 0xD8, 1, 2, 0});
    m.points.push_back(p);

    PointRecord negative;
    // A negative length is followed by no image bytes.
    negative.imageLength = -17;
    m.points.push_back(negative);
    m.pointCount = 2;
    set.members.push_back(m);
    // A default member with no points ends the set.
    set.members.push_back(MemberRecord{});
    set.memberCount = 2;
    return set;
}

TEST(DataFile, WriterLayoutByteOffsets)
{
    const DataSet set = OddSet();
    const std::vector<uint8_t> b = Write(set);
    const PointRecord& p = set.members[0].points[0];
    // The size is 24 header, 4 count, 318 member, 170 point, 5 image, 170 for the point of length
    // -17 with no bytes, and 318 for the empty member.
    ASSERT_EQ(b.size(), 24u + 4 + 318 + 170 + 5 + 170 + 318);

    // The writer puts NULs after the magic text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 20), std::string("QEL_PQM_ANA\0\0\0\0\0\0\0\0\0", 20));
    EXPECT_EQ(LoadLE<int32_t>(&b[20]), 2);
    EXPECT_EQ(LoadLE<int32_t>(&b[24]), 2);

    // The member record holds the name (32 bytes), remark (64), time (8 at 96), pointCount at 104,
    // kind and ticked at 108 and 109, and eight reserved bytes, followed by the 200-byte
    // calibration at 118.
    const uint8_t* m = &b[28];
    EXPECT_EQ(std::memcmp(m, set.members[0].name, 32), 0);
    EXPECT_EQ(std::memcmp(m + 32, set.members[0].remark, 64), 0);
    EXPECT_EQ(LoadLE<int16_t>(m + 96), -2);
    EXPECT_EQ(static_cast<int8_t>(m[98]), -3);
    EXPECT_EQ(static_cast<int8_t>(m[103]), 100);
    EXPECT_EQ(LoadLE<int32_t>(m + 104), 2);
    EXPECT_EQ(m[108], 7);
    EXPECT_EQ(m[109], 200);
    EXPECT_EQ(m[110], 0xA0);
    EXPECT_EQ(m[117], 0xA7);
    // The calibration holds width, height, scale, span and tableLength in its first 12 bytes,
    // eleven thresholds at 12, eleven factors at 56 and 100 reserved bytes at 100. thresholds[0]
    // and the last factor keep a new member's defaults.
    const uint8_t* c = m + 118;
    EXPECT_EQ(LoadLE<int16_t>(c), -640);
    EXPECT_EQ(LoadLE<int16_t>(c + 2), 32767);
    EXPECT_EQ(LoadLE<uint32_t>(c + 4), 0x7FA00001u);
    EXPECT_EQ(LoadLE<int16_t>(c + 8), -32768);
    EXPECT_EQ(LoadLE<int16_t>(c + 10), 99);
    EXPECT_EQ(LoadLE<uint32_t>(c + 12), 0x41100000u);
    EXPECT_EQ(LoadLE<uint32_t>(c + 52), 0xFFC12345u);
    EXPECT_EQ(LoadLE<uint32_t>(c + 56), 0x80000000u);
    EXPECT_EQ(LoadLE<uint32_t>(c + 96), 0x3F762763u);
    // c[100] is reserved[0], which is 0 * 3. c[199] is 99 * 3 = 297, which the cast to a byte
    // turns into 41.
    EXPECT_EQ(c[100], 0);
    EXPECT_EQ(c[199], static_cast<uint8_t>(99 * 3));

    // The point record holds number and remark, time at 96, width at 104, the four coordinates at
    // 108 to 123, reserved and ticked at 124 and 125, and an unaligned imageLength at 126. The
    // auto reading follows at 130, with its width at 138 and 28 reserved bytes at 142, then the
    // image at 170.
    const uint8_t* q = m + 318;
    EXPECT_EQ(std::memcmp(q, p.number, 32), 0);
    EXPECT_EQ(q[32], 'R');
    EXPECT_EQ(q[95], 'R');
    EXPECT_EQ(LoadLE<int16_t>(q + 96), 2038);
    EXPECT_EQ(q[103], 99);
    EXPECT_EQ(LoadLE<uint32_t>(q + 104), 0x7F800001u);
    EXPECT_EQ(LoadLE<int32_t>(q + 108), INT32_MIN);
    EXPECT_EQ(LoadLE<int32_t>(q + 112), -1);
    EXPECT_EQ(LoadLE<int32_t>(q + 116), INT32_MAX);
    EXPECT_EQ(LoadLE<int32_t>(q + 120), 640);
    EXPECT_EQ(q[124], 0xEE);
    EXPECT_EQ(q[125], 2);
    EXPECT_EQ(LoadLE<int32_t>(q + 126), 5);
    EXPECT_EQ(LoadLE<int16_t>(q + 130), -1);
    EXPECT_EQ(LoadLE<int16_t>(q + 132), 32767);
    EXPECT_EQ(LoadLE<int16_t>(q + 134), -32768);
    EXPECT_EQ(LoadLE<int16_t>(q + 136), 5);
    EXPECT_EQ(LoadLE<uint32_t>(q + 138), 0x80000001u);
    // The reserved bytes count down from 255, so offset 142 holds 255 and 169 holds 228.
    EXPECT_EQ(q[142], 255);
    EXPECT_EQ(q[169], 255 - 27);
    EXPECT_EQ(std::vector<uint8_t>(q + 170, q + 175), (std::vector<uint8_t>{0xFF, 0xD8, 1, 2, 0}));
    // The point with a negative length has no image bytes.
    EXPECT_EQ(LoadLE<int32_t>(q + 175 + 126), -17);
}

TEST(DataFile, EveryStoredFieldSurvivesWriteAndRead)
{
    const DataSet src = OddSet();
    DataSet back;
    // Writing and then reading exercises both directions through one buffer.
    ASSERT_TRUE(Read(Write(src), back));
    ASSERT_EQ(back.memberCount, 2);
    ASSERT_EQ(back.members.size(), 2u);
    const MemberRecord& m = back.members[0];
    const MemberRecord& sm = src.members[0];
    // A full 32-byte text comes back as 31 bytes and a NUL.
    EXPECT_EQ(std::memcmp(m.name, sm.name, 31), 0);
    EXPECT_EQ(m.name[31], 0);
    EXPECT_EQ(std::memcmp(m.remark, sm.remark, 64), 0);
    EXPECT_EQ(std::memcmp(&m.time, &sm.time, sizeof m.time), 0);
    EXPECT_EQ(m.kind, 7);
    EXPECT_EQ(m.ticked, 200);
    EXPECT_EQ(std::memcmp(m.reserved, sm.reserved, 8), 0);
    EXPECT_EQ(m.calibration.imageWidth, -640);
    EXPECT_EQ(Bits(m.calibration.scale), 0x7FA00001u);
    EXPECT_EQ(m.calibration.span, -32768);
    EXPECT_EQ(Bits(m.calibration.thresholds[10]), 0xFFC12345u);
    EXPECT_EQ(Bits(m.calibration.factors[0]), 0x80000000u);
    EXPECT_EQ(std::memcmp(m.calibration.reserved, sm.calibration.reserved, 100), 0);
    // maxWidth reads back as 0.0 although the source held 1.0, because statistics are not stored.
    EXPECT_EQ(m.maxWidth, 0.0f);
    EXPECT_EQ(m.sourceIndex, -1);

    ASSERT_EQ(m.pointCount, 2);
    const PointRecord& p = m.points[0];
    const PointRecord& sp = sm.points[0];
    EXPECT_STREQ(p.number, sp.number);
    // The full 64-byte remark comes back as 63 bytes and a NUL, as the name did.
    EXPECT_EQ(std::memcmp(p.remark, sp.remark, 63), 0);
    EXPECT_EQ(p.remark[63], 0);
    EXPECT_EQ(std::memcmp(&p.time, &sp.time, sizeof p.time), 0);
    EXPECT_EQ(Bits(p.width), 0x7F800001u);
    EXPECT_EQ(p.x1, INT32_MIN);
    EXPECT_EQ(p.x2, INT32_MAX);
    EXPECT_EQ(p.reserved, 0xEE);
    EXPECT_EQ(p.ticked, 2);
    EXPECT_EQ(p.autoReading.x2, -32768);
    EXPECT_EQ(Bits(p.autoReading.width), 0x80000001u);
    EXPECT_EQ(std::memcmp(p.autoReading.reserved, sp.autoReading.reserved, 28), 0);
    ASSERT_EQ(p.imageLength, 5);
    EXPECT_EQ(*p.image, *sp.image);
    EXPECT_EQ(m.points[1].imageLength, -17);
    // A negative length leaves the point without image data.
    EXPECT_EQ(m.points[1].ImageData(), nullptr);
    EXPECT_EQ(back.members[1].pointCount, 0);
}

TEST(DataFile, HeaderVariants)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int version;
    };
    auto header = [](const std::string& magic, int32_t version, size_t cut = 0) {
        // Builds the 24 header bytes, with cut dropping bytes from the end.
        return Fixture().Header(magic, version).Bytes(cut);
    };
    const Case cases[] = {
        {"version 2", header("QEL_PQM_ANA", 2), 2},
        {"version 1", header("QEL_PQM_ANA", 1), 1},
        {"any bytes after the NUL", header(std::string("QEL_PQM_ANA\0\x01\x02\x03\x04\x05\x06\x07\xFF", 20), 2), 2},
        {"one more letter", header("QEL_PQM_ANAX", 2), -1},
        {"lower case", header("qel_pqm_ana", 2), -1},
        {"shorter text", header("QEL_PQM_AN", 2), -1},
        {"no NUL in 20 bytes", header("QEL_PQM_ANAQEL_PQM_A", 2), -1},
        {"version 0", header("QEL_PQM_ANA", 0), -1},
        {"version 3", header("QEL_PQM_ANA", 3), -1},
        {"version -1", header("QEL_PQM_ANA", -1), -1},
        {"23 bytes", header("QEL_PQM_ANA", 2, 1), -1},
        {"19 bytes", header("QEL_PQM_ANA", 2, 5), -1},
        {"empty", {}, -1},
    };
    for (const Case& c : cases) {
        DataSet set;
        // The version, the last magic byte and the single member are marked, so the test can see
        // what a refused header changes.
        set.header.version = 7;
        set.header.magic[19] = 'z';
        set.members.emplace_back();
        set.memberCount = 1;
        CArchive ar(c.bytes.data(), c.bytes.size());
        // ReadHeader returns the version for an accepted header and -1 otherwise. The magic text
        // must be followed by a NUL within 20 bytes, though anything may come after that NUL; the
        // version must be 1 or 2; and all 24 bytes must be present.
        EXPECT_EQ(CDataFileIO::ReadHeader(ar, set), c.version) << c.what;
        if (c.version < 0) {
            EXPECT_EQ(set.header.version, 7) << c.what;
            EXPECT_EQ(set.header.magic[19], 'z') << c.what;
        } else {
            EXPECT_EQ(set.header.version, c.version) << c.what;
            EXPECT_EQ(std::memcmp(set.header.magic, c.bytes.data(), 20), 0) << c.what;
        }
        // ReadHeader leaves the member count alone in every case.
        EXPECT_EQ(set.memberCount, 1) << c.what;
        // A refused header leaves the whole set as it was.
        DataSet whole = set;
        CArchive again(c.bytes.data(), c.bytes.size());
        // A version 2 header alone lacks the count; version 1 reads one
        // default member from nothing.
        EXPECT_EQ(CDataFileIO::ReadDataSet(again, whole), c.version == 1) << c.what;
        // After a refused header, ReadDataSet keeps the earlier count and version.
        if (c.version < 0) {
            EXPECT_EQ(whole.memberCount, 1) << c.what;
            EXPECT_EQ(whole.header.version, 7) << c.what;
        }
    }
}

TEST(DataFile, WriterPutsZerosAfterTheMagicAndVersion2)
{
    DataSet set;
    std::memcpy(set.header.magic, "QEL_PQM_ANA\0abcdefgh", 20);
    set.header.version = 1;
    const std::vector<uint8_t> b = Write(set);
    // The set's bytes after the NUL and its version 1 are ignored: the writer emits the padded
    // magic, version 2 and a count of 0.
    EXPECT_EQ(b, Fixture().Header().I32(0).Bytes());
}

struct SetCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
    int members;
    int pointsOfFirst;
};

TEST(DataFile, CountsAndLimits)
{
    PointRecord image;
    image.imageLength = CDataFileIO::MAX_IMAGE_BYTES;
    PointRecord tooBig;
    tooBig.imageLength = CDataFileIO::MAX_IMAGE_BYTES + 1;
    PointRecord negative;
    negative.imageLength = -5;
    // Member and point counts are limited to 100000 and image lengths to MAX_IMAGE_BYTES. A count
    // at its limit with the data ending right after it still reads, filling in default members or
    // points. The 104 'a' bytes fill name, remark and time, so the next int32 is the pointCount.
    // Bytes(n) removes the whole zero-filled image the writer emitted.
    const SetCase cases[] = {
        {"count 0", Fixture().Header().I32(0).Bytes(), true, 0, 0},
        {"count missing", Fixture().Header().Bytes(), false, 0, 0},
        {"count cut short", Fixture().Header().I32(1).Bytes(1), false, 0, 0},
        {"count -1", Fixture().Header().I32(-1).Bytes(), false, 0, 0},
        {"count above the limit", Fixture().Header().I32(100001).Bytes(), false, 0, 0},
        {"count at the limit, file ends", Fixture().Header().I32(100000).Bytes(), true, 100000, 0},
        {"point count above the limit", Fixture().Header().I32(1).Raw(std::string(104, 'a')).I32(100001).Bytes(), false, 0, 0},
        {"point count negative", Fixture().Header().I32(1).Raw(std::string(104, 'a')).I32(-1).Bytes(), false, 0, 0},
        {"point count at the limit, file ends", Fixture().Header().I32(1).Raw(std::string(104, 'a')).I32(100000).Bytes(), true, 1, 100000},
        {"image at the limit, file ends", Fixture().Header().I32(1).Member(MemberWithPoints(1)).Point(image).Bytes(CDataFileIO::MAX_IMAGE_BYTES), true, 1, 1},
        {"image above the limit", Fixture().Header().I32(1).Member(MemberWithPoints(1)).Point(tooBig).Bytes(CDataFileIO::MAX_IMAGE_BYTES + 1), false, 0, 0},
        {"negative image length and 0", Fixture().Header().I32(1).Member(MemberWithPoints(2)).Point(negative).Point(PointRecord{}).Bytes(), true, 1, 2},
        {"version 1: one member, no count, trailing bytes ignored", Fixture().Header("QEL_PQM_ANA", 1).Member(MemberWithPoints(1)).Point(negative).Raw("trailing").Bytes(), true, 1, 1},
    };
    for (const SetCase& c : cases) {
        // Every case starts with one member, so the expectations show that a refused read leaves
        // the set with no members rather than keeping the old one.
        DataSet set;
        set.members.emplace_back();
        set.memberCount = 1;
        EXPECT_EQ(Read(c.bytes, set), c.ok) << c.what;
        EXPECT_EQ(set.memberCount, c.members) << c.what;
        ASSERT_EQ(set.members.size(), static_cast<size_t>(c.members)) << c.what;
        if (c.members > 0) {
            EXPECT_EQ(set.members[0].points.size(), static_cast<size_t>(c.pointsOfFirst)) << c.what;
        }
        EXPECT_EQ(std::string(set.header.magic), "QEL_PQM_ANA") << c.what;
    }
}

TEST(DataFile, NegativeImageLengthIsKeptAndWrittenBack)
{
    PointRecord negative;
    negative.imageLength = -5;
    negative.x1 = 11;
    PointRecord next;
    next.x1 = 22;
    // A point of length -5 consumes no image bytes, so the next point's x1 is read from the right
    // place.
    const std::vector<uint8_t> bytes = Fixture().Header().I32(1).Member(MemberWithPoints(2)).Point(negative).Point(next).Bytes();
    DataSet set;
    ASSERT_TRUE(Read(bytes, set));
    EXPECT_EQ(set.members[0].points[0].imageLength, -5);
    EXPECT_EQ(set.members[0].points[1].x1, 22);
    // The negative length is written back unchanged, giving identical bytes.
    EXPECT_EQ(Write(set), bytes);
}

// A truncated file keeps, for every byte it no longer supplies, the value
// the field held before: the defaults of a new member or point.
TEST(DataFile, TruncationKeepsOldValuesByteByByte)
{
    MemberRecord m = MemberWithPoints(2);
    std::strcpy(m.remark, "0123456789");
    m.kind = 1;
    PointRecord p;
    p.width = FromBits(0x11223344);
    p.x1 = 0x55667788;
    p.imageLength = 6;
    p.image = MakeImageBytes({1, 2, 3, 4, 5, 6});
    const std::vector<uint8_t> full = Fixture().Header().I32(3).Member(m).Point(p).Point(p).Bytes();
    // The member starts after the 28 bytes of header and count, and the first point after the
    // 318-byte member. The second point starts after 170 record bytes and 6 image bytes.
    const size_t memberAt = 28, pointAt = memberAt + 318, secondAt = pointAt + 176;

    {   // Inside the first member's remark: the rest of it is zero, the
        // count keeps 0 and two more default members follow.
        DataSet set;
        // memberAt + 36 ends four bytes into the remark, after the whole 32-byte name.
        ASSERT_TRUE(Read(std::vector<uint8_t>(full.begin(), full.begin() + memberAt + 32 + 4), set));
        ASSERT_EQ(set.memberCount, 3);
        EXPECT_STREQ(set.members[0].name, "KL-1");
        EXPECT_STREQ(set.members[0].remark, "0123");
        EXPECT_EQ(set.members[0].kind, 0);
        EXPECT_EQ(set.members[0].pointCount, 0);
        // 2009 here and the span 610 below are a new member's defaults, because those bytes never
        // arrive.
        EXPECT_EQ(set.members[0].time.year, 2009);
        EXPECT_EQ(set.members[2].calibration.span, 610);
    }
    {   // Inside the point count: its low byte arrives.
        std::vector<uint8_t> b(full.begin(), full.begin() + memberAt + 105);
        // The 105 bytes end with the low byte of the little-endian pointCount at 104. Setting it
        // to 3 gives a count of 3, since the missing high bytes stay zero.
        b.back() = 3;
        DataSet set;
        ASSERT_TRUE(Read(b, set));
        ASSERT_EQ(set.members[0].pointCount, 3);
        // All three announced points are defaults: number "001" and width -1.0.
        EXPECT_STREQ(set.members[0].points[2].number, "001");
        EXPECT_EQ(set.members[0].points[2].width, -1.0f);
    }
    {   // Inside the point's width: the two low bytes come from the file,
        // the two high ones stay those of -1.0 (0xBF800000).
        DataSet set;
        ASSERT_TRUE(Read(std::vector<uint8_t>(full.begin(), full.begin() + pointAt + 106), set));
        const PointRecord& q = set.members[0].points[0];
        // The file's bytes 0x44 and 0x33 replace the low half of 0xBF800000.
        EXPECT_EQ(Bits(q.width), 0xBF803344u);
        EXPECT_EQ(q.x1, 0);
        EXPECT_EQ(q.imageLength, 0);
        EXPECT_EQ(set.members[0].points[1].width, -1.0f);
    }
    {   // Inside the image: the missing bytes are zero.
        DataSet set;
        // Two of the six image bytes arrive.
        ASSERT_TRUE(Read(std::vector<uint8_t>(full.begin(), full.begin() + pointAt + 170 + 2), set));
        const PointRecord& q = set.members[0].points[0];
        EXPECT_EQ(q.x1, 0x55667788);
        ASSERT_EQ(q.imageLength, 6);
        // The image keeps its full length of 6, and the four missing bytes are zero.
        EXPECT_EQ(*q.image, (std::vector<uint8_t>{1, 2, 0, 0, 0, 0}));
        EXPECT_EQ(set.members[1].pointCount, 0);
    }
    {   // In the second point's number: its other fields stay defaults.
        DataSet set;
        // The data end one byte into the second point.
        ASSERT_TRUE(Read(std::vector<uint8_t>(full.begin(), full.begin() + secondAt + 1), set));
        EXPECT_STREQ(set.members[0].points[1].number, "001");
        EXPECT_EQ(set.members[0].points[1].imageLength, 0);
    }
}

// Data that end anywhere inside the records the set announces (a member or
// point record, an image, or before a counted member or point) are reported
// as ended early, through either archive and with or without a twin whose
// images the set shares; the set still reads. Data that end exactly after
// the last record are complete.
TEST(DataFile, DataEndingInsideTheRecordsIsReported)
{
    PointRecord p;
    p.imageLength = 6;
    p.image = MakeImageBytes({1, 2, 3, 4, 5, 6});
    const std::vector<uint8_t> full =
        Fixture().Header().I32(2).Member(MemberWithPoints(2)).Point(p).Point(p).Member(MemberWithPoints(0)).Bytes();
    DataSet twin;
    ASSERT_TRUE(Read(full, twin));
    ASSERT_EQ(twin.members[0].points.size(), 2u);

    // Every length from the end of the member count up to the full data is tried.
    for (size_t size = 28; size <= full.size(); ++size) {
        std::vector<uint8_t> bytes(full.begin(), full.begin() + long(size));
        for (bool file : {false, true}) {
            for (bool withTwin : {false, true}) {
                // fmemopen gives a FILE stream over the same bytes, so the file archive's buffered
                // path is covered as well as the memory one.
                CArchive in = file ? CArchive(fmemopen(bytes.data(), bytes.size(), "rb"), CArchive::load)
                                   : CArchive(bytes.data(), bytes.size());
                DataSet set;
                // ended starts as the opposite of the expected answer, so the check proves the
                // reader sets it in both directions.
                bool ended = !(size < full.size());
                const bool ok = withTwin ? CDataFileIO::ReadDataSet(in, set, twin, &ended)
                                         : CDataFileIO::ReadDataSet(in, set, &ended);
                // Data that end early still read successfully; only the flag tells the two apart.
                ASSERT_TRUE(ok) << size;
                EXPECT_EQ(ended, size < full.size()) << size << " file " << file << " twin " << withTwin;
                // The announced count holds even where whole members are missing from the data.
                EXPECT_EQ(set.memberCount, 2) << size;
            }
        }
    }
}

// Image bytes are appended straight from the archive: across the file
// archive's buffer, stopping at the end of the data, and a truncated image
// is still its full length with zeros where the data ran out.
TEST(DataFile, ImagesReadAcrossTheFileBufferAndZeroTheMissingTail)
{
    PointRecord p;
    // At 2.4 MB the image is larger than the file archive's buffer. The i*13+1 pattern makes a
    // shifted or repeated block show up.
    std::vector<uint8_t> image(2400000);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 13 + 1);
    p.imageLength = static_cast<int32_t>(image.size());
    p.image = MakeImageBytes(image);
    const std::vector<uint8_t> full = Fixture().Point(p).Bytes();
    const size_t cut = 20000;  // the file ends 20000 bytes into the image
    // Keeps the point record and the first 20000 image bytes.
    const std::vector<uint8_t> bytes(full.begin(), full.end() - static_cast<long>(image.size() - cut));

    const std::filesystem::path path = std::filesystem::temp_directory_path() / "image.bin";
    {
        CArchive out(path.string(), CArchive::store);
        out.Write(full.data(), full.size());
        ASSERT_TRUE(out.Close());
    }
    {   // Appending keeps what the vector held and stops at the end.
        CArchive in(path.string(), CArchive::load);
        std::vector<uint8_t> got{9};
        // ReadAppend returns how many bytes it appended and keeps the 9 already held.
        EXPECT_EQ(in.ReadAppend(got, 3), 3u);
        EXPECT_EQ(in.ReadAppend(got, 100000), 100000u);  // larger than the buffer
        // Asking for more than remains returns the rest, which is full.size() minus the 100003
        // bytes already read.
        EXPECT_EQ(in.ReadAppend(got, full.size()), full.size() - 100003);
        // At the end nothing more is appended.
        EXPECT_EQ(in.ReadAppend(got, 1), 0u);
        ASSERT_EQ(got.size(), full.size() + 1);
        EXPECT_EQ(got[0], 9);
        EXPECT_TRUE(std::equal(full.begin(), full.end(), got.begin() + 1));
    }
    {
        CArchive out(path.string(), CArchive::store);
        out.Write(bytes.data(), bytes.size());
        ASSERT_TRUE(out.Close());
    }
    // The expected image is the 20000 bytes present followed by zeros up to the full length.
    std::vector<uint8_t> expected(image.begin(), image.begin() + cut);
    expected.resize(image.size(), 0);
    CArchive fromFile(path.string(), CArchive::load);
    CArchive fromMemory(bytes.data(), bytes.size());
    for (CArchive* in : {&fromFile, &fromMemory}) {
        PointRecord q;
        ASSERT_TRUE(CDataFileIO::ReadPoint(*in, q, 2));
        // imageLength keeps the file's value even though the data ended inside the image.
        ASSERT_EQ(q.imageLength, p.imageLength);
        ASSERT_TRUE(q.image);
        EXPECT_EQ(*q.image, expected);
    }
    std::filesystem::remove(path);
}

TEST(DataFile, DateTimeReadsAndWritesEightBytes)
{
    CArchive out;
    // Eight bytes: the year as a little-endian int16 (2024 is E8 07), then month, day, hour,
    // minute, second and the last field as single bytes.
    CDataFileIO::WriteDateTime(out, DateTimeStamp{2024, 2, 29, 23, 59, 58, 99});
    const std::vector<uint8_t> b = out.GetBuffer();
    EXPECT_EQ(b, (std::vector<uint8_t>{0xE8, 0x07, 2, 29, 23, 59, 58, 99}));
    DateTimeStamp s;
    // Only three bytes are available, enough for the year and the month.
    CArchive in(b.data(), 3);  // year and month only
    CDataFileIO::ReadDateTime(in, s);
    EXPECT_EQ(s.year, 2024);
    EXPECT_EQ(s.month, 2);
    // day and second keep the DateTimeStamp defaults, 4 and 30.
    EXPECT_EQ(s.day, 4);
    EXPECT_EQ(s.second, 30);
}

TEST(DataFile, WriterFillsMissingImageBytesWithZeros)
{
    // A point whose length exceeds the bytes it holds still gets exactly
    // imageLength bytes, so the records after it stay in place.
    PointRecord p;
    p.imageLength = 4;
    p.image = MakeImageBytes({9, 8});
    PointRecord none;
    none.imageLength = 3;
    CArchive ar;
    CDataFileIO::WritePoint(ar, p);
    CDataFileIO::WritePoint(ar, none);
    const std::vector<uint8_t>& b = ar.GetBuffer();
    // The size is two records of 170 plus 4 and 3 image bytes.
    ASSERT_EQ(b.size(), 170u + 4 + 170 + 3);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 170, b.begin() + 174), (std::vector<uint8_t>{9, 8, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(b.end() - 3, b.end()), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(DataFile, GeneratedFilesRoundTripByteForByte)
{
    // A generated version 2 file holds two data sets, a current one and a baseline; a version 1
    // file holds one.
    for (int version : {1, 2}) {
        samplegen::SampleOptions o;
        o.members = 3;
        o.pointsPerMember = 3;
        o.version = version;
        o.seed = 11;
        const std::vector<uint8_t> bytes = samplegen::MakeFileBytes(o);
        CArchive in(bytes.data(), bytes.size());
        DataSet current, baseline;
        ASSERT_TRUE(CDataFileIO::ReadDataSet(in, current));
        EXPECT_EQ(current.header.version, version);
        if (version == 1) {
            // Version 1 has no count and reads exactly one member.
            EXPECT_EQ(current.memberCount, 1);
            EXPECT_FALSE(CDataFileIO::ReadDataSet(in, baseline));  // nothing follows
            continue;
        }
        ASSERT_TRUE(CDataFileIO::ReadDataSet(in, baseline));
        const DataSet generated = samplegen::MakeDataSet(o);
        ASSERT_EQ(current.memberCount, 3);
        EXPECT_STREQ(current.members[2].name, generated.members[2].name);
        // MakeFileBytes and MakeDataSet give matching content for the same options.
        EXPECT_EQ(*current.members[1].points[2].image, *generated.members[1].points[2].image);
        CArchive out;
        CDataFileIO::WriteDataSet(out, current);
        CDataFileIO::WriteDataSet(out, baseline);
        // Writing both sets back reproduces the generated file byte for byte.
        EXPECT_EQ(out.GetBuffer(), bytes);
    }
}

TEST(DataFile, FileArchiveWritesAndReadsBack)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "set.trb";
    samplegen::SampleOptions o;
    o.members = 2;
    o.pointsPerMember = 2;
    const std::vector<uint8_t> bytes = samplegen::MakeFileBytes(o);
    ASSERT_TRUE(samplegen::WriteSampleFile(path.string(), o));
    // WriteSampleFile writes the same bytes that MakeFileBytes returns, as the size check
    // confirms.
    ASSERT_EQ(std::filesystem::file_size(path), bytes.size());

    CArchive in(path.string(), CArchive::load);
    ASSERT_TRUE(in.IsOpen());
    DataSet a, b;
    ASSERT_TRUE(CDataFileIO::ReadDataSet(in, a));
    ASSERT_TRUE(CDataFileIO::ReadDataSet(in, b));
    uint8_t extra[4];
    // At the end Read returns 0 without setting Failed: running out of data is not a failure.
    EXPECT_EQ(in.Read(extra, 4), 0u);
    EXPECT_FALSE(in.Failed());

    const std::filesystem::path copy = std::filesystem::temp_directory_path() / "copy.trb";
    CArchive out(copy.string(), CArchive::store);
    CDataFileIO::WriteDataSet(out, a);
    CDataFileIO::WriteDataSet(out, b);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(std::filesystem::file_size(copy), bytes.size());

    // A path under a directory that does not exist cannot be opened, and reading through it fails.
    CArchive missing((std::filesystem::temp_directory_path() / "none" / "x.trb").string(), CArchive::load);
    EXPECT_FALSE(missing.IsOpen());
    DataSet untouched;
    EXPECT_FALSE(CDataFileIO::ReadDataSet(missing, untouched));
    CArchive unwritable((std::filesystem::temp_directory_path() / "none" / "x.trb").string(), CArchive::store);
    EXPECT_FALSE(unwritable.IsOpen());
    // Close reports failure for an archive that never opened.
    EXPECT_FALSE(unwritable.Close());
}

TEST(DataFile, FileArchiveShortReadsAcrossItsBuffer)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "raw.bin";
    std::vector<uint8_t> data(3200000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    {
        CArchive out(path.string(), CArchive::store);
        out.Write(data.data(), 3);
        out.Write(data.data() + 3, 1600000);  // larger than the buffer
        out.Write(data.data() + 1600003, data.size() - 1600003);
        ASSERT_TRUE(out.Close());
    }
    CArchive in(path.string(), CArchive::load);
    std::vector<uint8_t> back(data.size() + 10, 0xAB);
    size_t at = 0;
    // The read sizes cross the buffer at different points and together ask for 3769582 bytes, more
    // than the 3200000 held. Each Read returns how much it delivered.
    for (size_t n : {1u, 1120000u, 5u, 1048576u, 1600000u}) {
        at += in.Read(back.data() + at, n);
    }
    EXPECT_EQ(at, data.size());
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + at), data);
    EXPECT_EQ(back[at], 0xAB);  // past the end nothing is touched
}

} // namespace

namespace {

TEST(DataFile, ReadErrorEndsTheDataAndIsReported)
{
    samplegen::SampleOptions o;
    o.members = 2;
    o.pointsPerMember = 3;
    // The source fails reads at byte 5000, inside the generated data.
    FailingSource source{samplegen::MakeFileBytes(o), 5000};
    CArchive ar(OpenFailingStream(source), CArchive::load);
    DataSet set;
    // The return value goes unchecked; the test needs only the archive's failure flag.
    CDataFileIO::ReadDataSet(ar, set);
    EXPECT_TRUE(ar.Failed());
    // Nothing is read after the error, even where the stream would go on.
    source.failAt = source.bytes.size();
    uint8_t byte = 0;
    EXPECT_EQ(ar.Read(&byte, 1), 0u);
    std::vector<uint8_t> more;
    EXPECT_EQ(ar.ReadAppend(more, 10), 0u);

    // The end of the data alone is no error.
    CArchive whole(source.bytes.data(), 100);
    DataSet part;
    CDataFileIO::ReadDataSet(whole, part);
    EXPECT_FALSE(whole.Failed());
}

TEST(DataFile, BaselineImagesEqualToTheCurrentOnesShareTheirBytes)
{
    // Enough points that images cross the file archive's 1 MB buffer.
    samplegen::SampleOptions o;
    o.members = 2;
    o.pointsPerMember = 30;
    // current has 2 members of 30 points each, and changed differs from it in three places.
    const DataSet current = samplegen::MakeDataSet(o);
    DataSet changed = current;
    // One image differs (same length), one has another length, one point
    // is missing in the twin.
    PointRecord& p = changed.members[0].points[1];
    std::vector<uint8_t> other(*p.image);
    other[other.size() / 2] ^= 0x55;
    p.image = MakeImageBytes(other);
    PointRecord& q = changed.members[1].points[0];
    // Drops the last byte and lowers imageLength to match, so this record's length changes.
    q.image = MakeImageBytes(std::vector<uint8_t>(q.image->begin(), q.image->end() - 1));
    q.imageLength -= 1;
    DataSet twin = current;
    // The twin lacks member 1's last point, so that point has nothing to share.
    twin.members[1].points.pop_back();

    CArchive out;
    CDataFileIO::WriteDataSet(out, changed);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    // The data exceed 1 MB, so reading through the FILE archive crosses its buffer.
    ASSERT_GT(bytes.size(), 1u << 20);
    for (bool file : {false, true}) {
        CArchive in = file ? CArchive(fmemopen(bytes.data(), bytes.size(), "rb"), CArchive::load)
                           : CArchive(bytes.data(), bytes.size());
        DataSet read;
        // With a twin, a read point reuses the twin's image bytes where its image equals the
        // twin's point at the same position.
        ASSERT_TRUE(CDataFileIO::ReadDataSet(in, read, twin));
        CArchive again;
        CDataFileIO::WriteDataSet(again, read);
        // Sharing must not change content: writing what was read gives the same bytes.
        EXPECT_EQ(again.GetBuffer(), bytes);
        for (size_t m = 0; m < 2; ++m) {
            for (size_t i = 0; i < 30; ++i) {
                const bool differs = (m == 0 && i == 1) || (m == 1 && i == 0) || (m == 1 && i == 29);
                // Handles are compared with current's. twin was assigned from current, so equal
                // handles show reuse of the twin's bytes, while the three changed points must hold
                // their own.
                EXPECT_EQ(read.members[m].points[i].image == current.members[m].points[i].image, !differs)
                    << file << " " << m << " " << i;
            }
        }
    }
}

} // namespace
