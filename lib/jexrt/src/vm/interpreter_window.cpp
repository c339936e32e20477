// Calls in one window (window.h): the window loop, which runs the short roads of the dispatch
// loop on the cells of the open window calls, opens a call for each script function or method
// such code calls and ends it at its RET, and spills the open calls into frames and records
// wherever the common road must go on.

#include "call_record.h"
#include "dispatch_cases.h"
#include "interpreter_names_inline.h"
#include "objects/function_call.h"
#include "services/script_method_call.h"
#include "site_admission.h"
#include "window.h"

#include <jexrt/vm/frame_pool.h>
#include <jexrt/vm/interpreter.h>

#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/engine.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace jex::vm {

namespace {

using compiler::jex5::OpCode;
using compiler::jex5::OpFlags;
using DirectAdmission = Method::Accessor::DirectAdmission;

// The depth of the engine's stack at which its call road raises the overflow
// (Engine::enterSectionCall): past the configured limit, or at the records' bound.
std::uint64_t overflowDepth(const Engine& engine) noexcept {
    const std::uint64_t configured = engine.getMaxStackDepth();
    const std::uint64_t limit = configured == 0 ? ~std::uint64_t(0) : configured;
    return limit < CallRecords::kDepthBound ? limit + 1 : CallRecords::kDepthBound;
}

// The argument count of a CALL whose one group of plain value cells lies under its plain count
// cell on top of the stack; 0 for any other shape, which the window leaves to the common road.
std::size_t plainArgumentCount(const EvaluationStack& stack, std::uint32_t groups) noexcept {
    if (groups != 1 || stack.empty())
        return 0;
    const Variant* countValue = stack.back().plainValue();
    if (!countValue || !countValue->isInteger())
        return 0;
    const long long count = countValue->testedPrimitive().getInteger();
    if (count <= 0 || static_cast<unsigned long long>(count) >= stack.size())
        return 0;
    const Variable* const first = stack.end() - 1 - count;
    for (long long i = 0; i < count; ++i) {
        if (!first[i].plainValue())
            return 0;
    }
    return static_cast<std::size_t>(count);
}

} // namespace

bool Interpreter::callInWindow(const DecodedInstruction& call, const WindowCallee& callee, std::size_t count) {
    FramePool* const pool = mFrame->pool();
    if (!pool || !Window::enabled() || context.options(ContextOptions::DebuggingEnabled))
        return false;
    Window& window = pool->window();
    // While open calls are spilled, what the records' entry runs takes the common road.
    if (window.depth != 0)
        return false;
    const ExecutableSection& section = callee.function ? callee.function->body() : callee.method->body();
    if (!mFrame->mNameSites)
        mFrame->mNameSites = context.nameCache().sites(mFrame->executable());
    const std::uint64_t overflow = overflowDepth(*engine);
    const std::uint64_t depth = engine->getStackDepth();
    window.depthLimit = depth < overflow ? static_cast<std::size_t>(overflow - depth) : 0;
    if (!openWindowCall(window, call, callee, section, mFrame->calcStack, count, mFrame->executable().get(),
                        mFrame->mNameSites))
        return false;
    runWindow(window);
    return true;
}

