#pragma once

// Executes the compiled code of one stack frame: all of it in one `run` call, or one
// instruction per `interpret` call. The execution driver makes one interpreter per run of a
// frame; the script calls that frame makes run in frames of their own, by the same
// interpreter. The interpreter keeps no execution state but which frame runs: counter, stacks,
// variables and result live in the frame.

#include <jexrt/vm/executable.h>
#include <jexrt/vm/name_cache.h>
#include <jexrt/vm/stack_frame.h>
#include <jexrt/vm/variable.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/slow_road.h>
#include <jexrt/runtime/variant.h>

#include <jexc/jex5/ids.h>
#include <jexc/jex5/instruction.h>

#include <cstddef>
#include <cstdint>

namespace jex {
class ActorContext;
class Engine;
class PropertyValueObserver;
class ReferenceManager;
class Shell;
class jex_exception;
} // namespace jex

namespace jex::objects::builtin {
class FunctionObject;
} // namespace jex::objects::builtin

namespace jex::vm {

struct CallRecord;
class Window;
struct WindowCall;
struct WindowSite;
struct DeclaredType;

class Interpreter {
public:
    // Inline (below): every run of a frame by the execution driver makes one.
    inline Interpreter(ActorContext& context, StackFrame& frame);

    // Executes the instruction at the frame's counter. False when the engine was aborted,
    // the counter stands past the section's end, or the instruction was RET or HALT.
    bool interpret();
    // Executes instructions from the frame's counter until RET or HALT, the section's end or
    // an abort, as `interpret` does called until it answers false. The abort is looked at
    // before the first instruction, after each one that may run other code and on every
    // jump that does not go forward; plain arithmetic, loads and stores in between cannot
    // abort. Script functions and methods that the frame calls run in the same loop, each frame in
    // a record of its own (call_record.h) instead of nesting on the native stack; an exception
    // that a callee's frame does not catch ends its record and is offered to its caller's
    // frame at the caller's counter.
    void run();

    // Operand 0 or 1 of an instruction as its flag field says: popped from the evaluation
    // stack, read from the frame variable whose id is operand `i`, or copied from the
    // constant whose index is operand `i`. A popped operand 1 is detached to its value.
    Variable loadVariableWithOp0(const compiler::jex5::Instruction& ins, std::size_t i);
    Variable loadVariableWithOp1(const compiler::jex5::Instruction& ins, std::size_t i);
    Variant loadWithOp0(const compiler::jex5::Instruction& ins, std::size_t i) {
        return loadVariableWithOp0(ins, i).detach();
    }
    Variant loadWithOp1(const compiler::jex5::Instruction& ins, std::size_t i) {
        return loadVariableWithOp1(ins, i).detach();
    }

    Variant loadVariable(compiler::jex5::variable_id_t id) const { return mFrame->loadVariable(id); }
    void setVariable(compiler::jex5::variable_id_t id, Variant&& value) { mFrame->storeVariable(id, std::move(value)); }
    void setVariable(compiler::jex5::variable_id_t id, const Variant& value) { mFrame->storeVariable(id, value); }

private:
    // The error of an instruction that cannot run: the label pseudo-instruction, and
    // malformed operands.
    [[noreturn]] static void illegalOpCode(compiler::jex5::OpCode opc);

    // The handlers of the stack and variable instructions (interpreter.cpp).
    void opPush(const DecodedInstruction& d);
    void opPop(const DecodedInstruction& d);
    void opDup(const DecodedInstruction& d);
    void opXchg(const DecodedInstruction& d);
    void opLoad(const DecodedInstruction& d);
    void opSto(const DecodedInstruction& d);
    void opStoRet(const DecodedInstruction& d);

    // --- imports (interpreter_import.cpp) ---
    void opImport(const DecodedInstruction& d);
    // --- end imports ---

