#pragma once

// Values the spreadsheet control's members declare a number for: a text that reads as no number
// (or null, where no null is declared) is refused with the control's warning, where the
// runtime's conversion would have taken it for 0.

#include "objects/sspread_members.h"

#include <jexrt/runtime/variant.h>

#include <vector>

namespace jex::objects::compatible {

// Whether a declared type ("int", "int?", "num?" ...) is a number, and whether it takes null.
bool spreadNumberType(const char16_t* declared);
bool spreadNullableType(const char16_t* declared);

// By argument position: whether every signature of the method declares a number there.
std::vector<bool> spreadNumberParameters(const SpreadMethod& method);

// Whether the value is one that a number declared can not take: a text that reads as no finite
// number, or null where `nullable` is false.
bool spreadNoNumber(const Variant& value, bool nullable);
// The value as its warning names it: its text, or "null".
string_t spreadRefusedText(const Variant& value);

} // namespace jex::objects::compatible
