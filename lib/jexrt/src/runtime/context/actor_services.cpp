#include <jexrt/runtime/actor_service.h>

#include <jex/logging/log.h>

#include <mutex>

namespace jex {

namespace {

struct FactoryTable {
    std::mutex mutex;
    std::array<ActorServiceRegistry::Factory, kActorServiceCount> factories;
};

// Built on first use: the services' registrars run during the library's static
// initialisation, in no fixed order.
FactoryTable& table() {
    static FactoryTable t;
    return t;
}

} // namespace

ActorService::~ActorService() = default;

ActorServiceRegistry::Factory ActorServiceRegistry::exchange(ActorServiceKind kind, Factory factory) {
    FactoryTable& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    std::swap(t.factories[std::size_t(kind)], factory);
    return factory;
}

ActorServiceRegistry::Factory ActorServiceRegistry::factory(ActorServiceKind kind) {
    FactoryTable& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.factories[std::size_t(kind)];
}

ActorServices::ActorServices(ActorContext& context) {
    // A throwing constructor leaves the members built so far to the array's destructor,
    // which runs back to front: the reverse order of creation.
    for (std::size_t i = 0; i < kActorServiceCount; ++i) {
        if (ActorServiceRegistry::Factory f = ActorServiceRegistry::factory(ActorServiceKind(i)))
            mSlots[i] = f(context);
    }
}

ActorServices::~ActorServices() {
    try {
        disposeAll();
    } catch (const std::exception& e) {
        // A destructor cannot pass it on; the services are destroyed all the same.
        Log::e(LogType::Runtime, [&e](QTextStream& s) { s << "ActorContext : dispose failed - " << e.what(); });
    }
    for (std::size_t i = kActorServiceCount; i-- > 0;)
        mSlots[i].reset();
}

void ActorServices::setupAll() {
    for (auto& service : mSlots) {
        if (service)
            service->setup();
    }
}

void ActorServices::disposeAll() {
    for (std::size_t i = kActorServiceCount; i-- > 0;) {
        if (mSlots[i])
            mSlots[i]->dispose();
    }
}

} // namespace jex
