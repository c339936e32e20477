// The call of an event's script handler on a road of its own: the outermost run under the
// event's frame, which every click or key a script hears pays for.

#include "engine_execution.h"
#include "engine_nested.h"
#include "section_call.h"

#include "objects/function_call.h"
#include "vm/call_record.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/input_hook.h>
#include <jexrt/vm/interpreter.h>

#include <jex/types/exception.h>

namespace jex {

bool Engine::Execution::handlerRunsDirectly(const Engine& engine) {
    return engine.mContextStack.size() == 1 && !engine.mRunHeld &&
           !engine.mSlowRoad.any(SlowRoad::kStops | SlowRoad::kNoFloor | SlowRoad::kLogged) &&
           !engine.context().options(ContextOptions::DebuggingEnabled) &&
           LogLevel::Debug < Log::getLogLevel(LogType::Runtime);
}

Variant Engine::Execution::runHandler(Engine& engine, objects::builtin::FunctionObject& function, Variant& argument,
                                      const Reference::Local<IJEXObject>* holder) {
    const std::uint64_t depth = engine.mContextStack.size();
    vm::CallRecord& record = engine.nextCallRecord();
    if (record.frame)
        return function.runHeld(vm::CallArguments(argument), holder);
    engine.checkStackDepth(depth, static_cast<const char*>(__builtin_frame_address(0)));
    vm::CallRecord* const entered = function.enterHeld(engine, vm::CallArguments(argument), holder);
    if (!entered)
        return function.runHeld(vm::CallArguments(argument), holder);

    // On every way out: the frame off the stack and its record emptied, the guard released.
    struct Entered {
        Engine& engine;
        vm::CallRecord& record;
        InputHook::input_guard_id_t guard;
        ~Entered() {
            engine.dropSectionCall(record);
            engine.noteTopFrame();
            if (engine.mContextStack.empty())
                engine.releaseDeepStack();
            if (!guard.empty())
                InputHook::unlock(guard);
        }
    } run{engine, *entered, {}};
    engine.noteTopFrame();
    engine.mExecutionMode = ExecutionMode::NoDebug;
    engine.mSteppedDepth = 0;
    run.guard = InputHook::lock(engine.inputTimeout());
    vm::StackFrame& frame = *entered->frame;
    if (engine.isAborted())
        return frame.detachResult();
    try {
        vm::Interpreter interpreter(engine.context(), frame);
        interpreter.run();
        engine.checkFinishedFrame(frame);
    } catch (jex_exception& e) {
        // Handled, the run ends where it failed, as execute's does.
        if (!engine.handleGlobalException(e))
            throw;
    }
    engine.finishOutermost();
    if (engine.mContextStack.size() != depth + 1 || engine.mContextStack.back() != &frame)
        assertion_failed(__FILE__, __LINE__, "currentStackDepth == mContextStack.size()");
    return frame.detachResult();
}

} // namespace jex
