// Calls and returns: CALL invokes a method or a callable object with the arguments that the
// caller left on the evaluation stack; script code called this way runs in a frame and an
// interpreter of its own (through the method's registered function and the engine), nested
// on the native stack. A script function or script class method takes plain arguments
// straight from the stack. A callee named by a GET_ANY or GET_PROP right before the CALL is
// taken from the name site when it remembers it, without a callee cell; when that callee is
// script code its frame runs in a record, by the same interpreter and dispatch loop, instead
// of nesting. RET ends the frame with its result.

#include "call_record.h"
#include "call_result.h"
#include "fast_operands.h"
#include "interpreter_names_inline.h"
#include "pooled_arguments.h"
#include "script_function_of.h"
#include "site_admission.h"
#include "window.h"

#include <jexrt/vm/interpreter.h>

#include "objects/function_call.h"
#include "objects/invocable_class_members.h"
#include "services/script_method_call.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>
#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <QTextStream>

#include <algorithm>
#include <any>
#include <cstdint>
#include <iterator>
#include <typeinfo>
#include <utility>

namespace jex::vm {

namespace {

using compiler::jex5::OpCode;
using compiler::jex5::OpFlags;

const TypeInfo& anyType() {
    static const TypeInfo type;
    return type;
}

const symbol_t& nullText() {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"null", 4);
    return name;
}

// The spreadsheet library reads this attribute of a failed formula's exception as its error
// type; 6 is "name not found".
constexpr std::int64_t kSpreadErrnoNameNotFound = 6;

[[noreturn]] void throwMethodNotFound(const string_t& name) {
    static constexpr char16_t kKey[] = u"spread.errno";
    jex_exception::extra_info_t extras;
    extras.emplace(qname_t::fromStringLiteral(kKey, std::size(kKey) - 1), std::any(kSpreadErrnoNameNotFound));
    throw exceptions::SYS::MethodAccess_MethodNotFound(symbol_t::fromString(name), std::move(extras));
}

// A callable object answers for its "<invoke>" (a function is constant when its code is);
// every other method is as constant as it is declared. A script function is asked directly,
// for the answer of its "<is_const_invoker>" without a property lookup on every call (any
// other callable object answers through its property).
// `invokes` tells whether the accessor is an "<invoke>", `function` the script function it
// calls, if any.
bool isConstantCall(const Method::Accessor& accessor, bool invokes,
                    const objects::builtin::FunctionObject* function) {
    if (!invokes)
        return accessor.spec().isConstant();
    if (function)
        return function->isPure();
    return accessor.isConstant();
}

// A mutating call on an object that nothing keeps changes something that is dropped when the
// statement ends: the author hears of it in the runtime log and, as a warning, in the IDE.
void warnTemporaryCall(const StackFrame& frame, const IJEXObject& object, const symbol_t& method) {
    const QString where = frame.toString(false).q_str();
    const QString cls = object.cls().name().str().q_str();
    const QString what = QStringLiteral("'クラス)の'") + method.str().q_str() +
                         QStringLiteral("'メソッドを呼び出しました。実行結果は反映されません。");
    auto runtimeLine = [&](QTextStream& s) { s << where << QStringLiteral(" - 一時オブジェクト('") << cls << what; };
    if (frame.ctx.options(ContextOptions::DebuggingEnabled))
        Log::d(LogType::Runtime, runtimeLine);
    else
        Log::v(LogType::Runtime, runtimeLine);
    Log::w(LogType::Ide, [&](QTextStream& s) {
        s << QStringLiteral("一時オブジェクト('") << cls << what << QStringLiteral("@") << where;
    });
}

// What calling a value runs: its "<invoke>", or for a method reference its bound method
// directly, whose target `bound` keeps for the call. A script function called before answers
// its "<invoke>" as its lookup would, without the lookup.
[[gnu::always_inline]] inline Method::Accessor callableAccessor(IJEXObject& object,
                                                                Reference::Local<IJEXObject>& bound) {
    if (const objects::builtin::FunctionObject* function = asScriptFunction(&object)) {
        if (const Method* invoke = function->knownInvokeMethod())
            return Method::Accessor::fromMember(&object, invoke);
    }
    if (Method::Accessor direct = objects::builtin::MethodReference::directCallee(object, bound))
        return direct;
    return object.method(objects::builtin::invocable::invoke(), -1);
}

Variant runHeld(void* function, std::vector<Variant>&& arguments) {
    return static_cast<objects::builtin::FunctionObject*>(function)->runHeld(arguments);
}

// The arguments of a call as the caller left them: none (no group), or one group of plain
// value cells under the plain count cell on top of the evaluation stack, which leave the stack
// with the count (`taken` cells in all). Anything else goes through an argument list.
// `scalars` tells whether every argument owns nothing (ownsNothing): a callee only moves
// values out of the cells, so they stay so until they leave.
struct StackArguments {
    Variable* cells = nullptr;
    std::size_t count = 0;
    std::size_t taken = 0;
    bool scalars = true;
};

[[gnu::always_inline]] inline bool plainArguments(EvaluationStack& stack, std::size_t groups, StackArguments& out) {
    if (__builtin_expect(groups != 1, 0)) {
        out = {};
        return groups == 0;
    }
    if (stack.empty())
        return false;
    Variable* const top = stack.end() - 1;
    const Variant* countValue = top->plainValue();
    if (!countValue || !countValue->isInteger())
        return false;
    const long long count = countValue->testedPrimitive().getInteger();
    if (count < 0 || static_cast<unsigned long long>(count) >= stack.size())
        return false;
    // Walked by pointer, each cell's value looked at once for both answers.
    Variable* const first = top - count;
    bool scalars = true;
    for (const Variable* cell = first; cell != top; ++cell) {
        const Variant* const value = cell->plainValue();
        if (!value)
            return false;
        scalars &= ownsNothing(*value);
    }
    out = {first, static_cast<std::size_t>(count), static_cast<std::size_t>(count) + 1, scalars};
    return true;
}

// An object held by its entry for the length of a call, as a reference to it would hold it,
// without making one. Nothing for no entry.
class EntryHold {
public:
    [[gnu::always_inline]] explicit EntryHold(_ref_info* entry) noexcept : mEntry(entry) {
        if (entry)
            entry->_manager->holdEntry(entry);
    }
    [[gnu::always_inline]] ~EntryHold() {
        if (mEntry)
            mEntry->_manager->releaseEntry(mEntry);
    }
    EntryHold(const EntryHold&) = delete;
    EntryHold& operator=(const EntryHold&) = delete;

private:
    _ref_info* const mEntry;
};

// Drops a call's plain arguments and their count once the call has returned: they are plain
// value cells still. Scalars, the common case, leave in one step: cell by cell, the stack's top
// goes back to memory after every cell, and the next cell waits for it.
[[gnu::always_inline]] inline void dropPlainArguments(EvaluationStack& stack, const StackArguments& arguments) noexcept {
    if (__builtin_expect(arguments.scalars, true)) {
        // The count cell is an integer.
        stack.dropScalars(arguments.taken);
        return;
    }
    for (std::size_t i = 0; i < arguments.taken; ++i) {
        if (const Variant* value = stack.back().plainValue(); value && ownsNothing(*value))
            stack.dropScalar();
        else
            stack.pop_back();
    }
}

// Puts the values of plain argument cells into the list that a registered function takes,
// moving them out of the cells.
struct MovedArguments {
    const StackArguments& arguments;
    void operator()(std::vector<Variant>& values) const {
        for (std::size_t i = 0; i < arguments.count; ++i)
            values.emplace_back(std::move(*arguments.cells[i].plainValue()));
    }
};

// A script class's own method: an instance method when the accessor calls one on an object, a
// static one when it calls one on none.
const ScriptMethod* scriptMethodOf(const Method::Accessor& accessor) {
    const Method* method = accessor.member();
    const ScriptMethod* script = method ? method->scriptBody() : nullptr;
    return script && script->isStatic() == !accessor.target() ? script : nullptr;
}

// A call whose arguments are plain values on the evaluation stack and that the accessor lets
// through unchanged (`admit`): script code (a script function called as itself, `held`, or a
// script class's method) binds them straight from the stack and a native function in the
// direct form reads them there; any other method takes them in a list. The arguments and
// their count leave the stack once the call has returned; an exception leaves them to the
// handler that cuts the stack. False, with nothing done, when the call must take the common
// road.
[[gnu::always_inline]] inline bool callDirectly(EvaluationStack& stack, FramePool* pool, const Method::Accessor& accessor,
                  const Reference::Local<IJEXObject>& object, objects::builtin::FunctionObject* held,
                  std::size_t groups, const SiteAdmission& admit, Variant& result) {
    StackArguments arguments;
    if (!plainArguments(stack, groups, arguments))
        return false;
    const auto argumentCells = [&arguments] { return CallArguments(arguments.cells, arguments.count); };
    bool called = false;
    if (held) {
        called = accessor.invokeDirect(arguments.count, admit, [&] { return held->runHeld(argumentCells()); }, result);
    } else if (const ScriptMethod* method = scriptMethodOf(accessor);
               method && (method->isStatic() || accessor.target() == object.get())) {
        called = accessor.invokeDirect(arguments.count, admit, [&] {
            return method->isStatic() ? method->callStatic(argumentCells()) : method->call(object, argumentCells());
        }, result);
    } else if (const Method::Direct* direct = directOf(accessor)) {
        // A function in the direct form reads the values in the stack cells.
        called = invokeDirectForm(accessor, *direct, admit, argumentCells(), result);
    } else {
        // Any other method: its registered function gets the values moved from the stack cells.
        const MovedArguments fill{arguments};
        called = invokeRegisteredDirect(accessor, admit, pool, arguments.count, fill, result);
    }
    if (!called)
        return false;
    // Cut from the end: nothing above the cells moves.
    stack.dropTop(arguments.taken);
    return true;
}

} // namespace

