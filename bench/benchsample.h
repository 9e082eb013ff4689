#pragma once
// What the data benchmarks share: the large generated data set (100 members
// of real JPEGs of about 40 KB, drawn from a pool of 64 to save set-up
// time), its bytes as the writer writes them, and temporary files.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive.h"
#include "datafile.h"
#include "samplegen.h"

namespace benchsample {

// 100 members of `pointsPerMember` points each: about 200 MB at 50 points.
inline samplegen::SampleOptions LargeSetOptions(int pointsPerMember)
{
    samplegen::SampleOptions o;
    o.members = 100;
    o.pointsPerMember = pointsPerMember;
    o.distinctImages = 64;
    o.seed = 3;
    return o;
}

inline DataSet MakeLargeSet(int pointsPerMember)
{
    return samplegen::MakeDataSet(LargeSetOptions(pointsPerMember));
}

// The set as the writer writes it.
inline std::vector<uint8_t> FileBytes(const DataSet& set)
{
    CArchive ar;
    CDataFileIO::WriteDataSet(ar, set);
    return ar.TakeBuffer();
}

// A file of the temporary folder, removed with the object.
struct TempFile {
    std::filesystem::path path;

    explicit TempFile(const std::string& name) : path(std::filesystem::temp_directory_path() / name) {}
    ~TempFile() { std::filesystem::remove(path); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
};

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Reads the file into `bytes`, which holds its size already; false when the
// file delivers fewer bytes.
inline bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const size_t got = f ? std::fread(bytes.data(), 1, bytes.size(), f) : 0;
    if (f)
        std::fclose(f);
    return got == bytes.size();
}

// Reports `bytes` processed per iteration.
inline void SetBytesProcessed(benchmark::State& state, uint64_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

} // namespace benchsample
