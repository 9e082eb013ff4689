#pragma once
// The process's resident memory from /proc (Linux): the current size, the
// peak, and a reset of the peak to the current size, so each benchmark
// reports its own peak rather than the largest of the run so far.

#include <cstdint>
#include <fstream>
#include <string>

namespace peakmemory {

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

inline double Megabytes(uint64_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace peakmemory