// Inline in both callers: a call of a remembered callee passes here every time.
[[gnu::always_inline]] inline void Interpreter::callObject(const DecodedInstruction& d, const ObjectRef& object,
                                                           bool& sideEffect, NameSite* site) {
    if (!object)
        throw exceptions::SYS::MethodAccess_NonCallableObject(nullText());
    Reference::Local<IJEXObject> bound;
    callMethod(d, object, callableAccessor(*object, bound), false, sideEffect, site);
}

void Interpreter::opCall(const DecodedInstruction& d, bool& sideEffect) {
    Variable callee = mFrame->pop();
    if (callee.isFromUnfound())
        throwMethodNotFound(callee.unfoundName());
    if (callee.isFromMethod()) {
        // The cell is given up: its accessor is taken rather than copied.
        callMethod(d, callee.mtdFrom(), std::move(callee.mtdAccr()), false, sideEffect);
        return;
    }
    callObject(d, callee.detach().toReference(context, anyType()), sideEffect);
}

void Interpreter::callMethod(const DecodedInstruction& d, const ObjectRef& object, const Method::Accessor& accessor,
                             bool heldByFrame, bool& sideEffect, NameSite* site) {
    if (!accessor) {
        const Class& cls = object->cls();
        if (cls.inheritsFrom(objects::builtin::ClassObject::spec()))
            throw exceptions::SYS::MethodAccess_NonCallableObject(object->name());
        throw exceptions::SYS::MethodAccess_NonCallableObject(cls.name());
    }
    const OpFlags acc = d.flags & OpFlags::AccMask;

    const bool invokes = accessor.member()->invokes();
    objects::builtin::FunctionObject* const function = invokes ? asScriptFunction(accessor.target()) : nullptr;
    const bool constant = isConstantCall(accessor, invokes, function);
    sideEffect = !constant;
    if (!constant && acc == OpFlags::AccDiscard && !heldByFrame && object->isTemporaryObject())
        warnTemporaryCall(*mFrame, *object, accessor.spec().name());

    // A script function called as itself is held by `object` until the call returns: its
    // body runs without the function keeping itself alive as well.
    objects::builtin::FunctionObject* const heldFunction = accessor.target() == object.get() ? function : nullptr;
    const std::size_t groups = d.var0;
    Variant result;
    const SiteAdmission admission{context, site};
    if (!callDirectly(mFrame->calcStack, mFrame->mPool, accessor, object, heldFunction, groups, admission, result)) {
        PooledArguments arguments(mFrame->mPool);
        popArgs(groups, arguments.values);
        result = accessor.invoke(std::move(arguments.values), false, heldFunction ? &runHeld : nullptr, heldFunction);
    }
    deliverCallResult(d, std::move(result));
}

