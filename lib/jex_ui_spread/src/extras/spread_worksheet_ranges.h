#pragma once

// Range arguments of the worksheet functions: a reference argument names cells when its object
// is a range object, which a cell, row or column object is too.

#include <jex_ui_spread/objects/spread_range_object.h>

#include <jexrt/runtime/variant.h>

namespace jex::objects::spread {

// The range a reference argument names; null for a value and for any other object.
inline const SpreadRangeObject* rangeArgument(const Variant& argument) {
    return dynamic_cast<const SpreadRangeObject*>(argument.object());
}

} // namespace jex::objects::spread
