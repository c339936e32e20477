// A held run: the busy status, input guard and object synchronisation of one outermost run,
// taken once for a series of runs.

#include <jexrt/runtime/held_run.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <exception>

#include <utility>

namespace jex {

HeldRun::HeldRun(Engine& engine) {
    if (engine.isRunning() || engine.mRunHeld || engine.isAborted())
        return;
    mBusy = ActorStatusNotifier(engine.context(), ContextStatus::Busy);
    mGuard = InputHook::lock(engine.inputTimeout());
    engine.mRunHeld = true;
    engine.mHeldRunSyncs = false;
    mEngine = &engine;
}

HeldRun::~HeldRun() {
    if (!mEngine)
        return;
    mEngine->mRunHeld = false;
    // As at the end of each run: the synchronisation before the guard ends. After a formula
    // its error failed that formula; at the end of the run only the log is left to tell.
    if (std::exchange(mEngine->mHeldRunSyncs, false)) {
        try {
            mEngine->finishOutermost();
        } catch (const std::exception& e) {
            Log::e(LogType::Runtime, [&e](QTextStream& s) { s << "Engine held run : sync failed: " << e.what(); });
        } catch (...) {
            Log::e(LogType::Runtime, u"Engine held run : sync failed");
        }
    }
    InputHook::unlock(mGuard);
    mBusy.dispose();
}

} // namespace jex
