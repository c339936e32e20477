#pragma once

// One run's set-up held across the many short script runs that native code starts one after
// another with no script code around them (the formulas of a sheet's recalculation pass).

#include <jexrt/runtime/input_hook.h>
#include <jexrt/runtime/shell.h>

#include <jex/types/non_copy_move.h>

namespace jex {

class Engine;

// While one lives, the frames its engine starts with no frame on the stack are parts of one
// run: the shell shows busy once for all of them; one input guard, under "app.input.timeout"
// as it was when the run began, covers them all, so that a press made later than the time-out
// after the start is dropped as after one long run; and the objects are synchronised once at
// the end instead of after each formula. Each frame still resets the stepping state and logs
// as before, and what one frame throws reaches its caller as before. Begun while script code
// runs, inside another held run or once the engine is aborted, it holds nothing: the run
// around it covers what follows.
class HeldRun : public non_copy_move {
public:
    explicit HeldRun(Engine& engine);
    ~HeldRun();

private:
    Engine* mEngine = nullptr; // null: holding nothing
    ActorStatusNotifier mBusy;
    InputHook::input_guard_id_t mGuard;
};

} // namespace jex
