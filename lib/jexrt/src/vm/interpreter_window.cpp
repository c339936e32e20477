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

#include "runtime/variant/boxed_value.h"

#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace jex::vm {

namespace {

using compiler::jex5::OpCode;
using compiler::jex5::OpFlags;
using DirectAdmission = Method::Accessor::DirectAdmission;

// The argument count of a CALL in a window call or a frame: one group under its plain count cell
// on top of the stack; 0 for any other shape, which the window leaves to the common road. In a
// window the cells are plain values: there only the short roads push, and each pushes a value cell.
template <class Stack>
std::size_t windowArgumentCount(const Stack& stack, std::uint32_t groups) noexcept {
    if (groups != 1 || stack.empty())
        return 0;
    const Variant* countValue = stack.back().plainValue();
    if (!countValue || !countValue->isInteger())
        return 0;
    const long long count = countValue->testedPrimitive().getInteger();
    if (count <= 0 || static_cast<unsigned long long>(count) >= stack.size())
        return 0;
    return static_cast<std::size_t>(count);
}

// The callee that a typed store's declared type is kept for (Window::RunType), as one word: a
// lent frame, a function or a method, one of the three set.
const void* typeCallee(const StackFrame* frame, const WindowCode& code) noexcept {
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(frame) |
                                         reinterpret_cast<std::uintptr_t>(code.function) |
                                         reinterpret_cast<std::uintptr_t>(code.method));
}

// The variables of a call that declare a type, marked for the converting road (storeInWindow).
// A callee's only one, whose type the run keeps for it, takes that type at once, so that its
// stores find it in the cell (storeVariableInWindow); the call site keeps it for the rest of
// the run (WindowSite::type), whose calls set it inline. Out of line, as the window loop's
// rarer roads: inline they would crowd its registers.
[[gnu::noinline]] void typeVariables(const Window& window, const WindowSite& callee, Variable* floor) noexcept {
    const Window::RunType& kept = window.runType;
    const std::vector<std::uint32_t>& typed = callee.section->typedVariables;
    if (typed.size() == 1 && kept.run == window.run && kept.section == callee.section &&
        kept.callee == typeCallee(nullptr, callee)) {
        callee.typedIndex = kept.index;
        callee.type = kept.type;
        floor[kept.index].setTyped(kept.type, false);
        return;
    }
    for (const std::uint32_t index : typed)
        floor[index].markVariable();
}

// The one word of a local reference (Reference::Local): its target's entry when it is live;
// null when empty, and the dead record's address with the low bit set when its object has gone,
// so that a site's key compares it as it lies, without the test that entry() makes.
std::uintptr_t referenceWord(const Reference::Local<IJEXObject>& reference) noexcept {
    static_assert(sizeof(reference) == sizeof(std::uintptr_t));
    std::uintptr_t word = 0;
    std::memcpy(&word, static_cast<const void*>(&reference), sizeof word);
    return word;
}

// The window loop's STO of a variable's value `value` into `cell`: a plain variable takes it
// as it is; a typed one whose type the call knows takes an object that the run found to fit
// that type already (Window::fit). False, with nothing done, for the store's other forms,
// which storeInWindow takes.
[[gnu::always_inline]] inline bool storeVariableInWindow(const Window& window, Variable& cell, const Variant& value) {
    Variant& held = cell.ownValue();
    if (cell.isValue()) {
        // An object stored over a scalar (a fresh variable's void) copies its reference there.
        if (value.isReference() && ownsNothing(held))
            copyReferenceOver(held, value.getReference());
        else
            assignValue(held, value);
        return true;
    }
    if (!cell.isTyped() || !value.isReference())
        return false;
    // The fit's entry and type are never null: those of a live object and of a found type.
    const DeclaredType* const type = cell.typedType();
    const Reference::Local<IJEXObject>& object = value.getReference();
    const Window::RunFit& fit = window.fit;
    if (referenceWord(object) != reinterpret_cast<std::uintptr_t>(fit.entry) || fit.type != type ||
        fit.run != window.run)
        return false;
    if (ownsNothing(held))
        copyReferenceOver(held, object);
    else
        held = object;
    cell.setTyped(type, false);
    return true;
}

[[gnu::noinline]] void pushConstant(WindowStack& stack, const Primitive& constant) {
    stack.emplace_back(Variant(constant));
}

// Whether the instruction is an operator run as one with the RET after it (the ...Ret roads).
bool returnsItsResult(const RegisterInstruction& r) noexcept {
    const auto road = static_cast<std::uint8_t>(r.road);
    return road >= static_cast<std::uint8_t>(Road::AddRet) && road <= static_cast<std::uint8_t>(Road::ModRetVariableVariable);
}

// Whether the RET that `past` is past is the last instruction of the call's section.
bool endsSection(const WindowCall& at, const RegisterInstruction* past) noexcept {
    return static_cast<std::size_t>(past - at.code) >= at.section->instructionCount;
}

// The CALL that made the window call `at`: the one before where its caller resumes, or for the
// first call, made from the frame, the one it keeps.
const DecodedInstruction& callOf(const WindowCall& at) noexcept {
    const WindowCall* const caller = at.caller;
    return caller ? caller->decoded[caller->resume - 1 - caller->code] : *at.call;
}

