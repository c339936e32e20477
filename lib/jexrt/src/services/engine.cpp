#include <jexrt/runtime/engine.h>

#include "vm/call_record.h"

#include <jexrt/vm/exception_keys.h>
#include <jexrt/vm/frame_pool.h>
#include <jexrt/vm/stack_frame.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/task.h>

#include <jex/types/assert.h>

namespace jex {

Engine::Engine(ActorContext& context)
    : ActorService(context), mSlowRoad(context.actor().slowRoad()), mMaxStackDepth(context.appContext().maxStackDepth()),
      mDepthLimit(depthLimitOf(mMaxStackDepth)), mRecordDepthEnd(recordDepthEndOf(mDepthLimit)), mValueRegion(std::make_unique<vm::ValueRegion>()), mFramePool(std::make_unique<vm::FramePool>(*mValueRegion)),
      mCallRecords(std::make_unique<vm::CallRecords>()) {
    // A new engine starts unaborted, with no frame running and the stack floor unknown.
    mSlowRoad.lower(SlowRoad::kAborted | SlowRoad::kLogged | SlowRoad::kProfiled);
    mSlowRoad.raise(SlowRoad::kUntracedTop | SlowRoad::kNoFloor);
}

Engine::~Engine() = default;

std::uint64_t Engine::recordDepthEndOf(std::uint64_t depthLimit) noexcept {
    return depthLimit < vm::CallRecords::kDepthBound ? depthLimit + 1 : vm::CallRecords::kDepthBound;
}

void Engine::dispose() {
    mPreparedSections.clear();
    mImports.clear();
    mImportedBodyHashes.clear();
    mContextStack.clear();
    noteTopFrame();
    mPostedEvents.clear();
    mEventHooksByKey.clear();
    mEventHookKeys.clear();
    ++mEventHookChanges;
}

void Engine::abort() {
    mSlowRoad.raise(SlowRoad::kAborted);
    context().shell().setAbortStatus();
}

void Engine::stop() {
    mStopped = true;
    abort();
}

vm::StackDigest Engine::getStackTop(vm::StackDigestOption option) const {
    return mContextStack.empty() ? vm::StackDigest() : mContextStack.back()->toDigest(option);
}

std::vector<vm::StackDigest> Engine::getStackTrace(vm::StackDigestOption option) const {
    // Digesting a value may run script code, which pushes and pops frames: walk a copy.
    const std::vector<vm::StackFrame*> frames = mContextStack;
    std::vector<vm::StackDigest> trace;
    for (const vm::StackFrame* frame : frames)
        if (frame->traced)
            trace.push_back(frame->toDigest(option));
    return trace;
}

void Engine::attachStackTrace(const jex_exception& e) const {
    if (e.hasExtraInfo(vm::stackTraceKey()))
        return;
    e.info()->extraInfo()[vm::stackTraceKey()] = getStackTrace(vm::StackDigestOption::WithVariables);
}

bool Engine::setTaskProgress(Primitive&& value) {
    if (mContextStack.empty())
        return false;
    const vm::StackFrame& outermost = *mContextStack.front();
    if (outermost.mode != vm::StackFrame::Mode::AsyncTask)
        return false;
    const std::shared_ptr<Task> task = outermost.rareIfAny() ? outermost.rareIfAny()->task.lock() : nullptr;
    if (!task)
        return false;
    task->setProgress(std::move(value));
    return true;
}

Engine& ActorContext::findEngine() const {
    Engine& engine = service<Engine>();
    mFound.engine = &engine;
    return engine;
}

namespace {
const ActorServiceRegistry::Registrar kEngineRegistrar(ActorServiceKind::Engine, [](ActorContext& context) {
    return std::make_unique<Engine>(context);
});
} // namespace

} // namespace jex
