#pragma once

#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/reference_manager.h>

namespace jex {

// The reference manager of an actor context: owns every script object of the actor.
class ObjectManager : public ReferenceManager, public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::ObjectManager;

    explicit ObjectManager(ActorContext& context);
    ~ObjectManager() override;

    void setup() override;
    // Deletes every object still registered; a second call finds nothing left.
    void dispose() override;
};

} // namespace jex
