#pragma once

// Values the spreadsheet control's members declare a number or a colour for: a text that reads
// as no number (or null, where no null is declared), an integer the control's 32 bits cannot
// hold, and a text that names no colour and is no number are refused with the control's
// warning, where the runtime's conversion would have taken them for 0 or wrapped them round.

#include "objects/sspread_members.h"

#include <jexrt/runtime/variant.h>

#include <vector>

namespace jex::objects::compatible {

// Whether a declared type ("int", "int?", "num?" ...) is a number, an integer, and whether it
// takes null.
bool spreadNumberType(const char16_t* declared);
bool spreadIntegerType(const char16_t* declared);
bool spreadNullableType(const char16_t* declared);
// Whether the property holds a colour: a colour's name, "#RRGGBB" or a colour table's number.
bool spreadColourProperty(const SpreadProperty& property);

// What a method's argument at a position takes.
enum class SpreadParameter {
    Other,
    Number,      // a number the control takes as it is
    Integer,     // an integer the control keeps in 32 bits
    WideInteger, // an integer the control keeps or compares in 64 bits (item data, indexes)
    Colour,
};
// By argument position, for every signature of the method: a number where each declares one,
// an integer where each declares an integer, a colour where each names one.
std::vector<SpreadParameter> spreadParameters(const SpreadMethod& method);

// Whether the value is one that a number declared can not take: a text that reads as no finite
// number, or null where `nullable` is false.
bool spreadNoNumber(const Variant& value, bool nullable);
// Whether the value, taken as an integer, lies outside what 32 signed bits hold.
bool spreadBeyond32Bits(const Variant& value);
// Whether the value, taken as an integer, lies outside first..last.
bool spreadIntegerOutside(const Variant& value, double first, double last);
// Whether the value is a text that names no colour and reads as no number.
bool spreadNoColour(const Variant& value);
// The value as its warning names it: its text, or "null".
string_t spreadRefusedText(const Variant& value);

} // namespace jex::objects::compatible
