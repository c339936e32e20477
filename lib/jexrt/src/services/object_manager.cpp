#include <jexrt/runtime/object_manager_impl.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/variant.h>

#include <memory>

namespace jex {

// The implementation registers the manager's id from the owner's address only; the owner's
// base is constructed over it right after.
ObjectManager::ObjectManager(ActorContext& context)
    : ReferenceManager(std::make_shared<Impl>(context, *this)), ActorService(context) {}

// Strong and weak references release through their manager, so they go before the base.
ObjectManager::~ObjectManager() {
    typedImpl().clearPermanentReferences();
    typedImpl().clearSyncQueue();
}

ObjectManager::Impl& ObjectManager::typedImpl() const noexcept {
    return static_cast<Impl&>(ReferenceManager::impl());
}

void ObjectManager::setup() {}

void ObjectManager::dispose() {
    ReferenceManager::dispose();
}

void ObjectManager::regSync(const Handle::Id& id) { typedImpl().regSync(id); }
void ObjectManager::regSync() { typedImpl().regSync(); }
void ObjectManager::syncObject(bool fromReservation) { typedImpl().syncObject(fromReservation); }
std::uint64_t ObjectManager::getSyncTargetObjectCount() const { return typedImpl().getSyncTargetObjectCount(); }
void ObjectManager::setGC(bool incremental, std::int32_t delayMs) { typedImpl().setGC(incremental, delayMs); }
void ObjectManager::reservationTaken() noexcept { typedImpl().reservationTaken(); }
Parcel ObjectManager::marshal(const Reference::Local<IJEXObject>& object) { return typedImpl().marshal(object); }
Reference::Local<IJEXObject> ObjectManager::unmarshal(Parcel&& parcel) {
    return typedImpl().unmarshal(std::move(parcel));
}
ObjectManager::MarshalledValue ObjectManager::marshal(Variant&& value) { return typedImpl().marshal(std::move(value)); }
Variant ObjectManager::unmarshal(MarshalledValue&& value) { return typedImpl().unmarshal(std::move(value)); }

ObjectManager::Impl::Impl(ActorContext& context, ObjectManager& owner)
    : ReferenceManager::Impl(owner), mContext(context) {}

ObjectManager::Impl::~Impl() = default;

void ObjectManager::Impl::dispose() {
    invalidateSerial();
    clearPermanentReferences();
    clearSyncQueue();
    ReferenceManager::Impl::dispose();
}

ObjectManager& ActorContext::objectManager() const {
    return service<ObjectManager>();
}

ReferenceManager& ActorContext::findReferences() const {
    ReferenceManager& references = service<ObjectManager>();
    mFound.references = &references;
    return references;
}

namespace {
const ActorServiceRegistry::Registrar kObjectManagerRegistrar(ActorServiceKind::ObjectManager, [](ActorContext& context) {
    return std::make_unique<ObjectManager>(context);
});
} // namespace

} // namespace jex