// The cells of an ended call destroyed. Most hold integers or other scalars in value cells,
// whose destruction has nothing to do: one test each. From the first cell that owns something
// on, a plain or typed variable's object (an argument, a typed local) gives its count back
// inline, the cell holding nothing else, and any other cell is destroyed out of line with the
// rest.
[[gnu::noinline]] void destroyOwningCells(Variable* from, Variable* to) noexcept {
    for (; from != to; ++from)
        from->~Variable();
}
[[gnu::always_inline]] inline bool endsInline(Variable& cell) noexcept {
    if (!cell.isValue() && !cell.isTyped())
        return false;
    Variant& value = cell.ownValue();
    if (value.isPrimitive())
        return value.testedPrimitive().type() <= Primitive::Type::Fixed;
    value.getReference().reset();
    return true;
}
[[gnu::always_inline]] inline void destroyCells(Variable* from, Variable* to) noexcept {
    for (; from != to; ++from) {
        const Variant* const value = from->plainValue();
        if (!value || !value->isPrimitive() || value->testedPrimitive().type() > Primitive::Type::Fixed)
            break;
    }
    for (; from != to; ++from) {
        if (!endsInline(*from)) {
            destroyOwningCells(from, to);
            return;
        }
    }
}

} // namespace

bool Interpreter::describeWindowCallee(Window& window, const WindowCallee& callee, std::size_t count,
                                       const Executable* unit, NameSite* sites, WindowSite& out) {
    const ExecutableSection& section = callee.function ? callee.function->body() : callee.method->body();
    const std::shared_ptr<const Executable>& calleeUnit =
        callee.function ? callee.function->getExecutable() : callee.method->executable();
    // A call without arguments (and maybe without their count cell) opens no window.
    if (count == 0 || count != section.code->param_num || !window.runs(section, calleeUnit))
        return false;
    out.section = &section;
    out.code = section.registers.data();
    out.decoded = section.decoded.data();
    out.function = callee.function;
    out.method = callee.method;
    out.entry = callee.hold;
    // A call within one unit finds its name sites where its caller has them, as a frame does.
    out.unit = calleeUnit.get();
    out.sites = out.unit == unit ? sites : context.nameCache().sites(calleeUnit);
    out.count = static_cast<std::uint32_t>(count);
    out.cells = section.variableCount + Window::kStackRoom;
    out.typed = !section.typedVariables.empty();
    out.type = nullptr;
    out.sideEffect = callee.sideEffect;
    return true;
}

// Inline in both callers: every call in a window passes here.
[[gnu::always_inline]] inline WindowCall* Interpreter::openWindowCall(Window& window, const DecodedInstruction* call,
                                                                     const WindowSite& callee, const ObjectRef* target,
                                                                     _ref_info* hold, Variable* floor,
                                                                     WindowCall* caller) {
    // The common road's entry runs pending reflections first.
    if (mReferences.safePointWorkWaits())
        return nullptr;
    // A deep stack grows the region as a frame's would, without leaving the window.
    if (window.depth >= window.depthLimit ||
        (floor + callee.cells > window.limit() && !window.reach(floor, callee.cells)))
        return nullptr;
    WindowCall& open = window.above(caller);
    ++window.depth;
    // The arguments are the first variables; void cells follow, the first in the count cell's
    // place, which holds nothing to destroy, as a frame's window opens over them.
    const std::size_t variables = callee.cells - Window::kStackRoom;
    for (std::size_t i = callee.count; i < variables; ++i)
        ::new (static_cast<void*>(floor + i)) Variable();
    // Variables that declare a type take the converting road, as a frame's (storeInWindow).
    if (__builtin_expect(callee.typed, false)) {
        if (callee.type)
            floor[callee.typedIndex].setTyped(callee.type, false);
        else
            typeVariables(window, callee, floor);
    }
    open.runs(callee);
    open.floor = floor;
    open.stack.start(floor + variables);
    open.caller = caller;
    open.target = target;
    // A call made in the window finds its CALL before its caller's `resume` (callOf).
    if (!caller) {
        open.call = call;
        open.frameId.reset();
    }
    open.resume = callee.code;
    open.owed = hold;
    return &open;
}

// Inline in both roads from a frame.
[[gnu::always_inline]] inline bool Interpreter::openWindowFromFrame(Window& window, const DecodedInstruction& call,
                                                                   const WindowCallee& callee, std::size_t count) {
    if (!mFrame->mNameSites)
        mFrame->mNameSites = context.nameCache().sites(mFrame->executable());
    WindowSite known;
    if (!describeWindowCallee(window, callee, count, mFrame->executable().get(), mFrame->mNameSites, known))
        return false;
    window.followRegion();
    const std::uint64_t overflow = engine->overflowDepth();
    const std::uint64_t depth = engine->getStackDepth();
    window.depthLimit = depth < overflow ? static_cast<std::size_t>(overflow - depth) : 0;
    EvaluationStack& stack = mFrame->calcStack;
    if (!openWindowCall(window, &call, known, callee.target, callee.hold, stack.end() - (count + 1), nullptr))
        return false;
    // The argument cells and their count are the callee's from here on.
    for (std::size_t i = 0; i <= count; ++i)
        stack.dropScalar();
    runWindow(window);
    return true;
}

bool Interpreter::callInWindow(const DecodedInstruction& call, const WindowCallee& callee, std::size_t count) {
    return openWindowFromFrame(mFrame->pool()->window(), call, callee, count);
}

