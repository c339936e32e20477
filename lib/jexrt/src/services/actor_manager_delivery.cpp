#include <jexrt/runtime/actor_manager.h>

#include <any>

namespace jex {

bool ActorManager::unicast(const ActorAddress& sender, const ActorAddress& receiver, Parcel&& parcel) const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const auto found = mActors.find(receiver);
    if (found == mActors.end())
        return false;
    found->second.actor->post(sender, std::move(parcel), 0);
    return true;
}

std::size_t ActorManager::multicast(const ActorAddress& sender, const std::vector<ActorAddress>& receivers,
                                    const Parcel& parcel) const {
    std::size_t delivered = 0;
    for (const ActorAddress& receiver : receivers) {
        Parcel copy(parcel);
        // Taken per receiver, so a long list does not hold other senders back.
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        const auto found = mActors.find(receiver);
        if (found == mActors.end())
            continue;
        found->second.actor->post(sender, std::move(copy), 0);
        ++delivered;
    }
    return delivered;
}

std::size_t ActorManager::multicast(const ActorAddress& sender, const ActorPredicate& predicate,
                                    const Parcel& parcel) const {
    std::vector<ActorAddress> receivers;
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        receivers.reserve(mActors.size());
        for (const auto& [addr, entry] : mActors) {
            if (!predicate || predicate(entry.actor))
                receivers.push_back(addr);
        }
    }
    return multicast(sender, receivers, parcel);
}

std::size_t ActorManager::broadcast(const ActorAddress& sender, const Parcel& parcel) const {
    return multicast(sender, ActorPredicate(), parcel);
}

std::size_t ActorManager::postMessage(const ActorAddress& sender, const std::vector<ActorAddress>& receivers,
                                      ContextMessage&& message) {
    Parcel parcel(Actor::PH_RT_OnContextMessage);
    parcel.writeAny(std::any(std::move(message)));
    return multicast(sender, receivers, parcel);
}

} // namespace jex
