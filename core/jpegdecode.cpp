#include "jpegdecode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace {

// The data source: hands the caller's bytes to the library in windows of at
// most JPEG_SOURCE_CHUNK bytes. Point images are immutable while a decode
// runs, so the source reads them in place instead of holding a copy.
struct memory_source_mgr {
    jpeg_source_mgr pub;
    const JOCTET* data;
    size_t length;
    size_t position;   // bytes already handed to the library
    boolean start_of_file;
};

const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

void init_source(j_decompress_ptr cinfo)
{
    reinterpret_cast<memory_source_mgr*>(cinfo->src)->start_of_file = TRUE;
}

// Gives the library the next window of bytes. At the end of the data a fake
// end-of-image marker lets the library finish a truncated image (with a
// premature-end warning); data that end before the first byte are an error.
boolean fill_memory_input_buffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<memory_source_mgr*>(cinfo->src);
    const size_t n = std::min(src->length - src->position, JPEG_SOURCE_CHUNK);
    if (n == 0) {
        if (src->start_of_file)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->pub.next_input_byte = kFakeEndOfImage;
        src->pub.bytes_in_buffer = sizeof kFakeEndOfImage;
    } else {
        src->pub.next_input_byte = src->data + src->position;
        src->pub.bytes_in_buffer = n;
        src->position += n;
    }
    src->start_of_file = FALSE;
    return TRUE;
}

void skip_input_data(j_decompress_ptr cinfo, long num_bytes)
{
    if (num_bytes <= 0)
        return;
    jpeg_source_mgr* pub = cinfo->src;
    while (static_cast<size_t>(num_bytes) > pub->bytes_in_buffer) {
        num_bytes -= static_cast<long>(pub->bytes_in_buffer);
        fill_memory_input_buffer(cinfo);
    }
    pub->next_input_byte += num_bytes;
    pub->bytes_in_buffer -= static_cast<size_t>(num_bytes);
}

void term_source(j_decompress_ptr) {}

// Installs the memory source on the decompression object (allocating it
// from the library's permanent pool on first use).
void jpeg_memory_src(j_decompress_ptr cinfo, const uint8_t* bytes, size_t length)
{
    if (cinfo->src == nullptr) {
        cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(memory_source_mgr)));
    }
    auto* src = reinterpret_cast<memory_source_mgr*>(cinfo->src);
    src->pub.init_source = init_source;
    src->pub.fill_input_buffer = fill_memory_input_buffer;
    src->pub.skip_input_data = skip_input_data;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = term_source;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->data = bytes;
    src->length = length;
    src->position = 0;
    src->start_of_file = TRUE;
}

// Works out the output dimensions and allocates a one-row sample buffer
// from the image pool, its length raised to a multiple of 4.
JSAMPARRAY InitJpegRowBuffer(j_decompress_ptr cinfo)
{
    jpeg_calc_output_dimensions(cinfo);
    const JDIMENSION stride =
        (cinfo->output_width * static_cast<JDIMENSION>(cinfo->output_components) + 3) & ~JDIMENSION(3);
    return (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, stride, 1);
}

struct DecodeError {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// Bounds the decoding work: the library calls the monitor before each step
// of reading the scans, and the decode fails once the scans read so far
// cost more than JPEG_MAX_SCAN_WORK.
struct WorkMonitor {
    jpeg_progress_mgr pub;
    long long scanCost;   // blocks of the frame plus the per-scan setup
};

void MonitorWork(j_common_ptr common)
{
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    const auto* monitor = reinterpret_cast<WorkMonitor*>(cinfo->progress);
    if (static_cast<long long>(cinfo->input_scan_number) * monitor->scanCost > JPEG_MAX_SCAN_WORK)
        ERREXIT(cinfo, JERR_IMAGE_TOO_BIG);
}

// The frame's blocks over all components (known once the header is read).
long long FrameBlocks(j_decompress_ptr cinfo)
{
    long long blocks = 0;
    for (int c = 0; c < cinfo->num_components; ++c)
        blocks += static_cast<long long>(cinfo->comp_info[c].width_in_blocks) * cinfo->comp_info[c].height_in_blocks;
    return blocks;
}

// Every library error ends the current decode only.
void ErrorExit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<DecodeError*>(cinfo->err)->jump, 1);
}

// One decode into `work`. The library may jump back here from any call
// below, so this frame and the library's hold only plain C data; the
// caller destroys the decompression object either way.
bool RunDecode(j_decompress_ptr cinfo, DecodeError* err, WorkMonitor* monitor, const uint8_t* bytes,
               size_t length, uint8_t* work)
{
    if (setjmp(err->jump))
        return false;
    jpeg_create_decompress(cinfo);
    // Progressive images are buffered whole; a few bytes declaring a large
    // frame would otherwise claim hundreds of megabytes.
    cinfo->mem->max_memory_to_use = JPEG_MAX_MEMORY;
    jpeg_memory_src(cinfo, bytes, length);
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->image_width > JDIMENSION(JPEG_MAX_SIDE) || cinfo->image_height > JDIMENSION(JPEG_MAX_SIDE))
        return false;
    cinfo->out_color_space = JCS_GRAYSCALE;   // colour images decode to their luminance
    monitor->pub.progress_monitor = MonitorWork;
    monitor->scanCost = FrameBlocks(cinfo) + JPEG_SCAN_OVERHEAD_BLOCKS;
    cinfo->progress = &monitor->pub;
    JSAMPARRAY row = InitJpegRowBuffer(cinfo);
    jpeg_start_decompress(cinfo);

    const size_t columns = std::min<size_t>(cinfo->output_width, JPEG_IMAGE_WIDTH);
    size_t r = 0;
    // Rows past the 480th are never stored, so they are not decoded either:
    // the decode stops there, whatever height the image declares.
    while (cinfo->output_scanline < cinfo->output_height && r < size_t(JPEG_IMAGE_HEIGHT)) {
        if (jpeg_read_scanlines(cinfo, row, 1) != 1)
            return false;
        uint8_t* out = work + r * JPEG_IMAGE_WIDTH;
        std::memcpy(out, row[0], columns);
        std::memset(out + columns, JPEG_PAD_VALUE, JPEG_IMAGE_WIDTH - columns);
        ++r;
    }
    if (r < size_t(JPEG_IMAGE_HEIGHT))
        std::memset(work + r * JPEG_IMAGE_WIDTH, JPEG_PAD_VALUE, (JPEG_IMAGE_HEIGHT - r) * JPEG_IMAGE_WIDTH);
    if (cinfo->output_scanline < cinfo->output_height)
        jpeg_abort_decompress(cinfo);
    else
        jpeg_finish_decompress(cinfo);
    return true;
}

uint8_t* WorkImage()
{
    thread_local std::vector<uint8_t> work(JPEG_IMAGE_BYTES);
    return work.data();
}

} // namespace

bool CCrevonAppCore::DecodeJpeg(const uint8_t* bytes, uint8_t* dest, int64_t length)
{
    if (bytes == nullptr || length <= 0)
        return false;
    uint8_t* work = WorkImage();
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    DecodeError err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    WorkMonitor monitor;
    std::memset(&monitor, 0, sizeof monitor);
    const bool ok = RunDecode(&cinfo, &err, &monitor, bytes, static_cast<size_t>(length), work);
    jpeg_destroy_decompress(&cinfo);
    if (ok && dest != nullptr)
        std::memcpy(dest, work, JPEG_IMAGE_BYTES);
    return ok;
}
