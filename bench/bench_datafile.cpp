// Data file speed: reading and writing a ~200 MB data set against moving the
// same bytes raw, from and to memory and a file; deep copy of the set.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "archive.h"
#include "crevonappcore.h"
#include "datafile.h"
#include "samplegen.h"

namespace {

struct Sample {
    DataSet set;
    std::vector<uint8_t> bytes;  // the set as the writer writes it
    std::filesystem::path file;
    int points = 0;

    Sample()
    {
        samplegen::SampleOptions o;
        o.members = 100;
        o.pointsPerMember = 50;
        o.distinctImages = 64;  // real JPEGs of about 40 KB, shared to save set-up time
        o.seed = 3;
        set = samplegen::MakeDataSet(o);
        CArchive ar;
        CDataFileIO::WriteDataSet(ar, set);
        bytes = ar.TakeBuffer();
        for (const MemberRecord& m : set.members)
            points += m.pointCount;
        file = std::filesystem::temp_directory_path() / "crevon_bench_datafile.trb";
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ~Sample() { std::filesystem::remove(file); }
};

Sample& GetSample()
{
    static Sample sample;
    return sample;
}

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(GetSample().bytes.size()));
}

void BM_RawReadFromMemory(benchmark::State& state)
{
    const Sample& s = GetSample();
    for (auto _ : state) {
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
        DataSet set;
        CArchive ar(s.bytes.data(), s.bytes.size());
        if (!CDataFileIO::ReadDataSet(ar, set))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(set.members.data());
    }
    SetBytes(state);
}

void BM_RawReadFromFile(benchmark::State& state)
{
    const Sample& s = GetSample();
    for (auto _ : state) {
        std::vector<uint8_t> copy(s.bytes.size());
        std::FILE* f = std::fopen(s.file.c_str(), "rb");
        const size_t got = std::fread(copy.data(), 1, copy.size(), f);
        std::fclose(f);
        if (got != copy.size())
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(copy.data());
    }
    SetBytes(state);
}

void BM_ReadDataSetFromFile(benchmark::State& state)
{
    const Sample& s = GetSample();
    for (auto _ : state) {
        DataSet set;
        CArchive ar(s.file.string(), CArchive::load);
        if (!CDataFileIO::ReadDataSet(ar, set))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(set.members.data());
    }
    SetBytes(state);
}

void BM_RawWriteToMemory(benchmark::State& state)
{
    const Sample& s = GetSample();
    for (auto _ : state) {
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
    const std::filesystem::path out = s.file.string() + ".out";
    for (auto _ : state) {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        std::fwrite(s.bytes.data(), 1, s.bytes.size(), f);
        std::fclose(f);
    }
    std::filesystem::remove(out);
    SetBytes(state);
}

void BM_WriteDataSetToFile(benchmark::State& state)
{
    const Sample& s = GetSample();
    const std::filesystem::path out = s.file.string() + ".out";
    for (auto _ : state) {
        CArchive ar(out.string(), CArchive::store);
        CDataFileIO::WriteDataSet(ar, s.set);
        if (!ar.Close())
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(out);
    SetBytes(state);
}

void BM_CopyDataSet(benchmark::State& state)
{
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
BENCHMARK(BM_CopyDataSet)->Unit(benchmark::kMicrosecond);

} // namespace
