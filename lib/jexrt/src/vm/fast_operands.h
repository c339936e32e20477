#pragma once

// The short road of the operators, increments and conditional jumps: plain integers and
// booleans read where they lie (a value cell of the evaluation stack, an unbound variable, a
// constant) and results written in place, so that integer arithmetic on locals builds no
// cell and calls nothing. Anything else answers false and takes the general road, which
// gives the same results by the value model's rules.

#include "compound_operator.h"

#include <jexrt/vm/executable.h>
#include <jexrt/vm/evaluation_stack.h>
#include <jexrt/vm/stack_frame.h>
#include <jexrt/vm/variable.h>

#include <jexrt/runtime/variant.h>

#include <jexc/jex5/opcode.h>

#include <jex/types/primitive.h>

#include <cstdint>
#include <vector>

namespace jex::vm {

// The counter after a relative jump; the addition wraps, and a counter past the section's
// end simply ends the run at the next step.
inline std::uint32_t relative(std::uint32_t pc, std::int32_t offset) noexcept {
    return pc + static_cast<std::uint32_t>(offset);
}

// Pushes an integer or boolean value cell, built in place from the scalar.
[[gnu::always_inline]] inline void pushInteger(EvaluationStack& stack, long long value) {
    stack.emplace_back().plainValue()->getPrimitive().setInteger(value);
}

[[gnu::always_inline]] inline void pushBoolean(EvaluationStack& stack, bool value) {
    stack.emplace_back().plainValue()->getPrimitive().setBoolean(value);
}

// The value a variable holds in place; null for a strong binding, read only through a copy.
[[gnu::always_inline]] inline const Variant* slotValue(const StackFrame::VariableSlot& slot) noexcept {
    if (slot.boundVariant)
        return slot.boundVariant;
    if (slot.boundStrong)
        return nullptr;
    return &slot.value;
}

// An unbound variable that takes any value unchanged: a write is a plain assignment of its
// own value, with nothing to convert and nothing to notify.
[[gnu::always_inline]] inline bool plainSlot(const StackFrame::VariableSlot& slot) noexcept {
    return !slot.boundVariant && !slot.boundStrong && slot.typeResolved && slot.type.isUnspecified();
}

// Assigns a value, an integer over an integer without the general assignment's release and
// rebuild.
[[gnu::always_inline]] inline void assignValue(Variant& to, const Variant& from) {
    if (from.isInteger() && to.isInteger())
        to.getPrimitive().setInteger(from.getPrimitive().getInteger());
    else
        to = from;
}

// The same, taking the value from a cell that is given up.
[[gnu::always_inline]] inline void assignValue(Variant& to, Variant&& from) {
    if (from.isInteger() && to.isInteger())
        to.getPrimitive().setInteger(from.getPrimitive().getInteger());
    else
        to = std::move(from);
}

[[gnu::always_inline]] inline bool heldInteger(const Variant* value, long long& out) noexcept {
    if (!value || !value->isInteger())
        return false;
    out = value->getPrimitive().getInteger();
    return true;
}

// Both operands of a two-operand instruction when they are plain integers, read in place
// without taking them (nothing can run script code then): the right one from source 0, the
// left one from source 1, a popped left one lying under a popped right one.
[[gnu::always_inline]] inline bool integerOperands(const StackFrame& frame, const DecodedInstruction& d, long long& left,
                            long long& right) noexcept {
    using compiler::jex5::OpFlags;
    const EvaluationStack& stack = frame.calcStack;
    std::size_t depth = stack.size();
    switch (d.flags & OpFlags::In0Mask) {
    case OpFlags::None:
        if (depth == 0 || !heldInteger(stack[--depth].plainValue(), right))
            return false;
        break;
    case OpFlags::In0Variable:
        if (!heldInteger(slotValue(frame.mVariableStack[d.var0]), right))
            return false;
        break;
    case OpFlags::In0Constant:
        if (!d.constant->isInteger())
            return false;
        right = d.constant->getInteger();
        break;
    default:
        return false;
    }
    switch (d.flags & OpFlags::In1Mask) {
    case OpFlags::None:
        return depth != 0 && heldInteger(stack[depth - 1].plainValue(), left);
    case OpFlags::In1Variable:
        return heldInteger(slotValue(frame.mVariableStack[d.var1]), left);
    case OpFlags::In1Constant:
        if (!d.constant1->isInteger())
            return false;
        left = d.constant1->getInteger();
        return true;
    default:
        return false;
    }
}

// Pops the operands that integerOperands read from the evaluation stack.
[[gnu::always_inline]] inline void dropIntegerOperands(StackFrame& frame, const DecodedInstruction& d) noexcept {
    using compiler::jex5::OpFlags;
    if ((d.flags & OpFlags::In0Mask) == OpFlags::None)
        frame.calcStack.pop_back();
    if ((d.flags & OpFlags::In1Mask) == OpFlags::None)
        frame.calcStack.pop_back();
}

// Leaves an integer result in place of the operands that integerOperands read: over the left
// one when it lies on the stack (an integer value cell), pushed otherwise.
[[gnu::always_inline]] inline void replaceIntegerOperands(StackFrame& frame, const DecodedInstruction& d, long long result) {
    using compiler::jex5::OpFlags;
    EvaluationStack& stack = frame.calcStack;
    if ((d.flags & OpFlags::In0Mask) == OpFlags::None)
        stack.pop_back();
    if ((d.flags & OpFlags::In1Mask) == OpFlags::None) {
        stack.back().plainValue()->getPrimitive().setInteger(result);
        return;
    }
    pushInteger(stack, result);
}

// Integers up to 2^53 convert to doubles exactly, so their remainder is the one the value
// model computes in doubles.
constexpr long long kExactInDouble = 1LL << 53;

// -2^53 <= value <= 2^53, in one unsigned comparison.
constexpr bool exactInDouble(long long value) noexcept {
    return static_cast<unsigned long long>(value) + static_cast<unsigned long long>(kExactInDouble) <=
           2 * static_cast<unsigned long long>(kExactInDouble);
}

// The integer result of `left kind right`, as the value model gives it, when it is an integer
// that needs no other type: false on overflow (the model goes to numbers), for division
// (always a number) and for a zero or inexact remainder.
[[gnu::always_inline]] inline bool integerArithmetic(long long left, long long right, int kind, long long& out) noexcept {
    switch (kind) {
    case kCompoundAdd:
        return !__builtin_add_overflow(left, right, &out);
    case kCompoundSubtract:
        return !__builtin_sub_overflow(left, right, &out);
    case kCompoundMultiply:
        return !__builtin_mul_overflow(left, right, &out);
    case kCompoundRemainder:
        if (right == 0 || !exactInDouble(left) || !exactInDouble(right))
            return false;
        out = left % right;
        return true;
    default:
        return false;
    }
}

// Two integer operands combined by the compound operator `kind` and left in their place;
// false, with nothing taken, when the operands or the result are not plain integers.
[[gnu::always_inline]] inline bool integerArithmeticInPlace(StackFrame& frame, const DecodedInstruction& d, int kind) {
    long long left = 0;
    long long right = 0;
    long long result = 0;
    if (!integerOperands(frame, d, left, right) || !integerArithmetic(left, right, kind, result))
        return false;
    replaceIntegerOperands(frame, d, result);
    return true;
}

// The same for an operator whose result the STO after it pops into a variable: stored at
// once into a plain variable, moving the counter `pc` (past the operator) over the STO too,
// or left on the stack for the STO otherwise.
[[gnu::always_inline]] inline bool integerArithmeticToVariable(StackFrame& frame, const DecodedInstruction& d, int kind,
                                                               std::uint32_t& pc) {
    long long left = 0;
    long long right = 0;
    long long result = 0;
    if (!integerOperands(frame, d, left, right) || !integerArithmetic(left, right, kind, result))
        return false;
    StackFrame::VariableSlot& slot = frame.mVariableStack[(&d)[1].var];
    if (!plainSlot(slot)) {
        replaceIntegerOperands(frame, d, result);
        return true;
    }
    dropIntegerOperands(frame, d);
    if (slot.value.isInteger())
        slot.value.getPrimitive().setInteger(result);
    else
        slot.value = Primitive::Integer(result);
    frame.pc = ++pc;
    return true;
}

// The integer a step of `kind` gives, false on overflow (the model goes to numbers).
[[gnu::always_inline]] inline bool integerIncrement(long long value, int kind, long long& out) noexcept {
    if (kind == kPreIncrement || kind == kPostIncrement)
        return !__builtin_add_overflow(value, 1LL, &out);
    return !__builtin_sub_overflow(value, 1LL, &out);
}

// The boolean that a comparison left on top of the evaluation stack, read in place and
// popped; false, with nothing taken, for an empty stack or another kind of operand.
[[gnu::always_inline]] inline bool popPlainBoolean(StackFrame& frame, bool& out) noexcept {
    if (frame.calcStack.empty())
        return false;
    const Variant* value = frame.calcStack.back().plainValue();
    if (!value || !value->isBoolean())
        return false;
    out = value->getPrimitive().getBoolean();
    frame.calcStack.pop_back();
    return true;
}

// The same for a jump whose operand may come from elsewhere: false for any other source.
[[gnu::always_inline]] inline bool popPlainBoolean(StackFrame& frame, const DecodedInstruction& d, bool& out) noexcept {
    using compiler::jex5::OpFlags;
    return (d.flags & OpFlags::In0Mask) == OpFlags::None && popPlainBoolean(frame, out);
}

} // namespace jex::vm
