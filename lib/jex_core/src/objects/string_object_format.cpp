// The string display format and the half-width conversion that other class libraries call.

#include <jex_core/objects/string_object.h>

#include "extras/display_format.h"
#include "extras/width_conversion.h"

namespace jex::objects::core {

string_t StringObject::format(ActorContext&, const string_t& format, const string_t& value) {
    // UTF-16 units are laid out one by one: surrogate pairs get no special treatment.
    return layOutDisplayFormat(format, value, [](char16_t) { return false; });
}

string_t StringObject::halfp(const string_t& text, bool flag) { return toHalfWidth(text, flag, false); }

} // namespace jex::objects::core
