#include "datafile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "recordcodec.h"

namespace {

constexpr char kMagic[] = "QEL_PQM_ANA";
constexpr int kDataFileVersion = 2;

// Terminates a text field in its last byte.
template <size_t N>
void Terminate(char (&text)[N])
{
    text[N - 1] = '\0';
}

// The point record: the shared head, imageLength, automatic reading.
static_assert(POINT_HEAD_SIZE + 4 + CDataFileIO::AUTO_READING_SIZE == CDataFileIO::POINT_RECORD_SIZE);
// The member record: the shared head, calibration.
static_assert(MEMBER_HEAD_SIZE + CDataFileIO::CALIBRATION_SIZE == CDataFileIO::MEMBER_RECORD_SIZE);

void EncodePoint(const PointRecord& p, uint8_t* out)
{
    EncodePointHead(p, out);
    StoreLE(out + 126, p.imageLength);
    EncodeAutoReading(p.autoReading, out + 130);
}

void DecodePoint(const uint8_t* in, PointRecord& p)
{
    DecodePointHead(in, p);
    p.imageLength = LoadLE<int32_t>(in + 126);
    DecodeAutoReading(in + 130, p.autoReading);
}

void EncodeMember(const MemberRecord& m, int32_t pointCount, uint8_t* out)
{
    EncodeMemberHead(m, pointCount, out);
    EncodeCalibration(m.calibration, out + 118);
}

void DecodeMember(const uint8_t* in, MemberRecord& m)
{
    DecodeMemberHead(in, m);
    DecodeCalibration(in + 118, m.calibration);
}

// Reads an N-byte record. When the archive delivers fewer bytes, the rest of
// the record is taken from the target's current values, so every field the
// data no longer supplies keeps what it had. False when the data ended
// before the whole record.
template <size_t N, typename Encode, typename Decode>
bool ReadRecord(CArchive& ar, Encode encode, Decode decode)
{
    uint8_t bytes[N];
    const size_t got = ar.Read(bytes, N);
    if (got == 0)
        return false;   // past the end of the data: every field keeps its value
    if (got < N) {
        uint8_t old[N];
        encode(old);
        std::memcpy(bytes + got, old + got, N - got);
    }
    decode(bytes);
    return got == N;
}

} // namespace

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

namespace {

// The point of `twin` at the same indices, or none.
const PointRecord* TwinPoint(const DataSet* twin, size_t member, size_t point)
{
    if (twin == nullptr || member >= twin->members.size())
        return nullptr;
    const CowVector<PointRecord>& points = twin->members[member].points;
    return point < points.size() ? &points[point] : nullptr;
}

// Reads `length` image bytes into `bytes`, zeros past the end of the data;
// false when the data ended before them.
bool ReadImage(CArchive& ar, size_t length, std::vector<uint8_t>& bytes)
{
    // Filled straight from the archive; only the missing tail is zeroed.
    bytes.clear();
    bytes.reserve(length);
    const bool whole = ar.ReadAppend(bytes, length) == length;
    bytes.resize(length);
    return whole;
}

// A point's image bytes, shared with its twin when they are equal. `scratch`
// receives the bytes of an image that may be shared and is not at hand in
// the archive, so a shared image allocates nothing. `whole` becomes false
// when the data end inside the image.
struct ImageReader {
    std::vector<uint8_t> scratch;

    ImageBytes Read(CArchive& ar, size_t length, const PointRecord* twin, bool& whole)
    {
        const bool mayShare = twin != nullptr && twin->image && twin->image->size() == length;
        if (!mayShare) {
            std::vector<uint8_t> bytes;
            whole = ReadImage(ar, length, bytes);
            return MakeImageBytes(std::move(bytes));
        }
        // Most images lie whole in the archive's buffer: compared there,
        // an equal one is not even copied.
        if (ar.SkipIfEqual(twin->image->data(), length))
            return twin->image;
        whole = ReadImage(ar, length, scratch);
        if (std::memcmp(twin->image->data(), scratch.data(), length) == 0)
            return twin->image;
        return MakeImageBytes(std::exchange(scratch, {}));
    }
};

bool ReadSet(CArchive& ar, DataSet& set, const DataSet* twin, bool& ended);
bool ReadMemberRecord(CArchive& ar, MemberRecord& member, int version);
bool ReadPointSharing(CArchive& ar, PointRecord& point, int version, const PointRecord* twin, ImageReader& images,
                      bool& whole);

} // namespace