// A call made from a name site that remembers its callee, with plain arguments, on the direct
// road: the method `method` on `on` (null for none) is what the call runs, `enter(arguments)`
// the record of the script code it comes down to, or else `body(arguments)` that code run
// nested; `constant` whether it changes nothing. `warnObject`, when given, is the object whose
// being a temporary one a mutating call that drops its result is told of. What callMethod does
// for such a call, without finding again what the site and the callee already tell; the
// method's accessor is made only where something asks it more than the site remembers. False,
// with nothing done, when the call must take callMethod's road. An entered call leaves the
// frame waiting for it, its counter past the CALL, and the callee's frame running (enterCall);
// returnFromCall does the rest once that frame has run.
template <class Windowed, class Enter, class Body>
[[gnu::always_inline]] inline bool Interpreter::callAtSite(const DecodedInstruction& d, IJEXObject* on,
                                                           const Method& method, bool constant,
                                                           IJEXObject* warnObject, IJEXObject* callee,
                                                           _ref_info* hold, NameSite& site, bool& sideEffect,
                                                           Windowed&& windowed, Enter&& enter, Body&& body) {
    using DirectAdmission = Method::Accessor::DirectAdmission;
    EvaluationStack& stack = mFrame->calcStack;
    StackArguments arguments;
    if (!plainArguments(stack, d.var0, arguments))
        return false;
    const auto accessor = [on, &method] { return Method::Accessor::fromMember(on, &method); };
    // One test for every reason that keeps a call from running in place (abort, finishing, the
    // full road of execute, the call-time profiler): past it, the call asks none of them again.
    const bool inPlace = engine->callsInPlace();
    // As Method::Accessor::invokeDirect, split around the body.
    const SiteAdmission admission{context, &site};
    const DirectAdmission admitted = !inPlace ? admission(accessor(), arguments.count)
                                     : admission.remembered(&method, arguments.count)
                                         ? site.admittedFitting
                                         : admission.admitAndRemember(accessor(), arguments.count);
    if (admitted == DirectAdmission::Refused)
        return false;
    if (warnObject && !constant && (d.flags & OpFlags::AccMask) == OpFlags::AccDiscard &&
        warnObject->isTemporaryObject())
        warnTemporaryCall(*mFrame, *warnObject, method.spec().name());
    const CallArguments cells(arguments.cells, arguments.count);
    if (inPlace) {
        if (admitted == DirectAdmission::ResultKept) {
            const StackFrame* const caller = mFrame;
            if (windowed(arguments.count)) {
                // Returned: the post-instruction work of the CALL follows; else it waits for the
                // records' returns, as for an entered call.
                sideEffect = mFrame == caller && !constant;
                return true;
            }
        }
        const Variable* const held = stack.end();
        if (CallRecord* record = enter(cells)) {
            record->call = &d;
            // A callee's frame that took the arguments over as its parameters (with their count
            // cell) ends them itself.
            record->taken = stack.end() == held ? arguments.taken : 0;
            // Only a result that is not kept as it is asks the accessor again on the return.
            if (admitted != DirectAdmission::ResultKept)
                record->accessor = accessor();
            record->admitted = admitted;
            record->sideEffect = !constant;
            record->callee = callee;
            if (hold)
                mReferences.holdEntry(hold);
            record->held = hold;
            enterCall(*record);
            sideEffect = false;
            return true;
        }
        // Nested after all: the native stack check that the admission in place left out.
        context.throwCppStackOverflowIfNeeded();
    }
    // Nested, the callee is held for the body as a record would hold it.
    const EntryHold held(hold);
    Variant result = body(cells);
    accessor().fitAdmittedResult(admitted, result);
    sideEffect = !constant;
    stack.dropTop(arguments.taken);
    deliverCallResult(d, std::move(result));
    return true;
}

