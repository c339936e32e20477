#pragma once

namespace jex::compiler::common {

// The value of one hexadecimal digit, or -1 when the unit is none.
inline int hexValue(char16_t c) noexcept {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace jex::compiler::common