    // --- jumps, exceptions and debugger hooks (interpreter_jumps.cpp) ---
    // Continues at `target`.
    void jumpTo(std::uint32_t target) noexcept { mFrame->pc = target; }
    // Continues at `target` with the evaluation stack cut or padded (empty value cells) to
    // `calcStackSize` cells and the target stack to `targetStackSize` entries (null references).
    void jumpTo(std::uint32_t target, std::int64_t calcStackSize, std::int64_t targetStackSize);
    // Offers an exception raised by the instruction before the counter to the section's
    // catch clauses, innermost try first; true when one took it and the frame continues there.
    bool handleException(const jex_exception& e);
    // The catch clause of the running frame that takes the exception, looked up without taking
    // anything (no memory); null when none does. Taking it continues the frame there.
    const compiler::jex5::TryFrame::CatchScope* catchScopeOf(const jex_exception& e) const;
    void takeCatch(const compiler::jex5::TryFrame::CatchScope& scope, const jex_exception& e);
    void opThrow(const DecodedInstruction& d);
    void opJump(const DecodedInstruction& d);
    void opJt(const DecodedInstruction& d);
    void opJf(const DecodedInstruction& d);
    void opJnn(const DecodedInstruction& d);
    void opJesc(const DecodedInstruction& d);
    void opJsr(const DecodedInstruction& d);
    void opJret(const DecodedInstruction& d);
    void opDbgInterrupt(const DecodedInstruction& d);
    void opDbgVisibleVars(const DecodedInstruction& d);
    void opDbgBreakablePoint(const DecodedInstruction& d);
    void opDbgStackMark(const DecodedInstruction& d);
    void opDbgStackCheck(const DecodedInstruction& d);
    void opDbgAssert(const DecodedInstruction& d);
    // --- end jumps ---

    using ObjectRef = Reference::Local<IJEXObject>;

