#pragma once

#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/types/parcel.h>

#include <cstdint>

namespace jex {

class IJEXObject;

// The reference manager of an actor context: owns every script object of the actor, and
// queues objects for the synchronisation pass and carries object trees to other actors in
// parcels. Used only on the actor's thread.
class ObjectManager : public ReferenceManager, public ActorService {
public:
    class Impl;

    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::ObjectManager;

    explicit ObjectManager(ActorContext& context);
    ~ObjectManager() override;

    void setup() override;
    // Empties the sync queue, then deletes every object still registered; a second call
    // finds nothing left.
    void dispose() override;

    // --- synchronisation ---
    // Queues the object (once, however often it asks) for the next pass and posts a sync
    // request to the own actor; a handle with serial 0 does neither.
    void regSync(const Handle::Id& id);
    // Posts a sync request only.
    void regSync();
    // The pass: `sync(false)` on each queued object that still lives, objects queued on the
    // way included. Nothing while the engine is aborted. The flag does not change the pass.
    void syncObject(bool fromReservation);
    std::uint64_t getSyncTargetObjectCount() const;

    // --- marshalling ---
    // The object and its children (class name, raw sub-type, the object's own parcel, then
    // each child's parcel) for another actor. The object must not be empty.
    Parcel marshal(const Reference::Local<IJEXObject>& object);
    // Rebuilds a tree made by marshal in this actor.
    Reference::Local<IJEXObject> unmarshal(Parcel&& parcel);

private:
    Impl& typedImpl() const noexcept;
};

} // namespace jex