WindowCall* Interpreter::openWindowCall(Window& window, const DecodedInstruction& call, const WindowCallee& callee,
                                        const ExecutableSection& section, EvaluationStack& caller,
                                        std::size_t count, const Executable* unit, NameSite* sites) {
    if (count != section.code->param_num || !window.runs(section))
        return nullptr;
    // The common road's entry runs pending reflections first.
    if (mReferences.safePointWorkWaits())
        return nullptr;
    const Variable* const floor = caller.end() - (count + 1);
    if (section.variableCount + Window::kStackRoom > static_cast<std::size_t>(window.region().limit() - floor))
        return nullptr;
    if (window.depth >= window.depthLimit)
        return nullptr;
    WindowCall& open = window.at(window.depth);
    open.stack.openOver(count, count, section.variableCount);
    ++window.depth;
    open.section = &section;
    open.function = callee.function;
    open.method = callee.method;
    open.target = callee.target;
    const std::shared_ptr<const Executable>& calleeUnit =
        callee.function ? callee.function->getExecutable() : callee.method->executable();
    open.unit = calleeUnit.get();
    // A call within one unit finds its name sites where its caller has them, as a frame does.
    open.sites = open.unit == unit ? sites : context.nameCache().sites(calleeUnit);
    open.call = &call;
    open.held = callee.hold;
    if (callee.hold)
        mReferences.holdEntry(callee.hold);
    open.pc = 0;
    open.count = static_cast<std::uint32_t>(count);
    open.sideEffect = callee.sideEffect;
    return &open;
}

bool Interpreter::windowCallee(const WindowCall& at, const DecodedInstruction& get, NameSite* site,
                               const Variable* vars, WindowCallee& out, const ExecutableSection*& section) const {
    if (!site)
        return false;
    if (get.opc == OpCode::GET_ANY) {
        // A script function called as itself, on the parent that is the caller's target.
        const ObjectRef& target = *at.target;
        if (!remembers(site, target) || site->road != NameSite::Road::Function)
            return false;
        objects::builtin::FunctionObject* const function = site->function;
        if (!function || !function->knownInvokeMethod() || !function->runsOn(target))
            return false;
        // A function calling itself is held by the open call of its caller already.
        out = {function, nullptr, &target, at.function == function ? nullptr : site->calleeEntry, !function->isPure()};
        section = &function->body();
        return true;
    }
    // A script class's method on the object that one of the caller's variables holds.
    if ((get.flags & OpFlags::In0Mask) != OpFlags::In0Variable)
        return false;
    const Variant* const value = slotValue(vars[get.var0]);
    if (!value || !value->isReference())
        return false;
    const ObjectRef& object = value->getReference();
    if (!object || !remembers(site, object) || site->kind != NameSite::Kind::Method)
        return false;
    const Method& method = *site->method;
    const ScriptMethod* const script = method.scriptBody();
    if (!script || script->isStatic() || method.invokes())
        return false;
    out = {nullptr, script, &object, nullptr, !method.spec().isConstant()};
    section = &script->body();
    return true;
}

void Interpreter::spillWindow(Window& window, std::uint32_t pc) {
    const std::size_t open = window.depth;
    window.at(open - 1).pc = pc;
    // The cells moved out, innermost call first, each call's window closed after them.
    std::vector<Variable>& spill = window.spill;
    spill.clear();
    for (std::size_t i = open; i-- > 0;) {
        WindowCall& call = window.at(i);
        EvaluationStack& stack = call.stack;
        call.spillAt = spill.size();
        call.stackCells = stack.size();
        Variable* const vars = stack.variables();
        for (std::size_t k = 0; k < call.section->variableCount; ++k)
            spill.push_back(std::move(vars[k]));
        for (Variable& cell : stack)
            spill.push_back(std::move(cell));
        stack.close();
    }
    // Outermost first, each call entered as the common road enters it, over argument cells
    // pushed again where they lay; the frame's cells then take the call's values back, so that
    // every cell ends where it was. Entering a record reflects pending changes when safe-point
    // work waits; the common road would have entered these calls when none waited, so the flag
    // stays down meanwhile, what it stands for kept for the next safe point.
    struct Ended {
        Window& window;
        ReferenceManager& references;
        const std::size_t open;
        const bool workWaits;
        std::size_t entered = 0;
        // Calls not entered when an entry fails give back what they hold.
        ~Ended() {
            for (std::size_t i = entered; i < open; ++i) {
                if (_ref_info* held = std::exchange(window.at(i).held, nullptr))
                    references.releaseEntry(held);
            }
            window.spill.clear();
            window.depth = 0;
            if (workWaits)
                references.raiseSafePointWork();
        }
    } ended{window, mReferences, open, mReferences.safePointWorkWaits()};
    mReferences.lowerSafePointWork();
    for (std::size_t& i = ended.entered; i < open; ++i) {
        WindowCall& call = window.at(i);
        EvaluationStack& caller = mFrame->calcStack;
        for (std::uint32_t k = 0; k < call.count; ++k)
            caller.emplace_back();
        pushInteger(caller, call.count);
        const CallArguments arguments(caller.end() - (call.count + 1), call.count);
        CallRecord* const record = call.function
                                       ? call.function->enterHeld(*engine, arguments, &mFrame->targetStack.back())
                                       : call.method->enter(*engine, *call.target, arguments);
        JEX_ASSERT(record != nullptr);
        record->call = call.call;
        record->taken = 0;
        record->admitted = DirectAdmission::ResultKept;
        record->sideEffect = call.sideEffect;
        record->callee = call.function;
        record->held = std::exchange(call.held, nullptr);
        enterCall(*record);
        Variable* const vars = mFrame->mVariableStack.data();
        const std::size_t variables = call.section->variableCount;
        for (std::size_t k = 0; k < variables; ++k)
            vars[k] = std::move(spill[call.spillAt + k]);
        for (std::size_t k = 0; k < call.stackCells; ++k)
            mFrame->calcStack.push_back(std::move(spill[call.spillAt + variables + k]));
        mFrame->pc = call.pc;
    }
}

