#pragma once

#include <algorithm>
#include <cstddef>

namespace jex {

// The capacity a vector that is out of room takes next: half as much again as it has, and at
// least `needed`. Doubling leaves up to half of a long vector's storage unused (a third on
// average) for as long as it lives; growing by half leaves at most a third (a fifth on
// average), for about half as many moves again of the elements. Long lists of script objects
// (children, array cells) grow this way, one element at a time.
inline std::size_t grownCapacity(std::size_t capacity, std::size_t needed) noexcept {
    return std::max(needed, capacity + capacity / 2 + 1);
}

} // namespace jex
