#pragma once

// The size limit of a binary value: its bytes live in one QByteArray, whose size is a 32-bit
// signed count less its header. Growth is checked against it before it happens, so a count
// never wraps.

#include <QByteArray>

#include <cstdint>
#include <limits>

namespace jex::objects::core {

// Qt's largest array allocation, its header and the terminating zero included, is the
// largest signed 32-bit count.
constexpr std::uint64_t kMaxBinaryBytes =
    static_cast<std::uint64_t>(std::numeric_limits<int>::max()) - sizeof(QArrayData) - 1;

// Whether a binary value of `size` bytes can take `added` bytes more.
constexpr bool binaryCanHold(std::uint64_t size, std::uint64_t added) noexcept {
    return size <= kMaxBinaryBytes && added <= kMaxBinaryBytes - size;
}

} // namespace jex::objects::core
