// Breakpoints, stops, steps and the reports of the actor's executions.

#include <jexrt/runtime/debug_interface.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_receiver.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/jex_event_loop.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/slow_road.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/vm/exception_keys.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/stack_digest.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/finally_action.h>

#include <QCoreApplication>
#include <QThread>

#include <any>

namespace jex {

namespace {

bool sameUnit(const std::weak_ptr<const vm::Executable>& held, const std::shared_ptr<const vm::Executable>& unit) {
    return !held.expired() && !held.owner_before(unit) && !unit.owner_before(held);
}

} // namespace

const compiler::jex5::BreakablePoint& BreakPointInfo::operator*() const {
    if (!executable)
        assertion_failed(__FILE__, __LINE__, "executable");
    return executable->bytecode->code(sectionId).breakablePoints.at(index);
}

DebugInterface::DebugInterface(ActorContext& context) noexcept : ActorService(context) {}

DebugInterface::~DebugInterface() {
    // The receiver raises the actor's slow road no more.
    if (DebugReceiver* receiver = context().appContext().debugReceiver())
        receiver->forgetSlowRoad(&context().actor().slowRoad());
}

void DebugInterface::addBreakPoint(const string_t& resourceId, int line) {
    mBreakPointLines[resourceId].insert(line);
    ++mBreakPointGeneration;
}

void DebugInterface::removeBreakPoint(const string_t& resourceId, int line) {
    mBreakPointLines[resourceId].erase(line);
    ++mBreakPointGeneration;
}

void DebugInterface::clearBreakPoints(const string_t& resourceId) {
    if (resourceId.empty())
        mBreakPointLines.clear();
    else
        mBreakPointLines[resourceId].clear();
    ++mBreakPointGeneration;
}

BreakPointInfo DebugInterface::findBreakPointInfoFromLine(const std::shared_ptr<const vm::Executable>& executable,
                                                          compiler::jex5::code_section_id_t sectionId,
                                                          std::int64_t line) {
    BreakPointInfo result;
    const compiler::jex5::Bytecode& bytecode = *executable->bytecode;
    for (std::uint32_t s = 0; s < bytecode.codes.size(); ++s) {
        const compiler::jex5::code_section_id_t section(s);
        const auto& points = bytecode.codes[s].breakablePoints;
        for (std::uint64_t i = 0; i < points.size(); ++i) {
            const compiler::jex5::BreakablePoint& point = points[i];
            if (!(point.hitLines.first < point.hitLines.second))
                assertion_failed(__FILE__, __LINE__, "bp_line_begin < bp_line_end");
            if (!(point.hitLines.first <= line && line < point.hitLines.second))
                continue;
            if (!result.empty()) {
                // The last matching point of the innermost section wins.
                const auto& chosen = bytecode.code(result.sectionId).range;
                const auto& range = bytecode.codes[s].range;
                if (range.begin() < chosen.begin() || chosen.end() < range.end())
                    continue;
            }
            result = BreakPointInfo(executable, section, i);
        }
    }
    if (sectionId.id() != 0 && !result.empty() && result.sectionId != sectionId)
        return BreakPointInfo();
    return result;
}

bool DebugInterface::isBreakPoint(const std::shared_ptr<const vm::Executable>& executable, const string_t& key,
                                  compiler::jex5::code_section_id_t sectionId, std::uint32_t index) {
    if (mBreakPointLines.empty())
        return false;
    const bool byUrl = executable->bytecode->src.resourceId.empty();
    ResolvedPoints* resolved = executable.get() == mResolvedLast ? mResolvedLastEntry : nullptr;
    if (!resolved || resolved->generation != mBreakPointGeneration || !sameUnit(resolved->unit, executable) ||
        (byUrl && resolved->urlVersion != mUrlVersion)) {
        // Units that are gone leave their entries behind; drop them while resolving anew.
        for (auto it = mResolved.begin(); it != mResolved.end();) {
            if (it->second.unit.expired() && it->first != executable.get())
                it = mResolved.erase(it);
            else
                ++it;
        }
        resolved = &mResolved[executable.get()];
        resolved->unit = executable;
        resolved->generation = mBreakPointGeneration;
        resolved->urlVersion = mUrlVersion;
        resolved->points.clear();
        if (const auto lines = mBreakPointLines.find(key); lines != mBreakPointLines.end()) {
            for (const int line : lines->second) {
                const BreakPointInfo info = findBreakPointInfoFromLine(
                    executable, compiler::jex5::code_section_id_t(0), std::int64_t(line) + 1);
                if (info.empty())
                    continue;
                auto& sections = resolved->points;
                if (sections.size() <= info.sectionId.id())
                    sections.resize(info.sectionId.id() + 1);
                auto& points = sections[info.sectionId.id()];
                if (points.empty())
                    points.resize(executable->bytecode->code(info.sectionId).breakablePoints.size());
                points[info.index] = true;
            }
        }
        mResolvedLast = executable.get();
        mResolvedLastEntry = resolved;
    }
    const auto& sections = resolved->points;
    return sectionId.id() < sections.size() && index < sections[sectionId.id()].size() &&
           sections[sectionId.id()][index];
}

void DebugInterface::noteUnitReached(const std::shared_ptr<const vm::Executable>& executable) {
    mUrlUnit = executable;
    const compiler::jex5::Bytecode& bytecode = *executable->bytecode;
    const QUrl& url = bytecode.src.url();
    if (url.hasFragment() || url == mLastUrl)
        return;
    mLastUrl = url;
    mLastUrlKey = string_t(url.toString());
    ++mUrlVersion;
    if (mTraceExternal && bytecode.src.resourceId.empty() && !bytecode.encrypted)
        postEvent(symbol_t(string_t(u"urlChanged")),
                  {{QStringLiteral("url"), url.toString()}, {QStringLiteral("code"), bytecode.src.code().q_str()}});
}

int DebugInterface::onBreakablePointReached(const std::shared_ptr<const vm::Executable>& executable,
                                            compiler::jex5::code_section_id_t sectionId, std::uint32_t index) {
    // Code run while paused (evaluations, handlers of the interrupt loop) never stops.
    if (isInterruptLoopRunning())
        return kContinue;
    if (!sameUnit(mUrlUnit, executable))
        noteUnitReached(executable);
    const compiler::jex5::Bytecode& bytecode = *executable->bytecode;
    const compiler::jex5::BreakablePoint& point = bytecode.code(sectionId).breakablePoints.at(index);
    if (point.level != 0)
        return kContinue;

    Engine& engine = context().engine();
    const std::uint64_t stepped = engine.steppedDepth();
    const std::uint64_t depth = engine.getStackDepth();
    bool check = false;
    bool stop = false;
    switch (engine.executionMode()) {
    case ExecutionMode::Continue:
        check = true;
        break;
    case ExecutionMode::StepIn:
        stop = true;
        break;
    case ExecutionMode::StepOver:
        stop = depth <= stepped;
        check = !stop;
        break;
    case ExecutionMode::StepOut:
        stop = depth < stepped;
        check = !stop;
        break;
    default:
        return kContinue;
    }
    const string_t& key = bytecode.src.resourceId.empty() ? mLastUrlKey : bytecode.src.resourceId;
    if (check)
        stop = isBreakPoint(executable, key, sectionId, index);
    if (engine.getStackDepth() != depth)
        assertion_failed(__FILE__, __LINE__, "stackDepth == afterStackDepth");
    if (!stop)
        return kContinue;
    return performBreakPointReached(key, bytecode.src.location(point.range.begin()));
}

QJsonObject DebugInterface::stopReport(const std::vector<vm::StackDigest>& digests) const {
    const Reference::Local<IJEXObject> target = context().engine().getTargetObject();
    return {{QStringLiteral("stackTrace"), getStackTrace(digests)},
            {QStringLiteral("root"), QString::number(context().rootObjectId().id())},
            {QStringLiteral("objects"), getObjects()},
            {QStringLiteral("namespaceObjects"), getNamespaceObjects()},
            {QStringLiteral("globalObjects"), getGlobalObjects()},
            {QStringLiteral("target"), objectToArray(target)}};
}

int DebugInterface::performBreakPointReached(const string_t& resource, compiler::common::LinePosition position) {
    // Without a debug receiver nobody could ever resume the actor.
    if (!context().appContext().debugReceiver())
        return kContinue;
    mPausedFor = mPauseArmedFor;
    Engine& engine = context().engine();
    // From the moment the program is paused to the moment it goes on, the thread's events (the
    // program's timers among them, whatever the report, the masks or an evaluation let in)
    // reach no handler: they wait for the program to go on, however fast they come.
    const bool held = engine.holdsSends();
    engine.holdSends(true);
    const _finally_action release([&engine, held] { engine.holdSends(held); });
    ActorStatusNotifier paused(context(), ContextStatus::Paused);
    Log::i(LogType::Runtime, [&position](QTextStream& s) { s << "DebugInterface : Paused at " << position.toString(); });
    const std::uint64_t depth = engine.getStackDepth();
    QJsonObject report = stopReport(engine.getStackTrace(vm::StackDigestOption::WithVariables));
    report.insert(QStringLiteral("resourceId"), resource.q_str());
    report.insert(QStringLiteral("line"), qint64(position.line() - 1));
    report.insert(QStringLiteral("column"), qint64(position.col() - 1));
    postEvent(symbol_t(string_t(u"actorPaused")), report);

    // The windows live on the GUI thread: an actor of another thread leaves them as they are.
    WindowManager::MainWindowList masked;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        masked = context().appContext().windowManager().mainWindows();
    for (const QPointer<MainWindow>& window : masked) {
        if (window)
            window->enableInputMask(true);
    }
    mInterruptLoops.push_back(std::make_unique<JEXEventLoop>(context()));
    int code = int(ResumeMode::Stop);
    {
        // A held exception leaves the loop by a throw: the loop and the masks go all the
        // same, and the IDE learns that the pause is over.
        const _finally_action leave([this, &resource, &masked] {
            mInterruptLoops.pop_back();
            for (const QPointer<MainWindow>& window : masked) {
                if (window)
                    window->enableInputMask(false);
            }
            if (std::uncaught_exceptions() > 0)
                postEvent(symbol_t(string_t(u"actorResumed")), {{QStringLiteral("resourceId"), resource.q_str()}});
        });
        code = mInterruptLoops.back()->exec(QEventLoop::AllEvents);
    }
    int action = kContinue;
    ExecutionMode mode = ExecutionMode::Continue;
    switch (ResumeMode(code)) {
    case ResumeMode::Resume:
        break;
    case ResumeMode::StepOver:
        mode = ExecutionMode::StepOver;
        break;
    case ResumeMode::StepIn:
        mode = ExecutionMode::StepIn;
        break;
    case ResumeMode::StepOut:
        mode = ExecutionMode::StepOut;
        break;
    default:
        action = kStop;
        break;
    }
    postEvent(symbol_t(string_t(u"actorResumed")), {{QStringLiteral("resourceId"), resource.q_str()}});
    engine.setSteppedDepth(depth);
    if (action == kContinue)
        engine.setExecutionMode(mode);
    context().checkAndRethrowException();
    return action;
}

void DebugInterface::pauseOrResume() {
    if (isInterruptLoopRunning()) {
        exitInterruptLoop(ResumeMode::Resume);
        return;
    }
    // The stop happens at once, on top of whatever runs; a stop command only ends it.
    if (context().engine().isAborted())
        return;
    performBreakPointReached(string_t(), compiler::common::LinePosition());
}

void DebugInterface::pauseOrResumeAsked(std::uint64_t request) {
    if (request != 0 && request <= mPausedFor)
        return;
    pauseOrResume();
}

int DebugInterface::onInterruptAsked() {
    DebugReceiver* receiver = context().appContext().debugReceiver();
    if (!receiver)
        return kContinue;
    const DebugInterrupt interrupt = receiver->takeInterrupt(isInterruptLoopRunning());
    if (interrupt.stop)
        return kStop;
    if (interrupt.pause == 0)
        return kContinue;
    mPauseArmedFor = interrupt.pause;
    Engine& engine = context().engine();
    if (engine.executionMode() == ExecutionMode::NoDebug)
        return performBreakPointReached(string_t(), compiler::common::LinePosition());
    engine.setExecutionMode(ExecutionMode::StepIn);
    return kContinue;
}

void DebugInterface::stopRun() {
    stop();
    context().engine().stop();
}

void DebugInterface::exitInterruptLoop(ResumeMode mode) {
    for (const std::unique_ptr<JEXEventLoop>& loop : mInterruptLoops)
        loop->exit(int(mode));
}

bool DebugInterface::isInterruptLoopRunning() const {
    return !mInterruptLoops.empty() && mInterruptLoops.back()->isRunning();
}

void DebugInterface::onExecute() {
    // An abort's stack serves only the requests made while the actor stays aborted.
    mAbortedStack.clear();
    postEvent(symbol_t(string_t(u"actorExecute")), QJsonObject());
}

void DebugInterface::onIdle() {
    postEvent(symbol_t(string_t(u"actorIdle")), QJsonObject());
}

void DebugInterface::onAborted(const jex_exception& error) {
    mAbortedStack.clear();
    const auto& extra = error.info()->extraInfo();
    if (const auto found = extra.find(vm::stackTraceKey()); found != extra.end()) {
        if (const auto* digests = std::any_cast<std::vector<vm::StackDigest>>(&found->second))
            mAbortedStack = *digests;
    }
    QJsonObject report = stopReport(mAbortedStack);
    const QJsonObject innermost = report.value(QStringLiteral("stackTrace")).toArray().at(0).toObject();
    for (const QString& key : {QStringLiteral("resourceId"), QStringLiteral("line"), QStringLiteral("column")})
        report.insert(key, innermost.contains(key) ? innermost.value(key) : QJsonValue(QJsonValue::Null));
    postEvent(symbol_t(string_t(u"actorAborted")), report);
}

DebugInterface& ActorContext::debugInterface() const {
    return service<DebugInterface>();
}

namespace {
const ActorServiceRegistry::Registrar kDebugInterfaceRegistrar(ActorServiceKind::DebugInterface, [](ActorContext& context) {
    return std::make_unique<DebugInterface>(context);
});
} // namespace

} // namespace jex
