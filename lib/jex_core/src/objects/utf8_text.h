#pragma once

// UTF-8 as Qt's decoder takes it: well-formed sequences (no overlong forms, no surrogates,
// nothing past U+10FFFF, none cut short), and their text.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jex::objects::core {

// The byte order mark in UTF-8, which Qt's decoder drops at the start of a text.
inline constexpr std::string_view kByteOrderMark("\xEF\xBB\xBF", 3);

// The length of the well-formed sequence at p, whose first byte is 0x80 or more; 0 for none.
inline std::size_t utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    const std::size_t left = static_cast<std::size_t>(end - p);
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return left >= 2 && cont(p[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !cont(p[1]) || !cont(p[2]))
            return 0;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !cont(p[1]) || !cont(p[2]) || !cont(p[3]))
            return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

// The offset of the first byte that starts no well-formed sequence; -1 when there is none.
inline std::ptrdiff_t firstUtf8Fault(const char* bytes, std::size_t size) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes);
    const auto* p = begin;
    const auto* const end = p + size;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const std::size_t length = utf8SequenceLength(p, end);
        if (length == 0)
            return p - begin;
        p += length;
    }
    return -1;
}

// The text of the bytes, every byte order mark in it kept: Qt's decoder drops one at the start.
inline QString decodedUtf8(const char* bytes, std::size_t size) {
    std::size_t marks = 0;
    while (size - marks * 3 >= 3 && std::string_view(bytes + marks * 3, 3) == kByteOrderMark)
        ++marks;
    const QString rest = QString::fromUtf8(bytes + marks * 3, static_cast<int>(size - marks * 3));
    if (marks == 0)
        return rest;
    return QString(static_cast<int>(marks), QChar(u'\uFEFF')) + rest;
}

} // namespace jex::objects::core