// Inline in the call of a remembered callee, which saves a call of its own on every script call.
[[gnu::always_inline]] inline bool Interpreter::callFunctionAtSite(const DecodedInstruction& d,
                                                                   objects::builtin::FunctionObject& function,
                                                                   _ref_info* hold, NameSite& site, bool& sideEffect) {
    const Method* const invoke = function.knownInvokeMethod();
    if (!invoke)
        return false;
    const ObjectRef* const parent = &mFrame->targetStack.back();
    const auto windowed = [&](std::size_t count) __attribute__((always_inline)) {
        return mayCallInWindow(function.body()) && function.runsOn(*parent) &&
               callInWindow(d, WindowCallee{&function, nullptr, parent, hold, !function.isPure()}, count);
    };
    return callAtSite(
        d, &function, *invoke, function.isPure(), &function, &function, hold, site, sideEffect, windowed,
        [&](CallArguments arguments) { return function.enterHeld(*engine, arguments, parent); },
        [&](CallArguments arguments) { return function.runHeld(arguments, parent); });
}

// A script class's method `method` (whose body is `script`) on `object`, which one of the
// frame's variables holds: never a temporary one. An object that has died since, and a method
// that a callable object answers for, take callMethod's road. Out of line: inlined into
// callRemembered it makes every method call slower (~20 instructions, register pressure).
[[gnu::noinline]] bool Interpreter::callScriptMethodAtSite(const DecodedInstruction& d, const ObjectRef& object, const Method& method,
                                         const ScriptMethod& script, NameSite& site, bool& sideEffect) {
    if (!object || method.invokes())
        return false;
    const auto windowed = [&](std::size_t count) __attribute__((always_inline)) {
        return mayCallInWindow(script.body()) &&
               callInWindow(d, WindowCallee{nullptr, &script, &object, nullptr, !method.spec().isConstant()}, count);
    };
    return callAtSite(
        d, object.get(), method, method.spec().isConstant(), nullptr, nullptr, nullptr, site, sideEffect, windowed,
        [&](CallArguments arguments) { return script.enter(*engine, object, arguments); },
        [&](CallArguments arguments) { return script.call(object, arguments); });
}

