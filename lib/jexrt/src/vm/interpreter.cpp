#include "call_record.h"
#include "call_result.h"
#include "dispatch_cases.h"
#include "services/section_call.h"
#include "window.h"

#include <jexrt/vm/interpreter.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/reference_manager_impl.h>
#include <jexrt/runtime/shell.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>
#include <jex/types/out_of_memory.h>

#include <QByteArray>

#include <new>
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

bool Interpreter::interpret() {
    if (aborted())
        return false;
    if (mFrame->pc >= mCodeSize)
        return false;
    const DecodedInstruction& d = detailAt(mFrame->pc++);
    try {
        return step(d);
    } catch (const jex_exception& e) {
        // A taken catch clause replaces the post-instruction work of the failed instruction.
        engine->attachStackTrace(e);
        if (handleException(e))
            return true;
        throw;
    } catch (const std::bad_alloc&) {
        // Memory a script value could not get is the script's error, which it may catch.
        const jex_exception e = outOfMemory();
        engine->attachStackTrace(e);
        if (handleException(e))
            return true;
        throw e;
    }
}

// Out of line: inline, the frame's ending would crowd the dispatch loop's own roads out of line.
[[gnu::noinline]] bool Interpreter::returnFromCall() {
    CallRecord& record = *mTop;
    mTop = record.callerRecord;
    runFrame(*record.callerFrame);
    Variant result = engine->leaveSectionCall(record);
    // The callee (whose method fits the result) lives until the result is delivered, also when
    // the delivery fails; most calls hold none here (a function calling itself, a method).
    try {
        record.accessor.fitAdmittedResult(record.admitted, result);
        mFrame->calcStack.dropTop(record.taken);
        deliverCallResult(*record.call, std::move(result));
    } catch (...) {
        record.releaseCallee(mReferences);
        throw;
    }
    record.releaseCallee(mReferences);
    return record.sideEffect;
}

// The dispatch loop switches frames itself on the calls it enters and the returns it meets;
// what it leaves to this loop is a callee's frame ended otherwise (by the RET or HALT handler,
// at its section's end, or by an abort), whose caller then goes on, and an exception.
void Interpreter::run() {
    for (;;) {
        try {
            for (;;) {
                dispatch();
                if (!mTop)
                    return;
                // What the return raises belongs to the caller, as the CALL's own error.
                if (returnFromCall())
                    runPostInstructionWork();
            }
        } catch (const jex_exception& e) {
            if (!takeException(e))
                throw;
        } catch (const std::bad_alloc&) {
            const jex_exception e = outOfMemory();
            if (!takeException(e))
                throw e;
        }
    }
}

bool Interpreter::takeException(const jex_exception& e) {
    bool traceable = true;
    try {
        for (bool unwound = false;; unwound = true) {
            // A trace is what the error tells besides itself: without memory for it, none, and
            // the frames passed on the way try no more.
            if (traceable) {
                try {
                    engine->attachStackTrace(e);
                } catch (const std::bad_alloc&) {
                    traceable = false;
                }
            }
            // The calls of a stack that overflowed for want of memory held it all: it goes back
            // once they are passed, before a catch takes the error, so that what handles it has it.
            const compiler::jex5::TryFrame::CatchScope* const scope = catchScopeOf(e);
            if (unwound && (scope || !mTop))
                engine->releaseDeepStack();
            if (scope) {
                takeCatch(*scope, e);
                return true;
            }
            if (!mTop)
                return false;
            leaveTopCall();
        }
    } catch (...) {
        // What taking the error needed failed: every call entered in place ends all the same,
        // innermost first, before the failure leaves the interpreter.
        while (mTop)
            leaveTopCall();
        throw;
    }
}

void Interpreter::leaveTopCall() noexcept {
    CallRecord& record = *mTop;
    mTop = record.callerRecord;
    runFrame(*record.callerFrame);
    engine->dropSectionCall(record);
    record.releaseCallee(mReferences);
}

