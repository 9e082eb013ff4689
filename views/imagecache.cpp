/*
 * Keeps decoded images for the points of one member at a time, one entry per point. GetPointImage
 * checks the indices and starts over when the member or its point count changes. It also clears
 * any entry whose bytes no longer match the point's. Decodes go into image-sized buffers reused
 * from a spare pool that Clear fills. Bytes that failed to decode are remembered by buffer owner
 * and length, so they are not decoded again.
 */
#include "imagecache.h"

#include <algorithm>
#include <cstring>

#include "crevonappcore.h"
#include "pointgeometry.h"

namespace {

bool SameBytes(const ImageCacheEntry& entry, const PointRecord& point)
{
    if (entry.jpegLength != point.imageLength)
        return false;
    // Shared ownership of one buffer proves the bytes equal without reading them; a null buffer
    // equals only another null.
    if (entry.jpegCopy == point.image)  // the very same buffer
        return true;
    const uint8_t* a = entry.jpegCopy ? entry.jpegCopy->data() : nullptr;
    const uint8_t* b = point.ImageData();
    if (!a || !b)
        return !a && !b;
    // A buffer shorter than its stated length compares unequal rather than being read past its
    // end.
    if (static_cast<int64_t>(entry.jpegCopy->size()) < entry.jpegLength ||
        static_cast<int64_t>(point.image->size()) < point.imageLength)
        return false;
    return std::memcmp(a, b, static_cast<size_t>(entry.jpegLength)) == 0;
}

}  // namespace

void ImageCacheEntry::Clear()
{
    pointIndex = -1;
    jpegLength = 0;
    jpegCopy.reset();
    decoded.clear();
    // The memory of the pixels is freed here, not returned to the spares.
    decoded.shrink_to_fit();
}

void ImageCache::Clear()
{
    for (ImageCacheEntry& entry : m_entries)
        KeepSpare(std::move(entry.decoded));
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_memberIndex = -1;
}

std::vector<uint8_t> ImageCache::TakeBuffer()
{
    // A fresh buffer is zero-filled; spares are handed out last in, first out.
    if (m_spare.empty())
        return std::vector<uint8_t>(IMAGE_BYTES);
    std::vector<uint8_t> buffer = std::move(m_spare.back());
    m_spare.pop_back();
    return buffer;
}

void ImageCache::KeepSpare(std::vector<uint8_t>&& buffer)
{
    constexpr size_t kMaxSpare = 64;
    if (buffer.size() == IMAGE_BYTES && m_spare.size() < kMaxSpare)
        m_spare.push_back(std::move(buffer));
    // Either way the caller's vector ends empty, which Failed() reads as a failed decode. At most
    // 64 full-size buffers are kept as spares.
    buffer.clear();
}

bool ImageCache::KnownToFail(const ImageBytes& bytes, int length) const
{
    const auto it = m_failed.find(bytes);
    // owner_less compares owners, so a new buffer at a freed buffer's address never matches; the
    // length must match too.
    return it != m_failed.end() && it->second == length;
}

void ImageCache::RememberFailure(const ImageBytes& bytes, int length)
{
    // A buffer the document has let go can never come back, so its record
    // is only a few bytes of dead weight until the next prune.
    if (m_failed.size() >= m_failedPruneAt) {
        std::erase_if(m_failed, [](const auto& failed) { return failed.first.expired(); });
        // For example, 64 records with 10 expired leave 54, and the next prune waits until there
        // are 108.
        m_failedPruneAt = std::max<size_t>(64, 2 * m_failed.size());
    }
    m_failed[bytes] = length;
}

const uint8_t* ImageCache::GetPointImage(const DataSet& data, int member, int point)
{
    if (member < 0 || member >= static_cast<int>(data.members.size()))
        return nullptr;
    const MemberRecord& m = data.members[member];
    if (point < 0 || point >= static_cast<int>(m.points.size()))
        return nullptr;
    const PointRecord& p = m.points[point];

    // A different member's entries are dropped; a value of -1 means none are held.
    if (m_memberIndex != member && m_memberIndex != -1)
        Clear();
    if (EntryCount() != static_cast<int>(m.points.size()) || point >= EntryCount())
        Clear();
    if (point < EntryCount()) {
        ImageCacheEntry& entry = m_entries[point];
        // A failed entry whose bytes are unchanged stays, so it is not retried.
        if (entry.jpegLength > 0 && !SameBytes(entry, p))
            entry.Clear();
    }
    if (m_entries.empty()) {
        m_entries.resize(m.points.size());
    }
    m_memberIndex = member;

    ImageCacheEntry& entry = m_entries[point];
    const bool hasBytes = p.imageLength > 0 && p.image && static_cast<int64_t>(p.image->size()) >= p.imageLength;
    // A jpegLength of 0 marks an entry not yet tried. The entry records the bytes before decoding,
    // so any failure leaves it Failed().
    if (entry.jpegLength == 0 && hasBytes) {
        entry.pointIndex = point;
        entry.jpegLength = p.imageLength;
        entry.jpegCopy = p.image;  // immutable, so sharing is a copy
        if (KnownToFail(p.image, p.imageLength))
            return nullptr;
        entry.decoded = TakeBuffer();
        ++m_decodeCount;
        if (!CCrevonAppCore::DecodeJpeg(p.ImageData(), entry.decoded.data(), p.imageLength)) {
            // The entry keeps the bytes without pixels, so the same bytes
            // are not decoded again; other bytes clear it above.
            KeepSpare(std::move(entry.decoded));
            RememberFailure(p.image, p.imageLength);
            return nullptr;
        }
    }
    return entry.jpegLength > 0 && !entry.Failed() ? entry.decoded.data() : nullptr;
}
