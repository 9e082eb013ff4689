// The point-image decoder over any bytes: a failed decode leaves the
// destination untouched, the result does not depend on the destination,
// the same bytes decode to the same pixels, and the heap stays within the
// decoder's memory cap.
#include <algorithm>

#include "fuzzsupport.h"
#include "jpegdecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes dest(JPEG_IMAGE_BYTES, 0xA5);
    HeapMeter::Reset();
    const bool ok = CCrevonAppCore::DecodeJpeg(data, dest.data(), int64_t(size));
    // The library's buffers beyond its capped large arrays are rows of at
    // most 8192 pixels per component.
    FUZZ_CHECK(HeapMeter::Peak() <= size_t(JPEG_MAX_MEMORY) + (16 << 20));
    if (!ok) {
        FUZZ_CHECK(std::all_of(dest.begin(), dest.end(), [](uint8_t b) { return b == 0xA5; }));
        return 0;
    }
    FUZZ_CHECK(CCrevonAppCore::DecodeJpeg(data, nullptr, int64_t(size)));
    FuzzBytes again(JPEG_IMAGE_BYTES, 0x5A);
    FUZZ_CHECK(CCrevonAppCore::DecodeJpeg(data, again.data(), int64_t(size)));
    FUZZ_CHECK(again == dest);
    return 0;
}
