// Data file speed: reading and writing a ~200 MB data set against moving the
// same bytes raw, from and to memory and a file; deep copy of the set.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "benchsample.h"
#include "crevonappcore.h"

namespace {

struct Sample {
    DataSet set;
    std::vector<uint8_t> bytes;  // the set as the writer writes it
    benchsample::TempFile file{"crevon_bench_datafile.trb"};
    int points = 0;

    // Members initialise in declaration order, so `set` is built before `bytes` serialises it, and
    // `file` exists before the body writes `bytes` into it. Reordering the fields would break
    // this. `points` totals each member's `pointCount` for the copy benchmark's counter.
    Sample() : set(benchsample::MakeLargeSet(50)), bytes(benchsample::FileBytes(set))
    {
        for (const MemberRecord& m : set.members)
            points += m.pointCount;
        benchsample::WriteFile(file.path, bytes);
    }
};

// A function-local static, built on the first call and then shared by every benchmark, so the
// costly set and file are made once, when the first benchmark runs rather than at program start.
Sample& GetSample()
{
    static Sample sample;
    return sample;
}

// Every benchmark but the copy reports throughput against the same serialised size, so raw and
// data-set rows compare directly.
void SetBytes(benchmark::State& state)
{
    benchsample::SetBytesProcessed(state, GetSample().bytes.size());
}

// One timed read of a data set from `ar`.
void ReadSet(benchmark::State& state, CArchive& ar)
{
    // A fresh set each call, so reads never add to members left from an earlier iteration.
    DataSet set;
    // SkipWithError marks the run as failed; the benchmark loop then stops at its next check.
    if (!CDataFileIO::ReadDataSet(ar, set))
        state.SkipWithError("read failed");
    benchmark::DoNotOptimize(set.members.data());
}

void BM_RawReadFromMemory(benchmark::State& state)
{
    const Sample& s = GetSample();
    for (auto _ : state) {
        // The buffer is allocated inside the timed loop, matching the read benchmark, which also
        // builds new storage each time.
        std::vector<uint8_t> copy(s.bytes.size());
        std::memcpy(copy.data(), s.bytes.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    SetBytes(state);
}

void BM_ReadDataSetFromMemory(benchmark::State& state)
{
    const Sample& s = GetSample();
    for (auto _ : state) {
        // A new archive over the shared buffer each iteration, so every read starts at the first
        // byte.
        CArchive ar(s.bytes.data(), s.bytes.size());
        ReadSet(state, ar);
    }
    SetBytes(state);
}

void BM_RawReadFromFile(benchmark::State& state)
{
    const Sample& s = GetSample();
    for (auto _ : state) {
        std::vector<uint8_t> copy(s.bytes.size());
        if (!benchsample::ReadFile(s.file.path, copy))
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(copy.data());
    }
    SetBytes(state);
}

void BM_ReadDataSetFromFile(benchmark::State& state)
{
    const Sample& s = GetSample();
    for (auto _ : state) {
        // The file is opened each iteration, so opening cost is part of the time, as it is for
        // ReadFile in the raw case.
        CArchive ar(s.file.path.string(), CArchive::load);
        ReadSet(state, ar);
    }
    SetBytes(state);
}

void BM_RawWriteToMemory(benchmark::State& state)
{
    const Sample& s = GetSample();
    for (auto _ : state) {
        // A default archive writes into its own memory buffer, which starts empty each iteration
        // and grows with the write.
        CArchive ar;
        ar.Write(s.bytes.data(), s.bytes.size());
        benchmark::DoNotOptimize(ar.GetBuffer().data());
    }
    SetBytes(state);
}

void BM_WriteDataSetToMemory(benchmark::State& state)
{
    const Sample& s = GetSample();
    for (auto _ : state) {
        CArchive ar;
        CDataFileIO::WriteDataSet(ar, s.set);
        benchmark::DoNotOptimize(ar.GetBuffer().data());
    }
    SetBytes(state);
}

void BM_RawWriteToFile(benchmark::State& state)
{
    const Sample& s = GetSample();
    // A separate output file, so the input file the read benchmarks use is never overwritten.
    const benchsample::TempFile out{"crevon_bench_datafile.out"};
    for (auto _ : state)
        benchsample::WriteFile(out.path, s.bytes);
    SetBytes(state);
}

void BM_WriteDataSetToFile(benchmark::State& state)
{
    const Sample& s = GetSample();
    const benchsample::TempFile out{"crevon_bench_datafile.out"};
    for (auto _ : state) {
        CArchive ar(out.path.string(), CArchive::store);
        CDataFileIO::WriteDataSet(ar, s.set);
        // Close is checked so a failed flush to disk fails the benchmark instead of going unseen.
        if (!ar.Close())
            state.SkipWithError("write failed");
    }
    SetBytes(state);
}

void BM_CopyDataSet(benchmark::State& state)
{
    // No byte rate here; the point count is reported instead.
    const Sample& s = GetSample();
    for (auto _ : state) {
        DataSet copy;
        CCrevonAppCore::CopyDataSet(s.set, copy);
        benchmark::DoNotOptimize(copy.members.data());
    }
    // Time per 1000 points: the reported time x 1000 / points.
    state.counters["points"] = s.points;
}

BENCHMARK(BM_RawReadFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDataSetFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDataSetFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDataSetToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDataSetToFile)->Unit(benchmark::kMillisecond);
// Copying is timed in microseconds; all other rows use milliseconds.
BENCHMARK(BM_CopyDataSet)->Unit(benchmark::kMicrosecond);

} // namespace
