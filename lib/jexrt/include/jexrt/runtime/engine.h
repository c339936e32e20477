#pragma once

// The script engine of one actor: the abort state that the interpreter checks before every
// instruction, and the execution driver that runs prepared stack frames under the actor's
// depth limit and input guard. Compiling, imports, namespace preparation and events join it
// here.

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/slow_road.h>
#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/compile_option.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/vm/executable.h>

#include <jexc/common/source_holder.h>

#include <jex/types/binary.h>
#include <jex/types/exception.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <QUrl>

#include <memory>
#include <unordered_set>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/reflect_key.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/stack_digest.h>
#include <jexrt/vm/variant_digest.h>

#include <jexc/jex5/ids.h>

#include <jex/logging/log.h>
#include <jex/types/id_base.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/symbol.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace jex {

class Dump;
class HeldRun;
class IJEXEventObject;
class IJEXObject;
class jex_exception;

namespace vm {
struct NameSite;
class FramePool;
class ValueRegion;
class CallArguments;
struct CallRecord;
class CallRecords;
class StackFrame;
}

// The debugger's stepping mode, checked at every breakable point.
enum class ExecutionMode : std::int32_t {
    NoDebug = 0,
    Continue = 1, // stop only at breakpoints
    StepIn = 2,   // stop at the next breakable point
    StepOver = 3, // stop at a depth of at most the stepped depth
    StepOut = 4,  // stop below the stepped depth
};

