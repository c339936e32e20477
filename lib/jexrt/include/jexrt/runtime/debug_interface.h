#pragma once

// The debugger's agent inside one actor. It keeps the breakpoints the IDE set, decides at
// every breakable point whether execution stops, and while it is stopped runs a nested event
// loop of the actor's thread (the interrupt loop) in which the IDE's requests keep being
// served until a resume, step or stop command ends it. It reports the actor's life (executions,
// idle, aborts), evaluates text the IDE sends, lists stack frames and their variables,
// resolves watch expressions and feeds the event and network logs and the call-time profile.
// Every event leaves through the process's debug receiver, tagged with the actor's tab.

#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jexc/common/line_position.h>
#include <jexc/common/source_location.h>
#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/ids.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace jex {

class Class;
class IJEXObject;
class JEXEventLoop;
class jex_exception;

namespace vm {
class Executable;
struct StackDigest;
class VariantDigest;
} // namespace vm
namespace loader {
class Request;
class Response;
} // namespace loader

// One breakable point of one compiled unit.
struct BreakPointInfo {
    BreakPointInfo() = default;
    BreakPointInfo(std::shared_ptr<const vm::Executable> unit, compiler::jex5::code_section_id_t section,
                   std::uint64_t point) noexcept
        : executable(std::move(unit)), sectionId(section), index(point) {}

    bool empty() const noexcept { return !executable; }
    // Same unit object, section and index.
    friend bool operator==(const BreakPointInfo& a, const BreakPointInfo& b) noexcept {
        return a.executable == b.executable && a.sectionId == b.sectionId && a.index == b.index;
    }
    // The point itself; fatal on an empty info.
    const compiler::jex5::BreakablePoint& operator*() const;
    const compiler::jex5::BreakablePoint* operator->() const { return &**this; }

    std::shared_ptr<const vm::Executable> executable;
    compiler::jex5::code_section_id_t sectionId;
    std::uint64_t index = 0;
};

