#pragma once

// The value of one hexadecimal digit, as the readers of text formats take it (JSON escapes,
// percent escapes, HTTP chunk sizes).

namespace jex {

// 0 to 15 for '0' to '9', 'a' to 'f' and 'A' to 'F'; -1 for any other character.
constexpr int hexDigitValue(char32_t c) noexcept {
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'a' && c <= U'f')
        return int(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return int(c - U'A') + 10;
    return -1;
}

} // namespace jex
