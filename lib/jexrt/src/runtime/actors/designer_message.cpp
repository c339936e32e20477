#include <jexrt/runtime/designer_message.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>

namespace jex {

void sendDesignerDownStreamMessage(const ActorManager& actors, std::unordered_map<symbol_t, std::any>&& message) {
    static const symbol_t service(string_t(u"Quillon.core"));
    static const symbol_t port(string_t(u"message"));
    const std::vector<ActorAddress> core = actors.findActorsFromServiceId(service, port);
    if (core.empty())
        return;
    Parcel parcel(Actor::PH_RT_OnDesignerDownStreamMessage);
    parcel.writeAny(std::any(std::move(message)));
    actors.multicast(ActorAddress(), core, parcel);
}

} // namespace jex
