#pragma once

#include <jex/types/primitive.h>

namespace jex::variant_detail {

// The value that the new object Variant::toReference makes of a primitive other than void and
// null holds, for a declared value class of primitive kind `kind`
// (TypeInfo::unboxablePrimitiveType, not void): the same conversion, with the same errors,
// without making the object.
Primitive boxedValue(Primitive&& value, Primitive::Type kind);

} // namespace jex::variant_detail
