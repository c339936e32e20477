#pragma once

#include <jex/types/string.h>

#include <cstdint>

namespace jex::compiler::common {

// A 1-based line and column for messages; (0, 0) means "no position".
class LinePosition {
public:
    constexpr LinePosition() noexcept = default;
    constexpr LinePosition(std::int64_t line, std::int64_t col) noexcept : mLine(line), mCol(col) {}

    constexpr std::int64_t line() const noexcept { return mLine; }
    constexpr std::int64_t col() const noexcept { return mCol; }
    constexpr bool empty() const noexcept { return mLine == 0 && mCol == 0; }

    // "line, column", e.g. "3, 14".
    string_t toString() const;

    friend constexpr bool operator==(LinePosition a, LinePosition b) noexcept {
        return a.mLine == b.mLine && a.mCol == b.mCol;
    }
    friend constexpr bool operator!=(LinePosition a, LinePosition b) noexcept { return !(a == b); }

private:
    std::int64_t mLine = 0;
    std::int64_t mCol = 0;
};

} // namespace jex::compiler::common
