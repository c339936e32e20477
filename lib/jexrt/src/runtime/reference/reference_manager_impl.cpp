#include <jexrt/runtime/reference_manager_impl.h>

#include "collecting_scope.h"
#include "manager_registry.h"

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QTextStream>

#include <typeinfo>

namespace jex {

ReferenceManager::Impl::Impl(ReferenceManager& owner)
    : mId(ReferenceManagerId::issue(&owner)), mPermanentHandle(Handle::Id::issue(mId)) {
    Log::v(LogType::Ref, u"RefMan : <ctor>");
    manager_registry::insert(mId.id());
}

ReferenceManager::Impl::~Impl() {
    Log::v(LogType::Ref, u"RefMan : <dtor>");
    Impl::dispose();
    // Entries queued by a disposal that could not run (one started from a hook) go with it.
    for (HandleTable::Slot* slot : mDisposalQueue)
        mHandles.release(slot);
    manager_registry::erase(mId.id());
    Log::v(LogType::Ref, u"RefMan : <dtor> OK");
}

void ReferenceManager::Impl::foreignHandle(const char* text) noexcept {
    assertion_failed(__FILE__, __LINE__, text);
}

void ReferenceManager::Impl::localCountUnderflow() noexcept {
    assertion_failed(__FILE__, __LINE__, "_localRefCount>0");
}

ReferenceManager::Impl::HandleTable::iterator ReferenceManager::Impl::findEntry(std::uint64_t serial) {
    return mHandles.find(serial);
}

_ref_info* ReferenceManager::Impl::find(std::uint64_t serial) const {
    // Entries stay in place until erased, so a found entry is remembered until the next erasure.
    FoundEntry& slot = mFindCache[serial % mFindCache.size()];
    if (slot.serial == serial && slot.eraseSerial == mEraseSerial)
        return slot.info;
    const auto it = const_cast<Impl*>(this)->findEntry(serial);
    if (it == mHandles.end())
        return nullptr;
    slot = {serial, mEraseSerial, &it->second};
    return &it->second;
}

// --- handles ---

Handle::Id ReferenceManager::Impl::createHandle(IHandleable* object) {
    if (mRefusingHandles)
        throw NewObjectRefused();
    const Handle::Id id = Handle::Id::issue(mId);
    mLastHandle = id;
    _ref_info& entry = mHandles.emplace(id.id()).second;
    if (!entry._manager) {
        entry._handleable = object;
        entry._manager = mId.tag();
    }
    ++entry._localRefCount;  // the creation hold
    changed();
    return id;
}

void ReferenceManager::Impl::destroyHandle(Handle::Id id) {
    checkTag(id);
    if (id.id() == mDeletingSerial)
        return;
    const auto it = findEntry(id.id());
    if (it == mHandles.end())
        return;
    mHandles.erase(it);
    forgetHandleData(id.id());
    ++mEraseSerial;
    changed();
}

std::uint64_t ReferenceManager::Impl::getHandleCount() const { return mHandles.size() - (mSpare ? 1 : 0); }
std::uint64_t ReferenceManager::Impl::getDisposalQueueCount() const { return mDisposalQueue.size(); }

std::uint64_t ReferenceManager::Impl::getLocalReferencedCount(std::uint64_t serial) const {
    const _ref_info* info = find(serial);
    return info ? info->_localRefCount : 0;
}

std::uint64_t ReferenceManager::Impl::getStrongReferencedCount(std::uint64_t serial) const {
    const _ref_info* info = find(serial);
    return info ? info->strongCount() : 0;
}

std::uint64_t ReferenceManager::Impl::getWeakReferencedCount(std::uint64_t serial) const {
    const _ref_info* info = find(serial);
    return info ? info->weakCount() : 0;
}

bool ReferenceManager::Impl::isHeldByReferences(std::uint64_t serial) const {
    const _ref_info* info = find(serial);
    return info && (info->strongCount() != 0 || info->weakCount() != 0);
}

IHandleable* ReferenceManager::Impl::getHandleable(Handle::Id id) const {
    checkTag(id);
    const _ref_info* info = find(id.id());
    return info ? info->_handleable : nullptr;
}

_ref_info* ReferenceManager::Impl::getHandleableData(Handle::Id id) const {
    checkTag(id);
    return find(id.id());
}

// --- handle data ---

void ReferenceManager::Impl::appendHandleData(Handle::Id id, const symbol_t& key, std::any&& value) {
    checkTag(id);
    if (!find(id.id()))
        return;
    mHandleData[id.id()].try_emplace(key, std::move(value));
}

const std::any& ReferenceManager::Impl::getHandleData(Handle::Id id, const symbol_t& key) const {
    static const std::any empty;
    checkTag(id);
    if (!find(id.id()))
        return empty;
    const auto items = mHandleData.find(id.id());
    if (items == mHandleData.end())
        return empty;
    const auto it = items->second.find(key);
    return it == items->second.end() ? empty : it->second;
}

void ReferenceManager::Impl::removeHandleData(Handle::Id id, const symbol_t& key) {
    checkTag(id);
    if (!find(id.id()))
        return;
    const auto items = mHandleData.find(id.id());
    if (items != mHandleData.end())
        items->second.erase(key);
}

// --- references ---

Reference::Id ReferenceManager::Impl::createStrongReference(Handle::Id self, Handle::Id target) {
    if (!(self.tag().empty() || self.tag() == mId))
        foreignHandle("self.tag().empty() || self.tag() == mId");
    if (!(target.tag().empty() || target.tag() == mId))
        foreignHandle("target.tag().empty() || target.tag() == mId");
    JEX_ASSERT(!self.empty());
    const Reference::Id id = Reference::issueId();
    if (_ref_info* info = find(target.id())) {
        info->_strongRefs.try_emplace(id.id(), self.id());
        // A new hold makes nothing collectable, so the counting collector has no new work
        // (every link and every array element would otherwise send it over the recent
        // entries); the tracing collector still sees the new edge.
        ++mLocalSerial;
    }
    return id;
}

void ReferenceManager::Impl::destroyStrongReference(Reference::Id id, Handle::Id target) {
    // The target may have been collected or force-destroyed meanwhile.
    _ref_info* info = find(target.id());
    if (!info)
        return;
    if (info->_strongRefs.erase(id.id()) != 1)
        assertion_failed(__FILE__, __LINE__, "_strongRefs.erase(id.id()) == 1");
    changed();
    // Still held strongly, it may yet be an array holder whose group holds only itself.
    if (mFollowReleases && info->_localRefCount == 0)
        mReleased.push_back(target.id());
}

Reference::Id ReferenceManager::Impl::createWeakReference(Handle::Id target) {
    if (!(target.tag().empty() || target.tag() == mId))
        foreignHandle("target.tag().empty() || target.tag() == mId");
    const Reference::Id id = Reference::issueId();
    // Counted only: the collectors never ask the count, so the change gives them no work.
    if (_ref_info* info = find(target.id()))
        ++info->_weakRefCount;
    return id;
}

void ReferenceManager::Impl::destroyWeakReference(Reference::Id, Handle::Id target) {
    if (!(target.tag().empty() || target.tag() == mId))
        foreignHandle("target.tag().empty() || target.tag() == mId");
    _ref_info* info = find(target.id());
    if (!info)
        return;
    if (info->_weakRefCount == 0)
        assertion_failed(__FILE__, __LINE__, "_weakRefCount > 0");
    --info->_weakRefCount;
}

// --- disposal ---

bool ReferenceManager::Impl::markAsDisposalHandle(std::uint64_t serial) {
    const auto it = findEntry(serial);
    return it != mHandles.end() && markEntry(it);
}

bool ReferenceManager::Impl::markEntry(HandleTable::iterator it) {
    if (IHandleable* object = it->second._handleable) {
        // The hook runs while the entry is still valid; it may release references and so
        // change the table, after which the entry is looked up again.
        const std::uint64_t serial = it->first;
        const std::uint64_t before = mChangeSerial;
        object->destroy();
        if (mChangeSerial != before) {
            it = findEntry(serial);
            if (it == mHandles.end())
                return false;
        }
    }
    mDisposalQueue.push_back(mHandles.extract(it));
    ++mEraseSerial;
    changed();
    if (mFollowReleases)
        followReleases();
    return true;
}

bool ReferenceManager::Impl::markAsDisposalHandle(Handle::Id id) {
    checkTag(id);
    return markAsDisposalHandle(id.id());
}

bool ReferenceManager::Impl::markIfNoLocal(std::uint64_t serial) {
    const auto it = findEntry(serial);
    return it != mHandles.end() && it->second._localRefCount == 0 && markEntry(it);
}

std::uint64_t ReferenceManager::Impl::destroyDisposalHandle(std::uint64_t count) {
    std::uint64_t taken = 0;
    // During a collection, what the deleted objects let go of joins the queue behind them.
    while (taken < count && !mDisposalQueue.empty()) {
        const std::uint64_t batch = std::min<std::uint64_t>(count - taken, mDisposalQueue.size());
        // The objects are deleted while their entries are still queued, and the entries are
        // freed after the whole batch: a deleted object may still release a local reference
        // to another object of the batch. Nothing run by a destructor takes from the queue
        // (collections started there are skipped).
        for (std::uint64_t i = 0; i < batch; ++i) {
            HandleTable::Slot* slot = mDisposalQueue[i];
            mDeletingSerial = slot->first;
            delete std::exchange(slot->second._handleable, nullptr);
        }
        mDeletingSerial = 0;
        for (std::uint64_t i = 0; i < batch; ++i) {
            HandleTable::Slot* slot = mDisposalQueue.front();
            forgetHandleData(slot->first);
            mDisposalQueue.pop_front();
            mHandles.release(slot);
        }
        taken += batch;
        if (mFollowReleases)
            followReleases();
    }
    changed();
    return taken;
}

void ReferenceManager::Impl::shrinkContainers() { mDisposalQueue.shrink_to_fit(); }

void ReferenceManager::Impl::dispose() {
    if (mCollecting)
        return;  // called from a hook while a collection or disposal runs
    releaseSpare();
    if (!mHandles.empty())
        fullGC(true);
    // Hooks and destructors run below too.
    const CollectingScope collecting(mCollecting);
    if (!mHandles.empty())
        forceDestroyAll();
    // Also with an empty table: objects may still wait in the queue from an earlier
    // collection that stopped at its deadline, and nothing else would ever delete them.
    if (!mDisposalQueue.empty())
        destroyDisposalHandle();
}

void ReferenceManager::Impl::forceDestroyAll() {
    Log::w(LogType::Ref,
           [this](QTextStream& s) { s << "RefMan : force destroying " << mHandles.size() << " object(s)"; });
    for (const auto& entry : mHandles) {
        for (const auto& strong : entry.second._strongRefs) {
            Log::d(LogType::Ref, [&](QTextStream& s) {
                s << strong.first << " : " << entry.first << " <= " << strong.second << " ("
                  << Reference::Type::Strong << ')';
            });
        }
    }
    while (!mHandles.empty()) {
        const auto first = mHandles.begin();
        const std::uint64_t serial = first->first;
        const IHandleable* object = first->second._handleable;
        Log::w(LogType::Ref, [&](QTextStream& s) {
            s << '[' << serial << "] ";
            if (object)
                s << QString::fromStdString(demangle(typeid(*object)));
            else
                s << "nullptr";
        });
        markAsDisposalHandle(serial);
    }
}

} // namespace jex
