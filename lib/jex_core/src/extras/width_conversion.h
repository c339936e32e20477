#pragma once

// Full-width and half-width forms of Japanese text, one UTF-16 unit at a time through the
// width tables. Full-width kana with a voiced or semi-voiced mark become a half-width letter
// and, on request, a half-width mark; the full-width direction can join a letter and the
// half-width mark after it back into one kana. Pure functions over shared read-only tables,
// safe from any thread.

#include <jex/types/string.h>

namespace jex::objects::core {

// The half-width form. withMarks keeps the marks of voiced and semi-voiced kana as separate
// half-width marks (otherwise they are dropped); keepHiragana leaves every hiragana as it is.
string_t toHalfWidth(const string_t& text, bool withMarks, bool keepHiragana);

// The full-width form. joinMarks turns a letter followed by a half-width mark into the one
// marked kana, where that kana exists.
string_t toFullWidth(const string_t& text, bool joinMarks);

} // namespace jex::objects::core
