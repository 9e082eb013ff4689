#pragma once
// The process's resident memory for benchmarks: freed heap memory handed
// back to the system, and the peak resident size reset to the current size
// so that a benchmark's peak is its own and not an earlier one's.

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace peakmemory {

// Hands freed heap memory back to the system, so the next allocations get
// fresh pages.
inline void ReturnFreedMemory()
{
    malloc_trim(0);
}

// A field of /proc/self/status in bytes (VmRSS, VmHWM).
inline uint64_t StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stoull(line.substr(field.size() + 1)) * 1024;
    return 0;
}

// Resets the process's peak resident size to its current size.
inline bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

// Starts a measurement: freed memory goes back and the peak starts from
// the current size. False when the peak cannot be reset.
inline bool StartPeak()
{
    ReturnFreedMemory();
    return ResetPeakMemory();
}

inline double Megabytes(uint64_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// The peak resident size since StartPeak, in MB (of 2^20 bytes).
inline double PeakMegabytes()
{
    return Megabytes(StatusBytes("VmHWM"));
}

}  // namespace peakmemory