    // --- calls and returns (interpreter_calls.cpp) ---
    // Sets sideEffect to whether the called method may change state.
    void opCall(const DecodedInstruction& d, bool& sideEffect);
    // The call of a callable object, and of a method on an object, by the CALL `d`.
    // With the name site of the callee, when it was remembered there: the site remembers the
    // direct call's admission too.
    void callObject(const DecodedInstruction& d, const ObjectRef& object, bool& sideEffect,
                    NameSite* site = nullptr);
    // `heldByFrame` tells that a variable or the target stack of the frame holds `object`, so
    // a call that discards its result needs no test for a temporary object.
    void callMethod(const DecodedInstruction& d, const ObjectRef& object, const Method::Accessor& accessor,
                    bool heldByFrame, bool& sideEffect, NameSite* site = nullptr);
    // A GET_ANY or GET_PROP of one name whose answer the CALL after it calls at once, run
    // with that CALL when the name site remembers the answer: no callee cell is made. The
    // counter `pc` (and the frame's) then stands past the CALL. False, with nothing done,
    // when the name must be resolved by its own instruction.
    bool callRemembered(const DecodedInstruction& d, std::uint32_t& pc, bool& sideEffect);
    // The calls of callRemembered that script code answers, on the direct road (false, with
    // nothing done, when it does not take them): a script function called as itself, a
    // script class's method on an object that a variable holds, and a static one: `method` on `on`.
    // `enter(arguments)` makes the callee's record (null when the call must nest instead,
    // `body(arguments)` then running it); `callee` is the function called as itself (null for a
    // method), whose entry `hold`, when given, is held for the call (a function calling itself
    // is held by the record of the running call already).
    // `windowed(count)` runs the call in a window when it can (callInWindow), before `enter`
    // is asked.
    template <class Windowed, class Enter, class Body>
    bool callAtSite(const DecodedInstruction& d, IJEXObject* on, const Method& method, bool constant,
                    IJEXObject* warnObject, IJEXObject* callee, _ref_info* hold, NameSite& site,
                    bool& sideEffect, Windowed&& windowed, Enter&& enter, Body&& body);
    // The script function `function`, which the site remembers, called as itself; `hold` as
    // for callAtSite.
    bool callFunctionAtSite(const DecodedInstruction& d, objects::builtin::FunctionObject& function, _ref_info* hold,
                            NameSite& site, bool& sideEffect);
    bool callScriptMethodAtSite(const DecodedInstruction& d, const ObjectRef& object, const Method& method,
                                const ScriptMethod& script, NameSite& site, bool& sideEffect);
    // A script class's static method, whose body `script` runs on its class's object.
    bool callStaticScriptMethodAtSite(const DecodedInstruction& d, const Method& method, const ScriptMethod& script,
                                      NameSite& site, bool& sideEffect);
    // The GET_PROP `get` of a native method on the object that one of the frame's variables
    // holds, and its CALL, when the name site remembers the method: the registered function
    // called at once, one in the direct form reading the plain arguments where they lie on the
    // evaluation stack; the counter `pc` (and the frame's) then stands past the CALL. -1, with
    // nothing done, when the call takes callRemembered's road; else whether it may have
    // changed state. `site` is the GET's name site when the caller has found it already.
    int callNativeMember(const DecodedInstruction& get, NameSite* site, std::uint32_t& pc);
    // The same for the GET_ANY or GET_PROP `get` of a path of names ("form.list.append"),
    // when every name's site remembers its answer: a child for each name but the last, a
    // native method for the last.
    int callNativeAlongPath(const DecodedInstruction& get, std::uint32_t& pc);
    // The CALL `call` of the native method that `site` remembers on `held`, which the GET
    // before it found: what callMethod does for it on the direct road. `warn` tells whether
    // the object may be a temporary one, of which a mutating call that drops its result is
    // told (not for one that a variable holds). -1, with nothing done, when the call takes the
    // common road.
    int callNativeAt(const DecodedInstruction& call, NameSite& site, const ObjectRef& held, bool warn,
                     std::uint32_t& pc);
    // A call's result, pushed, dropped or stored into the variable `d` names.
    void deliverCallResult(const DecodedInstruction& d, Variant&& result);
    void opRet(const DecodedInstruction& d);
    // Makes `frame` the one that runs.
    // Only the register form is held: the cold entries, which the handlers read, are reached
    // through the frame's section by the same index when a handler runs (detailAt).
    void runFrame(StackFrame& frame) noexcept {
        mFrame = &frame;
        const RegisterSection& registers = frame.registers();
        mRegisters = registers.data();
        mCodeSize = static_cast<std::uint32_t>(registers.size());
    }
    // The decoded entry of the running frame's instruction at `index`.
    const DecodedInstruction& detailAt(std::uint32_t index) const noexcept { return mFrame->decoded()[index]; }
    // The entered call `record` (made by the running frame's CALL, which it then waits for):
    // its frame runs from here on.
    void enterCall(CallRecord& record) noexcept;
    // The return of the running callee's frame, which has run: the record left, the caller's
    // frame running again with the result fitted and delivered as the CALL says and the
    // arguments taken off its stack. Whether the call may have changed state, which the
    // post-instruction work then follows.
    bool returnFromCall();
    // The RET of the running callee's frame when its value goes as it is to where the caller's
    // CALL delivers it: taken from its operand, the frame ended and the value delivered, without
    // passing the frame's result (returnFromCall's work otherwise). 1 or 0 as returnFromCall
    // answers; -1, with nothing done, when the return must take the common road: a declared
    // result type, a result the callee's method fits, a bound or typed variable receiving it,
    // an operand that is no plain value, or a frame whose end the engine's check refuses.
    int returnInPlace(const RegisterInstruction& d, const Variable* vars);
    // From the running frame out to the interpreter's own, the first frame whose catch clauses
    // take the exception, which then runs; each frame passed on the way ended. False when none
    // takes it.
    bool takeException(const jex_exception& e);
    // The innermost call entered in place ended as an exception passes it; its caller runs on.
    void leaveTopCall() noexcept;
    // Pops `groups` argument groups (each its values, then their count) into the empty list
    // `arguments`, in the order they were pushed.
    void popArgs(std::size_t groups, std::vector<Variant>& arguments);
    // --- end calls ---