bool Interpreter::callStaticScriptMethodAtSite(const DecodedInstruction& d, const Method& method,
                                               const ScriptMethod& script, NameSite& site, bool& sideEffect) {
    // No object: the accessor made from it is the static one.
    return callAtSite(
        d, nullptr, method, method.spec().isConstant(), nullptr, nullptr, nullptr, site, sideEffect,
        [](std::size_t) { return false; },
        [&](CallArguments arguments) { return script.enterStatic(*engine, arguments); },
        [&](CallArguments arguments) { return script.callStatic(arguments); });
}

// What callRemembered, callMethod, callDirectly and the accessor's direct road do for such a
// call, without asking again what the site tells: the method is no "<invoke>" and has no script
// body, and the site remembers the admission. Most of a native call's cost is the road to it:
// this one looks at each thing once.
[[gnu::always_inline]] inline int Interpreter::callNativeAt(const DecodedInstruction& call, NameSite& site,
                                                            const ObjectRef& held, bool warn, std::uint32_t& pc) {
    using DirectAdmission = Method::Accessor::DirectAdmission;
    const Method& method = *site.method;
    if (method.invokes() || method.scriptBody())
        return -1;
    IJEXObject* const object = held.get();
    EvaluationStack& stack = mFrame->calcStack;
    StackArguments arguments;
    if (!plainArguments(stack, call.var0, arguments))
        return -1;
    // Made only where the site's answers leave something to ask it.
    const auto accessor = [object, &method] { return Method::Accessor::fromMember(object, &method); };
    const DirectAdmission admitted = SiteAdmission{context, &site}(&method, arguments.count, accessor);
    if (admitted == DirectAdmission::Refused)
        return -1;
    const bool sideEffect = !method.spec().isConstant();
    if (warn && sideEffect && (call.flags & OpFlags::AccMask) == OpFlags::AccDiscard && object->isTemporaryObject())
        warnTemporaryCall(*mFrame, *object, method.spec().name());
    mFrame->pc = pc = pc + 1;
    // The method may change what found the object: the object is held for the call.
    const EntryHold hold(held.entry());
    // A function in the direct form reads the values in the stack cells; any other gets them
    // moved into a list.
    const Method::Direct* const direct = method.direct();
    const MovedArguments fill{arguments};
    Variant result = direct ? direct->function(*direct->context, object, CallArguments(arguments.cells, arguments.count))
                            : callRegistered(method, object, mFrame->mPool, arguments.count, fill);
    // A result that the CALL drops is not given its type, which no one would see; a fitting
    // that does more (Admitted) still runs.
    if (admitted != DirectAdmission::ResultTyped || (call.flags & OpFlags::AccMask) != OpFlags::AccDiscard)
        SiteAdmission::fitResult(admitted, method, result, accessor);
    dropPlainArguments(stack, arguments);
    deliverCallResult(call, std::move(result));
    return sideEffect;
}