class Engine final : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::Engine;

    // Native stack kept free below a frame's entry: what the native code between two script
    // frames (calls, conversions, handlers, the log) may need before the next check. Threads
    // with small stacks keep a quarter of their stack instead.
    static constexpr std::size_t kNativeStackMargin = 256 * 1024;
    // The deepest stack of script calls the runtime carries: the limit of a run without one
    // (0), and of a run whose limit is deeper.
    static constexpr std::uint64_t kDeepestCallStack = 1'000'000;

    explicit Engine(ActorContext& context);
    ~Engine() override;

    void setup() override {}
    // Forgets the executing frames; the abort state, depth limit and stepping state stay.
    void dispose() override;

    // Runs the frame to its end (or until the engine is aborted) and throws what escapes.
    // Does nothing once the engine is aborted or the actor finishes.
    void execute(vm::StackFrame& frame);

    // Stops the actor's script execution for good: every later instruction check answers
    // aborted, and the actor's indicator shows the aborted status.
    void abort();
    // The debugger's Stop: the abort, which also ends the waits of native calls that look at it
    // (a sleep, a network request); what the stop makes fail on the way out of the run is the
    // stop's, not the script's, and the run ends without a word of it.
    void stop();
    // Aborted, or the actor is shutting down: one test of the actor's slow-road byte, whose
    // finishing bit the actor raises with its finish flag.
    bool isAborted() const noexcept { return mSlowRoad.any(SlowRoad::kStops); }
    bool isRunning() const noexcept { return !mContextStack.empty(); }

    ExecutionMode executionMode() const noexcept { return mExecutionMode; }
    void setExecutionMode(ExecutionMode mode) noexcept { mExecutionMode = mode; }
    std::uint64_t steppedDepth() const noexcept { return mSteppedDepth; }
    void setSteppedDepth(std::uint64_t depth) noexcept { mSteppedDepth = depth; }
    // 0: no limit of its own on the number of nested frames: the runtime's deepest stack and
    // the native stack still bound them.
    std::uint64_t getMaxStackDepth() const noexcept { return mMaxStackDepth; }
    void setMaxStackDepth(std::uint64_t depth) noexcept {
        mMaxStackDepth = depth;
        mDepthLimit = depthLimitOf(depth);
    }
    // Executing frames, traced or not.
    std::uint64_t getStackDepth() const noexcept { return mContextStack.size(); }
    // The first depth at which a frame may not start: past the limit in force.
    std::uint64_t overflowDepth() const noexcept { return mDepthLimit + 1; }
    // Where the actor's frames take their stacks and variables from.
    vm::FramePool& framePool() noexcept { return *mFramePool; }
    // The digest of the innermost executing frame, traced or not; the empty digest when none runs.
    vm::StackDigest getStackTop(vm::StackDigestOption option) const;
    // The digests of the traced executing frames, outermost first.
    std::vector<vm::StackDigest> getStackTrace(vm::StackDigestOption option) const;
    // Gives the exception the trace of the traced executing frames, their variables digested,
    // unless a frame inside them gave it one already.
    void attachStackTrace(const jex_exception& e) const;
    // Reports the progress to the task that the outermost frame runs for; false when that
    // frame runs no live task (or nothing runs).
    bool setTaskProgress(Primitive&& value);

    // --- stack inspection for the debugger (engine_stack.cpp); none changes the stack ---
    // The value's digest and the declared type of a variable of an executing frame: by name
    // among the variables visible at the frame's current point, or by variable id regardless
    // of visibility. Empty when the frame is not executing, the name is not visible or the id
    // is outside the frame's variables.
    using StackVariable = std::pair<vm::VariantDigest, TypeInfo>;
    std::optional<StackVariable> getStackVariable(std::uint64_t frameId, const symbol_t& name) const;
    std::optional<StackVariable> getStackVariable(std::uint64_t frameId, compiler::jex5::variable_id_t id) const;
    // Stores the value (converted to the declared type; Type_InvalidCast when it does not fit)
    // into the variable; nothing for a frame that is not executing, a name not visible or an
    // id outside the frame's variables.
    void setStackVariable(std::uint64_t frameId, const symbol_t& name, Variant&& value);
    void setStackVariable(std::uint64_t frameId, compiler::jex5::variable_id_t id, Variant&& value);
    // Whether a variable or a target of some executing frame refers to the object.
    bool isReferencedFromStack(const Handle::Id& handle) const;
    // What `this` denotes in the innermost frame; empty when no frame runs.
    Reference::Local<IJEXObject> getTargetObject() const;

    // The engine's part of the actor's core dump: the compiled units and the frames of the
    // stack trace that the exception carries; nothing without one. The source text of a unit
    // that came encrypted is never written, nor its listing.
    void coreDump(Dump& dump, const jex_exception* exception) const;
    // --- end stack inspection ---

    // What an invocation by name resolves to on the object: with a negative depth a child of
    // that name that is callable ("<invoke>") and the child, else the object's method (only
    // members of classes above a non-negative depth) and an empty reference. Native code that
    // calls a script object's member by name ("read", "write") asks here, so that a function
    // declared inside an object declaration answers it as it answers a script's call; the
    // reference keeps that function alive while the accessor is used.
    using Invocable = std::pair<Method::Accessor, Reference::Local<IJEXObject>>;
    Invocable findInvocable(const Reference::Local<IJEXObject>& object, const symbol_t& name, std::int64_t depth) const;

    // Bytes of native stack left to the calling thread below the caller's frame; the maximum
    // when the thread's stack bounds are unknown.
    static std::size_t remainingNativeStack() noexcept;
    // The margin that the calling thread keeps free (kNativeStackMargin or less).
    static std::size_t nativeStackMargin() noexcept;
    // The lowest address a frame of the calling thread may start at, the margin above the
    // thread's stack end; null when the thread's stack bounds are unknown.
    static const char* nativeStackFloor() noexcept;

    // While one lives, an exception that the root's "onException" leaves unhandled goes out of
    // the outermost execution without aborting the engine: the native caller that made it (a
    // server answering one request) reports it, and the actor goes on serving. Engine thread only.
    class FailureEndsCallOnly : public non_copy_move {
    public:
        explicit FailureEndsCallOnly(Engine& engine) : mEngine(engine) { ++engine.mFailuresEndCallOnly; }
        ~FailureEndsCallOnly() { --mEngine.mFailuresEndCallOnly; }

    private:
        Engine& mEngine;
    };

    // Holds a frame on the stack of executing frames without running it (marker frames of
    // event dispatch and debugger pauses), so that stack inspection sees it.
    class PushedFrame : public non_copy_move {
    public:
        PushedFrame(Engine& engine, vm::StackFrame& frame) : mEngine(engine) {
            engine.mContextStack.push_back(&frame);
            engine.noteTopFrame();
        }
        ~PushedFrame() {
            mEngine.mContextStack.pop_back();
            mEngine.noteTopFrame();
        }

    private:
        Engine& mEngine;
    };
    // Native work that a frame's run hands on (a binding's value given to its property) runs
    // as a part of that run: with the frame on the stack, so that an error of the work names
    // the frame's place, and, out of any other run, with the error the run's own, which the
    // root's onException is asked about and which, unhandled, ends the script's work as an
    // error of the frame's code does. A handled error ends the work where it failed.
    template <typename Work>
    void finishRun(vm::StackFrame& frame, Work&& work) {
        const bool outermost = mContextStack.empty();
        const PushedFrame pushed(*this, frame);
        try {
            std::forward<Work>(work)();
        } catch (jex_exception& e) {
            runFailed(e, outermost);
        }
    }

    // --- compiling, login and imports (engine_compile.cpp, engine_import.cpp) ---
    // Decodes the source (byte-order mark, else the charset, else UTF-8 or in compatibility
    // mode the local code page) and compiles it. Syntax errors are thrown as the compiler's.
    std::shared_ptr<vm::Executable> compile(const binary_t& source, const QUrl& url, const string_t& charset,
                                            const string_t& resourceId, CompileOption options) const;
    // The response's body, with its charset, resource id and encryption mark.
    std::shared_ptr<vm::Executable> compile(const loader::Response& response,
                                            CompileOption options = CompileOption::None) const;
    // Compiles, without running it, what `login` of the local URL would compile: the script
    // file as it loads it, under the previous generation's rules with `CompileOption::CompatMode`
    // (an actor in that mode runs it). Syntax errors are thrown as the compiler's; nothing is
    // compiled for what login does not compile itself (a folder, an archive) nor for a file that
    // does not load, which its login reports.
    void compileLogin(const QUrl& url, CompileOption options);

    // Loads (bypassing the response cache) and runs the actor's start script; an archive's
    // start script for a ".vesk" URL. Nothing for an empty URL.
    void login(const QUrl& url);
    // The load behind `login` of that URL, for a caller that waits for it in its own way;
    // none for an empty URL or an application folder, whose project file and start script
    // `login` reads at once.
    std::optional<loader::Future> requestLogin(const QUrl& url);
    // `login` of the URL with its loaded response: anything but a found resource fails; an
    // archive logs in to its start script, else the script runs.
    void login(const QUrl& url, loader::Response&& response);
    // Logs in to the start script that the archive's project file names, served from the
    // archive. Nothing without an archive or URL.
    void login(const QUrl& archiveUrl, const std::shared_ptr<archive::Archive>& archive);
    // Compiles and runs source text held in memory. Nothing without a URL.
    void login(const compiler::common::SourceHolder& source);

    // Text evaluated in the actor: compiled under the actor's source URL with the fragment
    // "eval", every expression statement storing its value as the unit's result. Syntax
    // errors are thrown as the compiler's.
    std::shared_ptr<vm::Executable> compileEvaluation(const QString& text) const;
    // Runs the unit with the target, in the namespace of the executing code; the result.
    Variant evaluate(std::shared_ptr<vm::Executable> unit, const Reference::Local<IJEXObject>& target);

    // Brings one resource into the actor: a class library ("plugin:"), an archive with its own
    // imports, a settings file or a script. A body already imported under any URL is not
    // imported again. A version is not supported: a non-empty one fails with
    // ResourceLoading_RequestFailed.
    void importFromUrl(const QUrl& url, const string_t& version);
    // The load behind `importFromUrl` of that URL, for a caller that waits for it in its own
    // way; none for an empty URL or a class library, which `importFromUrl` imports at once.
    std::optional<loader::Future> requestImport(const QUrl& url);
    // `importFromUrl` of the URL with its loaded response: anything but a found resource fails.
    void importFromUrl(const QUrl& url, loader::Response&& response);
    bool isImported(const QUrl& url, const string_t& version) const;
    // Loads a library of a class-library file into the actor: its classes (window-mode classes
    // only in a window actor) and extras. A file that cannot be loaded, or a name with folder
    // parts, fails with ResourceLoading_RequestFailed.
    void importFromPlugin(const string_t& fileName, const symbol_t& libraryName);
    // The resolved URLs imported so far, in import order.
    const std::vector<QUrl>& imports() const noexcept { return mImports; }

    // What the innermost executing frame runs; empty when no frame executes.
    string_t getSourceCode() const;
    namespace_t getSourceNamespace() const;
    QUrl getSourceURL() const;
    // --- end compiling ---

    // --- namespace preparation (engine_prepare.cpp) ---
    // Turns one namespace section of the frame's unit into the actor's namespace, namespace
    // constants and classes, then runs the section's own code; once per unit and section,
    // even when the first attempt failed. Declaration errors are SYS exceptions; what was
    // registered before a failure stays. The frame reports the declaration being worked on.
    void prepareNamespace(vm::StackFrame& frame, compiler::jex5::ns_section_id_t sectionId);
    // --- end preparation ---

    // --- script calls (engine_call.cpp) ---
    // Runs one code section of a unit as a call: a frame of mode Normal over the section with
    // the target (the root object when empty) and namespace, the caption function when one is
    // given (called with `captionData`, which the caller keeps alive for the call), the
    // arguments bound to the parameters, then `bind` (called with `bindData`) for what else the
    // frame needs (captured variables); executed to its end. The frame's result; what execute lets through leaves
    // unchanged. The frame refers to `executable` and `ns` without copying them: the caller
    // keeps them alive for the call (a function's or a class's own). The frame is the engine's
    // kept activation of the next depth when it is free (vm::RunFrame). Out of line: it is the
    // nesting road of script functions and methods, which the dispatch loop's roads of calls in
    // place run faster without.
    Variant callSection(const std::shared_ptr<const vm::Executable>& executable,
                        compiler::jex5::code_section_id_t section, Reference::Local<IJEXObject> target,
                        const namespace_t& ns, vm::CallArguments arguments,
                        string_t (*caption)(const void* data), const void* captionData,
                        void (*bind)(vm::StackFrame& frame, const void* data) = nullptr,
                        const void* bindData = nullptr);
    // The same call for the dispatch loop of the running frame to run in place, without
    // nesting on the native stack (src/services/section_call.h): the frame is made in
    // `record`, the record of the next depth (nextCallRecord), bound and pushed. Only for a
    // call that callsInPlace lets through; null, with nothing done, when it must take
    // callSection's road all the same: for parameters with declared types. The caller keeps
    // `executable`, `ns` and the caption data alive until the record is left or dropped.
    inline vm::CallRecord& nextCallRecord();
    // `callee` is the section of `executable` that `section` names, which the caller keeps found.
    // A `heldTarget` is the frame's target (`target` is empty then), which the calling frame
    // holds until the call has returned (vm::StackFrame::Lasting::heldTarget).
    inline vm::CallRecord* enterSectionCall(vm::CallRecord& record,
                                            const std::shared_ptr<const vm::Executable>& executable,
                                            compiler::jex5::code_section_id_t section,
                                            const vm::ExecutableSection& callee,
                                            Reference::Local<IJEXObject>&& target, const namespace_t& ns,
                                            vm::CallArguments arguments, string_t (*caption)(const void* data),
                                            const void* captionData,
                                            void (*bind)(vm::StackFrame& frame, const void* data),
                                            const void* bindData,
                                            const Reference::Local<IJEXObject>* heldTarget = nullptr);
    // The end of an entered call whose frame has run: its checks, then the record emptied
    // and the frame taken off the stack. The frame's result.
    inline Variant leaveSectionCall(vm::CallRecord& record);
    // The record emptied and its frame taken off the stack, as an exception passes it.
    inline void dropSectionCall(vm::CallRecord& record) noexcept;
    // After the outermost run, or a deep stack's unwinding to a catch: the memory of the calls
    // above the executing frames goes back.
    void releaseDeepStack() noexcept;
    // Whether a call made by running script code takes the nested road: nothing of the
    // full road applies (src/services/engine_nested.h).
    inline bool callsNested() const;
    // Whether a call made by running script code may run in place in the dispatch loop: the
    // nested road applies and no call is timed. The one test of the call road; what it
    // covers (abort, finishing, the full road's reasons, the call-time profiler) is not
    // asked again on the way in.
    inline bool callsInPlace() const;
    // The call-time profiler started or stopped: calls are timed only off the in-place road.
    void noteCallTimeProfiling(bool on) noexcept { mSlowRoad.set(SlowRoad::kProfiled, on); }
    // --- end script calls ---

    // --- events (engine_event.cpp, engine_event_hooks.cpp) ---
    struct _event_id_tag;
    struct _event_hook_id_tag;
    using event_id_t = issuable_id_base_t<_event_id_tag, std::uint64_t>;
    using event_hook_id_t = issuable_id_base_t<_event_hook_id_tag, std::uint64_t>;
    using EventResult = std::pair<bool, Variant>; // handled, and the handler's result
    // Native code's own handler of one event on one object: given the object being handed
    // the event, the event object and how it is delivered. A value ends the dispatch as
    // handled with that result.
    using EventHook = std::function<std::optional<Variant>(
        const Reference::Local<IJEXObject>& target, const Reference::Local<IJEXObject>& event, EventModel model)>;

    // Queues the event object (kept alive while it waits) and tells the own actor, whose
    // message handling runs it later through executePostedEvent. Queued even when aborted.
    event_id_t postEventObject(const Reference::Local<IJEXObject>& event);
    // Whether a send still asks the sender's isValidEventSender: Done when the caller has just
    // asked it for this send, so that a send asks once.
    enum class SenderCheck { Needed, Done };
    // Whether a handled send asks the actor for a collection step once no script code runs:
    // Caller when the caller sends a series of events and asks once after them.
    enum class CollectionStep { Reserve, Caller };
    // What a series of sends from one object remembers of the handlers on its way up, so that
    // a send after the first need not look them up: for each object passed and handler name,
    // the method found there, while the actor's name cache holds that answer (no child or
    // member of that name came to or left that object since). The answers of objects other
    // than generic ones, and of callable children other than script functions, are looked up
    // each time.
    class HandlerMemo : public non_copy_move {
    public:
        HandlerMemo();
        ~HandlerMemo();

    private:
        friend class Engine;
        struct Answer;
        std::vector<Answer> mAnswers;
    };
    // Runs the event's handlers now; (false, void) when aborted or finishing, or when the
    // event is dead or has no source, or (unless checked) a source that may not send.
    // Handler errors are logged and thrown on. A memo of the caller's series finds the
    // handlers its earlier sends found.
    EventResult sendEventObject(const Reference::Local<IJEXObject>& event, SenderCheck check = SenderCheck::Needed,
                                CollectionStep step = CollectionStep::Reserve, HandlerMemo* memo = nullptr);
    // The same for a caller that has the live event's interface and its source (not empty).
    EventResult sendEventObject(const Reference::Local<IJEXObject>& event, IJEXEventObject& ev,
                                const Reference::Local<IJEXObject>& from, SenderCheck check, CollectionStep step,
                                HandlerMemo* memo);
    // Whether sending a new event `eventName` from `from` now would reach anything that sees
    // it: the lines a send writes in the runtime and event logs, the debugger's event log, a
    // hook of the event on `from`, or an "OnEvent" or "On<name>" handler on `from` or on an
    // object above it. When nothing would, the send ends unhandled with a void result, and a
    // sender need not make the event object at all.
    bool sendIsHeard(const Reference::Local<IJEXObject>& from, const symbol_t& eventName,
                     SenderCheck check = SenderCheck::Needed) const;
    // Whether sendIsHeard found the send unheard before and nothing that could make it heard
    // has changed since (a name of the actor, a link of the object tree, a hook, the logs or the
    // debugger): then it is unheard now, whether or not its sender may send. One look at a
    // small table; false says nothing. The sender is named by its handle's serial, which no
    // other object ever has, so a widget may ask before it looks its object up.
    bool sendIsKnownUnheard(std::uint64_t sender, const symbol_t& eventName) const;
    // Whether events raised from `from` may be delivered: its isValidEventSender. Events of
    // an object that is not connected to the root are dropped, as is every event of an object
    // made with `new` until it is appended to an object of the tree; when `from` has a handler
    // of its own for the event (OnEvent or On<name>), the drop is said once for the object in
    // a W line naming it, the event and what connects it.
    bool senderConnected(const Reference::Local<IJEXObject>& from, const symbol_t& eventName) const;
    // Runs the oldest queued event that still lives; false when none ran. Only while no
    // script code runs on the actor, and not while sends are held.
    bool executePostedEvent();
    // While the program is paused it runs no handler: a send made meanwhile reaches none, and
    // is queued as a posted event for when the program goes on (a repeat of one that carries
    // nothing but its name, such as a timer's, once), and no queued event runs: also those of
    // an expression the debugger evaluates meanwhile wait. The debugger holds them for its
    // pause; let go, what was queued runs.
    void holdSends(bool hold);
    bool holdsSends() const noexcept { return mSendsHeld; }
    // The hook runs for the event on the object before the object's script handlers.
    event_hook_id_t addEventHook(const Reference::Local<IJEXObject>& target, const symbol_t& eventName,
                                 EventHook hook);
    // An id that is not registered changes nothing.
    void removeEventHook(event_hook_id_t id);
    // The event that the innermost handler being run is handling, and how it was delivered;
    // an empty reference and Post outside any handler.
    std::pair<Reference::Local<IJEXObject>, EventModel> getHandlingEventObject() const;
    // --- end events ---

