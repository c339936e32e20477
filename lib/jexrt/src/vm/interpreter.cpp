#include <jexrt/vm/interpreter.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/shell.h>

#include <jex/types/assert.h>

#include <QByteArray>

#include <utility>

namespace jex::vm {

namespace {

using compiler::jex5::Instruction;
using compiler::jex5::OpCode;
using compiler::jex5::OpFlags;
using compiler::jex5::OpSideEffect;

// The error of an instruction this interpreter cannot execute: the label pseudo-instruction,
// an instruction whose operands are malformed, and those whose handlers are not here yet.
[[noreturn]] void illegalOpCode(OpCode opc) {
    throw exceptions::SYS::Internal_IllegalOpCode(string_t(QString::number(static_cast<unsigned>(opc))));
}

} // namespace

Interpreter::Interpreter(ActorContext& context_, StackFrame& frame_)
    : context(context_), engine(&context_.engine()), frame(frame_) {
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
    bool returned = false;
    if (d.sideEffect == DecodedInstruction::kUndefinedOpCode)
        compiler::jex5::opSideEffect(d.opc); // ends the process: no such opcode
    const bool postInstruction = d.sideEffect == static_cast<std::uint8_t>(OpSideEffect::Mutating);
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
    case OpCode::HALT:
        returned = true;
        break;
    default:
        illegalOpCode(d.opc);
    }

    if (postInstruction)
        runPostInstructionWork();
    return !returned;
}

// No property value observer exists yet, so there are no reflect rules to re-evaluate.
void Interpreter::runPostInstructionWork() {
    context.referenceManager().fastGC(true, ReferenceManager::Deadline::max());
    context.shell().repaintIfNecessary();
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