[[gnu::noinline, gnu::flatten]] int Interpreter::callNativeMember(const DecodedInstruction& get, NameSite* site,
                                                                  std::uint32_t& pc) {
    if (get.opc != OpCode::GET_PROP || (get.flags & OpFlags::In0Mask) != OpFlags::In0Variable)
        return -1;
    if (!site)
        site = nameSites(get);
    if (!site || site->kind != NameSite::Kind::Method)
        return -1;
    const Variant* const value = slotValue(mFrame->mVariableStack[get.var0]);
    if (!value || !value->isReference())
        return -1;
    const ObjectRef& held = value->getReference();
    if (!held || !remembers(site, held))
        return -1;
    // An object that one of the frame's variables holds is never a temporary one.
    return callNativeAt((&get)[1], *site, held, false, pc);
}

// As probeAny and probeProps find the remembered answers of a path, each name's on the answer
// before it; any other answer takes the handlers' road.
[[gnu::noinline, gnu::flatten]] int Interpreter::callNativeAlongPath(const DecodedInstruction& get, std::uint32_t& pc) {
    NameSite* const sites = nameSites(get);
    if (!sites)
        return -1;
    const std::size_t last = get.path->size() - 1;
    ObjectRef holder;
    std::size_t index = 0;
    if (get.opc == OpCode::GET_ANY) {
        // The first name on the frame's target, when no special constant hides it.
        if (mFrame->hasSpecialConstants() || mFrame->targetStack.empty() ||
            !remembers(sites, mFrame->targetStack.back()) || sites->kind != NameSite::Kind::Object)
            return -1;
        holder = rememberedObject(*sites);
        index = 1;
    } else {
        if ((get.flags & OpFlags::In0Mask) != OpFlags::In0Variable)
            return -1;
        const Variant* const value = slotValue(mFrame->mVariableStack[get.var0]);
        if (!value || !value->isReference())
            return -1;
        holder = value->getReference();
    }
    for (; index < last; ++index) {
        const NameSite* const site = sites + index;
        if (!holder || !remembers(site, holder) || site->kind != NameSite::Kind::Object)
            return -1;
        holder = rememberedObject(*site);
    }
    NameSite& site = sites[last];
    if (!holder || !remembers(&site, holder) || site.kind != NameSite::Kind::Method)
        return -1;
    return callNativeAt((&get)[1], site, holder, true, pc);
}

