// Point image decoding speed on generated crack images, in megapixels per
// second, next to libjpeg-turbo's tjbench on the same JPEG files in the same
// run. tjbench decodes to its default 24-bit output; the program decodes to
// 8-bit grey.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "benchsample.h"
#include "jpegdecode.h"

namespace {

constexpr double kMegapixels = JPEG_IMAGE_BYTES / 1e6;

struct Images {
    std::vector<std::vector<uint8_t>> jpegs;
    std::deque<benchsample::TempFile> files;

    Images()
    {
        for (int i = 0; i < 8; ++i) {
            jpegs.push_back(samplegen::MakeCrackJpeg(200 + 10 * i, 240, 260 + 12 * i, 250 + i, 100 + i));
            files.emplace_back("crevon_bench_decode_" + std::to_string(i) + ".jpg");
            benchsample::WriteFile(files.back().path, jpegs.back());
        }
    }
};

Images& GetImages()
{
    static Images images;
    return images;
}

void BM_DecodeJpeg(benchmark::State& state)
{
    const Images& images = GetImages();
    std::vector<uint8_t> dest(JPEG_IMAGE_BYTES);
    size_t i = 0;
    for (auto _ : state) {
        const auto& jpeg = images.jpegs[i++ % images.jpegs.size()];
        if (!CCrevonAppCore::DecodeJpeg(jpeg.data(), dest.data(), int64_t(jpeg.size())))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(dest.data());
    }
    state.counters["Mpixels/s"] =
        benchmark::Counter(double(state.iterations()) * kMegapixels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeJpeg)->MinTime(2.0);

// Our decode rate over all images for about a second.
double MeasureOurs()
{
    const Images& images = GetImages();
    std::vector<uint8_t> dest(JPEG_IMAGE_BYTES);
    const auto start = std::chrono::steady_clock::now();
    long decoded = 0;
    double seconds = 0;
    do {
        for (const auto& jpeg : images.jpegs)
            CCrevonAppCore::DecodeJpeg(jpeg.data(), dest.data(), int64_t(jpeg.size()));
        decoded += long(images.jpegs.size());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (seconds < 1.0);
    return double(decoded) * kMegapixels / seconds;
}

// tjbench's decompression rate of one file (Mpixels/s), or 0.
double Tjbench(const std::filesystem::path& file)
{
    const std::string cmd =
        "tjbench '" + file.string() + "' -quiet -nowrite -benchtime 0.5 -warmup 0.2 2>/dev/null";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr)
        return 0;
    char line[512];
    double rate = 0;
    while (std::fgets(line, sizeof line, p) != nullptr) {
        // The result row ends with the decompression rate.
        std::string s(line);
        if (s.find("GRAY") == std::string::npos)
            continue;
        const size_t end = s.find_last_not_of(" \t\r\n");
        const size_t start = s.find_last_of(" \t", end);
        rate = std::atof(s.substr(start + 1, end - start).c_str());
    }
    pclose(p);
    return rate;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Images& images = GetImages();
    const double ours = MeasureOurs();
    double sum = 0;
    int runs = 0;
    for (const auto& f : images.files) {
        const double r = Tjbench(f.path);
        if (r > 0) {
            sum += r;
            ++runs;
        }
    }
    std::printf("\nDecode of %zu generated 640 x 480 JPEGs (%.0f KB average):\n", images.jpegs.size(),
                [&] { double b = 0; for (const auto& j : images.jpegs) b += double(j.size()); return b / images.jpegs.size() / 1024; }());
    std::printf("  DecodeJpeg (grey)      %8.1f Mpixels/s\n", ours);
    if (runs == 0) {
        std::printf("  tjbench                not available\n");
        return 0;
    }
    const double tj = sum / runs;
    std::printf("  tjbench (default BGR)  %8.1f Mpixels/s\n", tj);
    std::printf("  tjbench / DecodeJpeg   %8.2f (target at most 1.3)\n", tj / ours);
    return 0;
}
