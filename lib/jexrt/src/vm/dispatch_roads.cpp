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

// A constant that the register form holds in place.
bool smallInteger(const Primitive* constant) noexcept {
    return constant && constant->isInteger() && constant->getInteger() >= std::numeric_limits<std::int32_t>::min() &&
           constant->getInteger() <= std::numeric_limits<std::int32_t>::max();
}

OperandSource sourceOf(OpFlags field, OpFlags variable, OpFlags constant, const Primitive* value) noexcept {
    if (field == OpFlags::None)
        return OperandSource::Stack;
    if (field == variable)
        return OperandSource::Variable;
    if (field == constant && smallInteger(value))
        return OperandSource::Constant;
    return OperandSource::Other;
}

OperandSource source0(const DecodedInstruction& d) noexcept {
    return sourceOf(d.flags & OpFlags::In0Mask, OpFlags::In0Variable, OpFlags::In0Constant, d.constant);
}

// Operand 1 of the instructions that read one: the two-operand operators.
OperandSource source1(const DecodedInstruction& d) noexcept {
    return sourceOf(d.flags & OpFlags::In1Mask, OpFlags::In1Variable, OpFlags::In1Constant, d.constant1);
}

// The operand sources of a two-operand instruction, when they have roads of their own; a
// constant that is not a small integer takes the road for any sources, which leaves it to the
// handler.
Shape shapeOf(const DecodedInstruction& d) noexcept {
    if (source0(d) == OperandSource::Other || source1(d) == OperandSource::Other)
        return Shape::Any;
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

// A comparison fused with a JF jumps when the comparison fails: on integers, which are totally
// ordered, that is the complement comparison succeeding, so every fused road jumps on success.
Road comparison(Road alone, Road withJump, Road complementWithJump, const DecodedInstruction& d,
                const DecodedInstruction* next, std::size_t size) noexcept {
    if (!next || !jumpsOnPoppedBoolean(*next, size))
        return shaped(alone, d);
    return shaped(next->opc == OpCode::JT ? withJump : complementWithJump, d);
}

// A STO of the value on top of the evaluation stack, not the section's last instruction.
bool storesPoppedValue(const DecodedInstruction& d, std::size_t size) noexcept {
    return d.wellFormed && d.opc == OpCode::STO && popsItsOperand(d) && !endsSection(d, size);
}

// A RET by where its result lies.
Road returnRoad(OperandSource source) noexcept {
    switch (source) {
    case OperandSource::Stack:
        return Road::RetStack;
    case OperandSource::Variable:
        return Road::RetVariable;
    case OperandSource::Constant:
        return Road::RetConstant;
    default:
        return Road::Ret;
    }
}

// A RET of the value on top of the evaluation stack.
bool returnsPoppedValue(const DecodedInstruction& d) noexcept {
    return d.wellFormed && d.opc == OpCode::RET && source0(d) == OperandSource::Stack;
}

Road arithmetic(Road alone, Road withStore, Road withReturn, const DecodedInstruction& d,
                const DecodedInstruction* next, std::size_t size) noexcept {
    if (next && storesPoppedValue(*next, size))
        return shaped(withStore, d);
    if (next && returnsPoppedValue(*next) && (d.flags & OpFlags::AccMask) == OpFlags::None)
        return shaped(withReturn, d);
    return shaped(alone, d);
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

// A GET_ANY or GET_PROP of `names` names (two or more: `names` 0) that pushes its answer, right
// before a CALL.
bool callsItsAnswer(const DecodedInstruction& d, const DecodedInstruction* next, std::size_t names) noexcept {
    return next && next->wellFormed && next->opc == OpCode::CALL && d.path &&
           (names ? d.path->size() == names : d.path->size() >= 2) && (d.flags & OpFlags::AccMask) == OpFlags::None;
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
        return returnRoad(source0(d));
    if (endsSection(d, size))
        return Road::Handler;
    switch (d.opc) {
    case OpCode::PUSH:
        return smallInteger(d.constant) ? Road::Push : Road::PushConstant;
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
        if (popsItsOperand(d))
            return Road::Sto;
        return source0(d) == OperandSource::Variable ? Road::StoVariable : Road::Handler;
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
        return arithmetic(Road::Add, Road::AddSto, Road::AddRet, d, next, size);
    case OpCode::SUB:
        return arithmetic(Road::Sub, Road::SubSto, Road::SubRet, d, next, size);
    case OpCode::MUL:
        return arithmetic(Road::Mul, Road::MulSto, Road::MulRet, d, next, size);
    case OpCode::MOD:
        return arithmetic(Road::Mod, Road::ModSto, Road::ModRet, d, next, size);
    case OpCode::LT:
        return comparison(Road::Lt, Road::LtJump, Road::GteJump, d, next, size);
    case OpCode::LTE:
        return comparison(Road::Lte, Road::LteJump, Road::GtJump, d, next, size);
    case OpCode::GT:
        return comparison(Road::Gt, Road::GtJump, Road::LteJump, d, next, size);
    case OpCode::GTE:
        return comparison(Road::Gte, Road::GteJump, Road::LtJump, d, next, size);
    case OpCode::GET_ANY:
    case OpCode::GET_PROP:
        return callsItsAnswer(d, next, 1)   ? Road::GetCall
               : callsItsAnswer(d, next, 0) ? Road::PathCall
                                            : Road::Handler;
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

bool isJump(OpCode opc) noexcept {
    return opc == OpCode::JUMP || opc == OpCode::JT || opc == OpCode::JF || opc == OpCode::JNN ||
           opc == OpCode::JESC || opc == OpCode::JSR;
}

bool comparesAndJumps(Road road) noexcept {
    const auto r = static_cast<std::uint8_t>(road);
    return r >= static_cast<std::uint8_t>(Road::LtJump) && r <= static_cast<std::uint8_t>(Road::GteJumpVariableVariable);
}

bool storesIntoNext(Road road) noexcept {
    const auto r = static_cast<std::uint8_t>(road);
    return r >= static_cast<std::uint8_t>(Road::AddSto) && r <= static_cast<std::uint8_t>(Road::ModStoVariableVariable);
}

// An operand of the register form: a slot offset or a small constant.
std::int32_t operandOf(OperandSource source, std::uint32_t var, const Primitive* constant, std::size_t slotSize) {
    switch (source) {
    case OperandSource::Variable:
        return static_cast<std::int32_t>(var * slotSize);
    case OperandSource::Constant:
        return static_cast<std::int32_t>(constant->getInteger());
    default:
        return 0;
    }
}

// An operator fused with the STO after it whose left operand is popped and whose right one is
// a variable or a small constant.
bool operatesIntoVariable(const RegisterInstruction& r) noexcept {
    const OperandSource right = r.source<0>();
    return storesIntoNext(static_cast<Road>(r.road)) && r.source<1>() == OperandSource::Stack &&
           (right == OperandSource::Variable || right == OperandSource::Constant);
}

// The register form of a well-formed instruction whose road is chosen.
RegisterInstruction registerForm(const DecodedInstruction& d, const DecodedInstruction* next, Road road,
                                 std::size_t slotSize) {
    RegisterInstruction r;
    r.road = static_cast<std::uint8_t>(road);
    const OperandSource s0 = source0(d);
    r.operand0 = operandOf(s0, d.var0, d.constant, slotSize);
    OperandSource s1 = OperandSource::Other;
    if (compiler::jex5::isBinaryOperator(d.opc)) {
        s1 = source1(d);
        r.operand1 = operandOf(s1, d.var1, d.constant1, slotSize);
    }
    r.sources = static_cast<std::uint8_t>(static_cast<std::uint8_t>(s0) | static_cast<std::uint8_t>(s1) << 2);
    if (pushesItsResult(d))
        r.sources |= RegisterInstruction::kPushesResult;
    if (isArithmetic(d.opc))
        r.kind = static_cast<std::uint8_t>(arithmeticKind(d.opc));
    if (isJump(d.opc))
        r.operand0 = d.offset;
    if (road == Road::GetCall && d.opc == OpCode::GET_ANY)
        r.kind = kGetAnyCall;
    switch (d.opc) {
    case OpCode::PUSH:
        if (road == Road::Push)
            r.operand0 = static_cast<std::int32_t>(d.constant->getInteger());
        break;
    case OpCode::LOAD:
    case OpCode::STO:
        r.result = static_cast<std::uint32_t>(d.var * slotSize);
        break;
    case OpCode::INCR_STO:
        r.kind = d.kind;
        r.result = static_cast<std::uint32_t>(d.var1 * slotSize);
        r.operand1 = incrementStep(d.kind);
        break;
    default:
        break;
    }
    // The result slot of an operator is the variable of the STO fused into it.
    if (storesIntoNext(road))
        r.result = static_cast<std::uint32_t>(next->var * slotSize);
    // A comparison fused with its jump holds the jump's offset, so that the road reads one entry.
    if (comparesAndJumps(road))
        r.result = static_cast<std::uint32_t>(next->offset);
    return r;
}

// The position of an operator among the last operators of the chain roads, -1 for none.
int chainPosition(int kind) noexcept {
    switch (kind) {
    case kCompoundAdd:
        return 0;
    case kCompoundSubtract:
        return 1;
    case kCompoundMultiply:
        return 2;
    case kCompoundRemainder:
        return 3;
    default:
        return -1;
    }
}

// The road of a load with two operators and an operator on a held value at `at`, whose road
// for any operators is `fused` (LoadOperateSto of a shape): a chain road where the operators
// and operand sources are one of its likely forms, `fused` otherwise.
Road chainRoad(Road fused, const RegisterInstruction* at) noexcept {
    const RegisterInstruction& inner = at[1];
    const RegisterInstruction& outer = at[2];
    const RegisterInstruction& last = at[3];
    const int lastPosition = chainPosition(last.kind);
    if (inner.kind != kCompoundMultiply || lastPosition < 0 || last.source<0>() != OperandSource::Constant)
        return fused;
    Road first = Road::LoadMulAddAddStoConstantVariable;
    if (outer.kind == kCompoundSubtract)
        first = Road::LoadMulSubAddStoConstantVariable;
    else if (outer.kind != kCompoundAdd)
        return fused;
    const int shape = fused == Road::LoadOperateStoConstantVariable ? 0 : 1;
    return static_cast<Road>(static_cast<int>(first) + 2 * lastPosition + shape);
}

// The register form of the CALL of a GetCall that is not its section's last instruction: where
// its result goes (CallResult).
RegisterInstruction deliveryOf(const DecodedInstruction& call, std::size_t slotSize) {
    RegisterInstruction r;
    switch (call.flags & OpFlags::AccMask) {
    case OpFlags::None:
        r.kind = static_cast<std::uint8_t>(CallResult::Pushed);
        break;
    case OpFlags::AccDiscard:
        r.kind = static_cast<std::uint8_t>(CallResult::Dropped);
        break;
    case OpFlags::AccVariable:
        r.kind = static_cast<std::uint8_t>(CallResult::Stored);
        r.result = static_cast<std::uint32_t>(call.var * slotSize);
        break;
    default:
        break;
    }
    return r;
}

} // namespace

void chooseRoads(const DecodedSection& section, RegisterSection& out, std::size_t variables) {
    // Offsets that a signed 32-bit operand cannot hold leave every instruction to its handler.
    constexpr std::size_t slotSize = sizeof(Variable);
    const bool addressable = variables <= std::numeric_limits<std::int32_t>::max() / slotSize;
    out.assign(section.size(), RegisterInstruction());
    for (std::size_t i = 0; i < section.size(); ++i) {
        const DecodedInstruction& d = section[i];
        const DecodedInstruction* next = i + 1 < section.size() ? &section[i + 1] : nullptr;
        const DecodedInstruction* after = i + 2 < section.size() ? &section[i + 2] : nullptr;
        const Road road = addressable ? roadOf(d, next, after, section.size()) : Road::Handler;
        if (road != Road::Handler)
            out[i] = registerForm(d, next, road, slotSize);
    }
    // Once every road is known: a jump whose target steps a loop's counter, a load with two
    // operators whose result an operator on a held value takes into a variable, and the count
    // of a call's arguments.
    for (std::size_t i = 0; i < section.size(); ++i) {
        RegisterInstruction& r = out[i];
        if (i + 3 < section.size() && operatesIntoVariable(out[i + 3])) {
            switch (static_cast<Road>(r.road)) {
            case Road::LoadOperate:
                r.road = static_cast<std::uint8_t>(Road::LoadOperateSto);
                break;
            case Road::LoadOperateConstantVariable:
                r.road = static_cast<std::uint8_t>(chainRoad(Road::LoadOperateStoConstantVariable, &r));
                break;
            case Road::LoadOperateVariableVariable:
                r.road = static_cast<std::uint8_t>(chainRoad(Road::LoadOperateStoVariableVariable, &r));
                break;
            default:
                break;
            }
        }
        // Two plain loads in a row (a call's arguments), the second's slot in operand 1.
        if (static_cast<Road>(r.road) == Road::Load && i + 1 < section.size() &&
            static_cast<Road>(out[i + 1].road) == Road::Load) {
            r.road = static_cast<std::uint8_t>(Road::LoadLoad);
            r.operand1 = static_cast<std::int32_t>(out[i + 1].result);
        }
        // The CALL's one group of arguments is counted by the PUSH before its name.
        if (static_cast<Road>(r.road) == Road::Push && r.operand0 > 0 && i + 2 < section.size() &&
            static_cast<Road>(out[i + 1].road) == Road::GetCall && section[i + 2].var0 == 1)
            r.road = static_cast<std::uint8_t>(Road::PushCount);
        if (static_cast<Road>(r.road) == Road::GetCall && i + 2 < section.size())
            out[i + 1] = deliveryOf(section[i + 1], slotSize);
        if (static_cast<Road>(r.road) != Road::Jump)
            continue;
        const RegisterInstruction& target = out[static_cast<std::size_t>(static_cast<long long>(i) + 1 + r.operand0)];
        if (static_cast<Road>(target.road) == Road::IncrementSto)
            r.road = static_cast<std::uint8_t>(Road::JumpIncrement);
    }
}

} // namespace jex::vm
