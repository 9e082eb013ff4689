/*
 * Builds JPEG streams with libjpeg's in-memory encoder and then reshapes them at the marker level.
 * EncodeJpeg drives the compressor one row at a time through a caller's callback. EncodeTestJpeg
 * supplies that callback with a seeded texture or flat grey. MakeManyScanJpeg encodes a
 * progressive image and uses Split to find its segments. It then copies the last start-of-scan
 * segment several times before the trailing bytes, so the stream holds more scans than the encoder
 * wrote. CountJpegScans also uses Split, and MakeManyScanJpeg calls it first to learn how many
 * copies to add.
 */
#include "hostilejpeg.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace samplegen {

namespace {

// Mixes a per-pixel hash with a slow ramp so neighbouring samples differ but stay near mid grey.
// The base is 110, plus 0..89 from the ramp and 0..36 from the hash, giving 110..235. Pixels where
// x - 4y/3 lies within 6 of 40 form the dark diagonal band instead, with values 20..34.
uint8_t Texture(int x, int y, int c, uint32_t seed)
{
    const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ (seed * 83492791u) ^ uint32_t(c * 977);
    int v = 110 + (x * 3 + y * 5 + c * 40) % 90 + int(h % 37);
    if (std::abs((x - y * 4 / 3) - 40) < 6)
        v = 20 + int(h % 15);
    return uint8_t(std::clamp(v, 0, 255));
}

// One marker segment or entropy-coded scan: [begin, end) of the stream.
struct Segment {
    // Half-open byte offsets into the stream that was split; end is never past the stream size.
    size_t begin, end;
    // The byte after 0xFF; Split and its callers look for 0xDA, the start of a scan.
    uint8_t marker;
};

// Splits a JPEG stream into its markers; an SOS segment runs to the end of
// its entropy-coded data (restart markers included).
std::vector<Segment> Split(const std::vector<uint8_t>& jpeg)
{
    std::vector<Segment> out;
    size_t i = 0;
    while (i + 1 < jpeg.size()) {
        if (jpeg[i] != 0xFF) {
            ++i;
            continue;
        }
        const uint8_t marker = jpeg[i + 1];
        // SOI (0xD8) and EOI (0xD9) have no length field and take two bytes. A 0xFF followed by
        // 0xFF is a fill byte, so only one byte is skipped, and the next 0xFF can still begin a
        // marker.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xFF) {
            if (marker != 0xFF)
                out.push_back({i, i + 2, marker});
            i += marker == 0xFF ? 1 : 2;
            continue;
        }
        // A length field needs two bytes after the marker; a stream too short for it ends the
        // split rather than reading past the data.
        if (i + 3 >= jpeg.size())
            break;
        // The big-endian length counts its own two bytes but not the marker. For example, length
        // 0x0011 at offset 100 gives end 100 + 2 + 17 = 119.
        size_t end = i + 2 + (size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
        // Entropy-coded data follows the scan header with no length of its own. So end advances
        // until it finds 0xFF followed by a byte that is neither 0 (a stuffed data byte) nor a
        // restart marker 0xD0..0xD7. That marker begins the next segment.
        if (marker == 0xDA) {
            while (end + 1 < jpeg.size() &&
                   !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 && (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7)))
                ++end;
        }
        // A length or a scan that runs past the data is capped, so every segment's offsets stay
        // valid for slicing the stream.
        end = std::min(end, jpeg.size());
        out.push_back({i, end, marker});
        i = end;
    }
    return out;
}

} // namespace