    // --- calls in one window (interpreter_window.cpp, window.h) ---
    // A callee that a call in a window may run: a script function called as itself on its
    // parent, which the caller holds as its target (`target`), or a script class's method on
    // the object of the caller's variable that `target` is; `hold` as for callAtSite.
    struct WindowCallee {
        objects::builtin::FunctionObject* function = nullptr;
        const ScriptMethod* method = nullptr;
        const ObjectRef* target = nullptr;
        _ref_info* hold = nullptr;
        bool sideEffect = false;
    };
    // The CALL `call` of `callee` with its `count` arguments, plain value cells under their
    // count cell on top of the running frame's stack, admitted with its result kept as it is:
    // run in a window above the frame's cells when the callee's section qualifies and nothing
    // keeps the call from it; false, with nothing done, otherwise. Once it answers true, the
    // frame runs on with the result delivered, or the calls that could not end in the window
    // have become records of their own and the innermost one's frame runs.
    bool callInWindow(const DecodedInstruction& call, const WindowCallee& callee, std::size_t count);
    // The same in the window of the running frame's pool.
    bool openWindowFromFrame(Window& window, const DecodedInstruction& call, const WindowCallee& callee,
                             std::size_t count);
    // Whether the running frame's calls of the section may be run in a window at all: windows
    // are on, none is open, no debugger, not in compatibility mode, and the section was not the
    // last one refused.
    inline bool mayCallInWindow(const ExecutableSection& section) const noexcept;
    // The window call of `callee` opened over its argument cells at `floor` and their count
    // cell, the top cells of the stack of its caller (`caller`, null for the running frame,
    // whose CALL is `call`), which then hands them over; it runs on `target`, held by `hold`.
    // Null, with nothing done, when the call cannot run in the window: the depth limit or the
    // region's end is near, or safe-point work waits.
    WindowCall* openWindowCall(Window& window, const DecodedInstruction* call, const WindowSite& callee,
                               const ObjectRef* target, _ref_info* hold, Variable* floor, WindowCall* caller);
    // The window loop: runs the open calls until the first one has returned (true, its result
    // delivered to the running frame) or they have been spilled (false).
    bool runWindow(Window& window);
    // The callee of a GET_ANY or GET_PROP and CALL made by code whose target is `target` (read
    // by a GET_ANY only) and whose variables are `vars`, when it can run in a window; `running`
    // the callee of the call that makes it (null for none), a function that holds itself;
    // `site` the instruction's name site. When it cannot, `lasting` (if given) tells whether
    // that holds while the site keeps its answer: the instruction's form or the answer itself
    // (no script code) rules the window out.
    bool windowCallee(const ObjectRef* target, const IJEXObject* running, const DecodedInstruction& get, NameSite* site,
                      const Variable* vars, WindowCallee& out, const ExecutableSection*& section,
                      bool* lasting = nullptr) const;
    // The GET_ANY or GET_PROP at `getAt` of the running frame and its CALL, run in a window
    // when the callee can run there: the road of callInWindow without the common road's look
    // at the site first. -1, with nothing done, when the call takes the common road; else
    // whether the call may have changed state (the post-instruction work follows then), the
    // frame's counter past the CALL, or the window's calls spilled and the innermost one's
    // frame running.
    // `site` is given the GET's name site once the tests have found it.
    inline int callFromFrameInWindow(std::uint32_t getAt, NameSite*& site);
    // The same past the first tests, for the GET's name site `site` in the pool's window.
    int callFromFrameInWindow(Window& window, std::uint32_t getAt, NameSite& site);
    // The callee of a GET_ANY or GET_PROP and CALL with `count` arguments that a window call
    // `at` makes, when it can run in the window, as the window's run knows it at the site; its
    // target in `target`. Null when the call cannot run in the window.
    const WindowSite* windowSite(Window& window, const WindowCall& at, const RegisterInstruction& get,
                                 const Variable* vars, std::size_t count, const ObjectRef*& target);
    // The same, found anew and kept for the run (Window::sites). Its arguments are few enough
    // to pass in registers: the window loop then needs no frame pointer, which leaves it one
    // more register.
    const WindowSite* findWindowSite(Window& window, const WindowCall& at, const RegisterInstruction& get,
                                     std::size_t count, const ObjectRef& target);
    // What a call in a window of `callee` with `count` arguments needs: the callee's section,
    // unit and sites; false when its section does not run in windows or the count is not its
    // parameter count. `sites` are the name sites of the unit `unit` of the caller.
    bool describeWindowCallee(Window& window, const WindowCallee& callee, std::size_t count, const Executable* unit,
                              NameSite* sites, WindowSite& out);
    // The window call `at`, the innermost of the running frame's pool's window, ended with a
    // result that is not an integer, `value` (its stack's top cell when `popped`), delivered
    // where its CALL says (into `receiver` when that is not null, else by `acc`). Its arguments
    // pass in registers, as findWindowSite's.
    void endWindowCall(WindowCall& at, Variant& value, bool popped, Variant* receiver, compiler::jex5::OpFlags acc);
    // Every open call of the window made the frame and record that the common road makes for
    // it, outermost first, each frame's variables and stack the call's cells; the innermost
    // frame runs on at `resume`, the others past their CALL.
    void spillWindow(Window& window, const RegisterInstruction* resume);
    // The STO `d` of the window call `at` when the window loop can run it: a store of a plain
    // value, a variable or a constant into a plain variable, or into a typed one that takes
    // the value as it is or keeps it as its value class's primitive without a conversion
    // that may fail; false, with nothing done, otherwise.
    bool storeInWindow(Window& window, WindowCall& at, const DecodedInstruction& d);
    // The handler of the instruction at `pc` of the window's innermost call (Window::runsInFrame)
    // run on the frame that the call spills into; the call back in the window after it, alone
    // there (true), or the frames going on on the common road (false).
    bool runInFrame(Window& window, std::uint32_t pc);
    // The running frame, the one the window's call at `innermost` spilled into, back in the
    // window as its only call, with its cells, counter, hold and frame id, when all its state
    // lies in its cells; false, with nothing done, otherwise.
    bool resumeWindow(Window& window, std::size_t innermost);
    // The running frame, a record's, made the window call `call`, whose section and floor (the
    // frame's variables) and callee fields are set, when all its state lies in its cells and
    // its return delivers its result as it is: its cells stay where they are, its hold and
    // frame id go to the call, its record ends. False, with nothing done, otherwise.
    bool adoptFrame(Window& window, WindowCall& call);
    // The running frame, about to make the call at `getAt` on the window's road, made the
    // window's first call when it is a script function's whose section runs in the window
    // (adoptFrame): the call and the rest of its code then run in the window loop from there.
    bool adoptCallingFrame(Window& window, std::uint32_t getAt);
    // Whether the call of `callee` (whose section is `section`) with `count` arguments would open
    // in the window, for a frame that joins it for the call.
    bool joinsForCall(Window& window, const WindowCallee& callee, const ExecutableSection& section,
                      std::size_t count);
    // The running frame, the one the interpreter started on, lent to the window as its first call
    // at `pc`, as it is (WindowCall::frame) when its section may join the window and all its state
    // that the window loop reads lies in its cells; false, with nothing done, otherwise.
    bool joinFrame(Window& window, std::uint32_t pc);
    // The declared type of the typed variable `index` of `at` as the actor remembers it for
    // the class generation; null when it must be resolved on the frame's road.
    const DeclaredType* windowDeclaredType(const WindowCall& at, std::uint32_t index);
    // The same, kept for the rest of the window loop's run.
    const DeclaredType* runDeclaredType(Window& window, const WindowCall& at, std::uint32_t index);
    std::uint64_t classGeneration() const;
    // --- end window ---

