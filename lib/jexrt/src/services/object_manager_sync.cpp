#include <jexrt/runtime/object_manager_impl.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/abstract_actor.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/shell.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <chrono>

namespace jex {

void ObjectManager::Impl::regSync(const Handle::Id& id) {
    const std::uint64_t serial = id.id();
    if (serial == 0)
        return;
    if (mSyncIndex.insert(serial)) {
        Reference::Weak<IJEXObject> object;
        if (ReferenceManager::isValidReferenceManagerId(id.tag()))
            object.assign(id);
        else
            Reference::detail::warnReleasedManager(id);
        mSyncQueue.push_back(SyncEntry{serial, std::move(object)});
    }
    postSyncRequest();
}

void ObjectManager::Impl::regSync() { postSyncRequest(); }

void ObjectManager::Impl::postSyncRequest() {
    if (!mQueueingActorFound) {
        mQueueingActor = dynamic_cast<AbstractActor*>(&mContext.actor());
        mQueueingActorFound = true;
    }
    // A reservation that is still the newest message of the actor's queue stands for this one:
    // a setter called again and again posts nothing, and the pass keeps its place after every
    // message posted before the last request.
    if (mQueueingActor && mQueueingActor->syncReservationIsNewest())
        return;
    mContext.actor().post(mContext.address(), Parcel(Actor::PH_RT_ReserveSync), 0);
}

void ObjectManager::Impl::setGC(bool incremental, std::int32_t delayMs) {
    // A fast step reserved at once stands for another while it waits in the actor's queue and
    // nothing that gives the collector work has changed since (every such change moves the
    // change serial): the newer would replace it with the same step. So a run of sends that
    // change nothing before the actor turns to its queue reserves once. Any other reservation
    // replaces that one in the queue, and so does not stand for it.
    const bool fastAtOnce = !incremental && delayMs <= 0;
    if (fastAtOnce && mFastAtOnceSerial == changeSerial() && !logsCollections())
        return;
    mFastAtOnceSerial = fastAtOnce ? changeSerial() : kNoFastAtOnce;
    Parcel parcel(Actor::PH_RT_ReserveGC);
    parcel.writeAny(incremental);
    mContext.actor().post(mContext.address(), std::move(parcel), delayMs);
}

void ObjectManager::Impl::syncObject(bool /*fromReservation*/) {
    // A reservation whose objects an earlier pass already took finds nothing: it shows no
    // busy status for it.
    if (mSyncHead == mSyncQueue.size() || mContext.engine().isAborted())
        return;
    const ActorStatusNotifier busy(mContext, ContextStatus::Busy);
    const auto start = std::chrono::steady_clock::now();
    Log::v(LogType::Runtime, u"sync : begin");
    std::uint64_t synced = 0;
    // Objects queued by an earlier object's sync join the same pass.
    while (mSyncHead != mSyncQueue.size()) {
        SyncEntry entry = std::move(mSyncQueue[mSyncHead++]);
        if (mSyncHead == mSyncQueue.size()) {
            mSyncQueue.clear();
            mSyncHead = 0;
        }
        mSyncIndex.erase(entry.serial);
        if (const Reference::Local<IJEXObject> object = entry.object.toLocal()) {
            object->sync(false);
            ++synced;
        }
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Log::v(LogType::Runtime, [&](QTextStream& s) {
        s << "sync : end " << synced << "[object] " << elapsed.count() << "[msec]";
    });
}

void ObjectManager::Impl::clearSyncQueue() noexcept {
    mSyncIndex.clear();
    mSyncQueue.clear();
    mSyncHead = 0;
}

} // namespace jex
