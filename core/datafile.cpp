#include "datafile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[] = "QEL_PQM_ANA";
constexpr int kDataFileVersion = 2;

// Terminates a text field in its last byte.
template <size_t N>
void Terminate(char (&text)[N])
{
    text[N - 1] = '\0';
}

template <size_t N>
void PutBytes(uint8_t* out, const char (&text)[N])
{
    std::memcpy(out, text, N);
}

template <size_t N>
void GetBytes(const uint8_t* in, char (&text)[N])
{
    std::memcpy(text, in, N);
}

void EncodePoint(const PointRecord& p, uint8_t* out)
{
    PutBytes(out + 0, p.number);
    PutBytes(out + 32, p.remark);
    EncodeDateTime(p.time, out + 96);
    StoreLE(out + 104, p.width);
    StoreLE(out + 108, p.x1);
    StoreLE(out + 112, p.y1);
    StoreLE(out + 116, p.x2);
    StoreLE(out + 120, p.y2);
    out[124] = p.reserved;
    out[125] = p.ticked;
    StoreLE(out + 126, p.imageLength);
    EncodeAutoReading(p.autoReading, out + 130);
}

void DecodePoint(const uint8_t* in, PointRecord& p)
{
    GetBytes(in + 0, p.number);
    GetBytes(in + 32, p.remark);
    DecodeDateTime(in + 96, p.time);
    p.width = LoadLE<float>(in + 104);
    p.x1 = LoadLE<int32_t>(in + 108);
    p.y1 = LoadLE<int32_t>(in + 112);
    p.x2 = LoadLE<int32_t>(in + 116);
    p.y2 = LoadLE<int32_t>(in + 120);
    p.reserved = in[124];
    p.ticked = in[125];
    p.imageLength = LoadLE<int32_t>(in + 126);
    DecodeAutoReading(in + 130, p.autoReading);
}

void EncodeMember(const MemberRecord& m, int32_t pointCount, uint8_t* out)
{
    PutBytes(out + 0, m.name);
    PutBytes(out + 32, m.remark);
    EncodeDateTime(m.time, out + 96);
    StoreLE(out + 104, pointCount);
    out[108] = m.kind;
    out[109] = m.ticked;
    std::memcpy(out + 110, m.reserved, 8);
    EncodeCalibration(m.calibration, out + 118);
}

void DecodeMember(const uint8_t* in, MemberRecord& m)
{
    GetBytes(in + 0, m.name);
    GetBytes(in + 32, m.remark);
    DecodeDateTime(in + 96, m.time);
    m.pointCount = LoadLE<int32_t>(in + 104);
    m.kind = in[108];
    m.ticked = in[109];
    std::memcpy(m.reserved, in + 110, 8);
    DecodeCalibration(in + 118, m.calibration);
}

// Reads an N-byte record. When the archive delivers fewer bytes, the rest of
// the record is taken from the target's current values, so every field the
// data no longer supplies keeps what it had.
template <size_t N, typename Encode, typename Decode>
void ReadRecord(CArchive& ar, Encode encode, Decode decode)
{
    uint8_t bytes[N];
    const size_t got = ar.Read(bytes, N);
    if (got < N) {
        uint8_t old[N];
        encode(old);
        std::memcpy(bytes + got, old + got, N - got);
    }
    decode(bytes);
}

} // namespace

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

int CDataFileIO::ReadHeader(CArchive& ar, DataSet& set)
{
    char magic[20];
    if (ar.Read(magic, sizeof magic) < sizeof magic)
        return -1;
    const size_t textLength = strnlen(magic, sizeof magic);
    if (textLength != std::strlen(kMagic) || std::memcmp(magic, kMagic, textLength) != 0)
        return -1;
    uint8_t versionBytes[4];
    if (ar.Read(versionBytes, 4) < 4)
        return -1;
    const int32_t version = LoadLE<int32_t>(versionBytes);
    if (version != 1 && version != 2)
        return -1;
    std::memcpy(set.header.magic, magic, sizeof magic);
    set.header.version = version;
    return version;
}

bool CDataFileIO::ReadDataSet(CArchive& ar, DataSet& set)
{
    const int version = ReadHeader(ar, set);
    if (version < 0)
        return false;
    set.RemoveAll();

    int32_t count = 1;
    if (version == 2) {
        uint8_t countBytes[4];
        if (ar.Read(countBytes, 4) < 4)
            return false;
        count = LoadLE<int32_t>(countBytes);
        if (count < 0 || count > MAX_MEMBERS)
            return false;
    }

    // Records are added as they are read, never allocated up front from a
    // count, so a short file costs no more than its contents.
    for (int32_t i = 0; i < count; ++i) {
        MemberRecord& member = set.members.emplace_back();
        set.memberCount = static_cast<int32_t>(set.members.size());
        ReadMember(ar, member, version);
        const int32_t pointCount = member.pointCount;
        if (pointCount < 0 || pointCount > MAX_POINTS) {
            set.RemoveAll();
            return false;
        }
        for (int32_t j = 0; j < pointCount; ++j) {
            PointRecord& point = member.points.emplace_back();
            if (!ReadPoint(ar, point, version)) {
                set.RemoveAll();
                return false;
            }
        }
    }
    return true;
}

