#pragma once

// The short road of "+" between two texts (the common "prefix" + text): both operands read
// where they lie and joined by the value model's own +=, the result left in the left
// operand's stack cell when it lies there. The general road would copy both operands out of
// their cells, join them and push a new cell; the joined text is the same. Anything that is
// not two plain texts answers false with nothing taken.

#include "fast_operands.h"

namespace jex::vm {

[[gnu::always_inline]] inline const Primitive* heldText(const Variant* value) noexcept {
    return value && value->isString() ? &value->testedPrimitive() : nullptr;
}

// Operand source 0 (the right operand), or the left one from source 1, as a text read in
// place; `depth` is the stack depth below what has been read so far.
[[gnu::always_inline]] inline const Primitive* textOperand(const StackFrame& frame, compiler::jex5::OpFlags source,
                                                           std::uint32_t var, const Primitive* constant,
                                                           std::size_t& depth) noexcept {
    using compiler::jex5::OpFlags;
    switch (source) {
    case OpFlags::None:
        return depth == 0 ? nullptr : heldText(frame.calcStack[--depth].plainValue());
    case OpFlags::In0Variable:
    case OpFlags::In1Variable:
        return heldText(slotValue(frame.mVariableStack[var]));
    case OpFlags::In0Constant:
    case OpFlags::In1Constant:
        return constant->isString() ? constant : nullptr;
    default:
        return nullptr;
    }
}

inline bool textSumInPlace(StackFrame& frame, const DecodedInstruction& d) {
    using compiler::jex5::OpFlags;
    EvaluationStack& stack = frame.calcStack;
    std::size_t depth = stack.size();
    const bool rightPopped = (d.flags & OpFlags::In0Mask) == OpFlags::None;
    const Primitive* right = textOperand(frame, d.flags & OpFlags::In0Mask, d.var0, d.constant, depth);
    if (!right)
        return false;
    const OpFlags leftSource = d.flags & OpFlags::In1Mask;
    if (leftSource == OpFlags::None) {
        // The left cell lies under the right one (when that was popped): it takes the sum.
        Variant* left = depth == 0 ? nullptr : stack[depth - 1].plainValue();
        if (!left || !left->isString())
            return false;
        left->getPrimitive() += *right;
        if (rightPopped)
            stack.pop_back();
        return true;
    }
    const Primitive* left = textOperand(frame, leftSource, d.var1, d.constant1, depth);
    if (!left)
        return false;
    Primitive sum = *left;
    sum += *right;
    if (rightPopped)
        stack.pop_back();
    stack.emplace_back(Variant(std::move(sum)));
    return true;
}

} // namespace jex::vm