bool CDataFileIO::ReadDataSet(CArchive& ar, DataSet& set, bool* ended)
{
    bool endedHere = false;
    const bool ok = ReadSet(ar, set, nullptr, endedHere);
    if (ended != nullptr)
        *ended = endedHere;
    return ok;
}

bool CDataFileIO::ReadDataSet(CArchive& ar, DataSet& set, const DataSet& twin, bool* ended)
{
    bool endedHere = false;
    const bool ok = ReadSet(ar, set, &twin, endedHere);
    if (ended != nullptr)
        *ended = endedHere;
    return ok;
}

namespace {

bool ReadSet(CArchive& ar, DataSet& set, const DataSet* twin, bool& ended)
{
    using IO = CDataFileIO;
    ImageReader images;
    const int version = IO::ReadHeader(ar, set);
    if (version < 0)
        return false;
    set.RemoveAll();

    int32_t count = 1;
    if (version == 2) {
        uint8_t countBytes[4];
        if (ar.Read(countBytes, 4) < 4)
            return false;
        count = LoadLE<int32_t>(countBytes);
        if (count < 0 || count > IO::MAX_MEMBERS)
            return false;
    }

    // Records are added as they are read, never allocated up front from a
    // count while data remain, so a count the data do not back costs only
    // the default members the format asks for.
    for (int32_t i = 0; i < count; ++i) {
        if (ar.AtEnd()) {
            // The data have ended: the remaining members keep their
            // defaults, without points.
            set.members.resize(size_t(count));
            set.memberCount = count;
            ended = true;
            break;
        }
        MemberRecord& member = set.members.emplace_back();
        set.memberCount = static_cast<int32_t>(set.members.size());
        if (!ReadMemberRecord(ar, member, version))
            ended = true;
        const int32_t pointCount = member.pointCount;
        if (pointCount < 0 || pointCount > IO::MAX_POINTS) {
            set.RemoveAll();
            return false;
        }
        for (int32_t j = 0; j < pointCount; ++j) {
            if (ar.AtEnd()) {
                member.points.resize(size_t(pointCount));   // default points
                ended = true;
                break;
            }
            PointRecord& point = member.points.emplace_back();
            bool whole = true;
            if (!ReadPointSharing(ar, point, version, TwinPoint(twin, size_t(i), size_t(j)), images, whole)) {
                set.RemoveAll();
                return false;
            }
            if (!whole)
                ended = true;
        }
    }
    return true;
}

} // namespace

void CDataFileIO::ReadMember(CArchive& ar, MemberRecord& member, int version)
{
    ReadMemberRecord(ar, member, version);
}

bool CDataFileIO::ReadPoint(CArchive& ar, PointRecord& point, int version)
{
    ImageReader images;
    bool whole = true;
    return ReadPointSharing(ar, point, version, nullptr, images, whole);
}

namespace {

// ReadMember; false when the data ended inside the record.
bool ReadMemberRecord(CArchive& ar, MemberRecord& member, int version)
{
    if (version != 1 && version != 2)
        return true;
    member.ClearPoints();
    const bool whole = ReadRecord<CDataFileIO::MEMBER_RECORD_SIZE>(
        ar, [&](uint8_t* out) { EncodeMember(member, member.pointCount, out); },
        [&](const uint8_t* in) { DecodeMember(in, member); });
    Terminate(member.name);
    Terminate(member.remark);
    return whole;
}

// ReadPoint; `whole` becomes false when the data ended inside the record
// or its image.
bool ReadPointSharing(CArchive& ar, PointRecord& point, int version, const PointRecord* twin, ImageReader& images,
                      bool& whole)
{
    using IO = CDataFileIO;
    if (version != 1 && version != 2)
        return false;
    point.ClearImage();
    whole = ReadRecord<IO::POINT_RECORD_SIZE>(
        ar, [&](uint8_t* out) { EncodePoint(point, out); },
        [&](const uint8_t* in) { DecodePoint(in, point); });
    Terminate(point.number);
    Terminate(point.remark);
    if (point.imageLength > 0) {
        if (point.imageLength > IO::MAX_IMAGE_BYTES) {
            point.imageLength = 0;
            return false;
        }
        bool imageWhole = true;
        point.image = images.Read(ar, static_cast<size_t>(point.imageLength), twin, imageWhole);
        whole = whole && imageWhole;
    }
    return true;
}

} // namespace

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