    // --- operators (interpreter_operators.cpp) ---
    void opBox(const DecodedInstruction& d);
    void opUnbox(const DecodedInstruction& d);
    void opExpand(const DecodedInstruction& d);
    void opAdd(const DecodedInstruction& d);
    void opSub(const DecodedInstruction& d);
    void opMul(const DecodedInstruction& d);
    void opDiv(const DecodedInstruction& d);
    void opMod(const DecodedInstruction& d);
    void opNeg(const DecodedInstruction& d);
    void opEq(const DecodedInstruction& d);
    void opNeq(const DecodedInstruction& d);
    void opLt(const DecodedInstruction& d);
    void opLte(const DecodedInstruction& d);
    void opGt(const DecodedInstruction& d);
    void opGte(const DecodedInstruction& d);
    void opEqS(const DecodedInstruction& d);
    void opNeqS(const DecodedInstruction& d);
    void opAnd(const DecodedInstruction& d);
    void opOr(const DecodedInstruction& d);
    void opNot(const DecodedInstruction& d);
    void opStreamL(const DecodedInstruction& d);
    void opStreamR(const DecodedInstruction& d);
    void opIsof(const DecodedInstruction& d);
    // Operand 1 of a decoded instruction (var1 / constant1), a popped cell detached.
    Variant decodedOp1(const DecodedInstruction& d);
    // Operands 0 and 1 made primitives, without boxing a variable's value kept unboxed.
    Primitive decodedPrimitive0(const DecodedInstruction& d);
    Primitive decodedPrimitive1(const DecodedInstruction& d);
    // Right operand (source 0), then left (source 1), each made a primitive as it is taken;
    // pushes the left one combined with the right one by the compound operator `kind`.
    void arithmetic(const DecodedInstruction& d, int kind);
    // The loose order of the left operand against the right one, tested by `test`; false
    // for values that are not comparable under the previous generation's rules.
    bool ordered(const DecodedInstruction& d, bool (*test)(int) noexcept);
    bool looseEquality(const DecodedInstruction& d);
    bool strictEquality(const DecodedInstruction& d);
    // Both operands as booleans, the right one converted first.
    std::pair<bool, bool> booleanOperands(const DecodedInstruction& d);
    // STREAM_L / STREAM_R: the left object's method `name` called with the right value.
    void stream(const symbol_t& name);
    // --- end operators ---