int Interpreter::callFromFrameInWindow(Window& window, std::uint32_t getAt, NameSite& at) {
    if (aborted() || !engine->callsInPlace() || context.options(ContextOptions::DebuggingEnabled))
        return -1;
    NameSite* const site = &at;
    const DecodedInstruction& get = detailAt(getAt);
    const DecodedInstruction& call = (&get)[1];
    // The arguments are plain value cells here too: the frame's handlers push other cells.
    EvaluationStack& stack = mFrame->calcStack;
    const std::size_t count = windowArgumentCount(stack, call.var0);
    if (!count)
        return -1;
    for (const Variable *cell = stack.end() - (count + 1), *end = stack.end() - 1; cell != end; ++cell) {
        if (!cell->isValue())
            return -1;
    }
    // As callRemembered finds the callee: a name on the frame's target, when no special constant hides it.
    if (get.opc == OpCode::GET_ANY && (mFrame->hasSpecialConstants() || mFrame->targetStack.empty()))
        return -1;
    const ObjectRef* const target = get.opc == OpCode::GET_ANY ? &mFrame->targetStack.back() : nullptr;
    // The function of the running record holds itself, as callRemembered finds.
    const IJEXObject* const running = mTop ? mTop->callee : nullptr;
    WindowCallee callee;
    const ExecutableSection* section = nullptr;
    bool lasting = false;
    if (!windowCallee(target, running, get, site, mFrame->mVariableStack.data(), callee, section, &lasting)) {
        // A native method, say, never runs in a window: while the site keeps that answer, its
        // calls take the common road at once.
        if (lasting)
            window.refuseAt(*site);
        return -1;
    }
    if (!window.admits(*section)) {
        window.refuseAt(*site);
        return -1;
    }
    const Method* const method = callee.function ? callee.function->knownInvokeMethod() : site->method;
    if (!SiteAdmission{context, site}.remembered(method, count) ||
        site->admittedFitting != DirectAdmission::ResultKept)
        return -1;
    // As callAtSite warns of a call that changes a temporary function and drops the result.
    if (callee.function && callee.sideEffect && (call.flags & OpFlags::AccMask) == OpFlags::AccDiscard &&
        callee.function->isTemporaryObject())
        return -1;
    // The frame itself joins the window first when it can: its call and the rest of its code
    // run there. Not while safe-point work waits, which the window's call would leave to the
    // common road. A record's frame is adopted; the frame the interpreter started on (the
    // callee of a nested call, a run's first frame) lends itself, when the call would open in
    // the window.
    if (!mReferences.safePointWorkWaits() &&
        (mTop ? adoptCallingFrame(window, getAt) : joinsForCall(window, callee, *section, count) && joinFrame(window, getAt))) {
        runWindow(window);
        return 0;
    }
    mFrame->pc = getAt + 2;
    const StackFrame* const caller = mFrame;
    if (!openWindowFromFrame(window, call, callee, count)) {
        mFrame->pc = getAt + 1;
        return -1;
    }
    return mFrame == caller && callee.sideEffect;
}

[[gnu::always_inline]] inline bool Interpreter::windowCallee(const ObjectRef* target, const IJEXObject* running,
                                                             const DecodedInstruction& get, NameSite* site,
                                                             const Variable* vars, WindowCallee& out,
                                                             const ExecutableSection*& section, bool* lasting) const {
    if (!site)
        return false;
    const auto never = [lasting] {
        if (lasting)
            *lasting = true;
        return false;
    };
    if (get.opc == OpCode::GET_ANY) {
        // A script function called as itself, on the parent that is the caller's target.
        if (!remembers(site, *target))
            return false;
        objects::builtin::FunctionObject* const function = site->function;
        if (site->road != NameSite::Road::Function || !function)
            return never();
        if (!function->knownInvokeMethod() || !function->runsOn(*target))
            return false;
        // A function calling itself is held by the call of its caller already.
        out = {function, nullptr, target, running == static_cast<const IJEXObject*>(function) ? nullptr : site->calleeEntry, !function->isPure()};
        section = &function->body();
        return true;
    }
    // A script class's method on the object that one of the caller's variables holds.
    if ((get.flags & OpFlags::In0Mask) != OpFlags::In0Variable)
        return never();
    const Variant* const value = slotValue(vars[get.var0]);
    if (!value || !value->isReference())
        return false;
    const ObjectRef& object = value->getReference();
    if (!object || !remembers(site, object))
        return false;
    if (site->kind != NameSite::Kind::Method)
        return never();
    const Method& method = *site->method;
    const ScriptMethod* const script = method.scriptBody();
    if (!script || script->isStatic() || method.invokes())
        return never();
    out = {nullptr, script, &object, nullptr, !method.spec().isConstant()};
    section = &script->body();
    return true;
}

// Inline in the window loop: every call from a window call asks.
[[gnu::always_inline]] inline const WindowSite* Interpreter::windowSite(Window& window, const WindowCall& at,
                                                                       const RegisterInstruction& get,
                                                                       const Variable* vars, std::size_t count,
                                                                       const ObjectRef*& target) {
    if (get.kind == kGetAnyCall) {
        // A script function called as itself, on the parent that is the caller's target.
        target = at.target;
    } else {
        // A script class's method on the object that one of the caller's variables holds.
        if (get.source<0>() != OperandSource::Variable)
            return nullptr;
        // An empty reference, or one whose object has gone, never matches a site kept for
        // the run, whose object lives while the run lasts (findWindowSite).
        const Variant* const value = slotValue(operandSlot<0>(vars, get));
        if (!value || !value->isReference())
            return nullptr;
        target = &value->getReference();
    }
    WindowSite& known = window.sites.at(&get);
    if (known.get == &get && known.run == window.run && known.holder == referenceWord(*target))
        return &known;
    return findWindowSite(window, at, get, count, *target);
}