class DebugInterface : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::DebugInterface;

    // What the actor does after a breakable point or a break.
    static constexpr int kContinue = 0;
    static constexpr int kStop = 1;

    // The exit code of an interrupt loop.
    enum class ResumeMode : int { Stop = 0, Resume = 1, StepOver = 2, StepIn = 3, StepOut = 4 };

    explicit DebugInterface(ActorContext& context) noexcept;
    ~DebugInterface() override;

    void setup() override {}
    void dispose() override {}

    // --- breakpoints, pausing and stepping (debug_interface.cpp) ---
    // Lines count from 0; resource ids compare with case. An empty id clears every resource.
    void addBreakPoint(const string_t& resourceId, int line);
    void removeBreakPoint(const string_t& resourceId, int line);
    void clearBreakPoints(const string_t& resourceId);

    // Whether to pause at the breakable point `index` of the section, from the breakpoints
    // and the engine's stepping mode; kContinue, or what the pause ended with.
    virtual int onBreakablePointReached(const std::shared_ptr<const vm::Executable>& executable,
                                        compiler::jex5::code_section_id_t sectionId, std::uint32_t index);
    // Pauses the actor until the IDE resumes, steps or stops it: kStop when it was stopped.
    // Without a logged-in IDE nobody could resume it, so it goes on at once.
    virtual int performBreakPointReached(const string_t& resource, compiler::common::LinePosition position);

    // Resumes a paused actor, else pauses it at once (returning when the pause ends).
    void pauseOrResume();
    // The IDE's pause request numbered `request` (0: not numbered): nothing when the running
    // script took it and paused for it already, else pauseOrResume.
    void pauseOrResumeAsked(std::uint64_t request);
    // The IDE's pause or stop reached the running script (its slow road's debugger bit),
    // between two instructions. A pause makes the next breakable point stop, as a step in does,
    // or, where the script has none (a run without the debugging option), stops here: kContinue
    // or what that pause ended with. A stop is kStop: the script is aborted where it stands.
    int onInterruptAsked();
    void stepIn() { exitInterruptLoop(ResumeMode::StepIn); }
    void stepOut() { exitInterruptLoop(ResumeMode::StepOut); }
    void stepOver() { exitInterruptLoop(ResumeMode::StepOver); }
    // Ends a pause: the script stopped at a breakpoint is aborted.
    void stop() { exitInterruptLoop(ResumeMode::Stop); }
    // The IDE's Stop, on the actor's thread: a pause ends, and the run ends where it stands, also
    // inside a wait of a native call (see Engine::stop).
    void stopRun();
    // False while paused.
    bool isRunning() const { return !isInterruptLoopRunning(); }

    // The engine's reports of outermost executions: begun, ended well, ended by an exception
    // that no handler took.
    void onExecute();
    void onIdle();
    void onAborted(const jex_exception& error);

    // The point that a breakpoint on the 1-based line selects: the last matching point of the
    // innermost section; empty when none, or when `sectionId` is not 0 and differs.
    static BreakPointInfo findBreakPointInfoFromLine(const std::shared_ptr<const vm::Executable>& executable,
                                                     compiler::jex5::code_section_id_t sectionId, std::int64_t line);

    // --- evaluation, exceptions and logs (debug_interface_eval.cpp) ---
    // Never lets a script exception escape: it becomes "evalFailed". The answer carries the
    // request's `id`, when it had one, so that the IDE puts it beside its question.
    void eval(const QString& script, const QJsonValue& id);
    // A name of the question being evaluated was found nowhere: the answer says so, in place
    // of the value the name stood for.
    void noteUnknownName(const string_t& name);
    void postException(const jex_exception& error);
    // Sends the event to the IDE, tagged with the actor's tab.
    void postEvent(const symbol_t& event, const QJsonObject& params) const;

    void enableEventLog(bool on) noexcept { mEventLogEnabled = on; }
    void enableNetworkLog(bool on) noexcept { mNetworkLogEnabled = on; }
    void enableTraceExternal(bool on) noexcept { mTraceExternal = on; }
    // On: the call times collected so far are discarded and profiling starts. Off: a running
    // profile stops and goes to the IDE.
    void enableProfiling(bool on);
    void postProfiling();
    // The object's content for the IDE, answered only while paused or aborted.
    void requestContent(const string_t& handleId, int widgetId);
    // The member that yields the content of the class's objects: the class metadata
    // "ide.debugger.showContent", inherited; empty when no class up the line names one.
    static symbol_t showContentMember(const Class& cls);

    // Adds the event to the event log (posted, or sent), while the log is on.
    virtual void postEventLog(const Reference::Local<IJEXObject>& event, bool posted);
    // The network log: each request as asked for, the same request as it went out (the
    // headers and body actually sent), and each response handed out; while the log is on.
    virtual void postRequestLog(const loader::Request& request);
    virtual void postUpdateRequestLog(const loader::Request& request);
    virtual void postResponseLog(const loader::Response& response);

    // --- stack trace, variables and watches (debug_interface_stack.cpp) ---
    // The digests (outermost first) as the IDE's stack trace, innermost first.
    static QJsonArray getStackTrace(const std::vector<vm::StackDigest>& digests);
    // The visible variables of the frame, by name.
    QJsonObject getStackVariables(std::uint64_t frameId) const;
    // The named variable (the name may carry a subscript); empty when not found.
    QJsonObject getStackVariable(std::uint64_t frameId, const QString& name) const;
    // Answered only while paused or aborted.
    void requestLocalVariables(const string_t& frameId);
    // Only while paused.
    void setLocalVariable(const string_t& frameId, const string_t& name, const string_t& value);
    void requestWatchInfo(const string_t& frameId, const QJsonArray& symbols);

    // --- objects and properties (debug_interface_objects.cpp) ---
    // A name with at most one subscript: "items[2]", "map['k']", "a[]".
    struct Subscript {
        bool subscripted = false;
        symbol_t name;
        Variant index; // void without subscript or with empty brackets
    };
    static Subscript parseSubscript(const QString& text);
    // The root's children, the rows down to the object whose method runs carrying theirs.
    QJsonObject getObjects() const;
    QJsonObject getGlobalObjects() const;
    // By namespace name, the children of each namespace instance that has any.
    QJsonObject getNamespaceObjects() const;
    // One level: the object's children by handle text, array elements included.
    QJsonObject getChildObjects(const Reference::Local<IJEXObject>& object) const;
    // Handle texts from the top-most ancestor down to the object.
    static QJsonArray objectToArray(Reference::Local<IJEXObject> object);
    // Each name a child of the object found before it; a subscript selects an element that is
    // an object, else stays at the container. Empty when a step finds nothing.
    static Reference::Local<IJEXObject> findDescendantObjectByPathName(const Reference::Local<IJEXObject>& start,
                                                                       const QStringList& names);
    // Property rows, child rows, then element rows.
    QJsonArray getProperties(const Reference::Local<IJEXObject>& object) const;
    // Answered only while paused or aborted.
    void requestObjectList(const string_t& handleId, const string_t& nodeId);
    void requestProperties(const string_t& handleId, int widgetId, const string_t& nodeId);
    // Only while paused; the typed text, or false for a boolean.
    void setProperty(const string_t& handleId, const string_t& name, const string_t& value);
    // The living object of a handle text of this actor; empty when none.
    Reference::Local<IJEXObject> resolveHandle(const QString& text) const;

