// The string display format and the half-width conversion that other class libraries call.

#include <jex_core/objects/string_object.h>

#include "extras/width_conversion.h"

#include <cstdint>

namespace jex::objects::core {

namespace {

using size_type = string_t::size_type;

// Reads a run of decimal digits from `at` on; any other character ends it.
std::uint64_t readNumber(const string_t& text, size_type& at) {
    std::uint64_t number = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        number = number * 10 + static_cast<std::uint64_t>(text[at] - u'0');
        ++at;
    }
    return number;
}

} // namespace

string_t StringObject::format(ActorContext&, const string_t& format, const string_t& value) {
    string_t result;
    size_type at = 0;
    while (at < format.size()) {
        const char16_t c = format[at];
        switch (c) {
        case u'"': {
            // A quoted literal; an unterminated one runs to the end of the format.
            const size_type close = format.find(u'"', at + 1);
            const size_type end = close == string_t::npos ? format.size() : close;
            result += format.substr(at + 1, end - at - 1);
            at = close == string_t::npos ? end : end + 1;
            break;
        }
        case u'@':
            result += value;
            ++at;
            break;
        case u'N':
            ++at;
            break;
        case u'S': {
            ++at;
            const std::uint64_t start = readNumber(format, at);
            std::uint64_t count = 0;
            if (at < format.size() && format[at] == u'.') {
                ++at;
                count = readNumber(format, at);
            }
            // A count of 0, or none, takes the rest of the value.
            if (start < value.size()) {
                const std::uint64_t rest = value.size() - start;
                result += value.substr(start, count == 0 || count > rest ? rest : count);
            }
            break;
        }
        default:
            // Characters outside quotes are not part of the language: shown, and flagged.
            result += c;
            result += u'?';
            ++at;
            break;
        }
    }
    return result;
}

string_t StringObject::halfp(const string_t& text, bool flag) { return toHalfWidth(text, flag, false); }

} // namespace jex::objects::core
