#pragma once

#include <chrono>
#include <cstdint>

namespace jex::context_detail {

// Steady-clock time in nanoseconds, the unit the contexts keep their timestamps in.
inline std::int64_t steadyNowNs() noexcept {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace jex::context_detail
