#pragma once
// Shared pieces of the fuzz targets: a heap meter, a private temporary
// folder, a check that stops the run with a message, and small data sets.

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

#include "archive.h"
#include "crevonappcore.h"
#include "datafile.h"

using FuzzBytes = std::vector<uint8_t>;

// Stops the run (libFuzzer saves the input) when a promise is broken.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

// Bytes live on the heap and the most that were live at once since Reset,
// counted through the sanitizer's allocation hooks.
class HeapMeter {
public:
    static void Reset()
    {
        Install();
        s_peak = s_live.load();
        s_base = s_live.load();
    }
    // The peak above the level at the last Reset.
    static size_t Peak() { return s_peak > s_base ? size_t(s_peak - s_base) : 0; }

private:
    static void Install()
    {
        static const bool installed = [] {
            __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
            return true;
        }();
        (void)installed;
    }
    static void OnMalloc(const volatile void*, size_t size)
    {
        const int64_t now = s_live += int64_t(size);
        if (now > s_peak)
            s_peak = now;
    }
    static void OnFree(const volatile void* p)
    {
        s_live -= int64_t(__sanitizer_get_allocated_size(const_cast<const void*>(p)));
    }

    static inline std::atomic<int64_t> s_live{0};
    static inline int64_t s_peak = 0;
    static inline int64_t s_base = 0;
};

// Points TMPDIR and XDG_CONFIG_HOME at a new folder of this process,
// removed at exit, so temporary files and settings files of a run never
// touch the real ones.
inline const std::string& FuzzTempFolder()
{
    // Never destroyed: the exit handler below still needs it.
    static const std::string& folder = *new std::string([] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/crevon-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        setenv("TMPDIR", pattern.c_str(), 1);
        setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        std::atexit([] { std::filesystem::remove_all(FuzzTempFolder()); });
        return pattern;
    }());
    return folder;
}

// A data set as the writer writes it.
inline FuzzBytes SetBytes(const DataSet& set)
{
    CArchive ar;
    CDataFileIO::WriteDataSet(ar, set);
    return ar.TakeBuffer();
}

// Members "M0", "M1", ... with the given numbers of points; every point
// has a few image bytes of its own.
inline DataSet SmallSet(std::initializer_list<int> pointCounts)
{
    DataSet set;
    int m = 0;
    for (int count : pointCounts) {
        MemberRecord member;
        std::snprintf(member.name, sizeof member.name, "M%d", m);
        for (int p = 0; p < count; ++p) {
            PointRecord point;
            std::snprintf(point.number, sizeof point.number, "%03d", p + 1);
            point.imageLength = 2 + p;
            point.image = MakeImageBytes(FuzzBytes(size_t(point.imageLength), uint8_t(10 * m + p)));
            CCrevonAppCore::AppendPoint(member, point);
        }
        CCrevonAppCore::AppendMember(set, member);
        ++m;
    }
    return set;
}
