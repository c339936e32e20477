#pragma once

// The arithmetic that the operator, compound-assignment and increment instructions share:
// which primitive operator a kind stands for, and the previous generation's remainder rule.

#include <jex/types/assert.h>
#include <jex/types/primitive.h>

#include <cmath>

namespace jex::vm {

// The compound kinds as instructions encode them (operand 0 of COMP_STO and COMP_SET).
enum CompoundKind : int {
    kCompoundAdd = 0,
    kCompoundSubtract = 1,
    kCompoundMultiply = 2,
    kCompoundDivide = 3,
    kCompoundRemainder = 4,
};

// The increment kinds (operand 0 of INCR_STO and INCR_SET).
enum IncrementKind : int {
    kPreIncrement = 0,
    kPostIncrement = 1,
    kPreDecrement = 2,
    kPostDecrement = 3,
};

// target op= value. The executable rejects other kinds when it decodes the instruction.
inline void applyCompound(Primitive& target, const Primitive& value, int kind) {
    switch (kind) {
    case kCompoundAdd:
        target += value;
        return;
    case kCompoundSubtract:
        target -= value;
        return;
    case kCompoundMultiply:
        target *= value;
        return;
    case kCompoundDivide:
        target /= value;
        return;
    case kCompoundRemainder:
        target %= value;
        return;
    default:
        JEX_ASSERT_X(false, "compound kind");
    }
}

// The integer step of an increment kind: the increments are kinds 0 and 1, the decrements 2
// and 3.
constexpr int incrementStep(int kind) noexcept { return kind <= kPostIncrement ? 1 : -1; }

// Whether the kind delivers the value from before the step.
inline bool deliversOldValue(int kind) noexcept {
    return kind == kPostIncrement || kind == kPostDecrement;
}

// Steps the target by the integer 1, with the primitive's type rules.
inline void applyIncrement(Primitive& target, int kind) {
    static const Primitive one = Primitive::Integer(1);
    switch (kind) {
    case kPreIncrement:
    case kPostIncrement:
        target += one;
        return;
    case kPreDecrement:
    case kPostDecrement:
        target -= one;
        return;
    default:
        JEX_ASSERT_X(false, "increment kind");
    }
}

// The previous generation gave 0 where a remainder had no value.
inline void nanToZero(Primitive& value) noexcept {
    if (value.isNumber() && std::isnan(value.getNumber()))
        value = Primitive::Integer(0);
}

} // namespace jex::vm
