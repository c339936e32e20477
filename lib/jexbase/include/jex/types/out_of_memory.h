#pragma once

// Running out of memory for a script value (a text or byte string grown past what memory or
// Qt can hold) is an error that a script can catch, never the end of the process: the system
// error General_UnknownError, naming the size that was asked for.

#include <jex/types/exception.h>

#include <QArrayData>

#include <cstdint>
#include <exception>
#include <limits>

namespace jex {

// The largest text (in UTF-16 units) and byte string that Qt holds: one allocation of at most
// the largest int, with Qt's header and the terminating zero.
constexpr std::uint64_t kMaxTextSize =
    (std::uint64_t(std::numeric_limits<int>::max()) - sizeof(QArrayData)) / sizeof(char16_t) - 1;
constexpr std::uint64_t kMaxBinarySize = std::uint64_t(std::numeric_limits<int>::max()) - sizeof(QArrayData) - 1;

enum class MemoryUnit { TextUnits, Bytes };

// "out of memory for a text of N characters" or "out of memory for N bytes".
[[nodiscard]] jex_exception outOfMemory(std::uint64_t size, MemoryUnit unit);
// The size is not known: "out of memory".
[[nodiscard]] jex_exception outOfMemory();
// What a native failure that is no jex_exception becomes where a script, or the subscriber of a
// task, must hear of it: std::bad_alloc is outOfMemory(), any other General_UnknownError with its
// text, and one that is no std::exception General_UnknownError alone.
[[nodiscard]] jex_exception nativeFailure(const std::exception_ptr& failure);

} // namespace jex