bool Interpreter::runWindow(Window& window) {
    const bool compat = context.isCompatMode();
    const auto below = [](long long l, long long r) { return l < r; };
    const auto atMost = [](long long l, long long r) { return l <= r; };
    const auto above = [](long long l, long long r) { return l > r; };
    const auto atLeast = [](long long l, long long r) { return l >= r; };
    // Where the shared roads write the counter for a handler: the window loop keeps it in `ip`.
    std::uint32_t unusedPc = 0;
    std::uint32_t* const framePc = &unusedPc;
    WindowCall* at = &window.at(window.depth - 1);
    // One turn per call that runs: a call opened and a return switch within the loop.
    for (;;) {
        // A call whose last instruction was a CALL ends where the common road looks at ended frames.
        if (at->pc >= at->section->instructionCount) {
            spillWindow(window, at->pc);
            return false;
        }
        EvaluationStack& stack = at->stack;
        Variable* const vars = stack.variables();
        const RegisterInstruction* const code = at->section->registers.data();
        const DecodedInstruction* const decoded = at->section->decoded.data();
        const RegisterInstruction* ip = code + at->pc;
        // The open calls spilled, the innermost one's frame going on at `where`.
        const auto leave = [&window, this, code](const RegisterInstruction* where) {
            spillWindow(window, static_cast<std::uint32_t>(where - code));
            return false;
        };
        try {
            for (;;) {
                const RegisterInstruction& d = *ip++;
                switch (static_cast<Road>(d.road)) {
                JEX_SHORT_ROAD_CASES
                case Road::JumpIncrement: {
                    const RegisterInstruction& step = ip[d.operand0];
                    if (!incrementInPlace(stack, vars, step)) {
                        ip += d.operand0;
                        if (d.operand0 < 0 && aborted())
                            return leave(ip);
                        continue;
                    }
                    ip += d.operand0 + 1;
                    if (postInstructionWorkWaits()) {
                        leave(ip);
                        attendSlowRoad();
                        return false;
                    }
                    continue;
                }
                case Road::IncrementSto:
                    if (!incrementInPlace(stack, vars, d))
                        break;
                    if (postInstructionWorkWaits()) {
                        leave(ip);
                        attendSlowRoad();
                        return false;
                    }
                    continue;
                case Road::GetCall: {
                    const std::uint32_t getAt = static_cast<std::uint32_t>(ip - 1 - code);
                    const DecodedInstruction& get = decoded[getAt];
                    const DecodedInstruction& call = decoded[getAt + 1];
                    if (aborted() || !engine->callsInPlace())
                        break;
                    const std::size_t count = plainArgumentCount(stack, call.var0);
                    NameSite* const site = at->sites ? at->sites + get.site : nullptr;
                    WindowCallee callee;
                    const ExecutableSection* section = nullptr;
                    if (!count || !windowCallee(*at, get, site, vars, callee, section))
                        break;
                    const Method* const method = callee.function ? callee.function->knownInvokeMethod() : site->method;
                    if (!SiteAdmission{context, site}.remembered(method, count) ||
                        site->admittedFitting != DirectAdmission::ResultKept)
                        break;
                    at->pc = getAt + 2;
                    WindowCall* const opened =
                        openWindowCall(window, call, callee, *section, stack, count, at->unit, at->sites);
                    if (!opened)
                        break;
                    at = opened;
                    goto switched;
                }
                case Road::Ret: {
                    // Where the result goes: the caller's CALL says, as returnInPlace reads it.
                    WindowCall* const caller = window.depth > 1 ? &window.at(window.depth - 2) : nullptr;
                    const DecodedInstruction& call = *at->call;
                    const OpFlags acc = call.flags & OpFlags::AccMask;
                    Variant* receiver = nullptr;
                    if (acc == OpFlags::AccVariable) {
                        Variable* const callerVars = caller ? caller->stack.variables() : mFrame->mVariableStack.data();
                        receiver = callerVars[call.var].plainValue();
                        if (!receiver)
                            break;
                    }
                    // What the engine's check of a frame that ran to its end asks.
                    const bool last = static_cast<std::size_t>(ip - code) >= at->section->instructionCount;
                    // The call ended and its result delivered; the callee lives until then.
                    const auto deliver = [&](Variant&& result) __attribute__((always_inline)) {
                        stack.close();
                        --window.depth;
                        if (receiver)
                            assignValue(*receiver, std::move(result));
                        else if (acc != OpFlags::AccDiscard)
                            (caller ? caller->stack : mFrame->calcStack).emplace_back(std::move(result));
                        if (at->held)
                            mReferences.releaseEntry(std::exchange(at->held, nullptr));
                    };
                    switch (d.source<0>()) {
                    case OperandSource::Stack: {
                        Variant* const value = stack.empty() ? nullptr : stack.back().plainValue();
                        if (!value || (last && stack.size() != 1))
                            return leave(ip - 1);
                        Variant result(std::move(*value));
                        stack.pop_back();
                        deliver(std::move(result));
                        break;
                    }
                    case OperandSource::Variable: {
                        const Variant* const value = slotValue(operandSlot<0>(vars, d));
                        if (!value || (last && !stack.empty()))
                            return leave(ip - 1);
                        deliver(Variant(*value));
                        break;
                    }
                    case OperandSource::Constant: {
                        if (last && !stack.empty())
                            return leave(ip - 1);
                        Variant result;
                        result.testedPrimitive().setInteger(d.operand<0>());
                        deliver(std::move(result));
                        break;
                    }
                    default:
                        return leave(ip - 1);
                    }
                    if (!caller)
                        return true;
                    const bool sideEffect = at->sideEffect;
                    at = caller;
                    if (sideEffect && postInstructionWorkWaits()) {
                        spillWindow(window, at->pc);
                        attendSlowRoad();
                        return false;
                    }
                    goto switched;
                }
                default:
                    break;
                }
                // What the short roads did not take: the common road runs it, in frames.
                return leave(ip - 1);
            }
        } catch (const jex_exception&) {
            // What the frames' own work raises once they are made passes on.
            if (window.depth == 0)
                throw;
            // A push past the region's end: the frames made, the instruction runs again there
            // and raises the overflow with their trace.
            return leave(ip - 1);
        }
    switched:;
    }
}

} // namespace jex::vm
