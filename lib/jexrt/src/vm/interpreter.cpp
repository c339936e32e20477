#include "dispatch_roads.h"
#include "fast_operands.h"

#include <jexrt/vm/interpreter.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/reference_manager_impl.h>
#include <jexrt/runtime/shell.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QByteArray>

#include <utility>

namespace jex::vm {

namespace {

using compiler::jex5::Instruction;
using compiler::jex5::OpCode;
using compiler::jex5::OpFlags;
using compiler::jex5::OpSideEffect;

} // namespace

void Interpreter::illegalOpCode(OpCode opc) {
    throw exceptions::SYS::Internal_IllegalOpCode(string_t(QString::number(static_cast<unsigned>(opc))));
}

Interpreter::Interpreter(ActorContext& context_, StackFrame& frame_)
    : context(context_), engine(&context_.engine()), frame(frame_), mObserver(context_.pvo()),
      mReferences(context_.referenceManager()) {
    const DecodedSection& section = frame.executable->decoded(frame.sectionId);
    mCode = section.data();
    mCodeSize = static_cast<std::uint32_t>(section.size());
}

bool Interpreter::interpret() {
    if (engine->isAborted())
        return false;
    if (frame.pc >= mCodeSize)
        return false;
    const DecodedInstruction& d = mCode[frame.pc++];
    try {
        return step(d);
    } catch (const jex_exception& e) {
        // A taken catch clause replaces the post-instruction work of the failed instruction.
        attachStackTrace(e);
        if (handleException(e))
            return true;
        throw;
    }
}

void Interpreter::run() {
    for (;;) {
        try {
            dispatch();
            return;
        } catch (const jex_exception& e) {
            attachStackTrace(e);
            if (!handleException(e))
                throw;
        }
    }
}

template <class Test>
[[gnu::always_inline]] inline bool Interpreter::compareIntegers(const DecodedInstruction& d, Test test) {
    long long l = 0;
    long long r = 0;
    if (context.isCompatMode() || !integerOperands(frame, d, l, r))
        return false;
    dropIntegerOperands(frame, d);
    pushBoolean(frame.calcStack, test(l, r));
    return true;
}

template <class Test>
[[gnu::always_inline]] inline bool Interpreter::compareIntegersAndJump(const DecodedInstruction& d, std::uint32_t& pc,
                                                                       Test test) {
    long long l = 0;
    long long r = 0;
    if (context.isCompatMode() || !integerOperands(frame, d, l, r))
        return false;
    dropIntegerOperands(frame, d);
    const DecodedInstruction& jump = (&d)[1];
    const std::uint32_t next = pc + 1;
    pc = test(l, r) == (jump.opc == OpCode::JT) ? relative(next, jump.offset) : next;
    frame.pc = pc;
    return true;
}

[[gnu::always_inline]] inline bool Interpreter::storeResultInPlace(const DecodedInstruction& d) {
    if (!frame.resultTypeResolved || frame.resultType)
        return false;
    switch (d.flags & OpFlags::In0Mask) {
    case OpFlags::None: {
        Variant* value = frame.calcStack.empty() ? nullptr : frame.calcStack.back().plainValue();
        if (!value)
            return false;
        assignValue(frame.resultValue, std::move(*value));
        frame.calcStack.pop_back();
        return true;
    }
    case OpFlags::In0Variable:
        if (const Variant* value = slotValue(frame.mVariableStack[d.var0])) {
            assignValue(frame.resultValue, *value);
            return true;
        }
        return false;
    default:
        return false;
    }
}

[[gnu::always_inline]] inline bool Interpreter::storeInPlace(const DecodedInstruction& d) {
    EvaluationStack& stack = frame.calcStack;
    if (stack.empty())
        return false;
    StackFrame::VariableSlot& slot = frame.mVariableStack[d.var];
    Variant* value = stack.back().plainValue();
    if (!value || !plainSlot(slot))
        return false;
    assignValue(slot.value, std::move(*value));
    stack.pop_back();
    return true;
}

// Property observation, garbage collection and repaint, each asking its flag first: inline,
// as all three are mostly idle.
[[gnu::always_inline]] inline void Interpreter::runPostInstructionWork() {
    mObserver.reflect();
    mReferences.fastRecentGC();
    if (!mShell)
        mShell = &context.shell();
    mShell->repaintIfNecessary();
}

void Interpreter::dispatch() {
    if (engine->isAborted())
        return;
    EvaluationStack& stack = frame.calcStack;
    // Held apart from the members, which the stores of the roads might otherwise reach. The
    // frame's counter is written as each instruction starts, for the handlers and for the
    // exceptions that any of them may raise.
    const DecodedInstruction* const code = mCode;
    const std::uint32_t codeSize = mCodeSize;
    std::uint32_t* const framePc = &frame.pc;
    std::uint32_t pc = *framePc;
    for (;;) {
        if (pc >= codeSize)
            return;
        const DecodedInstruction& d = code[pc];
        *framePc = ++pc;
        switch (static_cast<Road>(d.road)) {
        case Road::Handler:
            break;
        case Road::Push:
            if (d.constant->isInteger())
                pushInteger(stack, d.constant->getInteger());
            else
                opPush(d);
            continue;
        case Road::Load: {
            const StackFrame::VariableSlot& slot = frame.mVariableStack[d.var];
            if (const Variant* value = slotValue(slot); value && value->isInteger())
                pushInteger(stack, value->getPrimitive().getInteger());
            else
                stack.emplace_back(StackFrame::loadSlot(slot));
            continue;
        }
        case Road::Sto:
            if (!storeInPlace(d))
                break;
            continue;
        case Road::StoRet:
            if (!storeResultInPlace(d))
                break;
            continue;
        case Road::Pop:
            if (stack.empty())
                break;
            stack.pop_back();
            continue;
        case Road::Jump:
            frame.pc = pc = relative(pc, d.offset);
            if (d.offset < 0 && engine->isAborted())
                return;
            continue;
        case Road::Jt:
        case Road::Jf: {
            bool condition = false;
            if (!popPlainBoolean(frame, condition))
                break;
            if (condition == (d.opc == OpCode::JT)) {
                frame.pc = pc = relative(pc, d.offset);
                if (d.offset < 0 && engine->isAborted())
                    return;
            }
            continue;
        }
        case Road::Add:
            if (!integerArithmeticInPlace(frame, d, kCompoundAdd))
                break;
            continue;
        case Road::Sub:
            if (!integerArithmeticInPlace(frame, d, kCompoundSubtract))
                break;
            continue;
        case Road::Mul:
            if (!integerArithmeticInPlace(frame, d, kCompoundMultiply))
                break;
            continue;
        case Road::Mod:
            if (!integerArithmeticInPlace(frame, d, kCompoundRemainder))
                break;
            continue;
        case Road::AddSto:
            if (!integerArithmeticToVariable(frame, d, kCompoundAdd, pc))
                break;
            continue;
        case Road::SubSto:
            if (!integerArithmeticToVariable(frame, d, kCompoundSubtract, pc))
                break;
            continue;
        case Road::MulSto:
            if (!integerArithmeticToVariable(frame, d, kCompoundMultiply, pc))
                break;
            continue;
        case Road::ModSto:
            if (!integerArithmeticToVariable(frame, d, kCompoundRemainder, pc))
                break;
            continue;
        case Road::Lt:
            if (!compareIntegers(d, [](long long l, long long r) { return l < r; }))
                break;
            continue;
        case Road::Lte:
            if (!compareIntegers(d, [](long long l, long long r) { return l <= r; }))
                break;
            continue;
        case Road::Gt:
            if (!compareIntegers(d, [](long long l, long long r) { return l > r; }))
                break;
            continue;
        case Road::Gte:
            if (!compareIntegers(d, [](long long l, long long r) { return l >= r; }))
                break;
            continue;
        // The jump taken with a comparison may go backwards.
        case Road::LtJump:
            if (!compareIntegersAndJump(d, pc, [](long long l, long long r) { return l < r; }))
                break;
            if (pc <= static_cast<std::uint32_t>(&d - code) && engine->isAborted())
                return;
            continue;
        case Road::LteJump:
            if (!compareIntegersAndJump(d, pc, [](long long l, long long r) { return l <= r; }))
                break;
            if (pc <= static_cast<std::uint32_t>(&d - code) && engine->isAborted())
                return;
            continue;
        case Road::GtJump:
            if (!compareIntegersAndJump(d, pc, [](long long l, long long r) { return l > r; }))
                break;
            if (pc <= static_cast<std::uint32_t>(&d - code) && engine->isAborted())
                return;
            continue;
        case Road::GteJump:
            if (!compareIntegersAndJump(d, pc, [](long long l, long long r) { return l >= r; }))
                break;
            if (pc <= static_cast<std::uint32_t>(&d - code) && engine->isAborted())
                return;
            continue;
        case Road::IncrementSto:
            if (!incrementInPlace(d))
                break;
            runPostInstructionWork();
            if (engine->isAborted())
                return;
            continue;
        case Road::GetCall: {
            bool sideEffect = false;
            if (!callRemembered(d, pc, sideEffect))
                break;
            if (sideEffect)
                runPostInstructionWork();
            if (engine->isAborted())
                return;
            pc = frame.pc;
            continue;
        }
        default:
            __builtin_unreachable(); // every road is one of the above
        }
        if (!step(d) || engine->isAborted())
            return;
        pc = frame.pc;
    }
}

[[gnu::always_inline]] inline bool Interpreter::incrementInPlace(const DecodedInstruction& d) {
    StackFrame::VariableSlot& slot = frame.mVariableStack[d.var1];
    if (!plainSlot(slot) || !slot.value.isInteger())
        return false;
    const int kind = static_cast<int>(d.ins->operands()[0].getInteger());
    const long long before = slot.value.getPrimitive().getInteger();
    long long after = 0;
    if (!integerIncrement(before, kind, after))
        return false;
    slot.value.getPrimitive().setInteger(after);
    if ((d.flags & OpFlags::AccMask) == OpFlags::None)
        pushInteger(frame.calcStack, deliversOldValue(kind) ? before : after);
    return true;
}

bool Interpreter::step(const DecodedInstruction& d) {
    bool returned = false;
    if (d.sideEffect == DecodedInstruction::kUndefinedOpCode)
        compiler::jex5::opSideEffect(d.opc); // ends the process: no such opcode
    bool postInstruction = d.sideEffect == static_cast<std::uint8_t>(OpSideEffect::Mutating);

    if (!d.wellFormed)
        illegalOpCode(d.opc);

    switch (d.opc) {
    case OpCode::NOP:
        break;
    case OpCode::PUSH:
        opPush(d);
        break;
    case OpCode::POP:
        opPop(d);
        break;
    case OpCode::DUP:
        opDup(d);
        break;
    case OpCode::XCHG:
        opXchg(d);
        break;
    case OpCode::LOAD:
        opLoad(d);
        break;
    case OpCode::STO:
        opSto(d);
        break;
    case OpCode::STO_RET:
        opStoRet(d);
        break;
    case OpCode::CALL:
        opCall(d, postInstruction);
        break;
    case OpCode::RET:
        opRet(d);
        returned = true;
        break;
    case OpCode::HALT:
        returned = true;
        break;
    case OpCode::IMPORT:
        opImport(d);
        break;
    case OpCode::THROW:
        opThrow(d);
        break;
    case OpCode::JUMP:
        opJump(d);
        break;
    case OpCode::JT:
        opJt(d);
        break;
    case OpCode::JF:
        opJf(d);
        break;
    case OpCode::JNN:
        opJnn(d);
        break;
    case OpCode::JESC:
        opJesc(d);
        break;
    case OpCode::JSR:
        opJsr(d);
        break;
    case OpCode::JRET:
        opJret(d);
        break;
    case OpCode::D_INT:
        opDbgInterrupt(d);
        break;
    case OpCode::D_VV:
        opDbgVisibleVars(d);
        break;
    case OpCode::D_BP:
        opDbgBreakablePoint(d);
        break;
    case OpCode::D_ST_MK:
        opDbgStackMark(d);
        break;
    case OpCode::D_ST_CH:
        opDbgStackCheck(d);
        break;
    case OpCode::D_ASSERT:
        opDbgAssert(d);
        break;
    case OpCode::BOX:
        opBox(d);
        break;
    case OpCode::UNBOX:
        opUnbox(d);
        break;
    case OpCode::EXPAND:
        opExpand(d);
        break;
    case OpCode::ADD:
        opAdd(d);
        break;
    case OpCode::SUB:
        opSub(d);
        break;
    case OpCode::MUL:
        opMul(d);
        break;
    case OpCode::DIV:
        opDiv(d);
        break;
    case OpCode::MOD:
        opMod(d);
        break;
    case OpCode::NEG:
        opNeg(d);
        break;
    case OpCode::EQ:
        opEq(d);
        break;
    case OpCode::NEQ:
        opNeq(d);
        break;
    case OpCode::LT:
        opLt(d);
        break;
    case OpCode::LTE:
        opLte(d);
        break;
    case OpCode::GT:
        opGt(d);
        break;
    case OpCode::GTE:
        opGte(d);
        break;
    case OpCode::EQS:
        opEqS(d);
        break;
    case OpCode::NEQS:
        opNeqS(d);
        break;
    case OpCode::AND:
        opAnd(d);
        break;
    case OpCode::OR:
        opOr(d);
        break;
    case OpCode::NOT:
        opNot(d);
        break;
    case OpCode::STREAM_L:
        opStreamL(d);
        break;
    case OpCode::STREAM_R:
        opStreamR(d);
        break;
    case OpCode::ISOF:
        opIsof(d);
        break;
    case OpCode::SUBSC:
        opSubsc(d);
        break;
    case OpCode::COMP_STO:
        opCompoundSto(d);
        break;
    case OpCode::COMP_SET:
        opCompoundSet(d);
        break;
    case OpCode::INCR_STO:
        opIncrementSto(d);
        break;
    case OpCode::INCR_SET:
        opIncrementSet(d);
        break;
    case OpCode::SET:
        opSet(d);
        break;
    case OpCode::SWITCH:
        opSwitch(d);
        break;
    case OpCode::PREP_SRC:
        opPrepSrc(d);
        break;
    case OpCode::PREP_NS:
        opPrepNS(d);
        break;
    case OpCode::PREP_PROP:
        opPrepProp(d);
        break;
    case OpCode::GET_THIS:
        opGetThis(d);
        break;
    case OpCode::GET_ROOT:
        opGetRoot(d);
        break;
    case OpCode::GET_PARENT:
        opGetParent(d);
        break;
    case OpCode::GET_SUPER:
        opGetSuper(d);
        break;
    case OpCode::GET_NS:
        opGetNS(d);
        break;
    case OpCode::GET_ANY:
        opGetAny(d);
        break;
    case OpCode::GET_PROP:
        opGetProp(d);
        break;
    case OpCode::GET_DCONST:
        opGetDConst(d);
        break;
    case OpCode::GET_ECONST:
        opGetEConst(d);
        break;
    case OpCode::PUSH_THIS:
        opPushThis(d);
        break;
    case OpCode::POP_THIS:
        opPopThis(d);
        break;
    case OpCode::NEW_FUNC:
        opNewFunc(d);
        break;
    case OpCode::NEW_OBJ:
        opNewObj(d);
        break;
    case OpCode::NEW_ARR:
        opNewArr(d);
        break;
    case OpCode::NEW_CCONST:
        opNewCConst(d);
        break;
    case OpCode::CB_OBJDEF_COMP:
        opCbObjDefComp(d);
        break;
    case OpCode::USING_NS:
        opUsingNS(d);
        break;
    case OpCode::USING_CLS:
        opUsingCls(d);
        break;
    case OpCode::USING_FUNC:
        opUsingFunc(d);
        break;
    case OpCode::USING_CONST:
        opUsingConst(d);
        break;
    case OpCode::REFLECT:
        opReflect(d);
        break;
    case OpCode::ADD_REFLT:
        opAddReflT(d);
        break;
    default:
        illegalOpCode(d.opc);
    }

    if (postInstruction)
        runPostInstructionWork();
    return !returned;
}

void Interpreter::opPush(const DecodedInstruction& d) {
    frame.calcStack.emplace_back(Variant(*d.constant));
}

void Interpreter::opPop(const DecodedInstruction&) {
    if (frame.calcStack.empty())
        frame.emptyCalcStack(__FILE__, __LINE__);
    frame.calcStack.pop_back();
}

void Interpreter::opDup(const DecodedInstruction&) {
    const std::size_t sz = frame.calcStack.size();
    if (!(sz > 0))
        frameInvariantFailed(__LINE__, "sz > 0", nullptr);
    Variable copy = frame.calcStack.back().clone();
    frame.calcStack.push_back(std::move(copy));
}

void Interpreter::opXchg(const DecodedInstruction&) {
    const std::size_t sz = frame.calcStack.size();
    if (!(sz >= 2))
        frameInvariantFailed(__LINE__, "sz >= 2", nullptr);
    std::swap(frame.calcStack[sz - 1], frame.calcStack[sz - 2]);
}

void Interpreter::opLoad(const DecodedInstruction& d) {
    frame.calcStack.emplace_back(StackFrame::loadSlot(frame.mVariableStack[d.var]));
}

void Interpreter::opSto(const DecodedInstruction& d) {
    frame.storeSlot(d.var, decodedOp0(d));
}

void Interpreter::opStoRet(const DecodedInstruction& d) {
    frame.setResult(decodedOp0(d));
}

Variant Interpreter::decodedOp0(const DecodedInstruction& d) {
    switch (d.flags & OpFlags::In0Mask) {
    case OpFlags::None:
        return frame.pop().detach();
    case OpFlags::In0Variable:
        return StackFrame::loadSlot(frame.mVariableStack[d.var0]);
    case OpFlags::In0Constant:
        return Variant(*d.constant);
    default:
        frameInvariantFailed(__LINE__, "false", "illegal Op0 flags : ");
    }
}

Variable Interpreter::loadVariableWithOp0(const Instruction& ins, std::size_t i) {
    switch (ins.opf0()) {
    case OpFlags::None:
        return frame.pop();
    case OpFlags::In0Variable:
        return Variable(frame.loadVariable(compiler::jex5::variable_id_t(ins.opr(i).getInteger())));
    case OpFlags::In0Constant:
        return Variable(Variant(constantOperand(ins, i)));
    default:
        frameInvariantFailed(__LINE__, "false", "illegal Op0 flags : ");
    }
}

Variable Interpreter::loadVariableWithOp1(const Instruction& ins, std::size_t i) {
    switch (ins.opf1()) {
    case OpFlags::None:
        return Variable(frame.pop().detach());
    case OpFlags::In1Variable:
        return Variable(frame.loadVariable(compiler::jex5::variable_id_t(ins.opr(i).getInteger())));
    case OpFlags::In1Constant:
        return Variable(Variant(constantOperand(ins, i)));
    default:
        frameInvariantFailed(__LINE__, "false", "illegal Op1 flags : ");
    }
}

const Primitive& Interpreter::constantOperand(const Instruction& ins, std::size_t i) const {
    const long long index = ins.opr(i).getInteger();
    const auto& constants = frame.src().constants;
    if (index < 0 || static_cast<unsigned long long>(index) >= constants.size())
        illegalOpCode(ins.opc());
    return constants[static_cast<std::size_t>(index)];
}

void Interpreter::frameInvariantFailed(int line, const char* expr, const char* text) const {
    QString explanation = text ? QString::fromUtf8(text) : QString();
    explanation += frame.toString(true).q_str();
    const QByteArray bytes = explanation.toUtf8();
    assertion_failed(__FILE__, line, expr, bytes.constData());
}

} // namespace jex::vm