[[gnu::noinline]] const WindowSite* Interpreter::findWindowSite(Window& window, const WindowCall& at,
                                                               const RegisterInstruction& get, std::size_t count,
                                                               const ObjectRef& target) {
    WindowSite& known = window.sites.at(&get);
    const DecodedInstruction& decoded = at.decoded[&get - at.code];
    NameSite* const site = at.sites + decoded.site;
    WindowCallee callee;
    const ExecutableSection* section = nullptr;
    // The entry by which calls hold the function is kept whatever the caller: each call from
    // the site asks whether its own caller is that function.
    if (!target.entry() || !target || !windowCallee(at.target, nullptr, decoded, site, at.floor, callee, section))
        return nullptr;
    const Method* const method = callee.function ? callee.function->knownInvokeMethod() : site->method;
    if (!SiteAdmission{context, site}.remembered(method, count) ||
        site->admittedFitting != DirectAdmission::ResultKept)
        return nullptr;
    // Kept only once it is whole: a site found not to run stays unknown.
    known.get = nullptr;
    if (!describeWindowCallee(window, callee, count, at.unit, at.sites, known))
        return nullptr;
    known.get = &get;
    known.run = window.run;
    known.holder = referenceWord(target);
    return &known;
}

void Interpreter::spillWindow(Window& window, const RegisterInstruction* resume) {
    const std::size_t open = window.depth;
    window.at(open - 1).resume = resume;
    // The cells moved aside and destroyed, innermost call first.
    std::vector<Variable>& spill = window.spill;
    spill.clear();
    for (std::size_t i = open; i-- > 0;) {
        WindowCall& call = window.at(i);
        call.spillAt = spill.size();
        call.stackCells = call.stack.size();
        // The record made for the call holds its function (WindowCall::owed), unless the
        // function calls itself: the open call of its caller holds it already.
        _ref_info* const owed = std::exchange(call.owed, nullptr);
        if (owed && !(call.caller && call.caller->function == call.function)) {
            mReferences.holdEntry(owed);
            call.held = owed;
        }
        // A frame lent to the window keeps its variables.
        for (Variable *cell = call.frame ? call.stack.begin() : call.floor, *end = call.stack.end(); cell != end;
             ++cell) {
            spill.push_back(std::move(*cell));
            cell->~Variable();
        }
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
        if (StackFrame* const frame = std::exchange(call.frame, nullptr)) {
            // The frame lent to the window takes its stack's cells back and runs on.
            JEX_ASSERT(frame == mFrame);
            for (std::size_t k = 0; k < call.stackCells; ++k)
                frame->calcStack.push_back(std::move(spill[call.spillAt + k]));
            frame->pc = static_cast<std::uint32_t>(call.resume - call.code);
            continue;
        }
        EvaluationStack& caller = mFrame->calcStack;
        for (std::uint32_t k = 0; k < call.count; ++k)
            caller.emplace_back();
        pushInteger(caller, call.count);
        const CallArguments arguments(caller.end() - (call.count + 1), call.count);
        CallRecord* const record = call.function
                                       ? call.function->enterHeld(*engine, arguments, &mFrame->targetStack.back())
                                       : call.method->enter(*engine, *call.target, arguments);
        JEX_ASSERT(record != nullptr);
        record->call = &callOf(call);
        record->taken = 0;
        record->admitted = DirectAdmission::ResultKept;
        record->sideEffect = call.sideEffect;
        record->callee = call.function;
        record->held = std::exchange(call.held, nullptr);
        enterCall(*record);
        if (call.frameId)
            mFrame->frameId = *call.frameId;
        Variable* const vars = mFrame->mVariableStack.data();
        const std::size_t variables = call.section->variableCount;
        for (std::size_t k = 0; k < variables; ++k)
            vars[k] = std::move(spill[call.spillAt + k]);
        for (std::size_t k = 0; k < call.stackCells; ++k)
            mFrame->calcStack.push_back(std::move(spill[call.spillAt + variables + k]));
        mFrame->pc = static_cast<std::uint32_t>(call.resume - call.code);
    }
}

[[gnu::always_inline]] inline const DeclaredType* Interpreter::runDeclaredType(Window& window, const WindowCall& at, std::uint32_t index) {
    const void* const callee = typeCallee(at.frame, at);
    Window::RunType& kept = window.runType;
    if (kept.run == window.run && kept.section == at.section && kept.index == index && kept.callee == callee)
        return kept.type;
    const DeclaredType* const type = windowDeclaredType(at, index);
    if (type)
        kept = {window.run, at.section, callee, index, type};
    return type;
}

bool Interpreter::storeInWindow(Window& window, WindowCall& at, const DecodedInstruction& d) {
    if (!d.wellFormed || d.opc != OpCode::STO)
        return false;
    Variable& cell = at.floor[d.var];
    // The value stored: popped (moved), or a variable's or a constant (copied).
    Variant* popped = nullptr;
    const Variant* held = nullptr;
    std::optional<Variant> constant;
    switch (d.flags & OpFlags::In0Mask) {
    case OpFlags::None:
        popped = at.stack.empty() ? nullptr : at.stack.back().plainValue();
        held = popped;
        break;
    case OpFlags::In0Variable:
        held = slotValue(at.floor[d.var0]);
        break;
    case OpFlags::In0Constant:
        held = &constant.emplace(*d.constant);
        break;
    default:
        break;
    }
    if (!held)
        return false;
    const auto stored = [&]() -> Variant { return popped ? std::move(*popped) : Variant(*held); };
    if (cell.isValue()) {
        assignValue(cell.ownValue(), stored());
    } else if (cell.isTyped()) {
        const DeclaredType* const type = cell.typedType() ? cell.typedType() : runDeclaredType(window, at, d.var);
        if (!type)
            return false;
        // What a frame's typed store takes in place: an object of the class (or of a class
        // found derived from it under this class generation), or a primitive that the value
        // class keeps without a conversion that may fail. Anything else converts on the common road.
        if (const IJEXObject* object = held->object()) {
            const Class& cls = object->cls();
            if ((&cls != type->cls && (&cls != type->derived || type->derivedGeneration != classGeneration())) ||
                object->nodeType() == NodeType::ArrayHolder)
                return false;
            // An object's reference copied as such: no value is made for it.
            const _ref_info* const entry = held->getReference().entry();
            if (popped)
                cell.ownValue() = std::move(*popped);
            else
                cell.ownValue() = held->getReference();
            cell.setTyped(type, false);
            window.fit = {window.run, type, entry};
        } else {
            const Primitive::Type kind = type->boxKind;
            if (kind == Primitive::Type::Void || !held->isPrimitive())
                return false;
            const Primitive::Type has = held->getPrimitive().type();
            if (has != kind && !(kind == Primitive::Type::Number && has == Primitive::Type::Integer))
                return false;
            cell.ownValue() = variant_detail::boxedValue(stored().getPrimitive(), kind);
            cell.setTyped(type, true);
        }
    } else {
        return false;
    }
    if (popped)
        at.stack.pop_back();
    return true;
}

