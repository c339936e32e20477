#pragma once

// Script values the UI classes' members hand back, and the texts of numbers they write.

#include <jexrt/runtime/variant.h>

#include <QString>

#include <cstdint>

namespace jex::objects::ui {

inline Variant boolean(bool value) {
    return Variant(Primitive::Boolean(value));
}

inline Variant integer(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

// A number in a style or property text: at most six significant digits.
inline QString number(double value) {
    return QString::number(value, 'g', 6);
}

} // namespace jex::objects::ui
