#include "region_spans.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace jex::vm::region_spans {

namespace {

constexpr std::uintptr_t kGiB = std::uintptr_t(1) << 30;
// The system maps below 2^47 by itself on x86-64: a stretch above would be reached by hints alone.
constexpr std::uintptr_t kUserTop = std::uintptr_t(1) << 47;
// A free stretch narrower than this is no place for spans.
constexpr std::uintptr_t kLeastStretch = std::uintptr_t(1) << 40;
// Slots whose start was taken by something else before a region came are passed over; after
// this many in a row the stretch is given up for the region.
constexpr int kTriedSlots = 8;

constexpr int kProtection = PROT_READ | PROT_WRITE;
constexpr int kFlags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;

std::uintptr_t roundUp(std::uintptr_t value, std::uintptr_t to) { return (value + to - 1) / to * to; }

// Maps exactly [at, at + bytes), never over another mapping.
bool mapAt(std::uintptr_t at, std::size_t bytes) noexcept {
    void* const wanted = reinterpret_cast<void*>(at);
    void* const got = ::mmap(wanted, bytes, kProtection, kFlags | MAP_FIXED_NOREPLACE, -1, 0);
    if (got == MAP_FAILED)
        return false;
    // A system that does not know the flag takes the address as a hint only.
    if (got != wanted) {
        ::munmap(got, bytes);
        return false;
    }
    return true;
}

// The widest free stretch of the address space below kUserTop, between two mappings of
// /proc/self/maps (or below the first); false when the map cannot be read.
bool widestFreeStretch(std::uintptr_t& start, std::uintptr_t& end) {
    std::FILE* const maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return false;
    const auto least = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)) * 16;
    std::uintptr_t previousEnd = least;
    start = end = 0;
    char line[512];
    bool atLineStart = true;
    while (std::fgets(line, sizeof line, maps)) {
        const bool whole = std::strchr(line, '\n') != nullptr;
        unsigned long from = 0, to = 0;
        if (atLineStart && std::sscanf(line, "%lx-%lx", &from, &to) == 2 && from < kUserTop) {
            if (from > previousEnd && from - previousEnd > end - start) {
                start = previousEnd;
                end = from;
            }
            if (to > previousEnd)
                previousEnd = to;
        }
        atLineStart = whole;
    }
    std::fclose(maps);
    return end > start;
}

// The slots of the stretch: handed out from its start, those given back first again.
class Stretch {
public:
    static Stretch& instance() {
        static Stretch stretch;
        return stretch;
    }

    bool take(std::size_t bytes, std::size_t first, Span& span) {
        const std::lock_guard<std::mutex> lock(mLock);
        if (!mLooked) {
            mLooked = true;
            find(bytes);
        }
        if (mStride == 0 || bytes > mStride)
            return false;
        for (int tried = 0; tried < kTriedSlots; ++tried) {
            std::size_t slot = 0;
            if (!mFree.empty()) {
                slot = mFree.back();
                mFree.pop_back();
            } else if (mNext < mSlots) {
                slot = mNext++;
            } else {
                return false;
            }
            const std::uintptr_t base = mStart + slot * mStride;
            if (mapAt(base, first)) {
                span = Span{reinterpret_cast<void*>(base), first, slot};
                return true;
            }
            // Something of the process's own lies there: the slot is not used again.
        }
        return false;
    }

    void give(std::size_t slot) {
        const std::lock_guard<std::mutex> lock(mLock);
        mFree.push_back(slot);
    }

private:
    void find(std::size_t bytes) {
        std::uintptr_t start = 0, end = 0;
        if (!widestFreeStretch(start, end) || end - start < kLeastStretch)
            return;
        // Its middle half: far from both of its ends, which what the system maps grows from.
        mStart = roundUp(start + (end - start) / 4, kGiB);
        const std::uintptr_t last = start + (end - start) / 4 * 3;
        // Each span with unbacked room after it, so that no two ever touch.
        mStride = roundUp(bytes, kGiB) + kGiB;
        mSlots = last > mStart ? (last - mStart) / mStride : 0;
        if (mSlots == 0)
            mStride = 0;
    }

    std::mutex mLock;
    bool mLooked = false;
    std::uintptr_t mStart = 0;
    std::size_t mStride = 0;
    std::size_t mSlots = 0;
    std::size_t mNext = 0;
    std::vector<std::size_t> mFree;
};

} // namespace

Span take(std::size_t bytes, std::size_t first) {
    Span span;
    if (Stretch::instance().take(bytes, first, span))
        return span;
    // No slot: a span where the system puts it, wholly backed (it cannot grow in place), and
    // under a tight limit at least its first bytes.
    for (const std::size_t size : {bytes, first}) {
        void* const range = ::mmap(nullptr, size, kProtection, kFlags, -1, 0);
        if (range != MAP_FAILED)
            return Span{range, size, kApart};
    }
    throw std::bad_alloc();
}

bool extend(Span& span, std::size_t backed) noexcept {
    if (span.slot == kApart || backed <= span.backed)
        return backed <= span.backed;
    if (!mapAt(reinterpret_cast<std::uintptr_t>(span.base) + span.backed, backed - span.backed))
        return false;
    span.backed = backed;
    return true;
}

void shrink(Span& span, std::size_t backed) noexcept {
    if (span.slot == kApart || backed >= span.backed)
        return;
    ::munmap(static_cast<char*>(span.base) + backed, span.backed - backed);
    span.backed = backed;
}

void give(Span& span) noexcept {
    if (!span.base)
        return;
    ::munmap(span.base, span.backed);
    // Without memory for the list of free slots the slot is not used again.
    if (span.slot != kApart) {
        try {
            Stretch::instance().give(span.slot);
        } catch (const std::bad_alloc&) {
        }
    }
    span = Span();
}

} // namespace jex::vm::region_spans