    // --- assignment, increments, subscripts and switch (interpreter_assign.cpp) ---
    void opSubsc(const DecodedInstruction& d);
    // SUBSC's read: the index, the subject and the element its "[]" gives. False, with the
    // null subject logged, when there is no subject object.
    bool readElement(const DecodedInstruction& d, Primitive& index, Variant::LocalReference& subject,
                     Variant& element);
    // An element store ("a[i] = v": SUBSC, XCHG and a SET that drops its result) as one: the
    // cell SUBSC makes is written at once instead of passing the stack. The counter ends past
    // the SET, or at the XCHG when the subject is null (the two then run on the void cell).
    void storeElement(const DecodedInstruction& d);
    void opCompoundSto(const DecodedInstruction& d);
    void opCompoundSet(const DecodedInstruction& d);
    void opIncrementSto(const DecodedInstruction& d);
    void opIncrementSet(const DecodedInstruction& d);
    void opSet(const DecodedInstruction& d);
    void opSwitch(const DecodedInstruction& d);
    // --- end assignment ---

    // --- name resolution, member access and preparation (interpreter_names.cpp) ---
    // The object of a site that remembers `object` as its answer (NameSite::callee).
    void rememberCallee(NameSite& site, const ObjectRef& object) const;
    // Remembers on `site` that `name` is the global function `function`, seen from `holder`,
    // with the method it passes its calls on to when it is a method reference.
    void rememberGlobalFunction(NameSite& site, const ObjectRef& holder, const symbol_t& name,
                                const ObjectRef& function);
    // A member of one object (constant of a class or namespace instance, child, property,
    // method, then its class's constants and static members); true when `out` was written.
    // With a site, a child, property or method found is remembered there and a remembered
    // one answers at once.
    bool _probeChildFromThis(const ObjectRef& object, const symbol_t& name, Variable& out,
                             NameSite* site = nullptr);
    // Whether the site remembers an answer on the object and the generation still holds.
    bool remembers(const NameSite* site, const ObjectRef& object) const noexcept;
    // Whether the class answer that the site remembers (NameSite::shape) is the object's
    // answer to `name`; if so the site remembers it for the object from now on.
    bool takesClassAnswer(NameSite& site, const ObjectRef& object, const symbol_t& name);
    // Marks the member answer just remembered on the site as its holder's class's answer,
    // when the holder has no child or member of the name of its own.
    void rememberClassAnswer(NameSite& site, IJEXObject& holder, const symbol_t& name) const;
    // The property or method a site remembers, on the object. With `valueOnly` a primitive
    // property value comes as a value cell (readForValueOnly).
    Variable recallMember(const NameSite& site, const ObjectRef& object, bool valueOnly = false);
    // With a property remembered in the site, where the value of a property that keeps to its
    // own variable lies (NameSite::plainSlot), when a site can hold it.
    void rememberPlainValue(NameSite& site, const Property::Accessor& property, const ObjectRef& object);
    // Whether answers found on the object may be remembered: a generic object's, whose
    // lookup only the changes that count the generation up can alter.
    static bool remembersAnswersOf(IJEXObject& object) noexcept;
    // Whether names looked up from the object (its members, what is seen from it) may be
    // remembered: a generic object's, and a class object's.
    static bool remembersNamesSeenFrom(IJEXObject& object) noexcept;
    // The object a site remembers; a reference without object when it has died since.
    static inline ObjectRef rememberedObject(const NameSite& site);
    // A name seen from the object's scope: the object and its ancestors by their own names,
    // global functions, namespace constants, classes, namespaces and global objects. With a
    // site, a global function found is remembered there.
    bool _probeParentFromThis(const ObjectRef& object, const symbol_t& name, Variable& out,
                              NameSite* site = nullptr);
    // The path resolved from the running code: special constants, members of the target,
    // names of its scope, then the rest of the path. Never throws for a missing name: it logs
    // a warning and answers an unfound cell.
    // `sites`, when given, are the instruction's name sites, one per name of the path.
    // `valueOnly` as for recallMember, for a remembered member at the path's end.
    Variable probeAny(const NamePath& path, NameSite* sites = nullptr, bool valueOnly = false);
    // The path from `index` on, walked member by member from the cell's object. `valueOnly`
    // as for recallMember, for a remembered member at the path's end.
    Variable probeProps(Variable&& cell, const NamePath& path, std::size_t index, NameSite* sites = nullptr,
                        bool valueOnly = false);
    // The name sites of a GET_ANY or GET_PROP instruction on this actor.
    inline NameSite* nameSites(const DecodedInstruction& d);
    // The object's element method ("[]" or "[]="), remembered in `site` as a name instruction
    // remembers a method: a loop over one array or map looks it up once. Inline for the
    // remembered answer, which every subscript in such a loop takes; lookUpElementMethod finds
    // an answer and remembers it.
    inline Method::Accessor elementMethod(IJEXObject& object, const ObjectRef& holder, const symbol_t& name,
                                          NameSite& site);
    Method::Accessor lookUpElementMethod(IJEXObject& object, const ObjectRef& holder, const symbol_t& name,
                                         NameSite& site);
    // The result of an instruction with a result variable: pushed, dropped or stored into
    // the variable decoded into `d.var`, as the flags say.
    void deliverResult(const DecodedInstruction& d, Variable&& cell);
    // Whether the result of `d` goes to the stack only for the next instruction to take as a
    // value (an operator, comparison, store or return). A primitive read of an array element or
    // a property is then delivered as a value cell: what the consumer reads is the same, and
    // the dispatch loop's quick roads take such cells.
    bool readForValueOnly(const DecodedInstruction& d) const noexcept;
    // deliverResult for a name read: with `valueOnly`, a primitive property cell as a value cell.
    void deliverRead(const DecodedInstruction& d, bool valueOnly, Variable&& cell);
    // The Runtime warning of a name that was not found.
    void warnNotFound(const string_t& name, bool withSection) const;
    // A found class's class object; a class without one is a broken invariant.
    ObjectRef classObjectOf(const Class& cls, int line) const;
    void opPrepSrc(const DecodedInstruction& d);
    void opPrepNS(const DecodedInstruction& d);
    void opPrepProp(const DecodedInstruction& d);
    void opGetThis(const DecodedInstruction& d);
    void opGetRoot(const DecodedInstruction& d);
    void opGetParent(const DecodedInstruction& d);
    void opGetSuper(const DecodedInstruction& d);
    void opGetNS(const DecodedInstruction& d);
    void opGetAny(const DecodedInstruction& d);
    void opGetProp(const DecodedInstruction& d);
    void opGetDConst(const DecodedInstruction& d);
    void opGetEConst(const DecodedInstruction& d);
    void opPushThis(const DecodedInstruction& d);
    void opPopThis(const DecodedInstruction& d);
    // --- end names ---

