#include <jex/types/fixed.h>

namespace jex {

namespace {

constexpr bool isDigit(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}

} // namespace

fixed_t fixed_t::fromString(const char16_t* text) noexcept {
    if (!text)
        return fixed_t();
    // The text is terminated by a zero unit, which no rule below accepts, so the scan
    // needs no length. Unsigned arithmetic gives the 64-bit wrap-around on overflow.
    const char16_t* p = text;
    const bool negative = *p == u'-';
    if (negative)
        ++p;
    std::uint64_t whole = 0;
    for (; isDigit(*p); ++p)
        whole = whole * 10 + static_cast<std::uint64_t>(*p - u'0');
    std::uint64_t fraction = 0;
    if (*p == u'.') {
        ++p;
        int digits = 0;
        for (; digits < 4 && isDigit(*p); ++digits, ++p)
            fraction = fraction * 10 + static_cast<std::uint64_t>(*p - u'0');
        for (; digits < 4; ++digits)
            fraction *= 10;
    }
    std::uint64_t raw = whole * SCALE + fraction;
    if (negative)
        raw = 0 - raw;
    return fixed_t(static_cast<std::int64_t>(raw));
}

string_t fixed_t::toString() const {
    char16_t buf[24]; // longest text: "-922337203685477.5808"
    std::size_t n = 0;
    if (mValue < 0)
        buf[n++] = u'-';
    // The magnitude as unsigned, so that -2^63 needs no special case.
    const std::uint64_t magnitude = mValue < 0 ? 0 - static_cast<std::uint64_t>(mValue)
                                               : static_cast<std::uint64_t>(mValue);
    char16_t reversed[20];
    int count = 0;
    for (std::uint64_t whole = magnitude / SCALE; count == 0 || whole != 0; whole /= 10)
        reversed[count++] = static_cast<char16_t>(u'0' + whole % 10);
    while (count != 0)
        buf[n++] = reversed[--count];
    auto fraction = static_cast<unsigned>(magnitude % SCALE);
    if (fraction != 0) {
        buf[n++] = u'.';
        for (unsigned place = 1000; fraction != 0; place /= 10) {
            buf[n++] = static_cast<char16_t>(u'0' + fraction / place);
            fraction %= place;
        }
    }
    return string_t(buf, n);
}

} // namespace jex
