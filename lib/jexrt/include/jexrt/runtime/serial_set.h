#pragma once

// A set of nonzero 64-bit serials in one open-addressed table: inserting and erasing allocate
// nothing once the table has grown to the most serials it held at once. Linear probing; an
// erase shifts the entries after it back into the gap, so no slot is ever marked deleted.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jex {

class SerialSet {
public:
    // True when `serial` (nonzero) was not in the set.
    bool insert(std::uint64_t serial) {
        if ((mCount + 1) * 2 > mSlots.size())
            grow();
        std::size_t i = home(serial);
        while (mSlots[i] != 0) {
            if (mSlots[i] == serial)
                return false;
            i = (i + 1) & mask();
        }
        mSlots[i] = serial;
        ++mCount;
        return true;
    }

    // True when `serial` was in the set.
    bool erase(std::uint64_t serial) noexcept {
        if (mCount == 0)
            return false;
        std::size_t i = home(serial);
        while (mSlots[i] != serial) {
            if (mSlots[i] == 0)
                return false;
            i = (i + 1) & mask();
        }
        // Moves back each later entry of the run whose home does not lie between the gap and it.
        std::size_t gap = i;
        for (std::size_t j = (i + 1) & mask(); mSlots[j] != 0; j = (j + 1) & mask()) {
            const std::size_t at = home(mSlots[j]);
            if (((j - at) & mask()) >= ((j - gap) & mask())) {
                mSlots[gap] = mSlots[j];
                gap = j;
            }
        }
        mSlots[gap] = 0;
        --mCount;
        return true;
    }

    bool contains(std::uint64_t serial) const noexcept {
        if (mCount == 0)
            return false;
        for (std::size_t i = home(serial); mSlots[i] != 0; i = (i + 1) & mask()) {
            if (mSlots[i] == serial)
                return true;
        }
        return false;
    }

    std::size_t size() const noexcept { return mCount; }
    // Keeps the table.
    void clear() noexcept {
        for (std::uint64_t& slot : mSlots)
            slot = 0;
        mCount = 0;
    }

private:
    std::size_t mask() const noexcept { return mSlots.size() - 1; }
    std::size_t home(std::uint64_t serial) const noexcept {
        // Fibonacci hashing: serials are mostly consecutive numbers.
        return static_cast<std::size_t>((serial * 0x9E3779B97F4A7C15ull) >> mShift);
    }
    void grow() {
        std::vector<std::uint64_t> old;
        old.swap(mSlots);
        const std::size_t size = old.empty() ? 16 : old.size() * 2;
        mSlots.assign(size, 0);
        mShift = 64;
        for (std::size_t s = size; s > 1; s >>= 1)
            --mShift;
        mCount = 0;
        for (const std::uint64_t serial : old) {
            if (serial != 0)
                insert(serial);
        }
    }

    std::vector<std::uint64_t> mSlots;
    std::size_t mCount = 0;
    unsigned mShift = 64;
};

} // namespace jex
