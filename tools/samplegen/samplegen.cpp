/*
 * Builds deterministic data sets of members and points and turns them into data file bytes. One
 * Rng seeded from the options makes every random choice in a fixed order, so adding, removing or
 * reordering a draw changes every value after it. MakeDataSet fills each member through MakeMember
 * and each point through MakePoint and MakeMark, then attaches JPEG bytes. Points get fresh crack
 * pictures until the pool is full, then reuse pooled ones; with refusedImages set, every point
 * gets the slow refused image instead. MakeFileBytes writes version 2 as the current set plus a
 * MakeBaseline copy, and writes a version 1 header by hand.
 */
#include "samplegen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "archive.h"
#include "crevonappcore.h"
#include "datafile.h"
#include "hostilejpeg.h"
#include "rng.h"

namespace samplegen {

namespace {

// GBK words for names and remarks.
const char* const kPlaces[] = {"\xB6\xAB", "\xCE\xF7", "\xC4\xCF", "\xB1\xB1"};            // 东 西 南 北
// Indexed by the same part number as kPartCodes, so a member's word and code always match.
const char* const kParts[] = {"\xC1\xBA", "\xD6\xF9", "\xB0\xE5", "\xC7\xBD"};             // 梁 柱 板 墙
const char* const kPartCodes[] = {"KL", "KZ", "LB", "JLQ"};
// Six entries with the last one empty, matching the Range(0, 5) draws below.
const char* const kRemarks[] = {
    "\xBF\xE7\xD6\xD0\xCA\xFA\xCF\xF2\xC1\xD1\xB7\xEC",   // 跨中竖向裂缝
    "\xD6\xA7\xD7\xF9\xD0\xB1\xCF\xF2\xC1\xD1\xB7\xEC",   // 支座斜向裂缝
    "\xB1\xED\xC3\xE6\xCF\xB8\xCE\xA2\xC1\xD1\xB7\xEC",   // 表面细微裂缝
    "\xC1\xD1\xB7\xEC\xC9\xF8\xCB\xAE",                   // 裂缝渗水
    "surface crack, no water",
    "",
};
const char kFloor[] = "\xB5\xDA";           // 第
const char kStorey[] = "\xB2\xE3";          // 层
const char kSide[] = "\xB2\xE0";            // 侧
const char kMemberWord[] = "\xB9\xB9\xBC\xFE";  // 构件
const char kPointWord[] = "\xB2\xE2\xB5\xE3";   // 测点
const char kWidthWord[] = "\xBF\xED\xB6\xC8";   // 宽度

// Stores text into a field of N bytes, NUL-terminated.
template <size_t N>
void SetText(char (&field)[N], const std::string& text)
{
    // Zeroing the whole field first leaves every byte after the text as NUL, so the stored bytes
    // depend only on the text. Text longer than N - 1 bytes is cut at N - 1.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Repeats `text` and pads with ASCII digits to exactly `size` bytes, never
// splitting a double-byte character.
std::string FillTo(const std::string& text, size_t size)
{
    std::string out;
    // A byte of 0x81 or more is taken with the byte after it as one double-byte character. If only
    // one byte of room is left, the text loop stops and digits pad the rest. Example: one wide
    // character plus "X" with size 4 gives the wide pair and "X" (3 bytes). The next pair would
    // need 5 bytes, so the loop stops and "0" completes the 4 bytes.
    for (size_t i = 0; out.size() < size && !text.empty(); i = (i + 1) % text.size()) {
        const bool wide = static_cast<uint8_t>(text[i]) >= 0x81;
        if (wide) {
            if (out.size() + 2 > size)
                break;
            out += text.substr(i, 2);
            // Steps past the trail byte; the loop increment then moves on, wrapping to the start
            // of the text.
            ++i;
        } else {
            out += text[i];
        }
    }
    // Pads with the digits 0..9 in a cycle; an empty text yields digits only.
    for (char c = '0'; out.size() < size; c = c == '9' ? '0' : c + 1)
        out += c;
    return out;
}

// Zero-pads to at least `digits` characters, e.g. Number(7, 3) gives "007"; wider values are not
// cut.
std::string Number(int value, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digits, value);
    return buf;
}

// Fields are drawn in this fixed order. Days stop at 28 so the date is valid in every month, and
// hours fall within 7..18.
DateTimeStamp MakeStamp(Rng& rng)
{
    DateTimeStamp s;
    s.year = static_cast<int16_t>(rng.Range(2009, 2024));
    s.month = static_cast<int8_t>(rng.Range(1, 12));
    s.day = static_cast<int8_t>(rng.Range(1, 28));
    s.hour = static_cast<int8_t>(rng.Range(7, 18));
    s.minute = static_cast<int8_t>(rng.Range(0, 59));
    s.second = static_cast<int8_t>(rng.Range(0, 59));
    s.hundredths = static_cast<int8_t>(rng.Range(0, 99));
    return s;
}

// A point measured `minutes` after the member's stamp (same day).
DateTimeStamp Later(DateTimeStamp s, int minutes)
{
    // Works in minutes of the day. The hour is held at 23 at most while the minute wraps, e.g.
    // 10:50 plus 25 gives 675 minutes, which is 11:15.
    const int total = s.hour * 60 + s.minute + minutes;
    s.hour = static_cast<int8_t>(std::min(23, total / 60));
    s.minute = static_cast<int8_t>(total % 60);
    return s;
}

// index % 4 picks one of four name forms, so four or more members cover every form. Each member
// with index % 5 == 4 gets its remark padded to 63 bytes, with "KL" used when the drawn remark is
// empty. Even indexes are detection members and odd ones monitoring. Range(0, 3) != 0 ticks about
// three members in four.
void MakeMember(MemberRecord& m, int index, Rng& rng)
{
    const int part = rng.Range(0, 3);
    const std::string code = std::string(kPartCodes[part]) + "-" + std::to_string(index + 1);
    std::string name;
    switch (index % 4) {
    case 0: name = code; break;
    case 1: name = std::string(kMemberWord) + Number(index + 1, 2); break;
    case 2: name = std::string(kFloor) + std::to_string(rng.Range(1, 9)) + kStorey + kParts[part] + code; break;
    default:  // exactly at the 31-byte limit
        name = FillTo(std::string(kPlaces[index % 4]) + kSide + kParts[part] + code, 31);
    }
    SetText(m.name, name);
    const std::string remark = kRemarks[rng.Range(0, 5)];
    SetText(m.remark, index % 5 == 4 ? FillTo(remark.empty() ? "KL" : remark, 63) : remark);
    m.time = MakeStamp(rng);
    m.kind = static_cast<uint8_t>(index % 2 == 0 ? KIND_DETECTION : KIND_MONITORING);
    m.ticked = static_cast<uint8_t>(rng.Range(0, 3) != 0);
    // Every third member gets a span of 590..630; the others leave span as constructed.
    if (index % 3 == 2)
        m.calibration.span = static_cast<int16_t>(rng.Range(590, 630));
    if (index % 4 == 3)
        for (int i = 0; i < 4; ++i)
            m.calibration.reserved[i] = static_cast<uint8_t>(i + 1);
}

// A crack-edge mark across a crack running near vertical or horizontal.
void MakeMark(PointRecord& p, Rng& rng)
{
    // The crack direction lies within about 0.45 rad of 0. When the draw is 0, pi/2 is added,
    // making it near vertical instead.
    const double angle = (rng.Unit() - 0.5) * 0.9 + (rng.Range(0, 1) ? 0.0 : 1.5707963267948966);
    // Mostly fine cracks, a few wide ones (3 to 60 pixels, 0.05 to 1 mm).
    const double unit = rng.Unit();
    // Squaring the uniform draw makes narrow widths more likely. For example, unit 0.5 gives
    // round(3 + 0.25 * 57) = round(17.25) = 17 pixels.
    const double width = std::round(3.0 + unit * unit * 57.0);
    // The midpoint stays well inside the 640 x 480 picture, so even a 60-pixel mark fits.
    const double mx = rng.Range(200, 440), my = rng.Range(150, 330);
    // The mark runs across the crack, perpendicular to its direction.
    const double ux = std::cos(angle), uy = -std::sin(angle);
    // The endpoints lie width/2 either side of the midpoint, so the mark's length equals width up
    // to rounding. For example, angle 0, width 17 and centre x 300 give 291.5 and 308.5, which
    // lround makes 292 and 309.
    p.x1 = static_cast<int32_t>(std::lround(mx - ux * width / 2));
    p.y1 = static_cast<int32_t>(std::lround(my - uy * width / 2));
    p.x2 = static_cast<int32_t>(std::lround(mx + ux * width / 2));
    p.y2 = static_cast<int32_t>(std::lround(my + uy * width / 2));
}

// Point numbers count from 001, and every eleventh point's number is padded to 31 bytes. index % 5
// picks the remark: none, a random remark, a width note, none, or a 63-byte fill when the index is
// also divisible by 3. The time is the member's stamp plus index minutes.
void MakePoint(PointRecord& p, const MemberRecord& m, int index, Rng& rng)
{
    std::string number = Number(index + 1, 3);
    if (index % 11 == 10)  // exactly at the 31-byte limit
        number = FillTo(std::string(kPointWord) + number + "-", 31);
    SetText(p.number, number);
    std::string remark;
    switch (index % 5) {
    case 1: remark = kRemarks[rng.Range(0, 5)]; break;
    case 3: remark = std::string(kWidthWord) + " " + std::to_string(rng.Range(1, 9)); break;
    case 4: remark = index % 3 == 0 ? FillTo(kRemarks[index % 4], 63) : ""; break;
    default: break;
    }
    SetText(p.remark, remark);
    p.time = Later(m.time, index);
    p.ticked = static_cast<uint8_t>(rng.Range(0, 4) != 0);
    MakeMark(p, rng);
    // The mark must be complete before the width is derived from it and the member's calibration.
    p.width = CCrevonAppCore::CalcCrackWidth(m, p);
    // The instrument's own reading lands a few pixels off the mark.
    PointRecord reading;
    reading.x1 = p.x1 + rng.Range(-3, 3);
    reading.y1 = p.y1 + rng.Range(-3, 3);
    reading.x2 = p.x2 + rng.Range(-3, 3);
    reading.y2 = p.y2 + rng.Range(-3, 3);
    p.autoReading.x1 = static_cast<int16_t>(reading.x1);
    p.autoReading.y1 = static_cast<int16_t>(reading.y1);
    p.autoReading.x2 = static_cast<int16_t>(reading.x2);
    p.autoReading.y2 = static_cast<int16_t>(reading.y2);
    p.autoReading.width = CCrevonAppCore::CalcCrackWidth(m, reading);
}

void SetImage(PointRecord& p, std::vector<uint8_t> bytes)
{
    // The length is taken before the bytes are moved into the image.
    p.imageLength = static_cast<int32_t>(bytes.size());
    p.image = MakeImageBytes(std::move(bytes));
}

} // namespace

// Version 1 forces one member, and negative counts become zero. With distinctImages 0, the pool
// limit is SIZE_MAX, so every point draws its own picture.
DataSet MakeDataSet(const SampleOptions& options)
{
    DataSet set;
    set.header.version = options.version == 1 ? 1 : 2;
    const int members = options.version == 1 ? 1 : std::max(0, options.members);
    const int points = std::max(0, options.pointsPerMember);
    Rng rng(options.seed);

    std::vector<const PointRecord*> pool;  // points whose picture others share
    const size_t poolSize = options.distinctImages > 0 ? static_cast<size_t>(options.distinctImages) : SIZE_MAX;

    // The refused image is encoded once here and copied into each point, rather than encoded once
    // per point.
    const std::vector<uint8_t> refused =
        options.images && options.refusedImages ? MakeSlowRefusedJpeg() : std::vector<uint8_t>();

    set.members.resize(static_cast<size_t>(members));
    set.memberCount = members;
    for (int i = 0; i < members; ++i) {
        MemberRecord& m = set.members[i];
        MakeMember(m, i, rng);
        m.points.resize(static_cast<size_t>(points));
        // The stored counts are kept equal to the vector sizes.
        m.pointCount = points;
        for (int j = 0; j < points; ++j) {
            PointRecord& p = m.points[j];
            MakePoint(p, m, j, rng);
            if (!options.images)
                continue;
            if (options.refusedImages) {
                SetImage(p, refused);
            } else if (pool.size() < poolSize) {
                // Drawn only when a new picture is made. This means the images, refusedImages and
                // distinctImages options also change the random values of every later member and
                // point.
                const uint32_t imageSeed = static_cast<uint32_t>(rng.Next());
                SetImage(p, MakeCrackJpeg(p.x1, p.y1, p.x2, p.y2, imageSeed, options.jpegQuality));
                // Pointers into m.points stay valid because neither the member vector nor any
                // point vector is resized after its one resize above.
                pool.push_back(&p);
            } else {
                // A shared picture brings its own mark along.
                const PointRecord& src = *pool[(static_cast<size_t>(i) * points + j) % poolSize];
                p.x1 = src.x1; p.y1 = src.y1; p.x2 = src.x2; p.y2 = src.y2;
                // Recomputed with this member's record, since the source point may belong to
                // another member with a different calibration.
                p.width = CCrevonAppCore::CalcCrackWidth(m, p);
                p.imageLength = src.imageLength;
                // Takes the pooled point's image handle instead of encoding another picture.
                p.image = src.image;
            }
        }
    }
    return set;
}

void TickAll(DataSet& set)
{
    for (MemberRecord& m : set.members) {
        m.ticked = 1;
        for (PointRecord& p : m.points)
            p.ticked = 1;
    }
}

// Uses its own Rng, seeded from seed XOR a fixed constant, so its draws do not follow the current
// set's sequence. Each point takes one draw, and on 0 (about one in three) it moves x2 by up to 2
// and y2 by up to 1. The moved endpoint is clamped to the 640 x 480 picture and the width
// recomputed. About one member in four gets a new remark.
DataSet MakeBaseline(const DataSet& current, uint32_t seed)
{
    DataSet base;
    CCrevonAppCore::CopyDataSet(current, base);
    Rng rng(seed ^ 0xBA5E11EEu);
    for (MemberRecord& m : base.members) {
        for (PointRecord& p : m.points) {
            if (rng.Range(0, 2) != 0)
                continue;
            p.x2 = std::clamp(p.x2 + rng.Range(-2, 2), 0, 639);
            p.y2 = std::clamp(p.y2 + rng.Range(-1, 1), 0, 479);
            p.width = CCrevonAppCore::CalcCrackWidth(m, p);
        }
        if (rng.Range(0, 3) == 0)
            SetText(m.remark, kRemarks[rng.Range(0, 5)]);
    }
    return base;
}

std::vector<uint8_t> MakeFileBytes(const SampleOptions& options)
{
    const DataSet set = MakeDataSet(options);
    CArchive ar;
    // Version 2 writes the current set first and then its baseline.
    if (set.header.version == 2) {
        CDataFileIO::WriteDataSet(ar, set);
        CDataFileIO::WriteDataSet(ar, MakeBaseline(set, options.seed));
    } else {
        // The writer only produces version 2; a version 1 data set is the
        // header with version 1 and one member, without a count.
        uint8_t header[CDataFileIO::HEADER_SIZE] = {};
        std::memcpy(header, set.header.magic, sizeof set.header.magic);
        // Only the magic and the version (little-endian at offset 20) are set; every other header
        // byte stays zero.
        StoreLE(header + 20, set.header.version);
        ar.Write(header, sizeof header);
        // Each member is followed directly by all of its points.
        for (const MemberRecord& m : set.members) {
            CDataFileIO::WriteMember(ar, m);
            for (const PointRecord& p : m.points)
                CDataFileIO::WritePoint(ar, p);
        }
    }
    return ar.TakeBuffer();
}

// All bytes are generated before the path is opened. false comes from a failed open or a failed
// Close.
bool WriteSampleFile(const std::string& path, const SampleOptions& options)
{
    const std::vector<uint8_t> bytes = MakeFileBytes(options);
    CArchive ar(path, CArchive::store);
    if (!ar.IsOpen())
        return false;
    ar.Write(bytes.data(), bytes.size());
    return ar.Close();
}

} // namespace samplegen
