// The execution driver: one prepared frame run to its end under the depth limit and the
// input guard, with the execution log lines around it.

#include <jexrt/runtime/engine.h>

#include "engine_execution.h"
#include "engine_nested.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/setting_table.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/input_hook.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/vm/interpreter.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QTextStream>

#include <cstdint>
#include <optional>

namespace jex {

using SectionType = compiler::jex5::Bytecode::SectionType;

void Engine::execute(vm::StackFrame& frame) {
    if (isAborted())
        return;
    if (&frame.ctx != &context())
        assertion_failed(__FILE__, __LINE__, "&vmctx.ctx == &mCtx");
    if (runsNested(frame)) {
        executeNested(frame);
        return;
    }
    ActorContext& ctx = context();

    // A nested run adds nothing to the shell's status: the outer run shows busy until it ends,
    // and busy is the lowest status there is. A held run shows it for all its runs.
    std::optional<ActorStatusNotifier> busy;
    if (mContextStack.empty() && !mRunHeld)
        busy.emplace(ctx, ContextStatus::Busy);

    const std::uint64_t depth = mContextStack.size();
    const bool outermost = frame.traced && !hasTracedFrame();
    // Every run on this road looks at the runtime log again: nested calls take their short
    // road only while it writes no Verbose lines.
    mSlowRoad.set(SlowRoad::kLogged, !(LogLevel::Verbose < Log::getLogLevel(LogType::Runtime)));
    Execution execution(*this, frame, depth, executionLogLevel(frame, outermost));
    execution.logStart();
    // Nested executions run on the thread of the first one: its floor holds for them.
    if (depth == 0 || mSlowRoad.any(SlowRoad::kNoFloor)) {
        mNativeStackFloor = nativeStackFloor();
        mSlowRoad.lower(SlowRoad::kNoFloor);
    }
    checkStackDepth(depth, static_cast<const char*>(__builtin_frame_address(0)));

    if (depth == 0 || outermost) {
        mExecutionMode = ctx.options(ContextOptions::DebuggingEnabled) ? ExecutionMode::Continue
                                                                       : ExecutionMode::NoDebug;
        mSteppedDepth = 0;
        if (!mRunHeld)
            execution.takeInputGuard(inputTimeout());
    }
    if (frame.targetStack.empty())
        frame.targetStack.push_back(ctx.rootObject());

    execution.push(frame);
    if (isAborted())
        return;

    const bool reported = outermost && ctx.options(ContextOptions::DebuggingEnabled);
    if (reported)
        ctx.debugInterface().onExecute();
    try {
        engine_detail::runToEnd(ctx, frame);
        checkFinishedFrame(frame);
    } catch (jex_exception& e) {
        // The debugger's Stop cut a wait short (a sleep, a request) on its way: the run ends as
        // a stopped one does.
        if (!(outermost && mStopped)) {
            // An outermost evaluation is the IDE's question (a script's own runs inside the
            // script): its failure answers the IDE and leaves the program as it was, idle,
            // unaborted, its handler of exceptions not asked.
            if (outermost && frame.mode == vm::StackFrame::Mode::Eval) {
                if (reported)
                    ctx.debugInterface().onIdle();
                throw;
            }
            if (frame.mode == vm::StackFrame::Mode::Formula || !outermost || !handleGlobalException(e)) {
                if (reported && frame.mode != vm::StackFrame::Mode::Formula)
                    ctx.debugInterface().onAborted(e);
                throw;
            }
            // Handled, the run ends where it failed: the frame's stacks still hold what the failed
            // instruction and the blocks around it took, which only a frame run to its end gives
            // back.
        } else {
            Log::d(LogType::Runtime, [&e](QTextStream& s) {
                s << "exec : a wait the debugger's stop cut short: " << e.message().q_str();
            });
        }
    }

    // Formulas run for their values: under a held run the objects are synchronised once, at
    // the run's end, rather than after each formula. Handlers keep their own.
    if (outermost) {
        if (mRunHeld && frame.mode == vm::StackFrame::Mode::Formula)
            mHeldRunSyncs = true;
        else
            finishOutermost();
    }
    if (reported)
        ctx.debugInterface().onIdle();
    execution.finish();
}

std::chrono::nanoseconds Engine::inputTimeout() const {
    // Counted before the read: a write meanwhile leaves the value read as outdated.
    const std::uint64_t changes = ContextProperty::changes();
    if (changes == mInputTimeoutRead)
        return mInputTimeout;
    static const qname_t timeoutKey = qname_t::fromString(string_t(u"app.input.timeout"));
    mInputTimeout =
        std::chrono::milliseconds(context().property().get(timeoutKey, setting_table::fallbackOf(timeoutKey)).toInteger());
    mInputTimeoutRead = changes;
    return mInputTimeout;
}

void Engine::noteTopFrame() noexcept {
    mSlowRoad.set(SlowRoad::kUntracedTop, mContextStack.empty() || !mContextStack.back()->traced);
}

bool Engine::hasTracedFrame() const {
    for (auto it = mContextStack.rbegin(); it != mContextStack.rend(); ++it) {
        if ((*it)->traced)
            return true;
    }
    return false;
}

LogLevel Engine::executionLogLevel(const vm::StackFrame& frame, bool outermost) const {
    if (!outermost)
        return LogLevel::Verbose;
    const auto& code = frame.code();
    if (code.type == SectionType::RefInit || code.type == SectionType::RefEval)
        return LogLevel::Verbose;
    if (context().isCompatMode() && code.name.q_str().contains(QStringLiteral("::onEvent'"), Qt::CaseSensitive))
        return LogLevel::Verbose;
    return LogLevel::Debug;
}

void Engine::stackOverflow(std::uint64_t depth) const {
    Log::e(LogType::Runtime, [depth](QTextStream& s) { s << "Engine exec[" << depth << "] : Stack Overflow"; });
    throw exceptions::SYS::Script_StackOverFlow();
}

void Engine::checkEndedFrame(const vm::StackFrame& frame) const {
    if (!frame.calcStack.empty()) {
        const QByteArray text = frame.toString(true).q_str().toUtf8();
        assertion_failed(__FILE__, __LINE__, "vmctx.calcStack.empty()", text.constData());
    }
    if (frame.targetStack.size() != 1) {
        const QByteArray text = frame.toString(true).q_str().toUtf8();
        assertion_failed(__FILE__, __LINE__, "vmctx.targetStack.size() == 1", text.constData());
    }
}

void Engine::finishOutermost() {
    ObjectManager& objects = context().objectManager();
    if (context().options(ContextOptions::IdeMode))
        objects.syncObject(false);
    else
        objects.regSync();
}

} // namespace jex
