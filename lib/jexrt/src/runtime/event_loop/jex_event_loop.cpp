#include <jexrt/runtime/jex_event_loop.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/jex_application.h>

#include <jex/types/assert.h>

#include <QCoreApplication>

namespace jex {

namespace {

JEXApplication* findApplication() {
    auto* app = dynamic_cast<JEXApplication*>(QCoreApplication::instance());
    JEX_ASSERT(app != nullptr);
    return app;
}

} // namespace

JEXEventLoop::JEXEventLoop(const ActorContext& context)
    : mApplication(findApplication()), mAppContext(&context.appContext()), mAddress(context.address()) {}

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
