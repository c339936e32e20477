#pragma once

// The short road of the operators, increments and conditional jumps: plain integers and
// booleans read where they lie (a value cell of the evaluation stack, an unbound variable, a
// constant) and results written in place, so that integer arithmetic on locals builds no
// cell and calls nothing. Anything else answers false and takes the general road, which
// gives the same results by the value model's rules. `Stack` is a frame's evaluation stack
// (evaluation_stack.h) or a window call's (window.h): the cell operations of both are alike.

#include "compound_operator.h"
#include "dispatch_roads.h"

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
template <class Stack>
[[gnu::always_inline]] inline void pushInteger(Stack& stack, long long value) {
    stack.pushInteger(value);
}

template <class Stack>
[[gnu::always_inline]] inline void pushBoolean(Stack& stack, bool value) {
    stack.pushVoid().setBoolean(value);
}

// Whether a LOAD that is not of an integer pushed the variable's object itself: a frame's stack
// leaves every such value to StackFrame::loadSlot; a window call's (window.h) copies a reference.
template <class Stack>
[[gnu::always_inline]] inline bool pushedReference(Stack&, const Variable&) noexcept {
    return false;
}

// Whether `count` more cells fit on the stack before a push raises its overflow: on a frame's
// stack always, as the overflow leaves the instruction to the frame's catch, which sets the
// stack's depth; a window call's (window.h) says.
template <class Stack>
[[gnu::always_inline]] inline bool fitsCells(const Stack&, std::size_t) noexcept {
    return true;
}

// Two integers pushed where fitsCells found room for them: a frame's stack pushes as ever.
template <class Stack>
[[gnu::always_inline]] inline void pushFittingIntegers(Stack& stack, long long first, long long second) {
    pushInteger(stack, first);
    pushInteger(stack, second);
}

// The value a variable holds in place; null for a strong binding, read only through a copy,
// and for a value kept unboxed, whose object a read makes.
[[gnu::always_inline]] inline const Variant* slotValue(const Variable& slot) noexcept {
    if (const Variant* plain = slot.plainValue(); __builtin_expect(plain != nullptr, true))
        return plain;
    if (slot.isTyped())
        return slot.typedUnboxed() ? nullptr : &slot.ownValue();
    if (const StackFrame::VariableRecord* record = slot.variableRecord()) {
        if (record->boundVariant)
            return record->boundVariant;
        if (record->boundStrong)
            return nullptr;
    }
    return &slot.ownValue();
}

// The slot at a byte offset kept for the roads (the slot operands of RegisterInstruction).
[[gnu::always_inline]] inline Variable& slotAt(Variable* vars,
                                                               std::uint32_t offset) noexcept {
    return *reinterpret_cast<Variable*>(reinterpret_cast<char*>(vars) + offset);
}

[[gnu::always_inline]] inline const Variable& slotAt(const Variable* vars,
                                                                     std::uint32_t offset) noexcept {
    return *reinterpret_cast<const Variable*>(reinterpret_cast<const char*>(vars) + offset);
}

// Whether an integer can be written over the value in place: one that owns nothing to
// release. Void is the first value of a result and of a fresh variable.
[[gnu::always_inline]] inline bool takesIntegerInPlace(const Variant& to) noexcept {
    return to.isInteger() || to.isVoid();
}

// Assigns a value, an integer over an integer or void without the general assignment's
// release and rebuild.
[[gnu::always_inline]] inline void assignValue(Variant& to, const Variant& from) {
    if (from.isInteger() && takesIntegerInPlace(to))
        to.testedPrimitive().setInteger(from.testedPrimitive().getInteger());
    else
        to = from;
}

// The same, taking the value from a cell that is given up.
[[gnu::always_inline]] inline void assignValue(Variant& to, Variant&& from) {
    if (from.isInteger() && takesIntegerInPlace(to))
        to.testedPrimitive().setInteger(from.testedPrimitive().getInteger());
    else
        to = std::move(from);
}

// Writes an integer into a plain variable.
[[gnu::always_inline]] inline void storeInteger(Variable& slot, long long value) {
    Variant& held = slot.ownValue();
    if (held.isInteger())
        held.testedPrimitive().setInteger(value);
    else
        held = Primitive::Integer(value);
}

