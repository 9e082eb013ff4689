#include "clipformat.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "archive.h"
#include "datafile.h"
#include "edit.h"
#include "recordcodec.h"

namespace {

// Field offsets inside the record image.
constexpr size_t kPointAt = 20;
constexpr size_t kMemberAt = 200;
constexpr size_t kDataSetAt = 548;
// imageLength inside a point image, pointCount inside a member image.
constexpr size_t kImageLengthAt = 128;
constexpr size_t kPointCountAt = 104;

static_assert(kDataSetAt + CLIP_DATASET_SIZE == CLIP_RECORD_SIZE);
static_assert(kMemberAt + CLIP_MEMBER_SIZE == kDataSetAt);
static_assert(kPointAt + CLIP_POINT_SIZE == kMemberAt);
static_assert(kImageLengthAt == POINT_HEAD_SIZE + 2);

// Bytes of a point's image that travel with it.
int64_t CarriedImageBytes(const PointRecord& p)
{
    return p.imageLength > 0 ? p.imageLength : 0;
}

// A point image is the shared point head, 2 zero bytes, imageLength, the
// automatic reading, 4 zero bytes and sourceIndex.
void EncodePointImage(const PointRecord& p, uint8_t* out)
{
    EncodePointHead(p, out);
    StoreLE(out + kImageLengthAt, p.imageLength);
    EncodeAutoReading(p.autoReading, out + 132);
    StoreLE(out + 176, p.sourceIndex);
}

void DecodePointImage(const uint8_t* in, PointRecord& p)
{
    DecodePointHead(in, p);
    p.imageLength = LoadLE<int32_t>(in + kImageLengthAt);
    DecodeAutoReading(in + 132, p.autoReading);
    p.sourceIndex = LoadLE<int32_t>(in + 176);
}

// A member image is the shared member head, 2 zero bytes, the calibration,
// 8 zero bytes, the statistics, sourceIndex and expanded.
void EncodeMemberImage(const MemberRecord& m, uint8_t* out)
{
    // The count written is the number of points that follow.
    EncodeMemberHead(m, static_cast<int32_t>(m.points.size()), out);
    EncodeCalibration(m.calibration, out + 120);
    StoreLE(out + 328, m.maxWidth);
    StoreLE(out + 332, m.minWidth);
    StoreLE(out + 336, m.avgWidth);
    StoreLE(out + 340, m.sourceIndex);
    out[344] = m.expanded;
}

void DecodeMemberImage(const uint8_t* in, MemberRecord& m)
{
    DecodeMemberHead(in, m);
    DecodeCalibration(in + 120, m.calibration);
    m.maxWidth = LoadLE<float>(in + 328);
    m.minWidth = LoadLE<float>(in + 332);
    m.avgWidth = LoadLE<float>(in + 336);
    m.sourceIndex = LoadLE<int32_t>(in + 340);
    m.expanded = in[344];
}

// Appends the point's image bytes at pos; bytes the point does not hold
// stay zero. Returns the position after them.
size_t PutImage(const PointRecord& p, uint8_t* out, size_t pos)
{
    const size_t length = static_cast<size_t>(CarriedImageBytes(p));
    const size_t held = p.image ? std::min(length, p.image->size()) : 0;
    if (held)
        std::memcpy(out + pos, p.image->data(), held);
    return pos + length;
}

// Hands out consecutive pieces of the payload, never past its end nor past
// the 32-bit size limit.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    bool Has(uint64_t n) const { return n <= m_size - m_pos && m_pos + n <= INT32_MAX; }

