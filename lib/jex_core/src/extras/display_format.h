#pragma once

// The display format language of the text values, over any text of code units (UTF-16 for
// String, bytes for NativeString): a double-quoted literal is copied, "@" writes the whole
// value, "N" nothing, "S<start>.<count>" a cut of the value (no count, or 0, takes the rest);
// any other unit is written followed by "?". isLead tells the first unit of a two-unit
// character, which quoted literals and cuts keep whole: skipping into one skips all of it,
// and a cut with one unit of count left stops before it. Never fails.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace jex::objects::core {

namespace display_format_detail {

// A run of decimal digits from `at` on; any other unit ends it.
template <typename Text>
std::uint64_t readNumber(const Text& text, std::size_t& at) {
    std::uint64_t number = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        number = number * 10 + static_cast<std::uint64_t>(text[at] - '0');
        ++at;
    }
    return number;
}

} // namespace display_format_detail

template <typename Text, typename IsLead>
Text layOutDisplayFormat(const Text& format, const Text& value, IsLead isLead) {
    using Unit = std::decay_t<decltype(format[0])>;
    using display_format_detail::readNumber;
    Text result;
    std::size_t at = 0;
    while (at < format.size()) {
        const Unit c = format[at];
        if (c == Unit('"')) {
            // An unterminated literal runs to the end of the format.
            const std::size_t from = ++at;
            while (at < format.size() && format[at] != Unit('"'))
                at += isLead(format[at]) && at + 1 < format.size() ? 2 : 1;
            result += format.substr(from, at - from);
            if (at < format.size())
                ++at;
        } else if (c == Unit('@')) {
            result += value;
            ++at;
        } else if (c == Unit('N')) {
            ++at;
        } else if (c == Unit('S')) {
            ++at;
            std::uint64_t skip = readNumber(format, at);
            std::uint64_t count = 0;
            if (at < format.size() && format[at] == Unit('.')) {
                ++at;
                count = readNumber(format, at);
            }
            if (count == 0)
                count = std::numeric_limits<std::uint64_t>::max();
            std::size_t from = 0;
            while (skip > 0 && from < value.size()) {
                const bool pair = isLead(value[from]);
                from += pair && from + 1 < value.size() ? 2 : 1;
                skip -= pair && skip > 1 ? 2 : 1;
            }
            std::size_t to = from;
            while (count > 0 && to < value.size()) {
                if (isLead(value[to]) && to + 1 < value.size()) {
                    if (count < 2)
                        break;
                    count -= 2;
                    to += 2;
                } else {
                    --count;
                    ++to;
                }
            }
            result += value.substr(from, to - from);
        } else {
            // Units outside quotes are not part of the language: shown, and flagged.
            result += c;
            result += Unit('?');
            ++at;
        }
    }
    return result;
}

} // namespace jex::objects::core