[[gnu::always_inline]] inline bool heldInteger(const Variant* value, long long& out) noexcept {
    if (!value || !value->isInteger())
        return false;
    out = value->testedPrimitive().getInteger();
    return true;
}

// Where an operand of a two-operand instruction lies, as a road knows it: one known source,
// or any source, read from the instruction.
enum class Source : std::uint8_t { Any, Stack, Variable, Constant };

// The operands read in either form of an instruction: the register form of the dispatch loop's
// roads, and the decoded form of the handlers, which try the same short road first.
template <int Index>
[[gnu::always_inline]] inline OperandSource operandSource(const RegisterInstruction& d) noexcept {
    return d.source<Index>();
}

template <int Index>
[[gnu::always_inline]] inline OperandSource operandSource(const DecodedInstruction& d) noexcept {
    using compiler::jex5::OpFlags;
    switch (d.flags & (Index == 0 ? OpFlags::In0Mask : OpFlags::In1Mask)) {
    case OpFlags::None:
        return OperandSource::Stack;
    case OpFlags::In0Variable:
    case OpFlags::In1Variable:
        return OperandSource::Variable;
    case OpFlags::In0Constant:
    case OpFlags::In1Constant:
        return OperandSource::Constant;
    default:
        return OperandSource::Other;
    }
}

template <int Index>
[[gnu::always_inline]] inline const Variable& operandSlot(const Variable* vars,
                                                                          const RegisterInstruction& d) noexcept {
    return slotAt(vars, static_cast<std::uint32_t>(d.operand<Index>()));
}

template <int Index>
[[gnu::always_inline]] inline const Variable& operandSlot(const Variable* vars,
                                                                          const DecodedInstruction& d) noexcept {
    return vars[Index == 0 ? d.var0 : d.var1];
}

// A register form's constant operand is an integer by construction.
template <int Index>
[[gnu::always_inline]] inline bool constantInteger(const RegisterInstruction& d, long long& out) noexcept {
    out = d.operand<Index>();
    return true;
}

template <int Index>
[[gnu::always_inline]] inline bool constantInteger(const DecodedInstruction& d, long long& out) noexcept {
    const Primitive& constant = Index == 0 ? *d.constant : *d.constant1;
    if (!constant.isInteger())
        return false;
    out = constant.getInteger();
    return true;
}

// Whether operand `Index` (0 the right one, 1 the left one) lies on the evaluation stack.
template <int Index, Source S, class I>
[[gnu::always_inline]] inline bool popped(const I& d) noexcept {
    if constexpr (S == Source::Any)
        return operandSource<Index>(d) == OperandSource::Stack;
    else
        return S == Source::Stack;
}

// Operand `Index` when it is a plain integer, read in place from source S; `top` walks down
// the stack cells that the operands read.
template <int Index, Source S, class I, class Stack>
[[gnu::always_inline]] inline bool integerOperand(const Stack& stack, const Variable*& top,
                                                  const Variable* vars, const I& d,
                                                  long long& out) noexcept {
    if constexpr (S == Source::Any) {
        switch (operandSource<Index>(d)) {
        case OperandSource::Stack:
            return integerOperand<Index, Source::Stack>(stack, top, vars, d, out);
        case OperandSource::Variable:
            return integerOperand<Index, Source::Variable>(stack, top, vars, d, out);
        case OperandSource::Constant:
            return constantInteger<Index>(d, out);
        default:
            return false;
        }
    } else if constexpr (S == Source::Stack) {
        return top != stack.begin() && heldInteger((--top)->plainValue(), out);
    } else if constexpr (S == Source::Variable) {
        return heldInteger(slotValue(operandSlot<Index>(vars, d)), out);
    } else {
        return constantInteger<Index>(d, out);
    }
}

