// Opening a ~200 MB data file through the document against reading the
// same file's bytes into memory (into a buffer in use, and into a fresh one).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "benchsample.h"
#include "document.h"

namespace {

struct SampleFile {
    benchsample::TempFile file{"crevon_bench_open.trb"};
    uintmax_t size = 0;

    SampleFile()
    {
        samplegen::WriteSampleFile(file.path.string(), benchsample::LargeSetOptions(25));
        size = std::filesystem::file_size(file.path);
    }
};

SampleFile& GetFile()
{
    static SampleFile file;
    return file;
}

void ReadWhole(benchmark::State& state, std::vector<uint8_t>& bytes)
{
    if (!benchsample::ReadFile(GetFile().file.path, bytes))
        state.SkipWithError("short read");
    benchmark::DoNotOptimize(bytes.data());
}

void BM_RawRead(benchmark::State& state)
{
    std::vector<uint8_t> bytes(GetFile().size);   // touched once, outside the timing
    for (auto _ : state)
        ReadWhole(state, bytes);
    benchsample::SetBytesProcessed(state, GetFile().size);
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same into a newly allocated buffer each time (fresh pages).
void BM_RawReadFreshBuffer(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<uint8_t> bytes(GetFile().size);
        ReadWhole(state, bytes);
    }
    benchsample::SetBytesProcessed(state, GetFile().size);
}
BENCHMARK(BM_RawReadFreshBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenDocument(benchmark::State& state)
{
    const SampleFile& f = GetFile();
    for (auto _ : state) {
        CCrevonDoc doc;
        if (!doc.OnOpenDocument(f.file.path.string()) || doc.m_current.memberCount != 100)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.m_current.members.data());
    }
    benchsample::SetBytesProcessed(state, f.size);
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