protected:
    // --- events: the dispatch steps ---
    // Takes the oldest queued event that still lives; false when the queue has none.
    bool popEvent(Reference::Local<IJEXObject>& event);
    // Hands the event to the hooks, "OnEvent" and "On<name>" of its source, then of each
    // parent in turn, until one handles it; an event handled before goes on from the parent
    // of the object that handled it.
    EventResult handleEvent(const Reference::Local<IJEXObject>& event, EventModel model, SenderCheck check,
                            HandlerMemo* memo = nullptr);
    // The same for a caller that has the event's interface and its sender already.
    EventResult handleEvent(const Reference::Local<IJEXObject>& event, IJEXEventObject& ev,
                            const Reference::Local<IJEXObject>& from, EventModel model, SenderCheck check,
                            HandlerMemo* memo);
    // findInvocable's answer for the handler `name` of `target`, the object at `slot` of the
    // walk: from the memo where it holds one.
    Invocable findHandler(const Reference::Local<IJEXObject>& target, const symbol_t& name, HandlerMemo& memo,
                          std::size_t slot);
    // "On<name>": the handler of the event `eventName`, under which its hooks are kept too.
    static symbol_t eventHandlerName(const symbol_t& eventName);
    // The object after `target` in that walk.
    Reference::Local<IJEXObject> nextEventTarget(const IJEXObject& target) const;
    // --- end events: the dispatch steps ---

    // The innermost executing frame; an empty stack is a broken invariant.
    const vm::StackFrame& currentContext() const;

    // The root object's "onException" decides about an exception that left the outermost
    // execution; unhandled, it aborts the engine (unless a FailureEndsCallOnly lives). Whether
    // it was handled.
    bool handleGlobalException(jex_exception& e);

