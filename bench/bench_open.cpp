// Opening a ~200 MB data file through the document against reading the
// same file's bytes into memory (into a buffer in use, and into a fresh one).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "document.h"
#include "samplegen.h"

namespace {

struct SampleFile {
    std::filesystem::path path;
    uintmax_t size = 0;

    SampleFile()
    {
        samplegen::SampleOptions o;
        o.members = 100;
        o.pointsPerMember = 25;
        o.distinctImages = 64;
        o.seed = 3;
        path = std::filesystem::temp_directory_path() / "crevon_bench_open.trb";
        samplegen::WriteSampleFile(path.string(), o);
        size = std::filesystem::file_size(path);
    }
    ~SampleFile() { std::filesystem::remove(path); }
};

SampleFile& GetFile()
{
    static SampleFile file;
    return file;
}

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(GetFile().size));
}

void BM_RawRead(benchmark::State& state)
{
    const SampleFile& f = GetFile();
    std::vector<uint8_t> bytes(f.size);   // touched once, outside the timing
    for (auto _ : state) {
        std::FILE* in = std::fopen(f.path.c_str(), "rb");
        const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
        std::fclose(in);
        if (got != bytes.size())
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state);
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same into a newly allocated buffer each time (fresh pages).
void BM_RawReadFreshBuffer(benchmark::State& state)
{
    const SampleFile& f = GetFile();
    for (auto _ : state) {
        std::vector<uint8_t> bytes(f.size);
        std::FILE* in = std::fopen(f.path.c_str(), "rb");
        const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
        std::fclose(in);
        if (got != bytes.size())
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state);
}
BENCHMARK(BM_RawReadFreshBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenDocument(benchmark::State& state)
{
    const SampleFile& f = GetFile();
    for (auto _ : state) {
        CCrevonDoc doc;
        if (!doc.OnOpenDocument(f.path.string()) || doc.m_current.memberCount != 100)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.m_current.members.data());
    }
    SetBytes(state);
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
