#include <jexrt/runtime/actor_manager.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/jexvm_actor.h>
#include <jexrt/runtime/looper_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <jex/logging/log.h>
#include <jex/threading/looper.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QPointer>

#include <thread>

namespace jex {

namespace {

// On the actor's own looper, wherever the start was asked for. A failed start stops the actor
// (one that stayed registered would keep the application, and its shut-down, waiting for
// ever) and is reported as unhandled; a script actor settles its own start.
void startOn(AppContext& app, const std::shared_ptr<Actor>& actor) {
    try {
        actor->start();
    } catch (const jex_exception& e) {
        app.onUnhandledException(e);
        actor->post(actor->address(), Parcel(Actor::PH_Actor_Stop), 0);
    }
}

} // namespace

void ActorManager::startActor(const std::shared_ptr<Actor>& actor) {
    registerActor(actor);
    // Compared by thread rather than through the calling thread's looper: a thread without
    // a looper of its own may create actors too.
    if (actor->looper().thread_id() == std::this_thread::get_id()) {
        startOn(mAppContext, actor);
        return;
    }
    actor->looper().post([&app = mAppContext, actor] { startOn(app, actor); });
}

ActorAddress ActorManager::makeConsoleActor(const ActorAddress& group, Looper& looper, Actor::InitParams&& params) {
    const ActorAddress address = ActorAddress::create();
    auto actor = std::make_shared<JEXvmActor>(mAppContext, looper, group.isNull() ? address : group, address,
                                              ContextMode::Console);
    actor->setInitParams(std::move(params));
    startActor(actor);
    return address;
}

ActorAddress ActorManager::makeWindowActor(const ActorAddress& group, BaseWidget* baseWidget,
                                           Actor::InitParams&& params, StartObserver observer) {
    const QPointer<BaseWidget> initialBaseWidget(baseWidget);
    JEX_ASSERT(initialBaseWidget);
    return startWindowActor(
        group, std::move(params),
        [&initialBaseWidget](JEXvmActor& actor) { actor.setInitialBaseWidget(initialBaseWidget); },
        std::move(observer));
}

ActorAddress ActorManager::makeWindowActor(const ActorAddress& group, std::function<BaseWidget*()>&& makeTab,
                                           Actor::InitParams&& params, StartObserver observer) {
    JEX_ASSERT(makeTab);
    return startWindowActor(
        group, std::move(params), [&makeTab](JEXvmActor& actor) { actor.setTabMaker(std::move(makeTab)); },
        std::move(observer));
}

ActorAddress ActorManager::startWindowActor(const ActorAddress& group, Actor::InitParams&& params,
                                            const std::function<void(JEXvmActor&)>& giveTab,
                                            StartObserver&& observer) {
    Looper& looper = LooperManager::queryMainLooper();
    const ActorAddress address = ActorAddress::create();
    auto actor = std::make_shared<JEXvmActor>(mAppContext, looper, group.isNull() ? address : group, address,
                                              ContextMode::Window);
    actor->setInitParams(std::move(params));
    giveTab(*actor);
    actor->setStartObserver(std::move(observer));
    startActor(actor);
    return address;
}

void ActorManager::shutdown() {
    JEX_ASSERT(AppContext::isMainThread());
    const Parcel stop(Actor::PH_Actor_Stop);
    for (;;) {
        // Actors that are already finishing drop the repeated request.
        multicast(ActorAddress(), ActorPredicate(), stop);
        std::this_thread::yield();
        std::size_t rest = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(mMutex);
            rest = mActors.size();
        }
        if (rest == 0)
            return;
        Log::v(LogType::Runtime, [rest](QTextStream& s) {
            s << "ActorManager : shutting down (rest " << static_cast<qulonglong>(rest) << ")";
        });
        // Window actors finish on this thread.
        AppContext::processEvents(100, false);
    }
}

} // namespace jex
