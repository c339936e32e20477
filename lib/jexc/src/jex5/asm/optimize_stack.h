#pragma once

// Included by optimize_passes.h only: the rules are inline, so that the sweeps test the
// opcodes of a pair without a call per rule.

#include <jexc/jex5/asm/context.h>

#include <cstddef>

// The passes that take values off the evaluation stack: pushes that are popped at once,
// results that are popped or stored at once, and pushes that feed an input.

namespace jex::compiler::jex5::assemble::optimizer {

namespace detail {

inline constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

// The operand that receives the variable id when the result is stored (accumulator "Rv").
inline std::size_t resultSlot(OpCode opc) noexcept {
    switch (opc) {
    case OpCode::POP_THIS:
        return 0;
    case OpCode::INCR_SET:
    case OpCode::GET_ANY:
    case OpCode::CALL:
        return 1;
    case OpCode::SUBSC:
    case OpCode::INCR_STO:
    case OpCode::GET_PROP:
    case OpCode::SET:
        return 2;
    case OpCode::NEW_FUNC:
        return 3;
    case OpCode::NEW_ARR:
        return 4;
    case OpCode::NEW_OBJ:
        return 5;
    default:
        return kNoSlot;
    }
}

// The operand of the first (top-of-stack) input.
inline std::size_t firstInputSlot(const Instruction& in) noexcept {
    switch (in.opc()) {
    case OpCode::SET:
        // With "Sa" operand 1 is a symbol path; the value input is folded only in plain form.
        if (in.opfSpecial() != OpFlags::None)
            return kNoSlot;
        return 0;
    case OpCode::STO_RET:
    case OpCode::ADD:
    case OpCode::SUB:
    case OpCode::MUL:
    case OpCode::DIV:
    case OpCode::MOD:
    case OpCode::NEG:
    case OpCode::EQ:
    case OpCode::NEQ:
    case OpCode::LT:
    case OpCode::LTE:
    case OpCode::GT:
    case OpCode::GTE:
    case OpCode::EQS:
    case OpCode::NEQS:
    case OpCode::AND:
    case OpCode::OR:
    case OpCode::NOT:
    case OpCode::SUBSC:
    case OpCode::RET:
    case OpCode::THROW:
        return 0;
    case OpCode::STO:
    case OpCode::COMP_SET:
    case OpCode::GET_PROP:
        return 1;
    case OpCode::COMP_STO:
    case OpCode::JT:
    case OpCode::JF:
    case OpCode::JNN:
        // Before labels are resolved a jump address is two operands (label id and type).
        return 2;
    default:
        return kNoSlot;
    }
}

// The operand of the second input (the one below the top). Only two-input operations have
// one; EXPAND takes a single input, so nothing is ever folded into it from below.
inline std::size_t secondInputSlot(OpCode opc) noexcept {
    return isBinaryOperator(opc) || opc == OpCode::SUBSC ? 1 : kNoSlot;
}

} // namespace detail

inline Rewrite reducePop2(Instruction& first, Instruction& second) {
    if (second.opc() != OpCode::POP)
        return Rewrite::None;
    switch (first.opc()) {
    case OpCode::GET_ANY:
        // Only a lookup that pushes its result feeds the POP; one that discards or stores
        // it leaves the POP to an earlier value.
        if (first.opfAcc() != OpFlags::None)
            return Rewrite::None;
        [[fallthrough]];
    case OpCode::PUSH:
    case OpCode::LOAD:
    case OpCode::DUP:
    case OpCode::GET_THIS:
    case OpCode::GET_ROOT:
        return Rewrite::EraseBoth;
    case OpCode::BOX:
    case OpCode::UNBOX:
    case OpCode::GET_PARENT:
        // Its input still has to go: the POP takes it instead.
        return Rewrite::EraseFirst;
    default:
        return Rewrite::None;
    }
}

inline Rewrite reduceResult(Instruction& first, Instruction& second) {
    if (first.opfAcc() != OpFlags::None || second.opfAcc() != OpFlags::None)
        return Rewrite::None;
    const std::size_t slot = detail::resultSlot(first.opc());
    if (slot == detail::kNoSlot)
        return Rewrite::None;
    if (second.opc() == OpCode::POP) {
        first.addOpFlags(OpFlags::AccMask, OpFlags::AccDiscard);
    } else if (second.opc() == OpCode::STO && second.opf0() == OpFlags::None) {
        // A STO whose input is already folded does not take the first's result.
        first.opr(slot) = Primitive::Integer(second.opr(0).toInteger());
        first.addOpFlags(OpFlags::AccMask, OpFlags::AccVariable);
    } else {
        return Rewrite::None;
    }
    return Rewrite::EraseSecond;
}

inline Rewrite reduceParam0Stack(Instruction& first, Instruction& second) {
    if (second.opf0() != OpFlags::None)
        return Rewrite::None;
    OpFlags mode;
    if (first.opc() == OpCode::PUSH)
        mode = OpFlags::In0Constant;
    else if (first.opc() == OpCode::LOAD)
        mode = OpFlags::In0Variable;
    else
        return Rewrite::None;
    const std::size_t slot = detail::firstInputSlot(second);
    if (slot == detail::kNoSlot)
        return Rewrite::None;
    second.opr(slot) = Primitive::Integer(first.opr(0).toInteger());
    second.addOpFlags(OpFlags::In0Mask, mode);
    return Rewrite::EraseFirst;
}

inline Rewrite reduceParam1Stack(Instruction& first, Instruction& second) {
    // The top input must already be folded, so that the first pushes the value below it.
    if (second.opf1() != OpFlags::None || second.opf0() == OpFlags::None)
        return Rewrite::None;
    OpFlags mode;
    if (first.opc() == OpCode::PUSH)
        mode = OpFlags::In1Constant;
    else if (first.opc() == OpCode::LOAD)
        mode = OpFlags::In1Variable;
    else
        return Rewrite::None;
    const std::size_t slot = detail::secondInputSlot(second.opc());
    if (slot == detail::kNoSlot)
        return Rewrite::None;
    second.opr(slot) = Primitive::Integer(first.opr(0).toInteger());
    second.addOpFlags(OpFlags::In1Mask, mode);
    return Rewrite::EraseFirst;
}

} // namespace jex::compiler::jex5::assemble::optimizer
