#pragma once

// The display format language of numbers and fixed-point decimals: a digit template with
// integer and fraction places, grouping, sign and currency elements, switches and quoted
// literal text. Both value kinds share the scan of the format and the assembly of the result;
// they differ in how the digits are obtained and rounded and in the leading "MI" sign. The
// formatting never fails: unknown characters are echoed with "?"; a format that a script hands
// to toString is checked first by requireKnownCharacters. Stateless, any thread.

#include <jex/types/fixed.h>
#include <jex/types/string.h>

#include <QLocale>

#include <cstdint>

namespace jex::objects::core::numberformat {

// The number form. `decimals` is the fraction width that "*" asks for (-1: none); without
// `hasValue` a format containing "N" gives the empty text; `negative` makes a zero count as
// negative; `showPlus` shows the positive sign at an "MI" element; a nonzero `literalMask`
// replaces every character of quoted text; without `keepTrailingZeros` fraction zeros at
// "9" places are dropped. `compatMode` puts a blank at a leading "MI" of a value that is not
// negative.
string_t formatNumber(const QLocale& locale, bool compatMode, const string_t& format, double value,
                      std::int64_t decimals, bool hasValue, bool negative, bool showPlus, char16_t literalMask,
                      bool keepTrailingZeros);

// The fixed-point form: at most four fraction digits, cut to the template instead of rounded;
// "*" always keeps the decimal point; fraction zeros at "9" places are always dropped.
string_t formatFixed(const QLocale& locale, bool compatMode, const string_t& format, fixed_t value);

// The position of the first character outside quoted text that the language does not know
// ("#", a lower-case letter, an "M" without its "I"); -1 when there is none.
int unknownCharacter(const string_t& format);

// Throws MethodAccess_InvalidArgs, naming the character and its position, when the format holds
// a character that the language does not know: outside compatibility mode a script's format
// is refused rather than written as a garbled text. Compatible scripts keep the echo.
void requireKnownCharacters(bool compatMode, const string_t& format);

} // namespace jex::objects::core::numberformat
