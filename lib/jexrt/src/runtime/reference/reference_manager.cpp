#include <jexrt/runtime/reference_manager_impl.h>

#include "manager_registry.h"

namespace jex {

ReferenceManager::ReferenceManager()
    : mImpl(std::make_shared<Impl>(*this)), mId(mImpl->id()), mLocalSerial(&mImpl->localSerial()),
      mFound(mImpl->foundEntries()), mEraseSerial(&mImpl->eraseSerial()),
      mSafePointWork(&mImpl->safePointWork()) {}

ReferenceManager::ReferenceManager(std::shared_ptr<Impl> impl)
    : mImpl(std::move(impl)), mId(mImpl->id()), mLocalSerial(&mImpl->localSerial()),
      mFound(mImpl->foundEntries()), mEraseSerial(&mImpl->eraseSerial()),
      mSafePointWork(&mImpl->safePointWork()) {}

ReferenceManager::~ReferenceManager() {
    // The last owner disposes while this object still forwards: the destructors of the
    // objects being deleted call back into it (destroyHandle, releases of references).
    if (mImpl.use_count() == 1)
        mImpl->Impl::dispose();
}

const char* NewObjectRefused::what() const noexcept { return "no new object while the manager refuses them"; }

bool ReferenceManager::refusesNewObjects() const noexcept { return mImpl->refusesHandles(); }

ReferenceManager::NoNewObjects::NoNewObjects(ReferenceManager& manager)
    : mManager(manager), mOuter(!manager.mImpl->refuseHandles(true)) {}

ReferenceManager::NoNewObjects::~NoNewObjects() {
    if (mOuter)
        mManager.mImpl->refuseHandles(false);
}

bool ReferenceManager::isValidReferenceManagerId(ReferenceManagerId id) {
    return manager_registry::contains(id.id());
}

Handle::Id ReferenceManager::getPermanentHandle() const { return mImpl->getPermanentHandle(); }
Handle::Id ReferenceManager::createHandle(IHandleable* object) { return mImpl->createHandle(object); }
void ReferenceManager::destroyHandle(Handle::Id id) { mImpl->destroyHandle(id); }
bool ReferenceManager::isValidHandle(Handle::Id id) const { return mImpl->isValidHandle(id); }
bool ReferenceManager::isRetainedHandle(Handle::Id id) const { return mImpl->isRetainedHandle(id); }

void ReferenceManager::appendHandleData(Handle::Id id, const symbol_t& key, std::any&& value) {
    mImpl->appendHandleData(id, key, std::move(value));
}
const std::any& ReferenceManager::getHandleData(Handle::Id id, const symbol_t& key) const {
    return mImpl->getHandleData(id, key);
}
void ReferenceManager::removeHandleData(Handle::Id id, const symbol_t& key) { mImpl->removeHandleData(id, key); }

void ReferenceManager::keepSpare(_ref_info* info) noexcept { mImpl->keepSpare(info); }
_ref_info* ReferenceManager::takeSpare() noexcept { return mImpl->takeSpare(); }

std::uint64_t ReferenceManager::getHandleCount() const { return mImpl->getHandleCount(); }
std::uint64_t ReferenceManager::getDisposalQueueCount() const { return mImpl->getDisposalQueueCount(); }
std::uint64_t ReferenceManager::getLocalReferencedCount(Handle::Id id) const {
    return mImpl->getLocalReferencedCount(id);
}
std::uint64_t ReferenceManager::getStrongReferencedCount(Handle::Id id) const {
    return mImpl->getStrongReferencedCount(id);
}
std::uint64_t ReferenceManager::getWeakReferencedCount(Handle::Id id) const {
    return mImpl->getWeakReferencedCount(id);
}
bool ReferenceManager::isHeldByReferences(Handle::Id id) const {
    return mImpl->isHeldByReferences(id.id());
}

ReferenceManager::GarbageCollectionResult ReferenceManager::fastGC(bool recentOnly, Deadline deadline) {
    return mImpl->fastGC(recentOnly, deadline);
}
ReferenceManager::GarbageCollectionResult ReferenceManager::fullGC(bool leaveOutPermanentRoot) {
    return mImpl->fullGC(leaveOutPermanentRoot);
}
ReferenceManager::GarbageCollectionResult ReferenceManager::intermittentGC(Deadline deadline) {
    return mImpl->intermittentGC(deadline);
}

void ReferenceManager::dispose() { mImpl->dispose(); }

IHandleable* ReferenceManager::getHandleable(Handle::Id id) const { return mImpl->getHandleable(id); }
_ref_info* ReferenceManager::findHandleableData(Handle::Id id) const { return mImpl->getHandleableData(id); }

void ReferenceManager::releaseLastEntry(_ref_info* info) noexcept { mImpl->releaseEntry(info); }
Reference::Id ReferenceManager::createStrongReference(Handle::Id self, Handle::Id target) {
    return mImpl->createStrongReference(self, target);
}
void ReferenceManager::destroyStrongReference(Reference::Id id, Handle::Id target) {
    mImpl->destroyStrongReference(id, target);
}
Reference::Id ReferenceManager::createWeakReference(Handle::Id target) { return mImpl->createWeakReference(target); }
void ReferenceManager::destroyWeakReference(Reference::Id id, Handle::Id target) {
    mImpl->destroyWeakReference(id, target);
}

} // namespace jex
