// Equality and the three-way comparison of the script language.

#include <jex/types/primitive.h>

#include "primitive_operands.h"

#include <cmath>
#include <string>

namespace jex {

namespace {

template <class T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int sign(int v) noexcept {
    return (v > 0) - (v < 0);
}

// A NaN orders after every other number and level with another NaN, so that a sort over
// numbers is well defined.
int compareNumbers(double a, double b) noexcept {
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    if (a == b)
        return 0;
    const bool aNaN = std::isnan(a);
    return aNaN == std::isnan(b) ? 0 : (aNaN ? 1 : -1);
}

// Integers meet fixed values exactly: their 10000-fold may not fit in 64 bits, and a
// wrapped count would order 2^62 level with 0.
__int128 fixedUnits(const Primitive& p) {
    if (p.isInteger())
        return static_cast<__int128>(p.getInteger()) * fixed_t::SCALE;
    return p.toFixed().internalValue();
}

int compareFixed(const Primitive& a, const Primitive& b) {
    return threeWay(fixedUnits(a), fixedUnits(b));
}

} // namespace

bool Primitive::operator==(const Primitive& rhs) const {
    switch (calcOperandTypeForBinaryOperation(mType, rhs.mType, true)) {
    case Type::Null:
        return mType <= Type::Null && rhs.mType <= Type::Null;
    case Type::Boolean:
        return toBoolean() == rhs.toBoolean();
    case Type::Integer:
        return toInteger() == rhs.toInteger();
    case Type::Number:
        return toNumber() == rhs.toNumber();
    case Type::Fixed:
        return compareFixed(*this, rhs) == 0;
    case Type::Date: {
        date_t a, b;
        return detail::dateOperand(*this, a) == detail::dateOperand(rhs, b);
    }
    case Type::String: {
        string_t a, b;
        return detail::textOperand(*this, a) == detail::textOperand(rhs, b);
    }
    case Type::NativeString: {
        std::string a, b;
        return detail::nativeOperand(*this, a) == detail::nativeOperand(rhs, b);
    }
    case Type::Binary: {
        binary_t a, b;
        return detail::bytesOperand(*this, a) == detail::bytesOperand(rhs, b);
    }
    default:
        JEX_UNKNOWN_PRIMITIVE_TYPE();
    }
}

int Primitive::compare(const Primitive& rhs) const {
    Type t = calcOperandTypeForBinaryOperation(mType, rhs.mType, true);
    // The promotion lets a right-hand boolean turn a numeric comparison into a boolean one,
    // so 2 would be level with true while true orders before 2. An order has to look the
    // same from both sides: a boolean meets a numeric type as 0 or 1.
    if (t == Type::Boolean && mType != rhs.mType)
        t = mType == Type::Boolean ? rhs.mType : mType;
    switch (t) {
    case Type::Null: {
        const bool a = mType <= Type::Null;
        const bool b = rhs.mType <= Type::Null;
        return a == b ? 0 : (a ? -1 : 1);
    }
    case Type::Boolean:
        return threeWay(toBoolean(), rhs.toBoolean());
    case Type::Integer:
        return threeWay(toInteger(), rhs.toInteger());
    case Type::Number:
        return compareNumbers(toNumber(), rhs.toNumber());
    case Type::Fixed:
        return compareFixed(*this, rhs);
    case Type::Date: {
        date_t a, b;
        const date_t& l = detail::dateOperand(*this, a);
        const date_t& r = detail::dateOperand(rhs, b);
        return l == r ? 0 : (l < r ? -1 : 1);
    }
    case Type::String: {
        string_t a, b;
        return sign(detail::textOperand(*this, a).compare(detail::textOperand(rhs, b)));
    }
    case Type::NativeString: {
        // std::string compares its bytes as unsigned char, then the shorter one first.
        std::string a, b;
        return sign(detail::nativeOperand(*this, a).compare(detail::nativeOperand(rhs, b)));
    }
    case Type::Binary: {
        binary_t a, b;
        return detail::bytesOperand(*this, a).compare(detail::bytesOperand(rhs, b));
    }
    default:
        JEX_UNKNOWN_PRIMITIVE_TYPE();
    }
}

} // namespace jex
