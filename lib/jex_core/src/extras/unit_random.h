#pragma once

// The random numbers of the Math class: one MT19937 generator for the process, seeded once
// from the platform's random device. Actors on several threads draw from it, so every draw
// takes the generator's lock.

#include <cstdint>

namespace jex::objects::core {

// The next number in [0, 1) from the process's generator.
double drawUnitInterval();

// Two 32-bit draws as one double in [0, 1): (low + high * 2^32) / 2^64. The sum of the top
// draws rounds to 2^64, which would give 1.0; those few give the largest double below 1.
double unitIntervalFromDraws(std::uint32_t low, std::uint32_t high) noexcept;

} // namespace jex::objects::core
