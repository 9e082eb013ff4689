/*
 * Adapts EncodeJpeg to a caller's 8-bit grey buffer by copying width bytes per scanline, top row
 * first.
 */
#include <cstring>

#include "hostilejpeg.h"
#include "samplegen.h"

namespace samplegen {

std::vector<uint8_t> EncodeGreyJpeg(const uint8_t* pixels, int width, int height, int quality)
{
    JpegKind kind;
    kind.width = width;
    kind.height = height;
    kind.quality = quality;
    return EncodeJpeg(kind, [&](int y, uint8_t* row) {
        std::memcpy(row, pixels + size_t(y) * size_t(width), size_t(width));
    });
}

} // namespace samplegen