std::uint64_t Interpreter::classGeneration() const {
    return mFrame->pool()->classManager(context).classGeneration();
}

const DeclaredType* Interpreter::windowDeclaredType(const WindowCall& at, std::uint32_t index) {
    const ExecutableSection& section = *at.section;
    const namespace_t& from = at.frame      ? at.frame->ns()
                              : at.function ? at.function->getDefinedNamespace()
                                            : at.method->ns();
    const std::uint64_t generation = classGeneration();
    // Most activations find what the last one found.
    Window& window = mFrame->pool()->window();
    if (const DeclaredType* kept = window.keptType(section, index, generation, from))
        return kept;
    const std::vector<std::uint32_t>& typed = section.typedVariables;
    const auto site = std::lower_bound(typed.begin(), typed.end(), index);
    if (site == typed.end() || *site != index)
        return nullptr;
    TypeSite* const sites = context.nameCache().typeSites(at.frame      ? at.frame->executable()
                                                          : at.function ? at.function->getExecutable()
                                                                        : at.method->executable());
    if (!sites)
        return nullptr;
    // A resolution the actor remembers for the class generation; resolving takes the frame's road.
    const TypeSite& remembered = sites[section.typeSite + static_cast<std::size_t>(site - typed.begin())];
    if (remembered.classGeneration != generation || (remembered.relative && !(remembered.from == from)))
        return nullptr;
    window.keepType(section, index, generation, from, remembered.declared);
    return remembered.declared;
}

void Interpreter::endWindowCall(WindowCall& at, Variant& value, bool popped, Variant* receiver, OpFlags acc) {
    Window& window = mFrame->pool()->window();
    // Taken before the callee's cells go: it may be one of its variables.
    Variant result(popped ? std::move(value) : Variant(value));
    if (popped)
        at.stack.pop_back();
    destroyCells(at.floor, at.stack.end());
    --window.depth;
    if (receiver)
        assignValue(*receiver, std::move(result));
    else if (acc != OpFlags::AccDiscard && at.caller)
        at.caller->stack.emplace_back(std::move(result));
    else if (acc != OpFlags::AccDiscard)
        mFrame->calcStack.emplace_back(std::move(result));
}

bool Interpreter::runInFrame(Window& window, std::uint32_t pc) {
    const std::size_t innermost = window.depth - 1;
    // A frame lent to the window lends itself again after the handler.
    const bool lent = window.at(innermost).frame != nullptr;
    spillWindow(window, window.at(innermost).code + pc);
    StackFrame* const frame = mFrame;
    // As the dispatch loop runs a handler: what it raises leaves the window loop as from there.
    frame->pc = pc + 1;
    step(detailAt(pc));
    if (mFrame != frame || frame->pc != pc + 1 || aborted() || postInstructionWorkWaits())
        return false;
    return lent ? joinFrame(window, frame->pc) : resumeWindow(window, innermost);
}

bool Interpreter::resumeWindow(Window& window, std::size_t innermost) {
    WindowCall& call = window.at(innermost);
    call.resume = call.code + mFrame->pc;
    if (!adoptFrame(window, call))
        return false;
    window.makeFirst(innermost);
    return true;
}

bool Interpreter::adoptFrame(Window& window, WindowCall& call) {
    StackFrame& frame = *mFrame;
    CallRecord* const record = mTop;
    const std::size_t variables = call.section->variableCount;
    Variable* const floor = call.floor;
    // Only a frame whose state is all in its cells, as a window call's is, and whose return
    // delivers the result as it is, taking nothing off its caller's stack.
    if (!record || record->frame != &frame || frame.mRare || frame.targetStack.size() != 1 ||
        !frame.resultValue.isVoid() || frame.mVariableStack.data() != floor || record->taken != 0 ||
        record->admitted != DirectAdmission::ResultKept)
        return false;
    EvaluationStack& stack = frame.calcStack;
    // Variables in a block of their own (a frame with more than the region had room for) stay a frame's.
    if (stack.begin() != floor + variables)
        return false;
    for (const Variable* cell = floor; cell != floor + variables; ++cell) {
        if (!cell->isValue() && !cell->isTyped())
            return false;
    }
    for (const Variable& cell : stack) {
        if (!cell.isValue())
            return false;
    }
    window.followRegion();
    const std::size_t cells = variables + stack.size() + Window::kStackRoom;
    if (cells > static_cast<std::size_t>(window.limit() - floor) && !window.reach(floor, cells))
        return false;
    Variable* const limit = window.limit();
    // The cells moved aside while the record ends, then back where they were.
    std::vector<Variable>& spill = window.spill;
    spill.clear();
    for (Variable* cell = floor; cell != stack.end(); ++cell)
        spill.push_back(std::move(*cell));
    call.frameId = frame.frameId;
    // As the window's first call it keeps its CALL itself (callOf).
    call.call = record->call;
    call.held = std::exchange(record->held, nullptr);
    mTop = record->callerRecord;
    runFrame(*record->callerFrame);
    engine->dropSectionCall(*record);
    record->releaseCallee(mReferences);
    Variable* cell = floor;
    for (Variable& moved : spill)
        ::new (static_cast<void*>(cell++)) Variable(std::move(moved));
    spill.clear();
    call.stack.open(floor + variables, limit);
    call.stack.handOver(cell);
    const std::uint64_t overflow = engine->overflowDepth();
    const std::uint64_t depth = engine->getStackDepth();
    window.depthLimit = depth < overflow ? static_cast<std::size_t>(overflow - depth) : 0;
    return true;
}