// Compresses into a buffer set up by jpeg_mem_dest, then copies the result into a vector. A
// component count of 1 selects grey and 4 selects CMYK; any other count is declared as RGB. The
// callback is called once per scanline, top to bottom, with y equal to next_scanline. Each call
// must fill all width x components bytes.
std::vector<uint8_t> EncodeJpeg(const JpegKind& kind, const std::function<void(int, uint8_t*)>& fillRow)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(kind.width);
    cinfo.image_height = JDIMENSION(kind.height);
    cinfo.input_components = kind.components;
    cinfo.in_color_space = kind.components == 1 ? JCS_GRAYSCALE : kind.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Must follow jpeg_set_defaults, which resets the quantisation tables. TRUE keeps the table
    // values in the baseline range.
    jpeg_set_quality(&cinfo, kind.quality, TRUE);
    if (kind.progressive)
        jpeg_simple_progression(&cinfo);
    // Both restart fields are set after the defaults. In libjpeg a nonzero restart_in_rows takes
    // precedence over restart_interval.
    cinfo.restart_in_rows = kind.restartRows;
    cinfo.restart_interval = unsigned(kind.restartInterval);
    jpeg_start_compress(&cinfo, TRUE);
    // One row buffer is reused for every scanline, so the callback must overwrite all of it each
    // time.
    std::vector<uint8_t> row(size_t(kind.width) * kind.components);
    while (cinfo.next_scanline < cinfo.image_height) {
        fillRow(int(cinfo.next_scanline), row.data());
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer belongs to the library's memory destination, so it is copied out and then
    // released with std::free.
    std::vector<uint8_t> bytes(out, out + outSize);
    std::free(out);
    return bytes;
}

// The lambda captures kind by reference, which holds because EncodeJpeg calls it only before
// returning. Flat pictures set every sample to 128.
std::vector<uint8_t> EncodeTestJpeg(const JpegKind& kind, uint32_t seed)
{
    return EncodeJpeg(kind, [&](int y, uint8_t* row) {
        for (int x = 0; x < kind.width; ++x)
            for (int c = 0; c < kind.components; ++c)
                row[size_t(x) * kind.components + c] = kind.flat ? 128 : Texture(x, y, c, seed);
    });
}

// kind is taken by value, so forcing progressive mode leaves the caller's copy unchanged. The
// result holds the bytes up to the end of the last scan, then (scans - have) more copies of that
// scan, then the rest of the stream. For example, 10 encoded scans and scans = 12 add 2 copies,
// and CountJpegScans then returns 12. With no scan found, or scans not above the count, the plain
// encoding is returned.
std::vector<uint8_t> MakeManyScanJpeg(JpegKind kind, int scans)
{
    kind.progressive = true;
    const std::vector<uint8_t> base = EncodeTestJpeg(kind);
    const std::vector<Segment> segments = Split(base);
    // Searched from the back so that the copies repeat the final scan.
    const auto last = std::find_if(segments.rbegin(), segments.rend(), [](const Segment& s) { return s.marker == 0xDA; });
    const int have = CountJpegScans(base);
    if (last == segments.rend() || scans <= have)
        return base;
    std::vector<uint8_t> out(base.begin(), base.begin() + std::ptrdiff_t(last->end));
    for (int i = have; i < scans; ++i)
        out.insert(out.end(), base.begin() + std::ptrdiff_t(last->begin), base.begin() + std::ptrdiff_t(last->end));
    out.insert(out.end(), base.begin() + std::ptrdiff_t(last->end), base.end());
    return out;
}

// Flat grey keeps every repeated scan small, while the 8192 x 4000 size gives each scan many
// blocks to cover. 500 is the total scan count asked of MakeManyScanJpeg.
std::vector<uint8_t> MakeSlowRefusedJpeg()
{
    JpegKind kind;
    kind.width = 8192;
    kind.height = 4000;
    kind.flat = true;
    return MakeManyScanJpeg(kind, 500);
}

// Counts every segment Split tags 0xDA, including the copies added by MakeManyScanJpeg.
int CountJpegScans(const std::vector<uint8_t>& jpeg)
{
    const std::vector<Segment> segments = Split(jpeg);
    return int(std::count_if(segments.begin(), segments.end(), [](const Segment& s) { return s.marker == 0xDA; }));
}

} // namespace samplegen
