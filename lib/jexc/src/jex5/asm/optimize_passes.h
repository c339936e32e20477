#pragma once

#include <jexc/jex5/asm/context.h>

namespace jex::compiler::jex5::assemble::optimizer {

// What a rule over two neighbouring instructions did to them.
enum class Rewrite {
    None,        // nothing: the rule does not apply
    EraseFirst,  // the first goes; the (rewritten) second stays
    EraseSecond, // the second goes; the (rewritten) first stays
    EraseBoth,   // both go
};

// Level 1: a value pushed only to be popped is not made.
inline Rewrite reducePop2(Instruction& first, Instruction& second);
// Level 1: a result popped or stored right away becomes the accumulator mode of its producer.
inline Rewrite reduceResult(Instruction& first, Instruction& second);
// Level 1: NOT before a conditional jump becomes the opposite jump.
inline Rewrite invertJumpCond(Instruction& first, Instruction& second);
// Level 2: an assignment to a name looked up right before it names its target by path.
inline Rewrite setToAny(Instruction& first, Instruction& second);
// Level 2: a chain of property reads becomes one path read.
inline Rewrite combineGetProp(Instruction& first, Instruction& second);
// Level 2: a PUSH or LOAD that feeds the top-of-stack input becomes that input's operand.
inline Rewrite reduceParam0Stack(Instruction& first, Instruction& second);
// Level 2: the same for the input below it, once the top one is folded.
inline Rewrite reduceParam1Stack(Instruction& first, Instruction& second);

// Level 2: an operation whose inputs are all constants becomes a PUSH of its value, which is
// registered in the context's constant table. False when the instruction stays as it is.
bool foldConstantOperation(Context& ctx, Instruction& in);
// The same, tested inline first: every operation it folds reads its top input from a constant
// and pushes its result.
inline bool foldConstant(Context& ctx, Instruction& in) {
    if (in.opf0() != OpFlags::In0Constant || in.opfAcc() != OpFlags::None)
        return false;
    return foldConstantOperation(ctx, in);
}

} // namespace jex::compiler::jex5::assemble::optimizer

#include "jex5/asm/optimize_paths.h"
#include "jex5/asm/optimize_stack.h"
