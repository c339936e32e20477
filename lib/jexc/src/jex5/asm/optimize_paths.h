#pragma once

// Included by optimize_passes.h only: the rules are inline, so that the sweeps test the
// opcodes of a pair without a call per rule.

#include <jexc/jex5/asm/context.h>

#include <utility>

// The passes that rewrite name lookups, property reads and conditional jumps.

namespace jex::compiler::jex5::assemble::optimizer {

inline Rewrite invertJumpCond(Instruction& first, Instruction& second) {
    if (first.opc() != OpCode::NOT || first.opf() != OpFlags::None)
        return Rewrite::None;
    OpCode inverted;
    if (second.opc() == OpCode::JT)
        inverted = OpCode::JF;
    else if (second.opc() == OpCode::JF)
        inverted = OpCode::JT;
    else
        return Rewrite::None;
    // A jump that reads its condition from an operand does not test the NOT's result.
    if (second.opf0() != OpFlags::None)
        return Rewrite::None;
    second.recode(inverted, OpFlags::None);
    return Rewrite::EraseFirst;
}

inline Rewrite setToAny(Instruction& first, Instruction& second) {
    if (first.opc() != OpCode::GET_ANY || first.opfAcc() != OpFlags::None)
        return Rewrite::None;
    // The value must come from an operand, so that the looked-up target is what SET pops.
    if (second.opc() != OpCode::SET || second.opf0() == OpFlags::None ||
        second.opfSpecial() == OpFlags::SpecialSymbolPath)
        return Rewrite::None;
    second.opr(1) = std::move(first.opr(0));
    second.addOpFlags(OpFlags::SpecialMask, OpFlags::SpecialSymbolPath);
    return Rewrite::EraseFirst;
}

inline Rewrite combineGetProp(Instruction& first, Instruction& second) {
    // Only a read whose pushed result is the second's object is merged. A SET ("Sa" or not)
    // is never a first: its operand 0 is the assigned value and its path names the target,
    // so the path of a read of its result has no place in its operands.
    if (first.opc() != OpCode::GET_ANY && first.opc() != OpCode::GET_PROP)
        return Rewrite::None;
    if (first.opfAcc() != OpFlags::None)
        return Rewrite::None;
    if (second.opc() != OpCode::GET_PROP || second.opf0() != OpFlags::None)
        return Rewrite::None;
    first.opr(0) += second.opr(0);
    first.addOpFlags(OpFlags::AccMask, second.opf());
    first.opr(first.opc() == OpCode::GET_PROP ? 2 : 1) = second.opr(2);
    return Rewrite::EraseSecond;
}

} // namespace jex::compiler::jex5::assemble::optimizer
