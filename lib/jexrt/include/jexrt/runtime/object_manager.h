#pragma once

#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/types/parcel.h>
#include <jex/types/primitive.h>
#include <jex/types/qname.h>

#include <cstdint>
#include <unordered_map>
#include <variant>

namespace jex {

class IJEXObject;
class Variant;

// The kinds of objects an actor keeps alive under a qualified name for its whole life.
enum class PermanentReferenceType : std::int32_t {
    NamespaceInstance = 0,
    ClassInstance = 1,
    GlobalFunction = 2,
    GlobalObject = 3,
};

// The reference manager of an actor context: owns every script object of the actor, and
// queues objects for the synchronisation pass and carries object trees to other actors in
// parcels. Used only on the actor's thread.
class ObjectManager : public ReferenceManager, public ActorService {
public:
    class Impl;

    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::ObjectManager;

    using PermanentMap = std::unordered_map<qname_t, Reference::Strong<IJEXObject>>;
    // A value on its way to another actor: a marshalled object tree, or a primitive.
    using MarshalledValue = std::variant<Parcel, Primitive>;

    explicit ObjectManager(ActorContext& context);
    ~ObjectManager() override;

    void setup() override;
    // Releases the permanent references, empties the sync queue, then deletes every object
    // still registered; a second call finds nothing left.
    void dispose() override;

    // --- permanent references ---
    // Keeps the object alive from the permanent handle under the name. A second object under
    // a taken name ends the process for namespace and class instances and throws
    // ObjectAccess_DuplicatedGlobalFunctionName / _DuplicatedGlobalObjectName for the others
    // (the first registration stays). A class instance must answer isClassInstance.
    void registerPermanentReference(PermanentReferenceType kind, const qname_t& name,
                                    const Reference::Local<IJEXObject>& object);
    // The name must be registered under the kind.
    void unregisterPermanentReference(PermanentReferenceType kind, const qname_t& name);
    // Empty when the kind or the name is not registered or the object is gone.
    Reference::Local<IJEXObject> findPermanentReference(PermanentReferenceType kind, const qname_t& name) const;
    PermanentMap& getAllGlobalInstances();
    PermanentMap& getAllNamespaceInstances();

    // --- garbage collection ---
    // Reserves a collection step on the own actor's queue: false asks for a fast pass, true
    // goes on with the incremental one. A delay of 0 or less: as soon as possible.
    void setGC(bool incremental, std::int32_t delayMs);
    // The actor has taken a reservation from its queue to run it: the next one is posted.
    void reservationTaken() noexcept;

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
    // An object of a marshallable class travels as its tree; anything else as its primitive
    // value.
    MarshalledValue marshal(Variant&& value);
    Variant unmarshal(MarshalledValue&& value);

private:
    Impl& typedImpl() const noexcept;
};

} // namespace jex
