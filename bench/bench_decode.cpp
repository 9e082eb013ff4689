// Point image decoding. The speed on generated 640 x 480 crack images, in
// megapixels per second, next to the same library (libjpeg-turbo, through
// its own memory source) decoding the same JPEGs to the same 8-bit grey
// output; and the time of the slowest images the decoder accepts or refuses
// (progressive images of many scans, large declared frames), each of which
// must stay well under a second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "hostilejpeg.h"
#include "jpegdecode.h"
#include "samplegen.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr double kMegapixels = JPEG_IMAGE_BYTES / 1e6;

const std::vector<Bytes>& CrackImages()
{
    static const std::vector<Bytes> images = [] {
        std::vector<Bytes> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(samplegen::MakeCrackJpeg(200 + 10 * i, 240, 260 + 12 * i, 250 + i, 100 + i));
        return v;
    }();
    return images;
}

// The library's plain decode of a 640 x 480 JPEG to grey rows in `dest`.
bool ReferenceDecode(const Bytes& jpeg, uint8_t* dest)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&cinfo);
    const bool fits = cinfo.output_width == JPEG_IMAGE_WIDTH && cinfo.output_height == JPEG_IMAGE_HEIGHT;
    while (fits && cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = dest + size_t(cinfo.output_scanline) * JPEG_IMAGE_WIDTH;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (fits)
        jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return fits;
}

void SetRate(benchmark::State& state)
{
    state.counters["Mpixels/s"] =
        benchmark::Counter(double(state.iterations()) * kMegapixels, benchmark::Counter::kIsRate);
}

void BM_DecodeJpeg(benchmark::State& state)
{
    const std::vector<Bytes>& images = CrackImages();
    Bytes dest(JPEG_IMAGE_BYTES);
    size_t i = 0;
    for (auto _ : state) {
        const Bytes& jpeg = images[i++ % images.size()];
        if (!CCrevonAppCore::DecodeJpeg(jpeg.data(), dest.data(), int64_t(jpeg.size())))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(dest.data());
    }
    SetRate(state);
}
BENCHMARK(BM_DecodeJpeg)->MinTime(2.0);

void BM_LibraryDecodeToGrey(benchmark::State& state)
{
    const std::vector<Bytes>& images = CrackImages();
    Bytes dest(JPEG_IMAGE_BYTES);
    size_t i = 0;
    for (auto _ : state) {
        if (!ReferenceDecode(images[i++ % images.size()], dest.data()))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(dest.data());
    }
    SetRate(state);
}
BENCHMARK(BM_LibraryDecodeToGrey)->MinTime(2.0);

// The costly kinds of image, each decoded (or refused) once per iteration.
struct Costly {
    const char* name;
    samplegen::JpegKind kind;
    int scans;   // 0: as encoded
};

const Costly kCostly[] = {
    {"4096x4096 progressive, 10000 scans", {4096, 4096, 1, 85, true, 0, 0, true}, 10000},
    {"8192x4000 progressive, 500 scans", {8192, 4000, 1, 85, true, 0, 0, true}, 500},
    {"16x16 progressive, 300000 scans", {16, 16, 1, 85, true, 0, 0, true}, 300000},
    {"5792x5792 progressive grey", {5792, 5792, 1, 85, true, 0, 0, true}, 0},
    {"8192x8192 baseline colour", {8192, 8192, 3, 85, false, 0, 0, true}, 0},
    {"8192x8192 restart marker every MCU", {8192, 8192, 1, 85, false, 0, 1, true}, 0},
    {"640x480 colour progressive, 100 scans", {640, 480, 3, 85, true, 0, 0, false}, 100},
};

void BM_CostlyImage(benchmark::State& state)
{
    const Costly& c = kCostly[state.range(0)];
    const Bytes jpeg = c.scans > 0 ? samplegen::MakeManyScanJpeg(c.kind, c.scans) : samplegen::EncodeTestJpeg(c.kind);
    Bytes dest(JPEG_IMAGE_BYTES);
    bool ok = false;
    for (auto _ : state)
        ok = CCrevonAppCore::DecodeJpeg(jpeg.data(), dest.data(), int64_t(jpeg.size()));
    state.SetLabel(std::string(c.name) + (ok ? ": decoded" : ": refused"));
    state.counters["KB"] = double(jpeg.size()) / 1024;
}
BENCHMARK(BM_CostlyImage)->DenseRange(0, int(std::size(kCostly)) - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    std::freopen("/dev/null", "w", stderr);   // the repeated scans' warnings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