bool Interpreter::adoptCallingFrame(Window& window, std::uint32_t getAt) {
    const StackFrame& frame = *mFrame;
    CallRecord* const record = mTop;
    if (!record || !record->callee || record->frame != &frame)
        return false;
    auto* const function = static_cast<objects::builtin::FunctionObject*>(record->callee);
    const ExecutableSection& section = *frame.mSection;
    const StackFrame& caller = *record->callerFrame;
    if (&function->body() != &section || section.code->param_num == 0 || caller.targetStack.empty() ||
        !function->runsOn(caller.targetStack.back()) || !window.runs(section, function->getExecutable()))
        return false;
    WindowCall& call = window.at(0);
    call.floor = frame.mVariableStack.data();
    call.section = &section;
    call.code = section.registers.data();
    call.decoded = section.decoded.data();
    call.caller = nullptr;
    call.function = function;
    call.method = nullptr;
    call.target = &caller.targetStack.back();
    call.unit = frame.executable().get();
    if (!mFrame->mNameSites)
        mFrame->mNameSites = context.nameCache().sites(frame.executable());
    call.sites = frame.mNameSites;
    call.call = record->call;
    call.resume = call.code + getAt;
    call.count = static_cast<std::uint32_t>(section.code->param_num);
    call.sideEffect = record->sideEffect;
    call.frame = nullptr;
    call.owed = nullptr;
    if (!adoptFrame(window, call))
        return false;
    window.depth = 1;
    return true;
}

bool Interpreter::joinsForCall(Window& window, const WindowCallee& callee, const ExecutableSection& section,
                               std::size_t count) {
    return count == section.code->param_num &&
           window.runs(section, callee.function ? callee.function->getExecutable() : callee.method->executable());
}

bool Interpreter::joinFrame(Window& window, std::uint32_t pc) {
    StackFrame& frame = *mFrame;
    const ExecutableSection& section = *frame.mSection;
    // Its names mean what they mean on its target, and all its state the window reads lies in
    // its cells: plain or typed variables and plain stack cells, the stack right above them.
    if (frame.hasSpecialConstants() || frame.targetStack.size() != 1 || !window.joins(section, frame.executable()))
        return false;
    Variable* const floor = frame.mVariableStack.data();
    const std::size_t variables = section.variableCount;
    EvaluationStack& stack = frame.calcStack;
    if (stack.begin() != floor + variables)
        return false;
    for (const Variable* cell = floor; cell != floor + variables; ++cell) {
        if (!cell->isValue() && !cell->isTyped())
            return false;
    }
    for (const Variable& cell : stack) {
        if (!cell.isValue())
            return false;
    }
    window.followRegion();
    const std::size_t cells = stack.size() + Window::kStackRoom;
    if (cells > static_cast<std::size_t>(window.limit() - stack.begin()) && !window.reach(stack.begin(), cells))
        return false;
    Variable* const limit = window.limit();
    if (!frame.mNameSites)
        frame.mNameSites = context.nameCache().sites(frame.executable());
    WindowCall& call = window.at(0);
    call.section = &section;
    call.code = section.registers.data();
    call.decoded = section.decoded.data();
    call.function = nullptr;
    call.method = nullptr;
    call.unit = frame.executable().get();
    call.sites = frame.mNameSites;
    call.count = static_cast<std::uint32_t>(section.code->param_num);
    call.sideEffect = true;
    call.floor = floor;
    call.caller = nullptr;
    call.target = &frame.targetStack.back();
    call.call = nullptr;
    call.held = nullptr;
    call.owed = nullptr;
    call.resume = call.code + pc;
    call.frameId.reset();
    call.frame = &frame;
    // The stack's cells are the call's from here on, where they lie; the spill gives them back.
    call.stack.open(stack.begin(), limit);
    call.stack.handOver(stack.end());
    while (!stack.empty())
        stack.dropScalar();
    // The frame stays on the engine's stack and is the window's first call.
    const std::uint64_t overflow = engine->overflowDepth();
    const std::uint64_t depth = engine->getStackDepth();
    window.depthLimit = depth < overflow ? static_cast<std::size_t>(overflow - depth) + 1 : 1;
    window.depth = 1;
    return true;
}

