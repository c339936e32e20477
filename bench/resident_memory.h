#pragma once

// The process's resident memory as Linux counts it, for the benchmarks that report memory.

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace jex::bench {

// Kilobytes of the resident set: current, and the peak since the last reset.
struct ResidentMemory {
    std::int64_t rssKb = 0;
    std::int64_t peakKb = 0;
};

inline ResidentMemory readResidentMemory() {
    ResidentMemory m;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:")
            status >> m.rssKb;
        else if (key == "VmHWM:")
            status >> m.peakKb;
        status.ignore(1 << 12, '\n');
    }
    return m;
}

// Bytes the heap hands out at the moment, small blocks and mapped ones.
inline double heapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// Starts a new peak from the current resident set.
inline void resetPeakResidentMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// How far the resident set's peak rose above the resident set at construction, in MiB: the
// memory a benchmark needed beyond what the process held before it. The heap's free pages go
// back to the system first, so that what an earlier benchmark freed is not counted as reused.
class PeakGrowth {
public:
    PeakGrowth() : mStartKb((malloc_trim(0), readResidentMemory().rssKb)) { resetPeakResidentMemory(); }
    double mib() const { return double(readResidentMemory().peakKb - mStartKb) / 1024.0; }

private:
    std::int64_t mStartKb;
};

} // namespace jex::bench
