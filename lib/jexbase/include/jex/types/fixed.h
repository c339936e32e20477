#pragma once

#include <jex/types/string.h>

#include <cstddef>
#include <cstdint>

namespace jex {

// The exact decimal of the script language: a signed 64-bit count of ten-thousandths.
// Addition, subtraction, multiplication, negation and fromInteger wrap on 64-bit
// overflow; division by zero raises the arithmetic error of the system.
class fixed_t {
public:
    // Raw units in one whole: the value 1 has the count 10000.
    static constexpr std::int64_t SCALE = 10000;

    constexpr fixed_t() noexcept : mValue(0) {}
    constexpr fixed_t(const fixed_t&) noexcept = default;
    constexpr fixed_t(fixed_t&&) noexcept = default;
    fixed_t& operator=(const fixed_t&) noexcept = default;
    fixed_t& operator=(fixed_t&&) noexcept = default;

    static constexpr fixed_t fromInteger(std::int64_t value) noexcept { return fixed_t(_wrapMul(value, SCALE)); }
    static constexpr fixed_t fromInternalValue(std::int64_t raw) noexcept { return fixed_t(raw); }
    // Rounds half away from zero to four places; NaN, infinities and values outside
    // the range give the count -2^63, as every double-to-integer conversion of the
    // system does.
    static fixed_t fromNumber(double value) noexcept;
    // Reads an optional "-", integer digits and up to four fraction digits after "."
    // and ignores the rest; a null pointer or unreadable text gives 0.
    static fixed_t fromString(const char16_t* text) noexcept;
    static fixed_t fromString(const string_t& text) noexcept { return fromString(text.c_str()); }

    constexpr std::int64_t internalValue() const noexcept { return mValue; }
    constexpr std::int64_t toInteger() const noexcept { return mValue / SCALE; }
    constexpr double toNumber() const noexcept { return static_cast<double>(mValue) / 10000.0; }
    // Decimal text without grouping or trailing fraction zeros: 12.5, -0.0001, 3.
    string_t toString() const;
    constexpr bool empty() const noexcept { return mValue == 0; }

    // 64-bit FNV-1a over the count's bytes in little-endian order.
    constexpr std::size_t hash() const noexcept {
        std::uint64_t h = 0xCBF29CE484222325ull;
        const auto raw = static_cast<std::uint64_t>(mValue);
        for (int shift = 0; shift < 64; shift += 8) {
            h ^= (raw >> shift) & 0xFFu;
            h *= 0x100000001B3ull;
        }
        return static_cast<std::size_t>(h);
    }

    static constexpr fixed_t min() noexcept { return fixed_t(INT64_MIN); }
    static constexpr fixed_t max() noexcept { return fixed_t(INT64_MAX); }

    constexpr fixed_t operator+() const noexcept { return *this; }
    constexpr fixed_t operator-() const noexcept { return fixed_t(_wrapSub(0, mValue)); }

    constexpr fixed_t operator+(fixed_t rhs) const noexcept { return fixed_t(_wrapAdd(mValue, rhs.mValue)); }
    constexpr fixed_t operator-(fixed_t rhs) const noexcept { return fixed_t(_wrapSub(mValue, rhs.mValue)); }

    // Truncated toward zero to four places. Split into whole and fraction parts so that
    // the result is exact whenever it fits, without a wider intermediate.
    constexpr fixed_t operator*(fixed_t rhs) const noexcept {
        const std::int64_t a = mValue, b = rhs.mValue;
        const std::int64_t aFrac = a % SCALE, bFrac = b % SCALE;
        return fixed_t(_wrapAdd(_wrapAdd(_wrapMul(a / SCALE, bFrac), aFrac * bFrac / SCALE), _wrapMul(a, b / SCALE)));
    }

    // Truncated toward zero to four places; a quotient beyond the range saturates at
    // min() or max(). Raises SYS::Arithmetic_DividedByZero for a zero divisor.
    fixed_t operator/(fixed_t rhs) const;
    // The remainder of the whole-number quotient, with the sign of the dividend (as
    // fmod): 5.5 % 2 is 1.5. Raises SYS::Arithmetic_DividedByZero for a zero divisor.
    fixed_t operator%(fixed_t rhs) const;

    constexpr bool operator==(fixed_t rhs) const noexcept { return mValue == rhs.mValue; }
    constexpr bool operator!=(fixed_t rhs) const noexcept { return mValue != rhs.mValue; }
    constexpr bool operator<(fixed_t rhs) const noexcept { return mValue < rhs.mValue; }
    constexpr bool operator<=(fixed_t rhs) const noexcept { return mValue <= rhs.mValue; }
    constexpr bool operator>(fixed_t rhs) const noexcept { return mValue > rhs.mValue; }
    constexpr bool operator>=(fixed_t rhs) const noexcept { return mValue >= rhs.mValue; }

private:
    constexpr explicit fixed_t(std::int64_t raw) noexcept : mValue(raw) {}

    // Two's-complement wrapping without signed overflow.
    static constexpr std::int64_t _wrapAdd(std::int64_t a, std::int64_t b) noexcept {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
    }
    static constexpr std::int64_t _wrapSub(std::int64_t a, std::int64_t b) noexcept {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
    }
    static constexpr std::int64_t _wrapMul(std::int64_t a, std::int64_t b) noexcept {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
    }

    std::int64_t mValue;
};

} // namespace jex
