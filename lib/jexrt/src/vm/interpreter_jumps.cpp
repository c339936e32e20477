// Flow of control inside one frame: jumps, subroutines of finally blocks, throwing and
// catching script exceptions, and the instructions compiled in for the debugger.

#include "fast_operands.h"

#include <jexrt/vm/interpreter.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/vm/exception_keys.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QTextStream>

#include <utility>

namespace jex::vm {

// --- jumps ---

void Interpreter::jumpTo(std::uint32_t target, std::int64_t calcStackSize, std::int64_t targetStackSize) {
    mFrame->pc = target;
    mFrame->calcStack.resize(static_cast<std::size_t>(calcStackSize));
    if (targetStackSize < 1)
        mFrame->countTargets();
    mFrame->targetStack.resize(static_cast<std::size_t>(targetStackSize));
}

void Interpreter::opJump(const DecodedInstruction& d) {
    jumpTo(relative(mFrame->pc, d.offset));
}

void Interpreter::opJt(const DecodedInstruction& d) {
    bool condition = false;
    if (!popPlainBoolean(*mFrame, d, condition))
        condition = decodedOp0(d).toBoolean();
    if (condition)
        jumpTo(relative(mFrame->pc, d.offset));
}

void Interpreter::opJf(const DecodedInstruction& d) {
    bool condition = false;
    if (!popPlainBoolean(*mFrame, d, condition))
        condition = decodedOp0(d).toBoolean();
    if (!condition)
        jumpTo(relative(mFrame->pc, d.offset));
}

void Interpreter::opJnn(const DecodedInstruction& d) {
    Variant value = decodedOp0(d);
    if (value.isNullReference())
        return;
    mFrame->push(std::move(value));
    jumpTo(relative(mFrame->pc, d.offset));
}

void Interpreter::opJesc(const DecodedInstruction& d) {
    const std::int64_t saveCalcStackNum = d.ins->opr(1).getInteger();
    const std::int64_t saveTargetStackNum = d.ins->opr(2).getInteger();
    if (!(saveCalcStackNum >= 0))
        frameInvariantFailed(__LINE__, "saveCalcStackNum >= 0", nullptr);
    if (!(saveTargetStackNum >= 1))
        frameInvariantFailed(__LINE__, "saveTargetStackNum >= 1", nullptr);
    jumpTo(relative(mFrame->pc, d.offset), saveCalcStackNum, saveTargetStackNum);
}

// The return point travels on the evaluation stack to the JRET that ends the finally block.
void Interpreter::opJsr(const DecodedInstruction& d) {
    mFrame->push(Variant(Primitive::Integer(static_cast<long long>(mFrame->pc))));
    jumpTo(relative(mFrame->pc, d.offset));
}

void Interpreter::opJret(const DecodedInstruction&) {
    jumpTo(static_cast<std::uint32_t>(mFrame->popValue().getInteger()));
}

// --- exceptions ---

void Interpreter::opThrow(const DecodedInstruction& d) {
    const Variant value = decodedOp0(d);
    // A primitive would only box into a value object, which is never an exception object.
    if (value.isReference()) {
        const Reference::Local<IJEXObject> object = value.toReference(context, TypeInfo());
        if (auto* thrown = dynamic_cast<IJEXExceptionObject*>(object.get())) {
            std::shared_ptr<jex_exception_info> info = thrown->exceptionInfo();
            if (info) {
                info->extraInfo()[exceptionObjectKey()] = object.handleId();
                throw jex_exception(std::move(info));
            }
        }
    }
    throw exceptions::SYS::Script_NonThrowableObject();
}

bool Interpreter::handleException(const jex_exception& e) {
    const compiler::jex5::TryFrame::CatchScope* const scope = catchScopeOf(e);
    if (!scope)
        return false;
    takeCatch(*scope, e);
    return true;
}

const compiler::jex5::TryFrame::CatchScope* Interpreter::catchScopeOf(const jex_exception& e) const {
    const std::uint32_t p = mFrame->pc - 1;
    const auto& tryFrames = mFrame->code().tryFrames;
    for (auto tf = tryFrames.rbegin(); tf != tryFrames.rend(); ++tf) {
        if (!(tf->tryBegin <= p && p < tf->tryEnd))
            continue;
        for (const compiler::jex5::TryFrame::CatchScope& scope : tf->catches)
            if (scope.info.hitTest(e.category(), e.code(), e.sub_code()))
                return &scope;
    }
    return nullptr;
}

void Interpreter::takeCatch(const compiler::jex5::TryFrame::CatchScope& scope, const jex_exception& e) {
    mFrame->storeVariable(scope.expVarId, Variant(context.makeExceptionObject(e.info())));
    jumpTo(scope.catchBegin, scope.stackDepth, scope.thisDepth);
    Log::d(LogType::Runtime,
           [this](QTextStream& s) { s << "Engine : Exception handling @ " << mFrame->toString(false); });
}

// --- debugger hooks ---

// A break asked for by the code itself: pauses whenever a debugger is attached, whatever the
// actor's debugging option; how the pause ended does not matter here.
void Interpreter::opDbgInterrupt(const DecodedInstruction& d) {
    context.debugInterface().performBreakPointReached(d.ins->opr(0).getString(), compiler::common::LinePosition());
}

void Interpreter::opDbgVisibleVars(const DecodedInstruction& d) {
    mFrame->selectVisibleVariableSet(d.ins->opr(0).getInteger());
}

void Interpreter::opDbgBreakablePoint(const DecodedInstruction& d) {
    if (!context.options(ContextOptions::DebuggingEnabled))
        return;
    const auto index = static_cast<std::uint32_t>(d.ins->opr(0).getInteger());
    if (context.debugInterface().onBreakablePointReached(mFrame->executable(), mFrame->sectionId, index) ==
        DebugInterface::kStop)
        engine->abort();
}

void Interpreter::opDbgStackMark(const DecodedInstruction& d) {
    mFrame->markStackSizeForDebug(d.ins->opr(0).getInteger());
}

void Interpreter::opDbgStackCheck(const DecodedInstruction& d) {
    mFrame->checkStackSizeForDebug(d.ins->opr(0).getInteger());
}

void Interpreter::opDbgAssert(const DecodedInstruction&) {
    assertion_failed(__FILE__, __LINE__, "false", "OpCode::Assert");
}

} // namespace jex::vm
