#pragma once

// The display format language of numbers and fixed-point decimals: a digit template with
// integer and fraction places, grouping, sign and currency elements, switches and quoted
// literal text. Both value kinds share the scan of the format and the assembly of the result;
// they differ in how the digits are obtained and rounded and in the leading "MI" sign. The
// formatting never fails: unknown characters are echoed with "?", and a format without any
// template character gives the plain number text. Any thread.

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

// Whether the format itself places a sign: it has a sign element ("S", "MI") or is of the free
// form, which writes a negative number's sign. In any other format a negative number takes its
// sign in front of its digits all the same, as no number is shown without its sign.
bool placesSign(const string_t& format);

// The fixed-point form: at most four fraction digits, cut to the template instead of rounded;
// "*" always keeps the decimal point; fraction zeros at "9" places are always dropped.
string_t formatFixed(const QLocale& locale, bool compatMode, const string_t& format, fixed_t value);

// A script's format that holds a character the language does not know ("#", a lower-case
// letter, an "M" without its "I") still gives its text, but the writer may have meant another
// format language: outside compatibility mode one warning names the format, the character and
// what became of it, the first time the process meets that format text, with the `member`
// ("Number.toString") that met it; Number and Fixed share the warned texts. A good format
// costs one scan without allocation or lock.
void warnOfUnknownCharacter(const char* member, bool compatMode, const string_t& format);

} // namespace jex::objects::core::numberformat
