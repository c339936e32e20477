#pragma once

// Helpers for tests of the base library's value types: readable failure output, value
// identity and a scoped conversion mode.

#include <jex/types/conversion_mode.h>
#include <jex/types/date.h>
#include <jex/types/fixed.h>
#include <jex/types/primitive.h>

#include <cmath>
#include <ostream>
#include <string>

namespace jex {

// gtest finds these through argument-dependent lookup, so they live in the types' namespace.

inline void PrintTo(const Primitive& v, std::ostream* os) {
    *os << v.toHRString().toUtf8();
}

inline void PrintTo(const date_t& v, std::ostream* os) {
    *os << (v.empty() ? std::string("<null date>") : v->toString(Qt::ISODateWithMs).toStdString());
}

// The text form and the raw count.
inline void PrintTo(const fixed_t& v, std::ostream* os) {
    *os << v.toString().toUtf8() << " (raw " << v.internalValue() << ")";
}

} // namespace jex

namespace jex::test {

// Same type and same value; two NaN numbers count as the same here.
inline bool sameValue(const Primitive& a, const Primitive& b) {
    if (a.type() != b.type())
        return false;
    if (a.isNumber() && std::isnan(a.getNumber()))
        return std::isnan(b.getNumber());
    return a == b;
}

// Sets the calling thread's conversion mode for one scope.
using ModeScope = ConversionModeScope;

} // namespace jex::test
