#pragma once

#include <QChar>

namespace jex {

// A letter or digit as path names know them: anything from U+0100 up, and below it only the
// upper- and lower-case letters and the decimal digits.
inline bool isNameLetter(QChar c) {
    return c.unicode() >= 0x100 || c.isLower() || c.isUpper() || c.isDigit();
}

} // namespace jex
