#pragma once

// The size limit of a binary value: its bytes live in one QByteArray, whose size is a 32-bit
// signed count less its header. Growth is checked against it before it happens, so a count
// never wraps.

#include <jex_core/exceptions/core_errors.h>

#include <QByteArray>
#include <QString>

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

// The stream error of a read or a stream that would need a binary value of more than the
// limit: it names the limit and what was asked.
inline jex_exception beyondBinaryLimit(std::uint64_t size, std::uint64_t added) {
    return exceptions::Core::Stream::General_IOError(string_t(
        QStringLiteral("%1 bytes are more than a binary value holds (%2 bytes)").arg(size + added).arg(kMaxBinaryBytes)));
}

} // namespace jex::objects::core
