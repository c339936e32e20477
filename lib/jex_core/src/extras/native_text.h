#pragma once

// Character units of 8-bit texts in the process's multibyte code page (jex::Mbcs): a lead
// byte and the byte after it are one double-byte character, counting 1 unit, or 2 when
// `wide` is set; every other byte is a character of 1 unit. A lead byte in the last position
// is a character of one byte, but still counts as double-byte.

#include <cstdint>
#include <string>

namespace jex::objects::core {

// The position reached by advancing `units` from `from` (a character boundary). A count that
// ends inside a double-byte character takes the whole character; 0 or less does not move.
std::size_t advanceUnits(const std::string& text, std::size_t from, std::int64_t units, bool wide);

// The units of the whole text.
std::int64_t countUnits(const std::string& text, bool wide);

// The text with every run of white space (bytes 9 to 13 and blanks) inside it turned into one
// blank and the white space at both ends dropped.
std::string collapseWhiteSpace(const std::string& text);

} // namespace jex::objects::core
