#include <jexrt/runtime/object_manager_impl.h>

#include <jexrt/runtime/actor_context.h>

#include <memory>

namespace jex {

// The implementation registers the manager's id from the owner's address only; the owner's
// base is constructed over it right after.
ObjectManager::ObjectManager(ActorContext& context)
    : ReferenceManager(std::make_shared<Impl>(context, *this)), ActorService(context) {}

ObjectManager::~ObjectManager() { typedImpl().clearSyncQueue(); }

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
Parcel ObjectManager::marshal(const Reference::Local<IJEXObject>& object) { return typedImpl().marshal(object); }
Reference::Local<IJEXObject> ObjectManager::unmarshal(Parcel&& parcel) {
    return typedImpl().unmarshal(std::move(parcel));
}

ObjectManager::Impl::Impl(ActorContext& context, ObjectManager& owner)
    : ReferenceManager::Impl(owner), mContext(context) {}

ObjectManager::Impl::~Impl() = default;

void ObjectManager::Impl::dispose() {
    invalidateSerial();
    clearSyncQueue();
    ReferenceManager::Impl::dispose();
}

ObjectManager& ActorContext::objectManager() const {
    return service<ObjectManager>();
}

ReferenceManager& ActorContext::referenceManager() const {
    return service<ObjectManager>();
}

namespace {
const ActorServiceRegistry::Registrar kRegistrar(ActorServiceKind::ObjectManager, [](ActorContext& context) {
    return std::make_unique<ObjectManager>(context);
});
} // namespace

} // namespace jex
