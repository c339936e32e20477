#pragma once

// The implementation behind ObjectManager: the reference manager's, plus the sync queue and
// the marshalling of object trees.

#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/reference_manager_impl.h>
#include <jexrt/runtime/serial_set.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace jex {

class AbstractActor;

class ObjectManager::Impl : public ReferenceManager::Impl {
public:
    // Closes the list of children in a marshalled object.
    struct _marshaling_sentinel {};

    Impl(ActorContext& context, ObjectManager& owner);
    ~Impl() override;

    // Invalidates the change serial, releases the permanent references and empties the sync
    // queue before the base deletes what remains.
    void dispose() override;

    void registerPermanentReference(PermanentReferenceType kind, const qname_t& name,
                                    const Reference::Local<IJEXObject>& object);
    void unregisterPermanentReference(PermanentReferenceType kind, const qname_t& name);
    Reference::Local<IJEXObject> findPermanentReference(PermanentReferenceType kind, const qname_t& name) const;
    // The kind's map, made empty on first use.
    PermanentMap& permanentMap(PermanentReferenceType kind) { return mPermanentReferences[kind]; }
    // Releases every permanent reference; like the sync queue, before the manager goes.
    void clearPermanentReferences() noexcept;

    void setGC(bool incremental, std::int32_t delayMs);
    void reservationTaken() noexcept { mFastAtOnceSerial = kNoFastAtOnce; }

    void regSync(const Handle::Id& id);
    void regSync();
    void syncObject(bool fromReservation);
    std::uint64_t getSyncTargetObjectCount() const noexcept { return mSyncQueue.size() - mSyncHead; }
    // Releases every queued entry; the weak references need their manager, so the owner calls
    // this before it goes.
    void clearSyncQueue() noexcept;

    Parcel marshal(const Reference::Local<IJEXObject>& object);
    Reference::Local<IJEXObject> unmarshal(Parcel&& parcel);
    MarshalledValue marshal(Variant&& value);
    Variant unmarshal(MarshalledValue&& value);

private:
    struct SyncEntry {
        // The handle's serial, kept apart: the weak reference is empty when the handle's
        // manager was gone at queueing.
        std::uint64_t serial;
        Reference::Weak<IJEXObject> object;
    };

    void postSyncRequest();

    ActorContext& mContext;
    std::unordered_map<PermanentReferenceType, PermanentMap> mPermanentReferences;
    // Oldest first from mSyncHead; a pass takes entries from the front and empties the list
    // when it reaches the end, keeping its room. An entry keeps nothing alive.
    std::vector<SyncEntry> mSyncQueue;
    std::size_t mSyncHead = 0;
    // Serials in the queue, so an object is queued at most once.
    SerialSet mSyncIndex;
    // The actor's own queue when it keeps one (found at the first request), whose newest
    // reservation stands for a request made while it is still the newest message there.
    AbstractActor* mQueueingActor = nullptr;
    bool mQueueingActorFound = false;
    // The change serial at which the last reservation posted, a fast step at once, was made,
    // while the actor has not taken it.
    static constexpr std::uint64_t kNoFastAtOnce = ~std::uint64_t(0);
    std::uint64_t mFastAtOnceSerial = kNoFastAtOnce;
};

} // namespace jex
