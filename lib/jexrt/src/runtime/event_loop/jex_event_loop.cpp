#include <jexrt/runtime/jex_event_loop.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>

#include <jex/types/assert.h>

namespace jex {

JEXEventLoop::JEXEventLoop(const ActorContext& context)
    : mAppContext(&context.appContext()), mAddress(context.address()) {}

JEXEventLoop::~JEXEventLoop() = default;

int JEXEventLoop::exec(QEventLoop::ProcessEventsFlags flags) {
    const int result = mLoop.exec(flags);
    const std::shared_ptr<Actor> act = mAppContext->actorManager().findSameThreadActor(mAddress);
    JEX_ASSERT(act);
    // A failure parked for the actor while the loop ran comes back here.
    act->context().checkAndRethrowException();
    return result;
}

void JEXEventLoop::exit(int code) {
    mLoop.exit(code);
}

bool JEXEventLoop::isRunning() const {
    return mLoop.isRunning();
}

void JEXEventLoop::quit() {
    mLoop.quit();
}

} // namespace jex
