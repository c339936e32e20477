#pragma once

#include <cstddef>

namespace jex::detail {

// Splits a name text into parts and hands each (start, length) to take. (Not "emit": Qt
// defines that as an empty macro, which would leave only the comma expression of the call.)
// "::" separates parts; only when the rest of the text has no "::" does a dot separate,
// so dots split only after the last "::" ("a.b::c" is a.b and c, "a::b.c" is a, b, c).
// The first colon decides: "a:b::c" has no "::" separator and stays one part.
// A separator at the very start makes no part, a trailing one makes no empty part,
// and two separators in a row make an empty part between them.
// The next colon and dot positions are remembered while they still lie ahead, so the
// text is scanned once overall, however many parts it has.
template <class Take>
void forEachNamePart(const char16_t* text, std::size_t length, Take&& take) {
    auto findFrom = [text, length](std::size_t from, char16_t unit) {
        while (from < length && text[from] != unit)
            ++from;
        return from;  // length when there is none
    };

    std::size_t colon = findFrom(0, u':');
    std::size_t dot = findFrom(0, u'.');
    std::size_t i = 0;
    while (i < length) {
        if (colon < i)
            colon = findFrom(i, u':');
        std::size_t sep = length;
        std::size_t sepLength = 0;
        if (colon + 1 < length && text[colon + 1] == u':') {
            sep = colon;
            sepLength = 2;
        } else {
            if (dot < i)
                dot = findFrom(i, u'.');
            if (dot < length) {
                sep = dot;
                sepLength = 1;
            }
        }
        if (sepLength == 0) {
            take(text + i, length - i);
            return;
        }
        if (sep != 0)
            take(text + i, sep - i);
        i = sep + sepLength;
    }
}

} // namespace jex::detail
