#include "extras/native_text.h"

#include <jex/types/mbcs.h>

namespace jex::objects::core {

std::size_t advanceUnits(const std::string& text, std::size_t from, std::int64_t units, bool wide) {
    std::size_t at = from;
    while (units > 0 && at < text.size()) {
        if (Mbcs::ismbblead(static_cast<unsigned char>(text[at]))) {
            units -= wide ? 2 : 1;
            at += at + 1 < text.size() ? 2 : 1;
        } else {
            --units;
            ++at;
        }
    }
    return at;
}

std::int64_t countUnits(const std::string& text, bool wide) {
    std::int64_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (Mbcs::ismbblead(static_cast<unsigned char>(text[at]))) {
            units += wide ? 2 : 1;
            at += 2;
        } else {
            ++units;
            ++at;
        }
    }
    return units;
}

std::string collapseWhiteSpace(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::string result;
    result.reserve(text.size());
    bool gap = false;
    for (const char c : text) {
        if (blank(c)) {
            gap = !result.empty();
            continue;
        }
        if (gap)
            result += ' ';
        gap = false;
        result += c;
    }
    return result;
}

} // namespace jex::objects::core
