#pragma once

// The road of a call made by running script code: a traced frame under a traced one, with
// the native stack floor known and nothing to log. It is not the outermost traced frame, so
// none of the bookkeeping of an outer run applies, and an exception passes through unchanged
// with the frame taken off the stack. Inline: execute takes it, and so does the call road of
// script functions and methods, which makes one such frame per call.

#include <jexrt/runtime/engine.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/vm/interpreter.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <cstdint>

namespace jex {

namespace engine_detail {

// Both roads of execute run a frame alike once it is on the stack: pending reflections
// first, then the frame's code to its end.
inline void runToEnd(ActorContext& context, vm::StackFrame& frame) {
    // What a reflection due before the first instruction raises is raised where the frame
    // stands: the frames running now are its trace.
    try {
        context.pvo().reflect();
    } catch (const jex_exception& e) {
        context.engine().attachStackTrace(e);
        throw;
    }
    vm::Interpreter interpreter(context, frame);
    interpreter.run();
}

} // namespace engine_detail

// One test for every reason of the full road: a running traced frame, the native floor known,
// no abort, no finishing and no Verbose runtime log.
inline bool Engine::callsNested() const {
    return !mSlowRoad.any(SlowRoad::kCallRoad & ~SlowRoad::kProfiled);
}

[[gnu::always_inline]] inline bool Engine::callsInPlace() const { return !mSlowRoad.any(SlowRoad::kCallRoad); }

inline bool Engine::runsNested(const vm::StackFrame& frame) const {
    return &frame.ctx == &context() && frame.traced && callsNested();
}

[[gnu::always_inline]] inline void Engine::executeNested(vm::StackFrame& frame) {
    ActorContext& ctx = context();
    const std::uint64_t depth = mContextStack.size();
    checkStackDepth(depth, static_cast<const char*>(__builtin_frame_address(0)));
    if (frame.targetStack.empty())
        frame.targetStack.push_back(ctx.rootObject());
    // A call within one unit (a recursive one above all) finds its name sites where its caller
    // has them.
    const vm::StackFrame& caller = *mContextStack.back();
    if (caller.executable() == frame.executable())
        frame.mNameSites = caller.mNameSites;
    const NestedFrame pushed(*this, frame);
    engine_detail::runToEnd(ctx, frame);
    checkFinishedFrame(frame);
    if (mContextStack.size() != depth + 1 || mContextStack.back() != &frame)
        assertion_failed(__FILE__, __LINE__, "currentStackDepth == mContextStack.size()");
}

// Without a configured limit the native stack still bounds the nesting: running out of it
// would end the process instead of failing the script. The stack grows downwards.
inline void Engine::checkStackDepth(std::uint64_t depth, const char* nativeStackTop) const {
    if (depth > mDepthLimit ||
        reinterpret_cast<std::uintptr_t>(nativeStackTop) < reinterpret_cast<std::uintptr_t>(mNativeStackFloor))
        stackOverflow(depth);
}

// Every call asks: only a frame that ran past its end is looked at (as is one whose last
// instruction returned), and only a failed check is reported out of line.
inline void Engine::checkFinishedFrame(const vm::StackFrame& frame) const {
    if (frame.ranPastEnd() &&
        (!frame.calcStack.empty() || frame.targetStack.size() != 1))
        checkEndedFrame(frame);
}

} // namespace jex
