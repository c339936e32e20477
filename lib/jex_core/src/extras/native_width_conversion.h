#pragma once

// Full-width and half-width forms of 8-bit texts, one character at a time through the code
// page's own conversions (jex::Mbcs::mbbtombc and mbctombb, which change nothing outside code
// page 932). Under code page 932 the marks of voiced and semi-voiced kana can be joined and
// split as in the String class's conversions (extras/width_conversion.h), here in double-byte
// codes. Both results end before the first NUL byte.

#include <string>

namespace jex::objects::core {

// The full-width form; joinMarks turns a kana followed by a half-width mark into the one
// marked kana, where that kana exists.
std::string nativeToFullWidth(const std::string& text, bool joinMarks);

// The half-width form, hiragana included; withMarks writes the mark of a voiced or
// semi-voiced kana as a half-width mark after its letter instead of dropping it.
std::string nativeToHalfWidth(const std::string& text, bool withMarks);

} // namespace jex::objects::core
