// Opening a ~200 MB data file through the document against reading the
// same file's bytes into memory. Both work on fresh memory, as a user's
// first open does: the memory a previous iteration freed is handed back to
// the system first (outside the timing), so every iteration pays for its
// pages. The file's baseline equals its current data but for a few marks
// (as trbtool generates it), so its images are held once: the open's peak
// memory is reported against the file size (target at most 0.6) and its
// time against the raw read (target at most 1.1).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "benchsample.h"
#include "document.h"
#include "peakmemory.h"

namespace {

using peakmemory::ResetPeakMemory;
using peakmemory::StatusBytes;

struct SampleFile {
    benchsample::TempFile file{"crevon_bench_open.trb"};
    uintmax_t size = 0;

    SampleFile()
    {
        samplegen::WriteSampleFile(file.path.string(), benchsample::LargeSetOptions(25));
        size = std::filesystem::file_size(file.path);
        // Read once, so every timed read finds it in the page cache.
        std::vector<uint8_t> bytes(size);
        benchsample::ReadFile(file.path, bytes);
    }
};

SampleFile& GetFile()
{
    static SampleFile file;
    return file;
}

// Hands freed heap memory back to the system, so the next allocations get
// fresh pages.
void ReturnFreedMemory()
{
    malloc_trim(0);
}

void BM_RawReadFreshBuffer(benchmark::State& state)
{
    const SampleFile& f = GetFile();
    std::unique_ptr<uint8_t[]> bytes;
    for (auto _ : state) {
        state.PauseTiming();
        bytes.reset();
        ReturnFreedMemory();
        state.ResumeTiming();
        bytes.reset(new uint8_t[f.size]);   // not cleared: the read fills it
        std::FILE* in = std::fopen(f.file.path.c_str(), "rb");
        const size_t got = in ? std::fread(bytes.get(), 1, f.size, in) : 0;
        if (in)
            std::fclose(in);
        if (got != f.size)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(bytes.get());
    }
    benchsample::SetBytesProcessed(state, f.size);
}
BENCHMARK(BM_RawReadFreshBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenDocument(benchmark::State& state)
{
    const SampleFile& f = GetFile();
    std::optional<CCrevonDoc> doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc.reset();
        ReturnFreedMemory();
        state.ResumeTiming();
        doc.emplace();
        if (!doc->OnOpenDocument(f.file.path.string()) || doc->m_current.memberCount != 100)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc->m_current.members.data());
    }
    doc.reset();
    ReturnFreedMemory();

    // The peak resident memory the open adds, once.
    const uint64_t before = StatusBytes("VmRSS");
    if (ResetPeakMemory()) {
        CCrevonDoc measured;
        measured.OnOpenDocument(f.file.path.string());
        const uint64_t peak = StatusBytes("VmHWM") - before;
        state.counters["peak_MB"] = double(peak) / 1e6;
        state.counters["peak_per_file_byte"] = double(peak) / double(f.size);
    }
    state.counters["file_MB"] = double(f.size) / 1e6;
    benchsample::SetBytesProcessed(state, f.size);
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
