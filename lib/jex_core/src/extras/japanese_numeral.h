#pragma once

// Numbers written in Japanese numerals, as on forms and documents: with the place units of
// the myriad system (一万二千三百四十五), with the formal digits and units (壱萬弐千参百四拾五),
// or digit by digit (一二三四五). Texts for values too large to write are returned, not raised.

#include <jex/types/string.h>

namespace jex::objects::core {

enum class NumeralStyle {
    Common = 1, // place units, common digits; also every unknown display type
    Formal = 2, // place units, formal digits 壱 弐 参 and units 拾 萬
    Digits = 3, // digit by digit, no units
};

// The style of a script's display type number.
NumeralStyle numeralStyle(int displayType);

// The value rounded half up to a whole number and written in the style.
string_t japaneseNumeral(double value, NumeralStyle style);

} // namespace jex::objects::core