void CDataFileIO::ReadMember(CArchive& ar, MemberRecord& member, int version)
{
    if (version != 1 && version != 2)
        return;
    member.ClearPoints();
    ReadRecord<MEMBER_RECORD_SIZE>(
        ar, [&](uint8_t* out) { EncodeMember(member, member.pointCount, out); },
        [&](const uint8_t* in) { DecodeMember(in, member); });
    Terminate(member.name);
    Terminate(member.remark);
}

bool CDataFileIO::ReadPoint(CArchive& ar, PointRecord& point, int version)
{
    if (version != 1 && version != 2)
        return false;
    point.ClearImage();
    ReadRecord<POINT_RECORD_SIZE>(
        ar, [&](uint8_t* out) { EncodePoint(point, out); },
        [&](const uint8_t* in) { DecodePoint(in, point); });
    Terminate(point.number);
    Terminate(point.remark);
    if (point.imageLength > 0) {
        if (point.imageLength > MAX_IMAGE_BYTES) {
            point.imageLength = 0;
            return false;
        }
        // The image is filled straight from the archive; only the bytes
        // past the end of the data are zeroed.
        const size_t length = static_cast<size_t>(point.imageLength);
        std::vector<uint8_t> bytes;
        bytes.reserve(length);
        ar.ReadAppend(bytes, length);
        bytes.resize(length);
        point.image = MakeImageBytes(std::move(bytes));
    }
    return true;
}

void CDataFileIO::ReadDateTime(CArchive& ar, DateTimeStamp& stamp)
{
    ReadRecord<DATE_TIME_SIZE>(
        ar, [&](uint8_t* out) { EncodeDateTime(stamp, out); },
        [&](const uint8_t* in) { DecodeDateTime(in, stamp); });
}

void CDataFileIO::WriteHeader(CArchive& ar, const DataSet& set)
{
    uint8_t bytes[HEADER_SIZE] = {};
    std::memcpy(bytes, kMagic, std::strlen(kMagic));
    StoreLE(bytes + 20, static_cast<int32_t>(kDataFileVersion));
    ar.Write(bytes, sizeof bytes);
}

void CDataFileIO::WriteDataSet(CArchive& ar, const DataSet& set)
{
    uint64_t size = HEADER_SIZE + 4;
    for (const MemberRecord& member : set.members) {
        size += MEMBER_RECORD_SIZE;
        for (const PointRecord& point : member.points)
            size += POINT_RECORD_SIZE + static_cast<uint64_t>(std::max(point.imageLength, 0));
    }
    ar.Reserve(size);

    WriteHeader(ar, set);
    uint8_t countBytes[4];
    StoreLE(countBytes, static_cast<int32_t>(set.members.size()));
    ar.Write(countBytes, 4);
    for (const MemberRecord& member : set.members) {
        WriteMember(ar, member);
        for (const PointRecord& point : member.points)
            WritePoint(ar, point);
    }
}

void CDataFileIO::WriteMember(CArchive& ar, const MemberRecord& member)
{
    uint8_t bytes[MEMBER_RECORD_SIZE];
    // The count written is the number of points that follow.
    EncodeMember(member, static_cast<int32_t>(member.points.size()), bytes);
    ar.Write(bytes, sizeof bytes);
}

void CDataFileIO::WritePoint(CArchive& ar, const PointRecord& point)
{
    uint8_t bytes[POINT_RECORD_SIZE];
    EncodePoint(point, bytes);
    ar.Write(bytes, sizeof bytes);
    if (point.imageLength <= 0)
        return;
    const size_t length = static_cast<size_t>(point.imageLength);
    const size_t held = point.image ? std::min(length, point.image->size()) : 0;
    if (held)
        ar.Write(point.image->data(), held);
    ar.WriteZeros(length - held);
}

void CDataFileIO::WriteDateTime(CArchive& ar, const DateTimeStamp& stamp)
{
    uint8_t bytes[DATE_TIME_SIZE];
    EncodeDateTime(stamp, bytes);
    ar.Write(bytes, sizeof bytes);
}
