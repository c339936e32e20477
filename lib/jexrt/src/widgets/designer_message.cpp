#include "designer_message.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>

#include <jex/types/parcel.h>

#include <utility>
#include <vector>

namespace jex::designer_message {

void sendToCore(AppContext& context, DesignerMessage&& message) {
    ActorManager& actors = context.actorManager();
    const std::vector<ActorAddress> core = actors.findActorsFromServiceId(u"Quillon.core"_key, u"message"_key);
    if (core.empty())
        return;
    Parcel parcel(Actor::PH_RT_OnDesignerDownStreamMessage);
    parcel.writeAny(std::any(std::move(message)));
    actors.multicast(ActorAddress(), core, parcel);
}

} // namespace jex::designer_message