    // --- object, array and function creation (interpreter_create.cpp) ---
    // Hangs a declared object under the frame's target by name; at the top level of an
    // imported script's main section it becomes a global object of the actor instead.
    void appendToThis(const symbol_t& name, const Reference::Local<IJEXObject>& object);
    void opNewFunc(const DecodedInstruction& d);
    void opNewObj(const DecodedInstruction& d);
    void opNewArr(const DecodedInstruction& d);
    void opNewCConst(const DecodedInstruction& d);
    void opCbObjDefComp(const DecodedInstruction& d);
    // --- end create ---

    // --- using-declarations (interpreter_using.cpp) ---
    void opUsingNS(const DecodedInstruction& d);
    void opUsingCls(const DecodedInstruction& d);
    void opUsingFunc(const DecodedInstruction& d);
    void opUsingConst(const DecodedInstruction& d);
    // --- end using ---

    // --- reflect bindings (interpreter_reflect.cpp) ---
    void opReflect(const DecodedInstruction& d);
    void opAddReflT(const DecodedInstruction& d);
    // Integer operand `i` as an index below `limit`; Internal_IllegalOpCode otherwise.
    std::uint32_t reflectIntegerOperand(const DecodedInstruction& d, std::size_t i, std::uint64_t limit) const;
    // --- end reflect ---