[[gnu::always_inline]] inline bool Interpreter::storeResultInPlace(const RegisterInstruction& d,
                                                                 const Variable* vars) {
    if (!mFrame->resultTypeResolved || mFrame->resultType)
        return false;
    switch (d.source<0>()) {
    case OperandSource::Stack: {
        Variant* value = mFrame->calcStack.empty() ? nullptr : mFrame->calcStack.back().plainValue();
        if (!value)
            return false;
        assignValue(mFrame->resultValue, std::move(*value));
        mFrame->calcStack.pop_back();
        return true;
    }
    case OperandSource::Variable:
        if (const Variant* value = slotValue(operandSlot<0>(vars, d))) {
            assignValue(mFrame->resultValue, *value);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Out of line, as returnFromCall: inline, the frame's ending would crowd the dispatch loop's own
// roads out of line.
[[gnu::noinline]] int Interpreter::returnInPlace(const RegisterInstruction& d, const Variable* vars) {
    using Admission = Method::Accessor::DirectAdmission;
    CallRecord& record = *mTop;
    StackFrame& frame = *mFrame;
    if (!frame.resultTypeResolved || frame.resultType || record.admitted != Admission::ResultKept)
        return -1;
    const DecodedInstruction& call = *record.call;
    StackFrame& caller = *record.callerFrame;
    const OpFlags acc = call.flags & OpFlags::AccMask;
    Variant* const receiver = acc == OpFlags::AccVariable ? caller.mVariableStack[call.var].plainValue() : nullptr;
    if (acc == OpFlags::AccVariable && !receiver)
        return -1;
    EvaluationStack& stack = frame.calcStack;
    // What the engine's check of a frame that ran to its end asks, after the operand is taken.
    const auto endsWell = [&frame](bool stackEmptied) {
        return !frame.ranPastEnd() || (stackEmptied && frame.targetStack.size() == 1);
    };
    const auto finish = [&](Variant&& result) __attribute__((always_inline)) {
        mTop = record.callerRecord;
        runFrame(caller);
        engine->dropSectionCall(record);
        // The callee lives until the result is delivered, also when the delivery fails.
        try {
            caller.calcStack.dropTop(record.taken);
            if (receiver)
                assignValue(*receiver, std::move(result));
            else if (acc != OpFlags::AccDiscard)
                caller.calcStack.emplace_back(std::move(result));
        } catch (...) {
            record.releaseCallee(mReferences);
            throw;
        }
        record.releaseCallee(mReferences);
        return record.sideEffect ? 1 : 0;
    };
    switch (d.source<0>()) {
    case OperandSource::Stack: {
        Variant* value = stack.empty() ? nullptr : stack.back().plainValue();
        if (!value || !endsWell(stack.size() == 1))
            return -1;
        Variant result(std::move(*value));
        stack.pop_back();
        return finish(std::move(result));
    }
    case OperandSource::Variable: {
        // The frame's own cell, or a value bound elsewhere: copied, as storing it would.
        const Variant* value = slotValue(operandSlot<0>(vars, d));
        if (!value || !endsWell(stack.empty()))
            return -1;
        return finish(Variant(*value));
    }
    case OperandSource::Constant: {
        // The register form's constant: an integer.
        if (!endsWell(stack.empty()))
            return -1;
        Variant result;
        result.testedPrimitive().setInteger(d.operand<0>());
        return finish(std::move(result));
    }
    default:
        return -1;
    }
}

[[gnu::always_inline]] inline bool Interpreter::runPostInstructionWork() {
    return postInstructionWorkWaits() && attendSlowRoad();
}

// The safe-point work first, as it may raise a repaint request or finish the actor. The repaint
// bit comes down before the request is taken, so that one the timer makes meanwhile raises it
// again. A byte that only the abort or the finishing raised asks no shell: some hosts have none,
// and their shells never raise it.
[[gnu::noinline]] bool Interpreter::attendSlowRoad() {
    if (mReferences.safePointWorkWaits())
        runSafePointWork();
    if (mSlowRoad.any(SlowRoad::kRepaint)) {
        mSlowRoad.lower(SlowRoad::kRepaint);
        if (!mShell)
            mShell = &context.shell();
        mShell->repaintIfNecessary();
    }
    // Taken here, between two instructions: a pause waits for the next breakable point, a stop
    // aborts the run where it stands.
    if (mSlowRoad.any(SlowRoad::kDebugger)) {
        mSlowRoad.lower(SlowRoad::kDebugger);
        if (context.debugInterface().onInterruptAsked() == DebugInterface::kStop)
            engine->abort();
    }
    return mSlowRoad.any(SlowRoad::kStops);
}

// The flag comes down before the work runs, so that a change made meanwhile (by a reflection
// rule, by a destructor) raises it again; what either still has to do keeps it up, also when
// the work fails part way: calls in place look for pending reflections only behind the flag.
[[gnu::noinline]] void Interpreter::runSafePointWork() {
    mReferences.lowerSafePointWork();
    try {
        mObserver.reflect();
        mReferences.fastRecentGC();
    } catch (...) {
        mReferences.raiseSafePointWork();
        throw;
    }
    if (mObserver.hasWork() || mReferences.recentWorkLeft())
        mReferences.raiseSafePointWork();
}

// The decoded form of the instruction that `ip` has just passed, which its handler reads.
#define JEX_DETAIL detailAt(static_cast<std::uint32_t>(ip - 1 - code))

void Interpreter::dispatch() {
    JEX_ROAD_TABLE;
    const bool compat = context.isCompatMode();
    const auto below = [](long long l, long long r) { return l < r; };
    const auto atMost = [](long long l, long long r) { return l <= r; };
    const auto above = [](long long l, long long r) { return l > r; };
    const auto atLeast = [](long long l, long long r) { return l >= r; };
    // One turn per frame run: a call that enters its callee's record switches to the callee's
    // frame, and its return back to the caller's, without leaving the loop.
    for (;;) {
        if (aborted())
            return;
        // Held apart from the members, which the stores of the roads might otherwise reach. The
        // frame's variables stay where they are for the frame's whole life.
        EvaluationStack& stack = mFrame->calcStack;
        Variable* const vars = mFrame->mVariableStack.data();
        const RegisterInstruction* const code = mRegisters;
        // The loop moves a pointer to the next instruction; the frame's counter is written only
        // where something may read it: before a handler, the post-instruction work or a call,
        // and on leaving. No road that skips it can raise a script exception or run script code.
        std::uint32_t* const framePc = &mFrame->pc;
        if (*framePc >= mCodeSize)
            return;
        const RegisterInstruction* ip = code + *framePc;
        // No road leads to the section's end (dispatch_roads.cpp): only after a handler or a call
        // does the loop look whether the counter left the section.
        // What follows a step whose post-instruction work waits: the counter written, the work run.
#define JEX_AFTER_STEP                                                                                         \
    {                                                                                                          \
        *framePc = JEX_NEXT;                                                                                   \
        if (attendSlowRoad())                                                                                  \
            return;                                                                                            \
    }
        for (;;) {
            const RegisterInstruction& d = *ip++;
            JEX_DISPATCH(d);
            switch (static_cast<Road>(d.road)) {
            JEX_CASE(Handler)
            JEX_CASE(StoVariable)
                break;
            JEX_LOAD_TWO_CASE

            // The frame's return takes its own road: the operator runs by itself.
            JEX_SHAPED_CASES(AddRet, JEX_ARITHMETIC, kCompoundAdd)
            JEX_SHAPED_CASES(SubRet, JEX_ARITHMETIC, kCompoundSubtract)
            JEX_SHAPED_CASES(MulRet, JEX_ARITHMETIC, kCompoundMultiply)
            JEX_SHAPED_CASES(ModRet, JEX_ARITHMETIC, kCompoundRemainder)
            JEX_SHORT_ROAD_CASES
            JEX_CASE(PushCount)
                pushInteger(stack, d.operand0);
                continue;
            JEX_CASE(PushConstant)
                *framePc = JEX_NEXT;
                opPush(JEX_DETAIL);
                continue;
            JEX_CASE(StoRet)
                *framePc = JEX_NEXT;
                if (!storeResultInPlace(d, vars))
                    break;
                continue;
            JEX_CASE(Ret)
            JEX_CASE(RetStack)
            JEX_CASE(RetVariable)
            JEX_CASE(RetConstant)
                *framePc = JEX_NEXT;
                if (mTop) {
                    // The caller's frame runs on: what the return raises is its CALL's own error.
                    if (const int returned = returnInPlace(d, vars); returned >= 0) {
                        if (returned)
                            runPostInstructionWork();
                        goto switched;
                    }
                }
                if (!storeResultInPlace(d, vars))
                    break;
                if (!mTop)
                    return;
                // The caller's frame runs on: what the return raises is its CALL's own error.
                if (returnFromCall())
                    runPostInstructionWork();
                goto switched;
            JEX_CASE(GetCall) {
                // A copy of the counter, so that nothing of the loop's state lives in memory.
                std::uint32_t at = JEX_NEXT;
                *framePc = at;
                // Callees that run in a window first; spilled calls leave their innermost
                // frame running, as an entered call leaves its callee's.
                bool sideEffect = false;
                // The window's tests find the GET's name site, which the native road then reads.
                NameSite* site = nullptr;
                if (const int windowed = callFromFrameInWindow(at - 1, site); windowed >= 0)
                    sideEffect = windowed != 0;
                else if (const int native = d.kind == kGetAnyCall ? -1 : callNativeMember(detailAt(at - 1), site, at);
                         native >= 0)
                    sideEffect = native != 0;
                else if (!callRemembered(detailAt(at - 1), at, sideEffect))
                    break;
                if (framePc != &mFrame->pc)
                    goto switched; // the callee's frame runs next, in its record
                if (sideEffect)
                    runPostInstructionWork();
                if (aborted() || *framePc >= mCodeSize)
                    return;
                ip = code + *framePc;
                continue;
            }
            JEX_CASE(PathCall) {
                std::uint32_t at = JEX_NEXT;
                *framePc = at;
                const int called = callNativeAlongPath(detailAt(at - 1), at);
                if (called < 0)
                    break; // the GET's handler, then the CALL's
                if (called)
                    runPostInstructionWork();
                if (aborted() || *framePc >= mCodeSize)
                    return;
                ip = code + *framePc;
                continue;
            }
            JEX_CASE(SubscStore) {
                const std::uint32_t past = JEX_NEXT;
                *framePc = past;
                storeElement(JEX_DETAIL);
                // Past the SET, the write is done: the post-instruction work of a SET follows.
                if (*framePc != past)
                    runPostInstructionWork();
                if (aborted())
                    return;
                ip = code + *framePc;
                continue;
            }
            default:
                __builtin_unreachable(); // every road is one of the above
            }
            *framePc = JEX_NEXT;
            if (!step(JEX_DETAIL)) {
                // RET or HALT: a callee's caller runs on.
                if (!mTop)
                    return;
                if (returnFromCall())
                    runPostInstructionWork();
                goto switched;
            }
            if (aborted() || *framePc >= mCodeSize)
                return;
            ip = code + *framePc;
        }
    switched:;
    }
}

#undef JEX_SHAPED_CASES
#undef JEX_ARITHMETIC
#undef JEX_ARITHMETIC_TO_VARIABLE
#undef JEX_COMPARISON
#undef JEX_COMPARISON_AND_JUMP
#undef JEX_LOAD_AND_OPERATE
#undef JEX_LOAD_OPERATE_AND_STORE
#undef JEX_CHAIN_CASE
#undef JEX_CHAIN_CASE_PAIR
#undef JEX_CHAIN_CASES
#undef JEX_JUMP_ON_BOOLEAN
#undef JEX_NEXT
#undef JEX_DETAIL
#undef JEX_SHORT_ROAD_CASES
#undef JEX_LOAD_TWO_CASE
#undef JEX_CASE
#undef JEX_ROAD_ADDRESS
#undef JEX_ROAD_TABLE
#undef JEX_DISPATCH
#undef JEX_AFTER_STEP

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
    // A loop on this road looks at the slow road on its backward jumps, as one on the short
    // roads does: the shell paints and the IDE's pause or stop reaches it.
    case OpCode::JUMP:
        opJump(d);
        postInstruction |= d.offset < 0;
        break;
    case OpCode::JT:
        opJt(d);
        postInstruction |= d.offset < 0;
        break;
    case OpCode::JF:
        opJf(d);
        postInstruction |= d.offset < 0;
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
    mFrame->calcStack.emplace_back(Variant(*d.constant));
}

void Interpreter::opPop(const DecodedInstruction&) {
    if (mFrame->calcStack.empty())
        mFrame->emptyCalcStack(__FILE__, __LINE__);
    mFrame->calcStack.pop_back();
}

void Interpreter::opDup(const DecodedInstruction&) {
    const std::size_t sz = mFrame->calcStack.size();
    if (!(sz > 0))
        frameInvariantFailed(__LINE__, "sz > 0", nullptr);
    Variable copy = mFrame->calcStack.back().clone();
    mFrame->calcStack.push_back(std::move(copy));
}

void Interpreter::opXchg(const DecodedInstruction&) {
    const std::size_t sz = mFrame->calcStack.size();
    if (!(sz >= 2))
        frameInvariantFailed(__LINE__, "sz >= 2", nullptr);
    std::swap(mFrame->calcStack[sz - 1], mFrame->calcStack[sz - 2]);
}

void Interpreter::opLoad(const DecodedInstruction& d) {
    mFrame->calcStack.emplace_back(StackFrame::loadSlot(mFrame->mVariableStack[d.var]));
}

void Interpreter::opSto(const DecodedInstruction& d) {
    mFrame->storeSlot(d.var, decodedOp0(d));
}

void Interpreter::opStoRet(const DecodedInstruction& d) {
    mFrame->setResult(decodedOp0(d));
}

Variant Interpreter::decodedOp0(const DecodedInstruction& d) {
    switch (d.flags & OpFlags::In0Mask) {
    case OpFlags::None:
        return mFrame->popValue();
    case OpFlags::In0Variable:
        return StackFrame::loadSlot(mFrame->mVariableStack[d.var0]);
    case OpFlags::In0Constant:
        return Variant(*d.constant);
    default:
        frameInvariantFailed(__LINE__, "false", "illegal Op0 flags : ");
    }
}

Variable Interpreter::loadVariableWithOp0(const Instruction& ins, std::size_t i) {
    switch (ins.opf0()) {
    case OpFlags::None:
        return mFrame->pop();
    case OpFlags::In0Variable:
        return Variable(mFrame->loadVariable(compiler::jex5::variable_id_t(ins.opr(i).getInteger())));
    case OpFlags::In0Constant:
        return Variable(Variant(constantOperand(ins, i)));
    default:
        frameInvariantFailed(__LINE__, "false", "illegal Op0 flags : ");
    }
}

Variable Interpreter::loadVariableWithOp1(const Instruction& ins, std::size_t i) {
    switch (ins.opf1()) {
    case OpFlags::None:
        return Variable(mFrame->popValue());
    case OpFlags::In1Variable:
        return Variable(mFrame->loadVariable(compiler::jex5::variable_id_t(ins.opr(i).getInteger())));
    case OpFlags::In1Constant:
        return Variable(Variant(constantOperand(ins, i)));
    default:
        frameInvariantFailed(__LINE__, "false", "illegal Op1 flags : ");
    }
}

const Primitive& Interpreter::constantOperand(const Instruction& ins, std::size_t i) const {
    const long long index = ins.opr(i).getInteger();
    const auto& constants = mFrame->src().constants;
    if (index < 0 || static_cast<unsigned long long>(index) >= constants.size())
        illegalOpCode(ins.opc());
    return constants[static_cast<std::size_t>(index)];
}

void Interpreter::frameInvariantFailed(int line, const char* expr, const char* text) const {
    QString explanation = text ? QString::fromUtf8(text) : QString();
    explanation += mFrame->toString(true).q_str();
    const QByteArray bytes = explanation.toUtf8();
    assertion_failed(__FILE__, line, expr, bytes.constData());
}

} // namespace jex::vm
