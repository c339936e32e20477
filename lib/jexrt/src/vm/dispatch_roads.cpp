#include "dispatch_roads.h"

#include "compound_operator.h"

#include <jexrt/vm/stack_frame.h>

#include <jexc/jex5/opcode.h>

#include <limits>

namespace jex::vm {

namespace {

using compiler::jex5::OpCode;
using compiler::jex5::OpFlags;

bool popsItsOperand(const DecodedInstruction& d) noexcept { return (d.flags & OpFlags::In0Mask) == OpFlags::None; }

// No road leads to the section's end, so that the loop need not look for it after each road:
// the last instruction, jumps to the end and fused pairs that end the section take their
// handlers, whose counter the loop looks at.
bool endsSection(const DecodedInstruction& d, std::size_t size) noexcept { return d.next >= size; }

// A jump whose target lies in the section, where the loop moves by pointer; any other target
// is left to the handler, whose counter ends the run.
bool landsInSection(const DecodedInstruction& jump, std::size_t size) noexcept {
    const long long target = static_cast<long long>(jump.next) + jump.offset;
    return target >= 0 && static_cast<unsigned long long>(target) < size;
}

// A JT or JF on the value on top of the evaluation stack, not the section's last instruction.
bool jumpsOnPoppedBoolean(const DecodedInstruction& d, std::size_t size) noexcept {
    return d.wellFormed && (d.opc == OpCode::JT || d.opc == OpCode::JF) && popsItsOperand(d) &&
           landsInSection(d, size) && !endsSection(d, size);
}

// The operand sources of a two-operand instruction, when they have roads of their own.
Shape shapeOf(const DecodedInstruction& d) noexcept {
    const OpFlags sources = d.flags & (OpFlags::In0Mask | OpFlags::In1Mask);
    if (sources == OpFlags::None)
        return Shape::StackStack;
    if (sources == OpFlags::In0Constant)
        return Shape::ConstantStack;
    if (sources == (OpFlags::In0Constant | OpFlags::In1Variable))
        return Shape::ConstantVariable;
    if (sources == (OpFlags::In0Variable | OpFlags::In1Variable))
        return Shape::VariableVariable;
    return Shape::Any;
}

// The road for the instruction's operand sources among the roads of `any`.
Road shaped(Road any, const DecodedInstruction& d) noexcept {
    return static_cast<Road>(static_cast<std::uint8_t>(any) + static_cast<std::uint8_t>(shapeOf(d)));
}

Road comparison(Road alone, Road withJump, const DecodedInstruction& d, const DecodedInstruction* next,
                std::size_t size) noexcept {
    return shaped(next && jumpsOnPoppedBoolean(*next, size) ? withJump : alone, d);
}

// A STO of the value on top of the evaluation stack, not the section's last instruction.
bool storesPoppedValue(const DecodedInstruction& d, std::size_t size) noexcept {
    return d.wellFormed && d.opc == OpCode::STO && popsItsOperand(d) && !endsSection(d, size);
}

Road arithmetic(Road alone, Road withStore, const DecodedInstruction& d, const DecodedInstruction* next,
                std::size_t size) noexcept {
    return shaped(next && storesPoppedValue(*next, size) ? withStore : alone, d);
}

int arithmeticKind(OpCode opc) noexcept {
    switch (opc) {
    case OpCode::ADD:
        return kCompoundAdd;
    case OpCode::SUB:
        return kCompoundSubtract;
    case OpCode::MUL:
        return kCompoundMultiply;
    default:
        return kCompoundRemainder;
    }
}

bool isArithmetic(OpCode opc) noexcept {
    return opc == OpCode::ADD || opc == OpCode::SUB || opc == OpCode::MUL || opc == OpCode::MOD;
}

bool pushesItsResult(const DecodedInstruction& d) noexcept { return (d.flags & OpFlags::AccMask) == OpFlags::None; }

// An operator that takes neither operand from the evaluation stack and pushes its result.
bool operatesOnHeldValues(const DecodedInstruction& d) noexcept {
    return d.wellFormed && isArithmetic(d.opc) && (d.flags & OpFlags::In0Mask) != OpFlags::None &&
           (d.flags & OpFlags::In1Mask) != OpFlags::None && pushesItsResult(d);
}

// An operator on the two values on top of the evaluation stack that pushes its result, not
// the section's last instruction.
bool operatesOnPoppedValues(const DecodedInstruction& d, std::size_t size) noexcept {
    return d.wellFormed && isArithmetic(d.opc) && shapeOf(d) == Shape::StackStack && pushesItsResult(d) &&
           !endsSection(d, size);
}

// A GET_ANY or GET_PROP of one name that pushes its answer, right before a CALL.
bool callsItsAnswer(const DecodedInstruction& d, const DecodedInstruction* next) noexcept {
    return next && next->wellFormed && next->opc == OpCode::CALL && d.path && d.path->size() == 1 &&
           (d.flags & OpFlags::AccMask) == OpFlags::None;
}

// A SUBSC that pushes its element cell, followed by XCHG and a SET that writes the popped
// value to the popped cell and drops its result, not the section's last instruction.
bool storesItsElement(const DecodedInstruction& d, const DecodedInstruction* next, const DecodedInstruction* after,
                      std::size_t size) noexcept {
    return pushesItsResult(d) && next && after && next->wellFormed && next->opc == OpCode::XCHG &&
           after->wellFormed && after->opc == OpCode::SET && popsItsOperand(*after) &&
           (after->flags & OpFlags::SpecialMask) != OpFlags::SpecialSymbolPath &&
           (after->flags & OpFlags::AccMask) == OpFlags::AccDiscard && !endsSection(*after, size);
}

// `next` and `after` are the two instructions that follow `d`, where there are such.
Road roadOf(const DecodedInstruction& d, const DecodedInstruction* next, const DecodedInstruction* after,
            std::size_t size) noexcept {
    if (!d.wellFormed)
        return Road::Handler;
    // The loop leaves after a return, so nothing runs past the section's end.
    if (d.opc == OpCode::RET)
        return Road::Ret;
    if (endsSection(d, size))
        return Road::Handler;
    switch (d.opc) {
    case OpCode::PUSH:
        return Road::Push;
    case OpCode::LOAD:
        if (!next || !after || !operatesOnHeldValues(*next) || !operatesOnPoppedValues(*after, size))
            return Road::Load;
        switch (shapeOf(*next)) {
        case Shape::ConstantVariable:
            return Road::LoadOperateConstantVariable;
        case Shape::VariableVariable:
            return Road::LoadOperateVariableVariable;
        default:
            return Road::LoadOperate;
        }
    case OpCode::STO:
        return popsItsOperand(d) ? Road::Sto : Road::Handler;
    case OpCode::STO_RET:
        return Road::StoRet;
    case OpCode::POP:
        return Road::Pop;
    case OpCode::JUMP:
        return landsInSection(d, size) ? Road::Jump : Road::Handler;
    case OpCode::JT:
        return jumpsOnPoppedBoolean(d, size) ? Road::Jt : Road::Handler;
    case OpCode::JF:
        return jumpsOnPoppedBoolean(d, size) ? Road::Jf : Road::Handler;
    case OpCode::ADD:
        return arithmetic(Road::Add, Road::AddSto, d, next, size);
    case OpCode::SUB:
        return arithmetic(Road::Sub, Road::SubSto, d, next, size);
    case OpCode::MUL:
        return arithmetic(Road::Mul, Road::MulSto, d, next, size);
    case OpCode::MOD:
        return arithmetic(Road::Mod, Road::ModSto, d, next, size);
    case OpCode::LT:
        return comparison(Road::Lt, Road::LtJump, d, next, size);
    case OpCode::LTE:
        return comparison(Road::Lte, Road::LteJump, d, next, size);
    case OpCode::GT:
        return comparison(Road::Gt, Road::GtJump, d, next, size);
    case OpCode::GTE:
        return comparison(Road::Gte, Road::GteJump, d, next, size);
    case OpCode::GET_ANY:
    case OpCode::GET_PROP:
        return callsItsAnswer(d, next) ? Road::GetCall : Road::Handler;
    case OpCode::SUBSC:
        return storesItsElement(d, next, after, size) ? Road::SubscStore : Road::Handler;
    case OpCode::INCR_STO: {
        const OpFlags acc = d.flags & OpFlags::AccMask;
        return acc == OpFlags::None || acc == OpFlags::AccDiscard ? Road::IncrementSto : Road::Handler;
    }
    default:
        return Road::Handler;
    }
}

} // namespace

void chooseRoads(DecodedSection& section, std::size_t variables) {
    // Offsets that 32 bits cannot hold leave every instruction to its handler.
    constexpr std::size_t slotSize = sizeof(StackFrame::VariableSlot);
    const bool addressable = variables <= std::numeric_limits<std::uint32_t>::max() / slotSize;
    for (std::size_t i = 0; i < section.size(); ++i) {
        DecodedInstruction& d = section[i];
        const DecodedInstruction* next = i + 1 < section.size() ? &section[i + 1] : nullptr;
        const DecodedInstruction* after = i + 2 < section.size() ? &section[i + 2] : nullptr;
        d.road = static_cast<std::uint8_t>(addressable ? roadOf(d, next, after, section.size()) : Road::Handler);
        if (d.wellFormed && isArithmetic(d.opc))
            d.kind = static_cast<std::uint8_t>(arithmeticKind(d.opc));
        if (addressable && d.wellFormed) {
            d.varSlot = static_cast<std::uint32_t>(d.var * slotSize);
            d.var0Slot = static_cast<std::uint32_t>(d.var0 * slotSize);
            d.var1Slot = static_cast<std::uint32_t>(d.var1 * slotSize);
        }
    }
    // Once every road is known: a jump whose target steps a loop's counter.
    for (std::size_t i = 0; i < section.size(); ++i) {
        DecodedInstruction& d = section[i];
        if (static_cast<Road>(d.road) != Road::Jump)
            continue;
        const DecodedInstruction& target = section[static_cast<std::size_t>(static_cast<long long>(d.next) + d.offset)];
        if (static_cast<Road>(target.road) == Road::IncrementSto)
            d.road = static_cast<std::uint8_t>(Road::JumpIncrement);
    }
}

} // namespace jex::vm
