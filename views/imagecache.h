#pragma once
// Decoded images of one member's points. Each entry keeps the JPEG bytes it
// was decoded from and compares them with the point's bytes at every
// access, so a changed image is decoded again without any notice from the
// document. A failed decode is remembered as long as the bytes stay the
// same: a refused image may cost the decoder a good part of a second, so it
// is not tried again at every render.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "records.h"

struct ImageCacheEntry {
    int pointIndex = -1;
    int jpegLength = 0;
    ImageBytes jpegCopy;           // the point's bytes when decoded
    std::vector<uint8_t> decoded;  // 640 x 480 grey, top row first; none when the decode failed

    // The entry holds bytes that could not be decoded.
    bool Failed() const { return jpegLength > 0 && decoded.empty(); }
    void Clear();
};

class ImageCache {
public:
    // The decoded image of a point of `data`, or null (index outside the
    // data, no image bytes, or bytes that cannot be decoded).
    const uint8_t* GetPointImage(const DataSet& data, int member, int point);

    void Clear();

    int MemberIndex() const { return m_memberIndex; }
    int EntryCount() const { return static_cast<int>(m_entries.size()); }
    // Number of decodes run so far (for tests and benchmarks).
    int DecodeCount() const { return m_decodeCount; }

private:
    // A decoding buffer of image size, from the spares when there is one.
    std::vector<uint8_t> TakeBuffer();
    void KeepSpare(std::vector<uint8_t>&& buffer);
    // Whether these bytes of that length failed to decode before.
    bool KnownToFail(const ImageBytes& bytes, int length) const;
    void RememberFailure(const ImageBytes& bytes, int length);

    int m_memberIndex = -1;
    std::vector<ImageCacheEntry> m_entries;
    // Buffers of entries cleared with the member they belonged to, kept for
    // the next member's decodes (fresh memory is slow to touch).
    std::vector<std::vector<uint8_t>> m_spare;
    // Image buffers that failed to decode, with the length decoded, kept
    // across member changes without keeping the buffers alive.
    std::map<std::weak_ptr<const std::vector<uint8_t>>, int, std::owner_less<>> m_failed;
    size_t m_failedPruneAt = 64;
    int m_decodeCount = 0;
};
