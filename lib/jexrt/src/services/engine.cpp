#include <jexrt/runtime/engine.h>

#include "vm/call_record.h"
#include "vm/window.h"

#include <jexrt/vm/exception_keys.h>
#include <jexrt/vm/frame_pool.h>
#include <jexrt/vm/stack_frame.h>
#include <jexrt/vm/value_region.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/task.h>

#include <jex/types/assert.h>

#include <malloc.h>

namespace jex {

Engine::Engine(ActorContext& context)
    : ActorService(context), mSlowRoad(context.actor().slowRoad()), mMaxStackDepth(context.appContext().maxStackDepth()),
      mDepthLimit(depthLimitOf(mMaxStackDepth)), mValueRegion(std::make_unique<vm::ValueRegion>()), mFramePool(std::make_unique<vm::FramePool>(*mValueRegion)),
      mCallRecords(std::make_unique<vm::CallRecords>()) {
    // A new engine starts unaborted, with no frame running and the stack floor unknown.
    mSlowRoad.lower(SlowRoad::kAborted | SlowRoad::kLogged | SlowRoad::kProfiled);
    mSlowRoad.raise(SlowRoad::kUntracedTop | SlowRoad::kNoFloor);
}

Engine::~Engine() = default;

void Engine::releaseDeepStack() noexcept {
    // Both are many only after a deep stack: a thousand calls or more.
    const bool records = mCallRecords->releaseAbove(mContextStack.size());
    const bool calls = mContextStack.empty() && mFramePool->window().releaseAbove(4 * vm::CallRecords::kKeptFrameDepth);
    if (!records && !calls)
        return;
    mValueRegion->releaseUnused();
    // The records and the frames' own blocks were many small ones, freed in the heap's middle,
    // which the allocator keeps unless asked.
    ::malloc_trim(0);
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

namespace {

// Frames a trace keeps of a run of frames at one place: a recursion a million calls deep is
// told by its innermost calls and its count, as its text shows it.
constexpr std::size_t kKeptOfARun = 3;

bool atOnePlace(const vm::StackFrame& a, const vm::StackFrame& b) {
    return a.executable() == b.executable() && a.sectionId == b.sectionId && a.pc == b.pc &&
           !a.targetStack.empty() && !b.targetStack.empty() &&
           a.targetStack.back().handleId() == b.targetStack.back().handleId();
}

} // namespace

std::vector<vm::StackDigest> Engine::getStackTrace(vm::StackDigestOption option) const {
    // Digesting a value may run script code, which pushes and pops frames: walk a copy.
    std::vector<const vm::StackFrame*> frames;
    frames.reserve(mContextStack.size());
    for (const vm::StackFrame* frame : mContextStack)
        if (frame->traced)
            frames.push_back(frame);
    std::vector<vm::StackDigest> trace;
    for (std::size_t i = 0; i < frames.size();) {
        std::size_t end = i + 1;
        while (end < frames.size() && atOnePlace(*frames[i], *frames[end]))
            ++end;
        const std::size_t left = end - i > kKeptOfARun ? end - i - kKeptOfARun : 0;
        for (std::size_t k = i + left; k < end; ++k) {
            trace.push_back(frames[k]->toDigest(option));
            if (k == i + left)
                trace.back().repeats = left;
        }
        i = end;
    }
    return trace;
}

void Engine::attachStackTrace(const jex_exception& e) const {
    if (e.hasExtraInfo(vm::stackTraceKey()))
        return;
    // The trace is taken where the failure was raised, a native stack overflow too.
    const NativeStackRoom room;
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