bool Interpreter::runWindow(Window& window) {
    JEX_ROAD_TABLE;
    // What call sites found in earlier runs is not known to hold in this one.
    ++window.run;
    // Windows are not used in compatibility mode (mayCallInWindow), whose comparisons take
    // their handlers.
    constexpr bool compat = false;
    const auto below = [](long long l, long long r) { return l < r; };
    const auto atMost = [](long long l, long long r) { return l <= r; };
    const auto above = [](long long l, long long r) { return l > r; };
    const auto atLeast = [](long long l, long long r) { return l >= r; };
    // Where the shared roads write the counter for a handler: the window loop keeps it in `ip`.
    std::uint32_t unusedPc = 0;
    std::uint32_t* const framePc = &unusedPc;
    WindowCall* at = &window.at(window.depth - 1);
    // A return's result (the Ret roads, `returns`).
    long long integer = 0;
    Variant* other = nullptr;
    bool popped = false;
    // The open calls spilled, the innermost one's frame (the running call's, `at`) going on at
    // `where`. Made once: nothing of a turn's state is written for it.
    const auto leave = [&window, this](const RegisterInstruction* where) {
        spillWindow(window, where);
        return false;
    };
    // One turn per call that runs: a call opened and a return switch within the loop.
    for (;;) {
        WindowStack& stack = at->stack;
        Variable* const vars = at->floor;
        // Read where the shared roads name it, only for the counters that the window loop does
        // not keep; its own roads read the call's code from `at`, which leaves registers free.
        const RegisterInstruction* const code = at->code;
        const RegisterInstruction* ip = at->resume;
        // The call of the GET_ANY or GET_PROP `get` and its CALL with `count` argument cells
        // under `below` more (their count) opened: the callee runs next.
        const auto callOpens = [&](const RegisterInstruction* get, std::size_t count, std::size_t below)
                                   __attribute__((always_inline)) {
            // The engine's call road looks at the stops too (Engine::callsInPlace). The
            // call's name sites are there: a unit with a name to call has them, and every
            // road into the window takes them (describeWindowCallee, joinFrame,
            // adoptCallingFrame).
            if (mSlowRoad.any(SlowRoad::kCallRoad))
                return false;
            const ObjectRef* target = nullptr;
            const WindowSite* const callee = windowSite(window, *at, *get, vars, count, target);
            if (!callee || callee->count != count)
                return false;
            at->resume = get + 2;
            Variable* const floor = stack.end() - (count + below);
            WindowCall* const opened = openWindowCall(window, nullptr, *callee, target, callee->entry, floor, at);
            if (!opened)
                return false;
            stack.handOver(floor);
            at = opened;
            return true;
        };
        // What follows a step whose post-instruction work waits: the calls spilled, the work run.
#define JEX_AFTER_STEP                                                                                         \
    {                                                                                                          \
        leave(ip);                                                                                             \
        attendSlowRoad();                                                                                      \
        return false;                                                                                          \
    }
        // The instruction dispatched last, where the frames go on when a push finds the region's end.
        const RegisterInstruction* dispatched = ip;
        try {
            for (;;) {
                dispatched = ip++;
                const RegisterInstruction& d = *dispatched;
                JEX_DISPATCH(d);
                switch (static_cast<Road>(d.road)) {
                JEX_SHORT_ROAD_CASES
                JEX_LOAD_TWO_CASE
                JEX_CASE(PushConstant)
                    // Any other constant pushed as a value; the roads that meet it leave it to
                    // the common road.
                    pushConstant(stack, *at->decoded[ip - 1 - at->code].constant);
                    continue;
                JEX_CASE(GetCall) {
                    const std::size_t count = windowArgumentCount(stack, at->decoded[ip - at->code].var0);
                    if (count && callOpens(ip - 1, count, 1))
                        goto switched;
                    break;
                }
                JEX_CASE(PushCount) {
                    const std::size_t count = static_cast<std::size_t>(d.operand0);
                    if (stack.holds(count) && callOpens(ip, count, 0))
                        goto switched;
                    // The GetCall after it runs as by itself.
                    pushInteger(stack, d.operand0);
                    continue;
                }
                // The result of a return: a plain integer read as it is (most are); any other
                // value taken where it lies (`other`, popped from the stack or not) and delivered
                // out of line. Each road first asks what the engine's check of a frame that ran
                // to its end asks, where the stack does not hold just the result (endsSection).
                JEX_CASE(RetStack) {
                    Variant* const value = stack.empty() ? nullptr : stack.back().plainValue();
                    if (!value || (!stack.holdsOnly(1) && endsSection(*at, ip)))
                        return leave(ip - 1);
                    popped = true;
                    other = value->isInteger() ? nullptr : value;
                    if (!other)
                        integer = value->testedPrimitive().getInteger();
                    goto returns;
                }
                JEX_CASE(RetVariable) {
                    Variant* const value = const_cast<Variant*>(slotValue(operandSlot<0>(vars, d)));
                    if (!value || (!stack.empty() && endsSection(*at, ip)))
                        return leave(ip - 1);
                    popped = false;
                    other = value->isInteger() ? nullptr : value;
                    if (!other)
                        integer = value->testedPrimitive().getInteger();
                    goto returns;
                }
                JEX_CASE(RetConstant)
                    if (!stack.empty() && endsSection(*at, ip))
                        return leave(ip - 1);
                    popped = false;
                    other = nullptr;
                    integer = d.operand<0>();
                    goto returns;
                JEX_CASE(Ret)
                    // A result from elsewhere: the common road returns it.
                    return leave(ip - 1);
                // An operator and the RET of its result as one: the result is returned as
                // RetStack returns it, without being pushed, unless the RET is the section's
                // last instruction and the stack holds more (endsSection), when the RET runs
                // by itself. Where a push finds the region's end, no operand lay on the stack,
                // and the frame runs the operator.
#define JEX_ARITHMETIC_AND_RETURN(Right, Left, kind)                                                           \
    {                                                                                                          \
        long long left = 0;                                                                                    \
        long long right = 0;                                                                                   \
        if (!integerOperands<Right, Left>(stack, vars, d, left, right) ||                                      \
            !integerArithmetic(left, right, kind, integer))                                                    \
            break;                                                                                             \
        dropIntegerOperands<Right, Left>(stack, d);                                                            \
        if (!stack.empty() && endsSection(*at, ip + 1)) {                                                      \
            if (!stack.pushIntegerIfRoom(integer))                                                             \
                return leave(ip - 1);                                                                          \
            continue;                                                                                          \
        }                                                                                                      \
        ++ip;                                                                                                  \
        popped = false;                                                                                        \
        other = nullptr;                                                                                       \
        goto returns;                                                                                          \
    }
                JEX_SHAPED_CASES(AddRet, JEX_ARITHMETIC_AND_RETURN, kCompoundAdd)
                JEX_SHAPED_CASES(SubRet, JEX_ARITHMETIC_AND_RETURN, kCompoundSubtract)
                JEX_SHAPED_CASES(MulRet, JEX_ARITHMETIC_AND_RETURN, kCompoundMultiply)
                JEX_SHAPED_CASES(ModRet, JEX_ARITHMETIC_AND_RETURN, kCompoundRemainder)
#undef JEX_ARITHMETIC_AND_RETURN
                // A return that the common road makes instead: a result that an operator run
                // with its RET computed is pushed first, as the RET pops it. Where the push finds
                // the region's end, no operand of the operator lay on the stack, so the frame
                // runs the operator again, on what it read.
#define JEX_UNRETURNED                                                                                         \
    if (!popped && !other && ip - at->code >= 2 && returnsItsResult(ip[-2]) && !stack.pushIntegerIfRoom(integer)) \
    return leave(ip - 2)
                returns: {
                    // Where the result goes: for a call made in the window, its CALL's register
                    // form says (CallResult); otherwise the decoded CALL, as returnInPlace reads it.
                    WindowCall* const caller = at->caller;
                    const RegisterInstruction* const back = caller ? caller->resume - 1 : nullptr;
                    const CallResult to = back ? static_cast<CallResult>(back->kind) : CallResult::Other;
                    if (__builtin_expect(to == CallResult::Other, false)) {
                        // A frame lent to the window returns itself.
                        if (!caller && at->frame) {
                            JEX_UNRETURNED;
                            return leave(ip - 1);
                        }
                        const DecodedInstruction& call = callOf(*at);
                        const OpFlags acc = call.flags & OpFlags::AccMask;
                        Variant* receiver = nullptr;
                        if (acc == OpFlags::AccVariable) {
                            Variable* const callerVars = caller ? caller->floor : mFrame->mVariableStack.data();
                            receiver = callerVars[call.var].plainValue();
                            if (!receiver) {
                                JEX_UNRETURNED;
                                break;
                            }
                        }
                        Variant integral(Primitive::Integer(integer));
                        endWindowCall(*at, other ? *other : integral, popped, receiver, acc);
                    } else {
                        Variant* receiver = nullptr;
                        if (to == CallResult::Stored) {
                            receiver = slotAt(caller->floor, back->result).plainValue();
                            if (!receiver) {
                                JEX_UNRETURNED;
                                break;
                            }
                        }
                        if (__builtin_expect(other != nullptr, false)) {
                            endWindowCall(*at, *other, popped, receiver,
                                          to == CallResult::Dropped ? OpFlags::AccDiscard : OpFlags::None);
                        } else {
                            // The call has ended: its cells go, then the result goes where its
                            // CALL says.
                            if (popped)
                                stack.dropScalar();
                            destroyCells(vars, stack.end());
                            --window.depth;
                            if (receiver) {
                                if (takesIntegerInPlace(*receiver))
                                    receiver->testedPrimitive().setInteger(integer);
                                else
                                    *receiver = Primitive::Integer(integer);
                            } else if (to == CallResult::Pushed) {
                                pushInteger(caller->stack, integer);
                            }
                        }
                    }
                    // Only the first call can hold its function (WindowCall::owed).
                    if (!caller) {
                        if (at->held)
                            mReferences.releaseEntry(std::exchange(at->held, nullptr));
                        return true;
                    }
                    const bool sideEffect = at->sideEffect;
                    at = caller;
                    ip = at->resume;
                    if (sideEffect && postInstructionWorkWaits()) {
                        spillWindow(window, ip);
                        attendSlowRoad();
                        return false;
                    }
                    // A caller whose last instruction was the CALL ends where the common road
                    // looks at ended frames.
                    if (to == CallResult::Other && endsSection(*at, ip)) {
                        spillWindow(window, ip);
                        return false;
                    }
                    goto switched;
                }
                JEX_CASE(StoVariable)
                    if (const Variant* const value = slotValue(operandSlot<0>(vars, d));
                        value && storeVariableInWindow(window, slotAt(vars, d.result), *value))
                        continue;
                    break;
                JEX_CASE(Handler)
                JEX_CASE(StoRet)
                JEX_CASE(SubscStore)
                JEX_CASE(PathCall)
                    break;
                }
                // A store the short road did not take, done here: the turn starts again after
                // it, so that the loop's own state need not outlive the call.
                if (storeInWindow(window, *at, at->decoded[ip - 1 - at->code])) {
                    at->resume = ip;
                    goto switched;
                }
                // A handler that runs on the call's frame, which then comes back into the window.
                if (Window::runsInFrame(at->decoded[ip - 1 - at->code].opc)) {
                    if (!runInFrame(window, static_cast<std::uint32_t>(ip - 1 - at->code)))
                        return false;
                    // The handler may have run script code that changed names and ended objects.
                    ++window.run;
                    at = &window.at(0);
                    goto switched;
                }
                // What the short roads did not take: the common road runs it, in frames.
                window.spilledAt(*at->section);
                return leave(ip - 1);
            }
        } catch (const WindowStack::Full&) {
            // The frames made, the push runs again there and raises the overflow with their trace.
            return leave(dispatched);
        }
    switched:;
    }
}

#undef JEX_UNRETURNED
#undef JEX_AFTER_STEP
#undef JEX_SHORT_ROAD_CASES
#undef JEX_LOAD_TWO_CASE
#undef JEX_CASE
#undef JEX_ROAD_ADDRESS
#undef JEX_ROAD_TABLE
#undef JEX_DISPATCH

} // namespace jex::vm