    const uint8_t* Take(uint64_t n)
    {
        if (!Has(n))
            return nullptr;
        const uint8_t* at = m_data + m_pos;
        m_pos += static_cast<size_t>(n);
        return at;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Takes the image bytes that follow a point image; a length of 0 or below
// carries none. Copies them into `image` when given.
bool TakeImage(Cursor& cursor, int32_t length, ImageBytes* image)
{
    if (length <= 0)
        return true;
    if (length > CDataFileIO::MAX_IMAGE_BYTES)
        return false;
    const uint8_t* at = cursor.Take(static_cast<uint64_t>(length));
    if (!at)
        return false;
    if (image)
        *image = MakeImageBytes(std::vector<uint8_t>(at, at + length));
    return true;
}

// Walks a payload, checking every count and length before anything is
// allocated; fills `out` when given. The level is reported either way.
bool ReadPayload(const uint8_t* payload, size_t size, EditRecord* out, int32_t& level)
{
    Cursor cursor(payload, size);
    const uint8_t* head = cursor.Take(CLIP_RECORD_SIZE);
    if (!head)
        return false;
    const int32_t pointCount = LoadLE<int32_t>(head + kMemberAt + kPointCountAt);
    if (pointCount < 0 || pointCount > CDataFileIO::MAX_POINTS)
        return false;
    if (out) {
        out->op = LoadLE<int32_t>(head + 0);
        out->level = LoadLE<int32_t>(head + 4);
        out->pointIndex = LoadLE<int32_t>(head + 8);
        out->memberIndex = LoadLE<int32_t>(head + 12);
        out->hasData = LoadLE<int32_t>(head + 16);
        DecodePointImage(head + kPointAt, out->point);
        DecodeMemberImage(head + kMemberAt, out->member);
        std::memcpy(out->dataSet.header.magic, head + kDataSetAt, 20);
        out->dataSet.header.version = LoadLE<int32_t>(head + kDataSetAt + 20);
    }
    if (!TakeImage(cursor, LoadLE<int32_t>(head + kPointAt + kImageLengthAt),
                   out ? &out->point.image : nullptr))
        return false;
    if (!cursor.Has(static_cast<uint64_t>(pointCount) * CLIP_POINT_SIZE))
        return false;
    if (out)
        out->member.points.resize(static_cast<size_t>(pointCount));
    for (int32_t i = 0; i < pointCount; ++i) {
        const uint8_t* at = cursor.Take(CLIP_POINT_SIZE);
        if (!at)
            return false;
        PointRecord* point = out ? &out->member.points[static_cast<size_t>(i)] : nullptr;
        if (point)
            DecodePointImage(at, *point);
        if (!TakeImage(cursor, LoadLE<int32_t>(at + kImageLengthAt),
                       point ? &point->image : nullptr))
            return false;
    }
    level = LoadLE<int32_t>(head + 4);
    return true;
}

} // namespace

int CCrevonAppCore::PackEditRecord(const EditRecord& record, std::vector<uint8_t>& payload)
{
    payload.clear();
    int64_t total = static_cast<int64_t>(CLIP_RECORD_SIZE) + CarriedImageBytes(record.point);
    for (const PointRecord& p : record.member.points)
        total += static_cast<int64_t>(CLIP_POINT_SIZE) + CarriedImageBytes(p);
    if (total > INT32_MAX)
        return -1;

    payload.assign(static_cast<size_t>(total), 0);
    uint8_t* out = payload.data();
    StoreLE(out + 0, record.op);
    StoreLE(out + 4, record.level);
    StoreLE(out + 8, record.pointIndex);
    StoreLE(out + 12, record.memberIndex);
    StoreLE(out + 16, record.hasData);
    EncodePointImage(record.point, out + kPointAt);
    EncodeMemberImage(record.member, out + kMemberAt);
    std::memcpy(out + kDataSetAt, record.dataSet.header.magic, 20);
    StoreLE(out + kDataSetAt + 20, record.dataSet.header.version);

    size_t pos = PutImage(record.point, out, CLIP_RECORD_SIZE);
    for (const PointRecord& p : record.member.points) {
        EncodePointImage(p, out + pos);
        pos = PutImage(p, out, pos + CLIP_POINT_SIZE);
    }
    return static_cast<int>(total);
}

bool CCrevonAppCore::UnpackEditRecord(EditRecord& record, const uint8_t* payload, size_t size)
{
    EditRecord unpacked;
    int32_t level = 0;
    if (!ReadPayload(payload, size, &unpacked, level))
        return false;
    record = std::move(unpacked);
    return true;
}

bool PeekEditLevel(const uint8_t* payload, size_t size, int32_t& level)
{
    return ReadPayload(payload, size, nullptr, level);
}
