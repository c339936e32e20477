#pragma once

// What the spreadsheet control's property bindings share: the control behind a bound object,
// and integers and flags as script values.

#include <jex_compat/objects/sspread_base_object.h>

#include <cstdint>

namespace jex::objects::compatible {

inline SSpreadBaseObject& spreadOf(IJEXObject* o) {
    return *static_cast<SSpreadBaseObject*>(o);
}

inline Variant spreadInteger(std::int64_t v) {
    return Variant(Primitive::Integer(v));
}

inline Variant spreadBoolean(bool v) {
    return Variant(Primitive::Boolean(v));
}

} // namespace jex::objects::compatible