    // The instruction that the counter has just passed, by its handler; false after RET or
    // HALT. Script exceptions leave it as thrown.
    bool step(const DecodedInstruction& d);
    // The loop of `run` between two script exceptions: instructions that take the short road
    // (integer operands, plain variables, boolean jumps) run inline, any other by `step`. A
    // call entered in a record and the return of an entered call's frame switch the frame that
    // runs within the loop; it returns when a frame ends otherwise or the engine is aborted.
    void dispatch();
    // Whether the short road of STO_RET, a result without declared type taken from a value
    // cell or a variable that is not strongly bound, took the instruction.
    bool storeResultInPlace(const RegisterInstruction& d, const Variable* vars);

    // Operand 0 of a decoded STO or STO_RET.
    Variant decodedOp0(const DecodedInstruction& d);
    // A constant operand, checked against the constant table.
    const Primitive& constantOperand(const compiler::jex5::Instruction& ins, std::size_t i) const;
    // Property observation, garbage collection and repaint after a mutating instruction;
    // whether the engine was aborted or the actor finishes, which stops the loop.
    bool runPostInstructionWork();
    // Whether that work has anything to do: where the counter need be written only then.
    bool postInstructionWorkWaits() const noexcept;
    // The slow road of that work: the safe-point work run, a repaint request served; whether
    // the loop stops.
    bool attendSlowRoad();
    // The engine aborted or the actor finishing: one test of the actor's slow-road byte.
    bool aborted() const noexcept { return mSlowRoad.any(SlowRoad::kStops); }
    // That, or the shell asks for a repaint, or the IDE for a pause or stop: the same one test,
    // made on backward jumps, so that a loop that runs on short roads alone still lets the shell
    // paint its windows and the IDE reach it.
    bool stopsOrRepaints() const noexcept {
        return mSlowRoad.any(SlowRoad::kStops | SlowRoad::kRepaint | SlowRoad::kDebugger);
    }
    // Its first two, when the actor's safe-point flag is up.
    void runSafePointWork();
    // The broken invariants that carry the frame's text.
    [[noreturn]] void frameInvariantFailed(int line, const char* expr, const char* text) const;

    ActorContext& context;
    Engine* engine;
    // The actor's slow-road byte, which the abort, the finishing and repaint requests raise; the
    // interpreter lowers the repaint bit when it takes the request.
    SlowRoad& mSlowRoad;
    // The frame that runs: the one the interpreter was made for, or a callee's entered from
    // it, record over record. Its section's register form; a frame runs one section for its
    // whole life.
    StackFrame* mFrame;
    const RegisterInstruction* mRegisters;
    std::uint32_t mCodeSize;
    // The services of the post-instruction work, looked up once: it runs after every
    // mutating instruction and mostly finds nothing to do.
    PropertyValueObserver& mObserver;
    ReferenceManager& mReferences;
    // The actor's shell, looked up at the first post-instruction work: some hosts have none,
    // and run only code that never asks for it.
    Shell* mShell = nullptr;
    // The record of the running frame when it is a callee's; null while the interpreter's own
    // frame runs.
    CallRecord* mTop = nullptr;
};

inline Interpreter::Interpreter(ActorContext& context_, StackFrame& frame_)
    : context(context_), engine(&context_.engine()), mSlowRoad(context_.actor().slowRoad()), mObserver(context_.pvo()),
      mReferences(context_.referenceManager()) {
    runFrame(frame_);
}

} // namespace jex::vm