// Both operands of a two-operand instruction when they are plain integers, read in place
// without taking them (nothing can run script code then): the right one from source 0, the
// left one from source 1, a popped left one lying under a popped right one.
template <Source Right = Source::Any, Source Left = Source::Any, class I, class Stack>
[[gnu::always_inline]] inline bool integerOperands(const Stack& stack, const Variable* vars,
                                                   const I& d, long long& left,
                                                   long long& right) noexcept {
    const Variable* top = stack.end();
    return integerOperand<0, Right>(stack, top, vars, d, right) && integerOperand<1, Left>(stack, top, vars, d, left);
}

[[gnu::always_inline]] inline bool integerOperands(const StackFrame& frame, const DecodedInstruction& d,
                                                   long long& left, long long& right) noexcept {
    return integerOperands(frame.calcStack, frame.mVariableStack.data(), d, left, right);
}

// Pops the operands that integerOperands read from the evaluation stack: integer cells, with
// nothing to destroy.
template <Source Right = Source::Any, Source Left = Source::Any, class I, class Stack>
[[gnu::always_inline]] inline void dropIntegerOperands(Stack& stack, const I& d) noexcept {
    if (popped<0, Right>(d))
        stack.dropScalar();
    if (popped<1, Left>(d))
        stack.dropScalar();
}

