// Escapes in string literals: resolving them for the literal's value and writing them for
// messages and dumps.

#include "hex_digit.h"

#include <jexc/common/token.h>

#include <QString>

#include <cstdint>

namespace jex::compiler::common {

namespace {

// Exactly `digits` hex digits at p, all before end; -1 when they are not there.
std::int32_t readFixedHex(const char16_t* p, const char16_t* end, int digits) noexcept {
    if (end - p < digits)
        return -1;
    std::int32_t value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = hexValue(p[i]);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

// The braced form {h...} at p (p on the opening brace): 1 to 8 hex digits and nothing else
// up to the closing brace. Returns the position after the brace, or null when it does not read.
const char16_t* readBracedHex(const char16_t* p, const char16_t* end, char32_t& codePoint) noexcept {
    const char16_t* digits = p + 1;
    const char16_t* close = digits;
    while (close < end && *close != u'}')
        ++close;
    const auto count = close - digits;
    if (close == end || count < 1 || count > 8)
        return nullptr;
    std::uint32_t value = 0;
    for (const char16_t* q = digits; q < close; ++q) {
        const int d = hexValue(*q);
        if (d < 0)
            return nullptr;
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    codePoint = value;
    return close + 1;
}

} // namespace

string_t Token::toString() const {
    if (type != TokenType::String || !text || range.distance() < 2)
        return {};
    // Between the opening quote and the last unit, which is taken for the closing quote even
    // when the text ended before one.
    const char16_t* p = begin() + 1;
    const char16_t* const end = begin() + range.distance() - 1;
    string_t out;
    out.reserve(static_cast<string_t::size_type>(range.distance()));
    while (p < end) {
        const char16_t c = *p;
        if (c == 0)
            break;
        if (c != u'\\') {
            out += c;
            ++p;
            continue;
        }
        if (p + 1 >= end || p[1] == 0)
            break;
        const char16_t e = p[1];
        const char16_t* escape = p + 1; // where a failed escape resumes as plain text
        switch (e) {
        case u'\\':
            out += u'\\';
            p += 2;
            continue;
        case u'n':
            out += u'\n';
            p += 2;
            continue;
        case u'r':
            out += u'\r';
            p += 2;
            continue;
        case u't':
            out += u'\t';
            p += 2;
            continue;
        case u'x': {
            const std::int32_t v = readFixedHex(p + 2, end, 2);
            if (v < 0)
                break;
            if (v != 0)
                out += static_cast<char16_t>(v);
            p += 4;
            continue;
        }
        case u'u': {
            if (p + 2 >= end)
                break;
            if (p[2] == 0)
                return out;
            if (p[2] == u'{') {
                char32_t cp = 0;
                const char16_t* after = readBracedHex(p + 2, end, cp);
                if (!after)
                    break;
                out += QString::fromUcs4(&cp, 1);
                p = after;
                continue;
            }
            const std::int32_t v = readFixedHex(p + 2, end, 4);
            if (v < 0)
                break;
            if (v != 0)
                out += static_cast<char16_t>(v);
            p += 6;
            continue;
        }
        default:
            out += e;
            p += 2;
            continue;
        }
        // A u or x escape that does not read: drop the backslash, read the rest as text.
        p = escape;
    }
    return out;
}

string_t Token::toEscapedString(const string_t& s) {
    string_t out;
    out.reserve(s.size());
    for (const char16_t c : s) {
        switch (c) {
        case u'\t':
            out += u"\\t";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace jex::compiler::common
