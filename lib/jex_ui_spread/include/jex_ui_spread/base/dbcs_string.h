#pragma once

// A text measured in the process's ANSI code page, for the byte-counting worksheet functions
// (LENB, LEFTB, MIDB, RIGHTB, REPLACEB, FINDB). Each UTF-16 unit's width is taken once, when
// the text is set; a byte position that falls inside a character cuts that character out and
// puts one space on the side of the cut.

#include <jex/types/string.h>

#include <cstdint>
#include <vector>

namespace jex {

class dbcs_string_t {
public:
    using size_type = std::uint64_t;
    static constexpr size_type npos = string_t::npos;

    dbcs_string_t() = default;
    explicit dbcs_string_t(const string_t& text);
    explicit dbcs_string_t(string_t&& text);
    dbcs_string_t(const dbcs_string_t&) = default;
    dbcs_string_t(dbcs_string_t&&) noexcept = default;
    dbcs_string_t& operator=(const dbcs_string_t&) = default;
    dbcs_string_t& operator=(dbcs_string_t&&) noexcept = default;
    dbcs_string_t& operator=(const string_t& text);
    dbcs_string_t& operator=(string_t&& text);

    // Sets the text and measures it.
    void assign(const string_t& text);
    void assign(string_t&& text);

    const string_t& str() const noexcept { return _str; }
    operator const string_t&() const noexcept { return _str; }

    // UTF-16 units.
    size_type size() const noexcept { return _str.size(); }
    size_type len() const noexcept { return _str.size(); }
    size_type lenB() const noexcept { return _lenB; }
    bool empty() const noexcept { return _str.empty(); }

    // By character: left and right count code points, mid and find UTF-16 units.
    string_t left(size_type n) const;
    string_t right(size_type n) const;
    string_t mid(size_type pos, size_type n = npos) const;
    size_type find(const string_t& needle, size_type start = 0) const;

    // By byte (offsets from 0).
    string_t leftB(size_type n) const;
    string_t rightB(size_type n) const;
    string_t midB(size_type pos, size_type n) const;
    string_t replaceB(size_type pos, size_type n, const string_t& text) const;
    // The byte offset of the first match at or after the character that holds byte start.
    size_type findB(const string_t& needle, size_type start = 0) const;

private:
    // The byte offset where unit k starts (lenB at or past the end).
    size_type to_mbcs_pos(size_type k) const;
    // The unit at byte offset p: the one p lies inside (split) or the one starting at p.
    size_type from_mbcs_pos(size_type p, bool* split) const;
    void updateMbcsInfo();

    string_t _str;
    std::vector<size_type> _mbcsInfo;
    size_type _lenB = 0;
};

} // namespace jex