bool Interpreter::callRemembered(const DecodedInstruction& d, std::uint32_t& pc, bool& sideEffect) {
    NameSite* const site = nameSites(d);
    if (!site)
        return false;
    const DecodedInstruction& call = (&d)[1];
    if (d.opc == OpCode::GET_ANY) {
        // As probeAny answers a remembered name, when no special constant hides it.
        if (mFrame->hasSpecialConstants() || mFrame->targetStack.empty())
            return false;
        // Held where it lies: only this frame's own instructions change its target stack, and
        // none of them runs until the call has returned.
        const ObjectRef& target = mFrame->targetStack.back();
        if (!remembers(site, target))
            return false;
        switch (site->road) {
        case NameSite::Road::Read:
            return false; // a property's value is read by the instruction itself
        case NameSite::Road::Member:
            mFrame->pc = pc = pc + 1;
            // The frame's target stack holds the object: it is never a temporary one.
            callMethod(call, target, Method::Accessor::fromMember(target.get(), site->method), true, sideEffect, site);
            return true;
        case NameSite::Road::Static:
        case NameSite::Road::BoundStatic:
            // A global function's road, not its bound method's, while the call-time profiler runs.
            if (site->road == NameSite::Road::BoundStatic && context.callTimeProfiler())
                break;
            // A static method runs on no object and finds its class object itself; a class
            // object is never a temporary one. No reference of it is made for the call.
            mFrame->pc = pc = pc + 1;
            if (const ScriptMethod* script = site->method->scriptBody();
                !script || !callStaticScriptMethodAtSite(call, *site->method, *script, *site, sideEffect))
                callMethod(call, ObjectRef(), Method::Accessor::fromStatic(site->method), true, sideEffect, site);
            return true;
        case NameSite::Road::BoundFree:
            if (context.callTimeProfiler())
                break;
            // A constant static method runs on no object and asks nothing of the one that the
            // function keeps (alive while the function is registered, which the site outlasts
            // by no generation): no reference of it is made for the call.
            mFrame->pc = pc = pc + 1;
            callMethod(call, ObjectRef(), Method::Accessor::fromMember(nullptr, site->method), false, sideEffect, site);
            return true;
        case NameSite::Road::Bound: {
            if (context.callTimeProfiler())
                break;
            // The bound method is called at once, on its target, which the function keeps
            // alive while it is registered.
            const ObjectRef bound(site->bound, nullptr);
            if (!bound)
                return false;
            mFrame->pc = pc = pc + 1;
            IJEXObject* const on = site->boundTarget ? bound.get() : nullptr;
            callMethod(call, bound, Method::Accessor::fromMember(on, site->method), false, sideEffect, site);
            return true;
        }
        case NameSite::Road::Function:
            break;
        }
        // The site holds its callee while it remembers it: no reference of it is made. The
        // call's record holds a script function by its entry, unless the function calls itself:
        // the record of the running call holds it then until after this call has returned.
        if (objects::builtin::FunctionObject* const function = site->function) {
            mFrame->pc = pc = pc + 1;
            _ref_info* const hold = mTop && mTop->callee == function ? nullptr : site->calleeEntry;
            if (!callFunctionAtSite(call, *function, hold, *site, sideEffect))
                callObject(call, rememberedObject(*site), sideEffect, site);
            return true;
        }
        ObjectRef answer = rememberedObject(*site);
        if (!answer)
            return false; // died since: looked up afresh
        mFrame->pc = pc = pc + 1;
        callObject(call, answer, sideEffect, site);
        return true;
    }
    // GET_PROP of one name on a script object: only a remembered method is taken here.
    const Variant* value = nullptr;
    switch (d.flags & OpFlags::In0Mask) {
    case OpFlags::None:
        value = mFrame->calcStack.empty() ? nullptr : mFrame->calcStack.back().plainValue();
        break;
    case OpFlags::In0Variable:
        value = slotValue(mFrame->mVariableStack[d.var0]);
        break;
    default:
        break;
    }
    if (!value || !value->isReference())
        return false;
    const ObjectRef& held = value->getReference();
    if (!remembers(site, held) ||
        (site->kind != NameSite::Kind::Method && site->kind != NameSite::Kind::StaticMethod))
        return false;
    // An object read from one of the frame's variables is held there: never a temporary one.
    const bool inVariable = (d.flags & OpFlags::In0Mask) == OpFlags::In0Variable;
    mFrame->pc = pc = pc + 1;
    if (site->kind == NameSite::Kind::StaticMethod) {
        // A class's static method, named on its class object: it runs on no object and finds
        // its class object itself, and a class object is never a temporary one.
        if (!inVariable)
            mFrame->calcStack.pop_back();
        const ScriptMethod* const script = site->method->scriptBody();
        if (!script || !callStaticScriptMethodAtSite(call, *site->method, *script, *site, sideEffect))
            callMethod(call, ObjectRef(), Method::Accessor::fromStatic(site->method), true, sideEffect, site);
        return true;
    }
    // A script method's frame holds its target for the call: the variable's reference serves
    // until then. Any other method runs on the object while it may change what the variable
    // holds, so the object is held here.
    if (inVariable) {
        if (const ScriptMethod* script = site->method->scriptBody()) {
            if (!callScriptMethodAtSite(call, held, *site->method, *script, *site, sideEffect))
                callMethod(call, held, Method::Accessor::fromMember(held.get(), site->method), true, sideEffect, site);
            return true;
        }
    }
    const ObjectRef object = held;
    if (!inVariable)
        mFrame->calcStack.pop_back();
    callMethod(call, object, Method::Accessor::fromMember(object.get(), site->method), inVariable, sideEffect, site);
    return true;
}

