#include <jexrt/runtime/reference_manager_impl.h>

#include <jexrt/interfaces/array_interface.h>

#include "collecting_scope.h"

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex {

namespace {

using Result = ReferenceManager::GarbageCollectionResult;

// mTriColorSerial when no tracing cycle has completed since the last discarded one; the
// change serial never reaches it.
constexpr std::uint64_t kNoCompletedCycle = ~std::uint64_t(0);

} // namespace

bool ReferenceManager::Impl::isTimeout(Deadline deadline) {
    return deadline != Deadline::max() && std::chrono::steady_clock::now() > deadline;
}

void ReferenceManager::Impl::discardTriColor() noexcept {
    if (!mTriColor)
        return;
    mTriColor.reset();
    mTriColorSerial = kNoCompletedCycle;
}

void ReferenceManager::Impl::logFinish(const char16_t* what, const char16_t* mode, Result result,
                                       std::size_t handlesBefore, std::size_t queueBefore) const {
    Log::v(LogType::Ref, [&](QTextStream& s) {
        s << QStringView(what) << QStringView(mode);
        if (result != NotCollected)
            s << " r:" << int(result) << " (h:" << handlesBefore << QChar(0x2192) << mHandles.size()
              << " d:" << queueBefore << QChar(0x2192) << mDisposalQueue.size() << ')';
    });
}

bool ReferenceManager::Impl::updateDifferentialGCHistory() {
    if (!mHistory.empty() && mHistory.back().changeSerial == mChangeSerial &&
        mHistory.back().lastHandle.id() == mLastHandle.id())
        return false;
    mHistory.push_back({mLastHandle, mChangeSerial});
    if (mHistory.size() >= MAX_DIFFERENTIAL_GC_COUNT)
        mHistory.pop_front();
    return true;
}

ReferenceManager::Impl::HandleTable::iterator ReferenceManager::Impl::recentStart() {
    // The recent entries are the last few of the table: walk back from the end a little
    // before paying for a search.
    const std::uint64_t from = mHistory.front().lastHandle.id();
    auto it = mHandles.end();
    for (int steps = 0; steps < 8; ++steps) {
        if (it == mHandles.begin() || std::prev(it)->first < from)
            return it;
        --it;
    }
    return mHandles.lower_bound(from);
}

bool ReferenceManager::Impl::markIfNotRetained(bool recentOnly) {
    auto it = recentOnly && !mHistory.empty() ? recentStart() : mHandles.begin();
    bool marked = false;
    while (it != mHandles.end()) {
        const std::uint64_t serial = it->first;
        const std::uint64_t before = mChangeSerial;
        const auto next = std::next(it);
        const bool markedThis = markIfCollectable(it);
        marked |= markedThis;
        // Taking one entry out leaves the others in place; anything more (hooks releasing
        // references, a whole array group) means searching for the place to go on.
        it = mChangeSerial == before + (markedThis ? 1 : 0) ? next : mHandles.upper_bound(serial);
    }
    return marked;
}

bool ReferenceManager::Impl::markIfCollectable(HandleTable::iterator it) {
    if (!it->second.retained())
        return markEntry(it);
    // Only a holder without local references can start an array group.
    IJEXArrayHolder* holder = it->second._localRefCount == 0 ? asArrayHolder(it->second._handleable) : nullptr;
    return holder && markIfNotRetainedArray(holder, it->second);
}

void ReferenceManager::Impl::noteReleased(const _ref_info& info) {
    // An entry without an object has nothing to free; the next counting pass takes it.
    if (info._handleable)
        mReleased.push_back(info._handleable->handleId().id());
}

void ReferenceManager::Impl::followReleases() {
    // Marking runs hooks that may let go of more: they are noted behind and taken by the
    // same loop, so a chain costs one step per object and no stack per level.
    if (mFollowingReleases)
        return;
    mFollowingReleases = true;
    for (std::size_t i = 0; i < mReleased.size(); ++i) {
        const auto it = findEntry(mReleased[i]);
        if (it != mHandles.end())
            markIfCollectable(it);
    }
    // A large release (a whole tree at once) gives its storage back.
    if (mReleased.capacity() > SHRINK_THRESHOLD)
        mReleased = {};
    else
        mReleased.clear();
    mFollowingReleases = false;
}

IJEXArrayHolder* ReferenceManager::Impl::findArrayHolder(IHandleable* object, std::size_t set) {
    IJEXArrayHolder* holder = dynamic_cast<IJEXArrayHolder*>(object);
    if (!holder) {
        mPlainTypes[set + 1] = mPlainTypes[set];
        mPlainTypes[set] = &typeid(*object);
    }
    return holder;
}

bool ReferenceManager::Impl::markIfNotRetainedArray(IJEXArrayHolder* holder, const _ref_info& entry) {
    const Handle::Id self = holder->handleId();
    return markArrayGroupIfUnheld(self.id(), entry, holder->getArrayPrototypeId(), holder->getArrayElementIdList());
}

bool ReferenceManager::Impl::markArrayGroupIfUnheld(std::uint64_t holderSerial, const _ref_info& holderEntry,
                                                    Handle::Id prototype, const std::vector<Handle::Id>& elements) {
    // Each member must be held by exactly one strong reference, from the holder.
    const auto heldOnlyByHolder = [&](const Handle::Id& id) {
        const _ref_info* info = find(id.id());
        if (!info || info->_localRefCount != 0 || info->strongCount() != 1)
            return false;
        return info->_strongRefs.begin()->second == holderSerial;
    };
    if (holderEntry._localRefCount != 0 || !heldOnlyByHolder(prototype) ||
        holderEntry.strongCount() != elements.size() + 1)
        return false;
    for (const Handle::Id& element : elements)
        if (!heldOnlyByHolder(element))
            return false;

    checkTag(makeHandleId(holderSerial));
    checkTag(prototype);
    for (const Handle::Id& element : elements)
        checkTag(element);
    // The holder's destroy hook may release the others; they are marked as long as they
    // are still unheld by local references.
    bool marked = markAsDisposalHandle(holderSerial);
    marked |= markIfNoLocal(prototype.id());
    for (const Handle::Id& element : elements)
        marked |= markIfNoLocal(element.id());
    return marked;
}

[[gnu::noinline]] Result ReferenceManager::Impl::collectFast(bool recentOnly, Deadline deadline) {
    if (mCollecting)
        return Skipped;
    if (recentOnly && mDisposalQueue.empty() && !mTriColor && !mHistory.empty() &&
        mHistory.back().changeSerial == mChangeSerial && mHistory.back().lastHandle.id() == mLastHandle.id() &&
        !logsCollections()) {
        mIdleSerial = mChangeSerial;
        return NotCollected;
    }
    const CollectingScope collecting(mCollecting);
    const CollectingScope following(mFollowReleases);
    forgetIdleLook();
    const bool logging = logsCollections();
    if (logging)
        Log::v(LogType::Ref, u"GC(fast) - start");
    const std::size_t handlesBefore = mHandles.size();
    const std::size_t queueBefore = mDisposalQueue.size();
    Result result = NotCollected;
    const char16_t* mode = u"";

    if (!recentOnly || (queueBefore == 0 && updateDifferentialGCHistory())) {
        if (markIfNotRetained(recentOnly)) {
            result = Collected;
            mode = recentOnly ? u"(recent)" : u"(all)";
        }
    }
    while (!mDisposalQueue.empty()) {
        if (result == Collected && isTimeout(deadline)) {
            result = TimedOut;
            break;
        }
        if (destroyDisposalHandle(DELETION_BATCH) > 0)
            result = Collected;
    }
    discardTriColor();

    if (logging)
        logFinish(u"GC(fast) - finished ", mode, result, handlesBefore, queueBefore);
    return result;
}

Result ReferenceManager::Impl::fullGC(bool leaveOutPermanentRoot) {
    if (mCollecting)
        return Skipped;
    const CollectingScope collecting(mCollecting);
    const CollectingScope following(mFollowReleases);
    forgetIdleLook();
    const bool logging = logsCollections();
    if (logging)
        Log::v(LogType::Ref, u"GC(full) - start");
    const std::size_t handlesBefore = mHandles.size();
    const std::size_t queueBefore = mDisposalQueue.size();
    Result result = NotCollected;

    for (;;) {
        bool marked = markIfNotRetained(false);
        bool deleted = destroyDisposalHandle() > 0;
        if (marked || deleted) {
            result = Collected;
            continue;
        }
        marked = markIfUnreached(leaveOutPermanentRoot);
        deleted = destroyDisposalHandle() > 0;
        if (marked || deleted) {
            result = Collected;
            continue;
        }
        break;
    }
    discardTriColor();
    if (mDisposalQueue.size() > SHRINK_THRESHOLD)
        shrinkContainers();

    if (logging)
        logFinish(u"GC(full) - finished", u"", result, handlesBefore, queueBefore);
    return result;
}

Result ReferenceManager::Impl::intermittentGC(Deadline deadline) {
    if (mCollecting)
        return Skipped;
    const CollectingScope collecting(mCollecting);
    const CollectingScope following(mFollowReleases);
    forgetIdleLook();
    const bool logging = logsCollections();
    if (logging)
        Log::v(LogType::Ref, u"GC(intermittent) - start");
    const std::size_t handlesBefore = mHandles.size();
    const std::size_t queueBefore = mDisposalQueue.size();
    Result result = NotCollected;

    const auto run = [&]() -> Result {
        if (mTriColor) {
            if (!isValidIntermittentGCState()) {
                discardTriColor();
                return Skipped;
            }
        } else {
            if (isValidIntermittentGCState())
                return Skipped;  // nothing changed since the last complete cycle
            mTriColorSerial = anyChangeSerial();
            mTriColor = initTriColor(false);
            if (isTimeout(deadline))
                return TimedOut;
        }
        if (markWithTriColor(*mTriColor, deadline) == TimedOut)
            return TimedOut;

        Result swept = NotCollected;
        sweepWithTriColor(*mTriColor);
        while (!mDisposalQueue.empty()) {
            if (destroyDisposalHandle(DELETION_BATCH) > 0)
                swept = Collected;
            if (swept == Collected && isTimeout(deadline))
                return TimedOut;
        }
        // Complete: the serial noted at the start stays as the mark of this cycle.
        mTriColor.reset();
        return swept;
    };
    result = run();

    if (mDisposalQueue.size() > SHRINK_THRESHOLD)
        shrinkContainers();
    if (logging)
        logFinish(u"GC(intermittent) - finished", u"", result, handlesBefore, queueBefore);
    return result;
}

} // namespace jex