// Leaves an integer result in place of the operands that integerOperands read: over the left
// one when it lies on the stack (an integer value cell), pushed otherwise.
template <Source Right, Source Left, class I, class Stack>
[[gnu::always_inline]] inline void replaceIntegerOperands(Stack& stack, const I& d,
                                                          long long result) {
    if (popped<0, Right>(d))
        stack.dropScalar();
    if (popped<1, Left>(d)) {
        stack.back().plainValue()->testedPrimitive().setInteger(result);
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

// The integer result of `left Kind right`, as the value model gives it, when it is an integer
// that needs no other type: false on overflow (the model goes to numbers), for division
// (always a number) and for a zero or inexact remainder. A right operand known to be a 32-bit
// integer (a register form's constant) is exact in doubles.
template <int Kind, bool RightInInt32 = false>
[[gnu::always_inline]] inline bool integerArithmeticOf(long long left, long long right, long long& out) noexcept {
    if constexpr (Kind == kCompoundAdd) {
        return !__builtin_add_overflow(left, right, &out);
    } else if constexpr (Kind == kCompoundSubtract) {
        return !__builtin_sub_overflow(left, right, &out);
    } else if constexpr (Kind == kCompoundMultiply) {
        return !__builtin_mul_overflow(left, right, &out);
    } else if constexpr (Kind == kCompoundRemainder) {
        if (right == 0 || !exactInDouble(left) || (!RightInInt32 && !exactInDouble(right)))
            return false;
        out = left % right;
        return true;
    } else {
        return false;
    }
}

// The same for a kind read at run time.
[[gnu::always_inline]] inline bool integerArithmetic(long long left, long long right, int kind, long long& out) noexcept {
    switch (kind) {
    case kCompoundAdd:
        return integerArithmeticOf<kCompoundAdd>(left, right, out);
    case kCompoundSubtract:
        return integerArithmeticOf<kCompoundSubtract>(left, right, out);
    case kCompoundMultiply:
        return integerArithmeticOf<kCompoundMultiply>(left, right, out);
    case kCompoundRemainder:
        return integerArithmeticOf<kCompoundRemainder>(left, right, out);
    default:
        return false;
    }
}

// The kind of an operator that a road does not know where it is compiled: read from the
// instruction.
constexpr int kAnyKind = -1;

// The operator `d` on two integers, of kind Kind or, for kAnyKind, of the instruction's own kind.
template <int Kind, bool RightInInt32 = false>
[[gnu::always_inline]] inline bool operateOn(const RegisterInstruction& d, long long left, long long right,
                                             long long& out) noexcept {
    if constexpr (Kind == kAnyKind)
        return integerArithmetic(left, right, d.kind, out);
    else
        return integerArithmeticOf<Kind, RightInInt32>(left, right, out);
}

// Two integer operands combined by the compound operator `kind` and left in their place;
// false, with nothing taken, when the operands or the result are not plain integers.
template <Source Right = Source::Any, Source Left = Source::Any, class I, class Stack>
[[gnu::always_inline]] inline bool integerArithmeticInPlace(Stack& stack,
                                                            const Variable* vars, const I& d,
                                                            int kind) {
    long long left = 0;
    long long right = 0;
    long long result = 0;
    if (!integerOperands<Right, Left>(stack, vars, d, left, right) || !integerArithmetic(left, right, kind, result))
        return false;
    replaceIntegerOperands<Right, Left>(stack, d, result);
    return true;
}

[[gnu::always_inline]] inline bool integerArithmeticInPlace(StackFrame& frame, const DecodedInstruction& d, int kind) {
    return integerArithmeticInPlace(frame.calcStack, frame.mVariableStack.data(), d, kind);
}

// The same for an operator whose result the STO after it pops into a variable, its result
// slot: stored at once into a plain variable, the instruction pointer `ip` (past the operator)
// then moved over the STO too, or left on the stack for the STO otherwise.
template <Source Right, Source Left, class Stack>
[[gnu::always_inline]] inline bool arithmeticToVariable(Stack& stack, Variable* vars,
                                                        const RegisterInstruction& d, int kind,
                                                        const RegisterInstruction*& ip) {
    long long left = 0;
    long long right = 0;
    long long result = 0;
    if (!integerOperands<Right, Left>(stack, vars, d, left, right) || !integerArithmetic(left, right, kind, result))
        return false;
    Variable& slot = slotAt(vars, d.result);
    if (!slot.isValue()) {
        replaceIntegerOperands<Right, Left>(stack, d, result);
        return true;
    }
    dropIntegerOperands<Right, Left>(stack, d);
    storeInteger(slot, result);
    ++ip;
    return true;
}

// A LOAD of the variable at `slot`, the operator `inner` after it on operands from the sources
// Right and Left, and the operator `outer` after that on the two results: the one integer they
// leave; false unless every value is a plain integer. Reads only. Inner and Outer are the
// operators' kinds where the road knows them, kAnyKind otherwise.
template <Source Right, Source Left, int Inner = kAnyKind, int Outer = kAnyKind, class Stack>
[[gnu::always_inline]] inline bool loadedAndOperated(const Stack& stack,
                                                     const Variable* vars, std::uint32_t slot,
                                                     const RegisterInstruction& inner,
                                                     const RegisterInstruction& outer, long long& out) noexcept {
    long long loaded = 0;
    long long left = 0;
    long long right = 0;
    long long operand = 0;
    return heldInteger(slotValue(slotAt(vars, slot)), loaded) &&
           integerOperands<Right, Left>(stack, vars, inner, left, right) &&
           operateOn<Inner>(inner, left, right, operand) && operateOn<Outer>(outer, loaded, operand, out);
}

// The same three, their integer pushed; false, with nothing done, otherwise.
template <Source Right, Source Left, class Stack>
[[gnu::always_inline]] inline bool loadAndOperate(Stack& stack, const Variable* vars,
                                                  std::uint32_t slot, const RegisterInstruction& inner,
                                                  const RegisterInstruction& outer) {
    long long result = 0;
    if (!loadedAndOperated<Right, Left>(stack, vars, slot, inner, outer, result))
        return false;
    pushInteger(stack, result);
    return true;
}

// The same three, then the operator `last` on their result (its left operand) and a variable or
// constant (its right one, from the source Held), whose result the STO fused into it stores in a
// plain variable: the five done, or false with nothing done unless every value is a plain
// integer and the variable a plain one. Inner, Outer and Last are the operators' kinds where
// the road knows them.
template <Source Right, Source Left, int Inner = kAnyKind, int Outer = kAnyKind, int Last = kAnyKind,
          Source Held = Source::Any, class Stack>
[[gnu::always_inline]] inline bool loadOperateAndStore(const Stack& stack, Variable* vars,
                                                       std::uint32_t slot, const RegisterInstruction& inner,
                                                       const RegisterInstruction& outer,
                                                       const RegisterInstruction& last) {
    long long value = 0;
    long long held = 0;
    long long result = 0;
    const Variable* top = stack.end(); // unread: the held operand is a variable or a constant
    Variable& to = slotAt(vars, last.result);
    if (!to.isValue() || !loadedAndOperated<Right, Left, Inner, Outer>(stack, vars, slot, inner, outer, value) ||
        !integerOperand<0, Held>(stack, top, vars, last, held) ||
        !operateOn<Last, Held == Source::Constant>(last, value, held, result))
        return false;
    // Storing into the loaded variable ("s = s + ..."), which is known to hold an integer.
    if (last.result == slot)
        to.ownValue().testedPrimitive().setInteger(result);
    else
        storeInteger(to, result);
    return true;
}

// A comparison of two integer operands, its boolean pushed; false, with nothing taken, for
// other operands.
template <Source Right, Source Left, class Test, class Stack>
[[gnu::always_inline]] inline bool compareIntegers(Stack& stack, const Variable* vars,
                                                   const RegisterInstruction& d, Test test) {
    long long left = 0;
    long long right = 0;
    if (!integerOperands<Right, Left>(stack, vars, d, left, right))
        return false;
    dropIntegerOperands<Right, Left>(stack, d);
    pushBoolean(stack, test(left, right));
    return true;
}

// The same for a comparison whose boolean the JT or JF after it pops: taken together with
// that jump, the instruction pointer `ip` (past the comparison, at the jump) then moved
// past the jump or, when `test` holds, to its target, which lies in the section; the
// comparison's result field holds the jump's offset (dispatch_roads.h).
template <Source Right, Source Left, class Test, class Stack>
[[gnu::always_inline]] inline bool compareIntegersAndJump(Stack& stack,
                                                          const Variable* vars,
                                                          const RegisterInstruction& d,
                                                          const RegisterInstruction*& ip, Test test) {
    long long left = 0;
    long long right = 0;
    if (!integerOperands<Right, Left>(stack, vars, d, left, right))
        return false;
    dropIntegerOperands<Right, Left>(stack, d);
    ++ip;
    if (test(left, right))
        ip += static_cast<std::int32_t>(d.result);
    return true;
}

// STO of a value cell into a plain variable.
template <class Stack>
[[gnu::always_inline]] inline bool storeInPlace(Stack& stack, Variable* vars,
                                                const RegisterInstruction& d) {
    if (stack.empty())
        return false;
    Variable& slot = slotAt(vars, d.result);
    Variant* value = stack.back().plainValue();
    if (!value || !slot.isValue())
        return false;
    assignValue(slot.ownValue(), std::move(*value));
    stack.pop_back();
    return true;
}

// INCR_STO of a plain variable holding an integer, its result pushed or dropped as the
// instruction says; false, with nothing changed, for other variables and on overflow (the
// model goes to numbers). The register form holds the step, +1 or -1, as operand 1.
template <class Stack>
[[gnu::always_inline]] inline bool incrementInPlace(Stack& stack, Variable* vars,
                                                    const RegisterInstruction& d) {
    Variable& slot = slotAt(vars, d.result);
    if (!slot.isValue() || !slot.ownValue().isInteger())
        return false;
    Variant* const held = &slot.ownValue();
    const long long before = held->testedPrimitive().getInteger();
    long long after = 0;
    if (__builtin_add_overflow(before, static_cast<long long>(d.operand1), &after))
        return false;
    held->testedPrimitive().setInteger(after);
    if (d.pushesResult())
        pushInteger(stack, deliversOldValue(d.kind) ? before : after);
    return true;
}

// The boolean that a comparison left on top of the evaluation stack, read in place and
// popped; false, with nothing taken, for an empty stack or another kind of operand.
template <class Stack>
[[gnu::always_inline]] inline bool popPlainBoolean(Stack& stack, bool& out) noexcept {
    if (stack.empty())
        return false;
    const Variant* value = stack.back().plainValue();
    if (!value || !value->isBoolean())
        return false;
    out = value->testedPrimitive().getBoolean();
    stack.dropScalar();
    return true;
}

// The same for a jump whose operand may come from elsewhere: false for any other source.
[[gnu::always_inline]] inline bool popPlainBoolean(StackFrame& frame, const DecodedInstruction& d, bool& out) noexcept {
    using compiler::jex5::OpFlags;
    return (d.flags & OpFlags::In0Mask) == OpFlags::None && popPlainBoolean(frame.calcStack, out);
}

} // namespace jex::vm
