#pragma once

// The fixed tables of the String class's width conversions: half-width to full-width, and
// full-width to half-width with and without hiragana. Built while the library loads, read
// only afterwards, so lookups from any thread need no lock (look up with find, never []).
// Voiced and semi-voiced kana are in no table: the conversions join and split their marks.

#include <unordered_map>

namespace jex::objects::core {

class WidthTables {
public:
    using Table = std::unordered_map<char16_t, char16_t>;

    // Half-width ASCII, katakana and punctuation to their full-width forms (158 entries).
    static const Table mHankaku2Zenkaku;
    // The full-width forms and hiragana to half-width (213 entries).
    static const Table mZenkaku2Hankaku;
    // The full-width forms to half-width, hiragana left alone (158 entries).
    static const Table mZenkaku2HankakuExcHira;
};

} // namespace jex::objects::core
