#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>

#include <jex/types/parcel.h>

namespace jex {

ActorManager& ActorContext::actorManager() const {
    return mAppContext.actorManager();
}

void ActorContext::quit() {
    const ActorAddress self = mActor.address();
    const ActorAddress group = mActor.group();
    if (group != self) {
        mActor.post(self, Parcel(Actor::PH_Actor_Stop), 0);
        return;
    }
    // A group head takes its whole group with it.
    actorManager().multicast(
        self, [&group](const std::shared_ptr<const Actor>& actor) { return actor->group() == group; },
        Parcel(Actor::PH_Actor_Stop));
}

} // namespace jex