protected:
    // Paused by the debugger or aborted: the statuses in which the actor is inspected.
    bool isInspectable() const;
    void exitInterruptLoop(ResumeMode mode);
    bool isInterruptLoopRunning() const;

private:
    // The lines set for the key, as breakable points of one unit: found once per unit and
    // set of breakpoints, so that a point reached is checked without a scan.
    struct ResolvedPoints {
        std::weak_ptr<const vm::Executable> unit;
        std::uint64_t generation = 0;
        // For a unit without resource id, whose key is the last URL: the URL it was found for.
        std::uint64_t urlVersion = 0;
        // Per section, per breakable point: whether a breakpoint selects it.
        std::vector<std::vector<bool>> points;
    };
    bool isBreakPoint(const std::shared_ptr<const vm::Executable>& executable, const string_t& key,
                      compiler::jex5::code_section_id_t sectionId, std::uint32_t index);
    // Follows the source of the unit reached: the last URL without fragment, reported to the
    // IDE when asked. Only a change of unit looks at the URL.
    void noteUnitReached(const std::shared_ptr<const vm::Executable>& executable);
    // The payload shared by the stop and abort reports.
    QJsonObject stopReport(const std::vector<vm::StackDigest>& digests) const;
    std::optional<vm::VariantDigest> findStackVariable(std::uint64_t frameId, const symbol_t& name) const;
    QJsonObject watchRow(std::uint64_t frameId, const QString& expression) const;
    QJsonObject objectRow(IJEXObject& object, bool withContent) const;
    void postEvalSuccess(Variant&& result, const QJsonValue& id);
    void postEvalFailed(const jex_exception& error, const QJsonValue& id);
    void postEvalFailed(const QString& message, const QJsonValue& id);

    std::vector<std::unique_ptr<JEXEventLoop>> mInterruptLoops;
    std::unordered_map<string_t, std::unordered_set<int>> mBreakPointLines;
    // Raised at every change of the breakpoints: resolved points of older sets are stale.
    std::uint64_t mBreakPointGeneration = 1;
    std::unordered_map<const vm::Executable*, ResolvedPoints> mResolved;
    // The entry of the unit looked up last: most points reached belong to it.
    const vm::Executable* mResolvedLast = nullptr;
    ResolvedPoints* mResolvedLastEntry = nullptr;
    bool mEventLogEnabled = false;
    bool mNetworkLogEnabled = false;
    bool mTraceExternal = false;
    QUrl mLastUrl;
    string_t mLastUrlKey;
    std::uint64_t mUrlVersion = 0;
    std::weak_ptr<const vm::Executable> mUrlUnit;
    std::vector<vm::StackDigest> mAbortedStack;
    // While a question is evaluated, the unknown names it met, in order.
    std::optional<QStringList> mUnknownNames;
    // The pause request that the running script took last, and the one it last paused for.
    std::uint64_t mPauseArmedFor = 0;
    std::uint64_t mPausedFor = 0;
};

} // namespace jex