void Interpreter::popArgs(std::size_t groups, std::vector<Variant>& arguments) {
    if (groups == 0)
        return;
    EvaluationStack& stack = mFrame->calcStack;

    // The count of the topmost group, read in place when it is a plain value cell (as the
    // compiler always leaves it); the values below it stay where they are.
    const auto popCount = [&]() -> std::size_t {
        if (stack.empty())
            mFrame->emptyCalcStack(__FILE__, __LINE__);
        long long count;
        if (const Variant* plain = stack.back().plainValue()) {
            count = plain->getInteger();
            stack.pop_back();
        } else {
            count = mFrame->popValue().getInteger();
        }
        if (count < 0)
            frameInvariantFailed(__LINE__, "count >= 0", nullptr);
        if (stack.size() < static_cast<unsigned long long>(count))
            mFrame->emptyCalcStack(__FILE__, __LINE__);
        return static_cast<std::size_t>(count);
    };

    if (groups == 1) {
        // The common case: one run of arguments, already in call order on the stack. Plain
        // values are moved out as they are; other cells give their values.
        const std::size_t count = popCount();
        const auto first = stack.end() - static_cast<std::ptrdiff_t>(count);
        if (arguments.capacity() < count)
            arguments.reserve(count);
        for (auto it = first; it != stack.end(); ++it) {
            if (Variant* plain = it->plainValue())
                arguments.emplace_back(std::move(*plain));
            else
                arguments.emplace_back(it->detach());
        }
        stack.erase(first, stack.end());
        return;
    }

    // Groups come off last first, each value last first; reversing the whole list at the end
    // restores the order in which they were pushed.
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t count = popCount();
        for (std::size_t i = 0; i < count; ++i)
            arguments.push_back(mFrame->popValue());
    }
    std::reverse(arguments.begin(), arguments.end());
}

void Interpreter::opRet(const DecodedInstruction& d) {
    mFrame->setResult(decodedOp0(d));
}

} // namespace jex::vm