private:
    // finishRun's error, in its handler: the trace, then onException for an outermost run;
    // thrown on unless handled.
    void runFailed(jex_exception& e, bool outermost);
    class Execution;
    friend class HeldRun;

    // The executing frame of that id; null when it is not on the stack.
    vm::StackFrame* findFrame(std::uint64_t frameId) const;
    // Whether some executing frame is traced: a traced frame started then is no outermost
    // execution.
    bool hasTracedFrame() const;
    LogLevel executionLogLevel(const vm::StackFrame& frame, bool outermost) const;
    // Stack limit and native stack: Script_StackOverFlow when the frame may not start.
    // `nativeStackTop` is the address of the starting execution's own frame.
    // Inline (src/services/engine_nested.h): every script call asks.
    inline void checkStackDepth(std::uint64_t depth, const char* nativeStackTop) const;
    [[noreturn]] void stackOverflow(std::uint64_t depth) const;
    // The common case of a call made by running script code (src/services/engine_nested.h,
    // inline for execute and the call road): whether the frame takes it, and the run.
    inline bool runsNested(const vm::StackFrame& frame) const;
    inline void executeNested(vm::StackFrame& frame);
    // The push of a nested call: a traced frame over a traced one, which leaves the innermost
    // frame traced on both ends.
    class NestedFrame : public non_copy_move {
    public:
        NestedFrame(Engine& engine, vm::StackFrame& frame) : mEngine(engine) { engine.mContextStack.push_back(&frame); }
        ~NestedFrame() { mEngine.mContextStack.pop_back(); }

    private:
        Engine& mEngine;
    };
    // The checks of a frame that ran to its end: nothing left on its evaluation stack, and
    // only the target it started with. A frame that returned (its counter still inside its
    // code) is not looked at.
    inline void checkFinishedFrame(const vm::StackFrame& frame) const;
    void checkEndedFrame(const vm::StackFrame& frame) const;
    // Object synchronisation and idle report after the outermost execution.
    void finishOutermost();
    // The time-out of an outermost run's input guard: "app.input.timeout", else the default.
    // Every event that reaches a handler asks; the settings are read again only after a write.
    std::chrono::nanoseconds inputTimeout() const;
    // "app.coredump.mode" decides; never in IDE mode. An exception that stays unhandled is
    // dumped once it has been reported (deferred); a handled one at once.
    void conditionalCoreDump(const jex_exception& e, bool deferred) const;

    // After the context stack changed on the full road: whether its innermost frame is traced.
    void noteTopFrame() noexcept;
    // The deepest depth at which a frame may still start: the limit set, within the deepest
    // stack the runtime carries.
    static std::uint64_t depthLimitOf(std::uint64_t maxDepth) noexcept {
        return maxDepth == 0 || maxDepth > kDeepestCallStack ? kDeepestCallStack : maxDepth;
    }

    // The actor's: why a script call must take the full road of execute rather than the
    // nested one (the engine's bits, each raised where its cause is set), with the actor's
    // finishing and the shell's repaint requests beside them. A call made by running script
    // code tests them all at once.
    SlowRoad& mSlowRoad;
    std::uint64_t mMaxStackDepth = 0;
    std::uint64_t mDepthLimit = kDeepestCallStack;
    std::vector<vm::StackFrame*> mContextStack; // outermost first; frames owned by the callers
    // The native stack floor of the actor's thread, read by every outermost execution (and
    // by the first one, which may run under a marker frame), so that nested executions
    // compare one address instead of asking the thread.
    const char* mNativeStackFloor = nullptr;
    // The cells of the actor's variables and evaluation stacks, made before the pool that hands
    // it out and the records whose frames open their windows in it.
    const std::unique_ptr<vm::ValueRegion> mValueRegion;
    const std::unique_ptr<vm::FramePool> mFramePool;
    // Declared after the pool: the frames of its records give their storage back to it.
    const std::unique_ptr<vm::CallRecords> mCallRecords;
    ExecutionMode mExecutionMode = ExecutionMode::NoDebug;
    std::uint64_t mSteppedDepth = 0;
    // A HeldRun holds the busy status and input guard of the runs started with no frame on
    // the stack; whether a formula ran under it, so that its end synchronises the objects.
    bool mRunHeld = false;
    bool mHeldRunSyncs = false;
    // FailureEndsCallOnly scopes alive.
    std::uint32_t mFailuresEndCallOnly = 0;
    // The input guard's time-out as last read, and the settings' count of writes
    // (ContextProperty::changes) when it was read; 0 until the first read.
    mutable std::chrono::nanoseconds mInputTimeout{0};
    mutable std::uint64_t mInputTimeoutRead = 0;

    // --- compiling, login and imports: state ---
    struct BodyHash {
        std::size_t operator()(const binary_t& digest) const noexcept { return digest.hash(); }
    };
    // Runs the unit's main section in a new frame: a login frame without target, or an import
    // frame on the root object.
    void runMain(std::shared_ptr<vm::Executable> executable, bool import);
    // Registers the archive (unless emulated) and imports its list, resolved below the folder.
    void importArchive(const QUrl& folder, const loader::Response& response, const HostLocator& locator,
                       const VirtualPath& path);
    void importSettings(const QUrl& url, const loader::Response& response);

    std::vector<QUrl> mImports;                               // import order
    std::vector<QUrl> mArchiveLogins; // archives whose start script is being logged in to, outermost first
    std::unordered_set<binary_t, BodyHash> mImportedBodyHashes; // SHA-256 of every imported body
    // --- end compiling state ---

    // --- namespace preparation: state ---
    struct UuidHash {
        std::size_t operator()(const QUuid& id) const noexcept { return qHash(id); }
    };
    // Per compiled unit, the namespace sections already prepared (or being prepared).
    std::unordered_map<QUuid, std::unordered_set<std::uint32_t>, UuidHash> mPreparedSections;
    // --- end preparation state ---

    // --- events: state ---
    struct PostedEvent {
        Reference::Strong<IJEXObject> event; // from the actor's permanent handle
        event_id_t id;
    };
    using HookEntry = std::pair<event_hook_id_t, EventHook>;
    // Runs the handler with the event as its only argument, in an Event frame that shows the
    // event being handled. A caller that keeps the handler's name site gives it: the direct
    // road's admission of the call is remembered there (vm::SiteAdmission), and one that holds
    // the object the handler was found on gives it too (a script function's parent, mostly).
    Variant invokeEventHandler(const Method::Accessor& handler, const Reference::Local<IJEXObject>& event,
                               EventModel model, vm::NameSite* site = nullptr,
                               const Reference::Local<IJEXObject>* holder = nullptr);
    // The target of Event frames: the actor's root.
    Reference::Local<IJEXObject> markerTarget();
    // The hooks of one key, in the order of registration. Never changed once made: adding or
    // removing a hook replaces its key's list, so a walk holding a list runs exactly the hooks
    // it had when it took it while a hook adds or removes hooks, and taking it copies nothing.
    using HookList = std::shared_ptr<const std::vector<HookEntry>>;
    // The list of the handler `handlerName` on `object`, or null when it has none; without any
    // hook it answers without making the object's key.
    HookList eventHooks(const Reference::Local<IJEXObject>& object, const symbol_t& handlerName) const;

    std::deque<PostedEvent> mPostedEvents; // oldest first
    // holdSends: on, and the bare sends queued meanwhile (by sender and name).
    bool mSendsHeld = false;
    // stop: the abort is the debugger's.
    bool mStopped = false;
    std::vector<std::pair<Handle::Id, symbol_t>> mHeldBareSends;
    // The objects whose dropped events senderConnected has said (by handle serial, which no
    // other object ever has).
    mutable std::unordered_set<std::uint64_t> mUndeliveredSaid;
    // Where each hook is kept, so that removing one by id finds its key's list.
    std::unordered_map<event_hook_id_t, reflect::Key> mEventHookKeys;
    std::unordered_map<reflect::Key, HookList, reflect::Key::Hash> mEventHooksByKey;
    // Counts additions and removals of hooks, so that a walk asks for its list again only after
    // one.
    std::uint64_t mEventHookChanges = 0;
    // Sends that sendIsHeard found unheard, by sender and event name, each with the counts
    // of what could make it heard then: a widget's unheard sends (a click's press and release)
    // are answered again from here, without a walk or its names.
    struct UnheardSend {
        std::uint64_t sender = 0;
        // Held, so that its record's address tells the name apart.
        symbol_t eventName;
        std::uint64_t names = 0;
        std::uint64_t links = 0;
        std::uint64_t hooks = 0;
    };
    // Two places for each send, the newer first: a widget's few sends (a click's three) then
    // never take each other's place, as they would in one place each about as often as not.
    static constexpr std::size_t kUnheardSendBits = 5;
    static std::size_t unheardSlot(std::uint64_t sender, const symbol_t& eventName) noexcept;
    bool knownUnheard(std::uint64_t sender, const symbol_t& eventName) const noexcept;
    void keepUnheard(std::uint64_t sender, const symbol_t& eventName) const;
    mutable std::array<UnheardSend, std::size_t(2) << kUnheardSendBits> mUnheardSends;
    // The unit of the Event frames: no code, only there to be a frame.
    std::shared_ptr<const vm::Executable> mEventExecutable;
    // The Event frame of the events handled while no other is: made at the first and kept,
    // with no cells of the value region (it runs nothing) and no target between events, so
    // that an event does not open and close a frame only to mark its handling. Nested events
    // make theirs.
    std::unique_ptr<vm::StackFrame> mEventMarker;
    bool mEventMarkerInUse = false;
    // The actor's root, which Event frames have as their target, found again by its entry
    // while the context holds the same root (serials are never reused).
    Handle::Id mMarkerRoot;
    _ref_info* mMarkerRootEntry = nullptr;
    // --- end events state ---
};

} // namespace jex
