/*
 * Copies the shared record blocks to and from fixed little-endian byte layouts, one field at its
 * own offset at a time. The point and member heads reuse the date-time codec at offset 96, and
 * each Decode reads exactly the offsets its Encode writes.
 */
#include "recordcodec.h"

#include <cstring>

#include "archive.h"

namespace {

// Text fields travel whole, terminator or not.
template <size_t N>
void PutText(uint8_t* out, const char (&text)[N])
{
    // All N bytes go, so bytes after the NUL travel too and a field without a terminator comes
    // back unchanged.
    std::memcpy(out, text, N);
}

template <size_t N>
void GetText(const uint8_t* in, char (&text)[N])
{
    std::memcpy(text, in, N);
}

} // namespace

// Year takes bytes 0 and 1, then month, day, hour, minute, second and hundredths one byte each at
// 2 to 7.
void EncodeDateTime(const DateTimeStamp& s, uint8_t* out)
{
    StoreLE(out, s.year);
    StoreLE(out + 2, s.month);
    StoreLE(out + 3, s.day);
    StoreLE(out + 4, s.hour);
    StoreLE(out + 5, s.minute);
    StoreLE(out + 6, s.second);
    StoreLE(out + 7, s.hundredths);
}

void DecodeDateTime(const uint8_t* in, DateTimeStamp& s)
{
    s.year = LoadLE<int16_t>(in);
    s.month = LoadLE<int8_t>(in + 2);
    s.day = LoadLE<int8_t>(in + 3);
    s.hour = LoadLE<int8_t>(in + 4);
    s.minute = LoadLE<int8_t>(in + 5);
    s.second = LoadLE<int8_t>(in + 6);
    s.hundredths = LoadLE<int8_t>(in + 7);
}

void EncodeAutoReading(const AutoReadingBlock& b, uint8_t* out)
{
    StoreLE(out, b.x1);
    StoreLE(out + 2, b.y1);
    StoreLE(out + 4, b.x2);
    StoreLE(out + 6, b.y2);
    StoreLE(out + 8, b.width);
    // Coordinates at 0, 2, 4, 6 and width at 8 fill 12 bytes, leaving 28 reserved bytes to make
    // 40.
    std::memcpy(out + 12, b.reserved, 28);
}

void DecodeAutoReading(const uint8_t* in, AutoReadingBlock& b)
{
    b.x1 = LoadLE<int16_t>(in);
    b.y1 = LoadLE<int16_t>(in + 2);
    b.x2 = LoadLE<int16_t>(in + 4);
    b.y2 = LoadLE<int16_t>(in + 6);
    b.width = LoadLE<float>(in + 8);
    std::memcpy(b.reserved, in + 12, 28);
}

void EncodeCalibration(const CalibrationBlock& c, uint8_t* out)
{
    StoreLE(out, c.imageWidth);
    StoreLE(out + 2, c.imageHeight);
    StoreLE(out + 4, c.scale);
    StoreLE(out + 8, c.span);
    StoreLE(out + 10, c.tableLength);
    // All 11 entries are written whatever tableLength holds; thresholds run from 12 to 56 and
    // factors from 56 to 100, as 12 plus 11 times 4 is 56.
    for (int i = 0; i < 11; ++i) {
        StoreLE(out + 12 + 4 * i, c.thresholds[i]);
        StoreLE(out + 56 + 4 * i, c.factors[i]);
    }
    std::memcpy(out + 100, c.reserved, 100);
}

void DecodeCalibration(const uint8_t* in, CalibrationBlock& c)
{
    c.imageWidth = LoadLE<int16_t>(in);
    c.imageHeight = LoadLE<int16_t>(in + 2);
    c.scale = LoadLE<float>(in + 4);
    c.span = LoadLE<int16_t>(in + 8);
    c.tableLength = LoadLE<int16_t>(in + 10);
    for (int i = 0; i < 11; ++i) {
        c.thresholds[i] = LoadLE<float>(in + 12 + 4 * i);
        c.factors[i] = LoadLE<float>(in + 56 + 4 * i);
    }
    std::memcpy(c.reserved, in + 100, 100);
}

// Writes only the first 126 bytes; imageLength, the auto reading, the image and sourceIndex are
// not part of the head.
void EncodePointHead(const PointRecord& p, uint8_t* out)
{
    PutText(out + 0, p.number);
    PutText(out + 32, p.remark);
    EncodeDateTime(p.time, out + 96);
    StoreLE(out + 104, p.width);
    StoreLE(out + 108, p.x1);
    StoreLE(out + 112, p.y1);
    StoreLE(out + 116, p.x2);
    StoreLE(out + 120, p.y2);
    out[124] = p.reserved;
    out[125] = p.ticked;
}

void DecodePointHead(const uint8_t* in, PointRecord& p)
{
    GetText(in + 0, p.number);
    GetText(in + 32, p.remark);
    DecodeDateTime(in + 96, p.time);
    p.width = LoadLE<float>(in + 104);
    p.x1 = LoadLE<int32_t>(in + 108);
    p.y1 = LoadLE<int32_t>(in + 112);
    p.x2 = LoadLE<int32_t>(in + 116);
    p.y2 = LoadLE<int32_t>(in + 120);
    p.reserved = in[124];
    p.ticked = in[125];
}

void EncodeMemberHead(const MemberRecord& m, int32_t pointCount, uint8_t* out)
{
    PutText(out + 0, m.name);
    PutText(out + 32, m.remark);
    EncodeDateTime(m.time, out + 96);
    StoreLE(out + 104, pointCount);
    out[108] = m.kind;
    out[109] = m.ticked;
    std::memcpy(out + 110, m.reserved, 8);
}

void DecodeMemberHead(const uint8_t* in, MemberRecord& m)
{
    GetText(in + 0, m.name);
    GetText(in + 32, m.remark);
    DecodeDateTime(in + 96, m.time);
    m.pointCount = LoadLE<int32_t>(in + 104);
    m.kind = in[108];
    m.ticked = in[109];
    std::memcpy(m.reserved, in + 110, 8);
}
