// Reading numbers out of text. The integer reader and the splitter work in place on the
// caller's units and allocate nothing; they serve the script tokenizer.

#include <jex/types/string.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace jex {

namespace {

inline bool isDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

// Index of the first non-digit at or after `pos`.
inline string_t::size_type skipDigits(const char16_t* str, string_t::size_type len,
                                      string_t::size_type pos) noexcept {
    while (pos < len && isDigit(str[pos]))
        ++pos;
    return pos;
}

inline int readSign(const char16_t* str, string_t::size_type len, string_t::size_type& pos) noexcept {
    if (pos < len && (str[pos] == u'+' || str[pos] == u'-'))
        return str[pos++] == u'-' ? -1 : 1;
    return 0;
}

inline string_t::size_type terminatedLength(const char16_t* str) noexcept {
    return str ? std::char_traits<char16_t>::length(str) : 0;
}

// strtod in the C locale, whatever locale the process has set: script text always uses ".".
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

string_t::size_type string_t::parseNumericalString(const char16_t* str, size_type len, int& sign,
                                                   span_t& integer) noexcept {
    if (!str)
        len = 0;
    size_type pos = 0;
    sign = readSign(str, len, pos);
    const size_type end = skipDigits(str, len, pos);
    integer = {str + pos, end - pos};
    return end;
}

string_t::size_type string_t::parseNumericalString(const char16_t* str, size_type len, int& sign, span_t& integer,
                                                   bool& hasFraction, span_t& fraction, bool& hasExponent,
                                                   int& exponentSign, span_t& exponent) noexcept {
    if (!str)
        len = 0;
    size_type pos = parseNumericalString(str, len, sign, integer);

    hasFraction = pos < len && str[pos] == u'.';
    fraction = {nullptr, 0};
    if (hasFraction) {
        const size_type start = pos + 1;
        pos = skipDigits(str, len, start);
        fraction = {str + start, pos - start};
    }

    hasExponent = pos < len && (str[pos] == u'e' || str[pos] == u'E');
    exponentSign = 0;
    exponent = {nullptr, 0};
    if (hasExponent) {
        ++pos;
        exponentSign = readSign(str, len, pos);
        const size_type start = pos;
        pos = skipDigits(str, len, start);
        exponent = {str + start, pos - start};
    }
    return pos;
}

std::int64_t string_t::toInteger(int sign, const span_t& digits, bool* overflow) noexcept {
    // The flag is cleared here too, so callers that split first never see a stale value.
    bool over = false;
    std::int64_t value = 0;
    for (size_type i = 0; i < digits.second; ++i) {
        const char16_t c = digits.first[i];
        if (!isDigit(c))
            continue;
        std::int64_t product;
        if (__builtin_mul_overflow(value, std::int64_t(10), &product))
            over = true; // product holds the wrapped value
        std::int64_t sum;
        if (product >= 0 && __builtin_add_overflow(product, std::int64_t(c - u'0'), &sum)) {
            over = true;
            value = product; // the digit is dropped
        } else {
            value = product + (c - u'0');
        }
    }
    if (sign < 0) {
        if (value == std::numeric_limits<std::int64_t>::min())
            over = true;
        else
            value = -value;
    }
    if (overflow)
        *overflow = over;
    return value;
}

std::int64_t string_t::toInteger(const char16_t* str, size_type len, bool* overflow) noexcept {
    int sign;
    span_t digits;
    parseNumericalString(str, len, sign, digits);
    return toInteger(sign, digits, overflow);
}

std::int64_t string_t::toInteger() const noexcept { return toInteger(c_str(), size(), nullptr); }

std::int64_t string_t::toInteger(const QString& s) noexcept {
    return toInteger(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_type>(s.size()), nullptr);
}

std::int64_t string_t::toInteger(const char16_t* str) noexcept {
    return toInteger(str, terminatedLength(str), nullptr);
}

double string_t::toNumber(const char16_t* str, size_type len) {
    if (!str || len == 0)
        return 0.0;
    // strtod's grammar in the C locale is pure ASCII and it stops at the first byte outside it,
    // so the ASCII units before the first other unit (or zero unit) are all it can read.
    size_type n = 0;
    while (n < len && str[n] != 0 && str[n] < 0x80)
        ++n;
    char small[64];
    std::string large;
    char* bytes = small;
    if (n + 1 > sizeof(small)) {
        large.resize(n + 1);
        bytes = large.data();
    }
    for (size_type i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(str[i]);
    bytes[n] = '\0';

    char* end = nullptr;
    const int savedErrno = errno;
    errno = 0;
    const double value = strtod_l(bytes, &end, cLocale());
    const bool rangeError = errno == ERANGE;
    errno = savedErrno;
    if (end == bytes)
        return 0.0;
    // Too large for a double gives NaN. Too small is not an error: strtod already returns the
    // nearest subnormal or a zero of the right sign, which is the value the text means.
    if (rangeError && std::isinf(value))
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

double string_t::toNumber() const { return toNumber(c_str(), size()); }

double string_t::toNumber(const QString& s) {
    return toNumber(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_type>(s.size()));
}

double string_t::toNumber(const char16_t* str) { return toNumber(str, terminatedLength(str)); }

} // namespace jex
