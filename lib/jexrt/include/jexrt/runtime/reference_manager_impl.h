#pragma once

// The implementation behind ReferenceManager, for subclasses that install their own
// (the object manager of an actor) and for the manager's own sources.

#include <jexrt/runtime/block_pool.h>
#include <jexrt/runtime/handle_table.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/logging/log.h>
#include <jex/types/non_copy_move.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {

class IJEXArrayHolder;

class ReferenceManager::Impl : public non_copy_move {
public:
    // Differential records kept for the recent-only fast collection (a push that reaches
    // this count drops the oldest).
    static constexpr std::size_t MAX_DIFFERENTIAL_GC_COUNT = 3;
    // Objects deleted per batch between deadline checks.
    static constexpr std::uint64_t DELETION_BATCH = 10;
    // Queue size above which a collection gives spare queue storage back.
    static constexpr std::size_t SHRINK_THRESHOLD = 65536;

    // Ascending serial is creation order.
    using HandleTable = jex::HandleTable;
    // Entries leave the table but stay in place until their objects are deleted.
    using DisposalQueue = std::deque<HandleTable::Slot*>;

    struct DifferentialGCRecord {
        Handle::Id lastHandle;
        std::uint64_t changeSerial = 0;
    };
    // First-in first-out queue of the records, never longer than MAX_DIFFERENTIAL_GC_COUNT:
    // it changes on every fast collection, so it lives in place instead of in a deque.
    class DifferentialGCHistory {
    public:
        bool empty() const noexcept { return mSize == 0; }
        std::size_t size() const noexcept { return mSize; }
        const DifferentialGCRecord& front() const noexcept { return mRecords[0]; }
        const DifferentialGCRecord& back() const noexcept { return mRecords[mSize - 1]; }
        void push_back(const DifferentialGCRecord& record) noexcept { mRecords[mSize++] = record; }
        void pop_front() noexcept {
            for (std::size_t i = 1; i < mSize; ++i)
                mRecords[i - 1] = mRecords[i];
            --mSize;
        }

    private:
        std::array<DifferentialGCRecord, MAX_DIFFERENTIAL_GC_COUNT> mRecords{};
        std::size_t mSize = 0;
    };

    // Working state of tri-colour tracing over a snapshot of the table. Entries are
    // numbered by their position in ascending serial; the permanent handle, which has no
    // entry, takes the number after the last. Black (reached and scanned), gray (reached,
    // waiting) and white (unreached) are one colour per number; the gray ones also wait on
    // a stack; edges (holder -> target, one per strong reference) are kept per holder.
    struct TriColorParams {
        enum Colour : std::uint8_t { White, Gray, Black };
        std::vector<std::uint64_t> serials;
        std::vector<Colour> colour;
        std::vector<std::uint32_t> gray;
        std::vector<std::uint32_t> edgeBegin;  // edges of n: edgeTargets[edgeBegin[n] .. edgeBegin[n + 1])
        std::vector<std::uint32_t> edgeTargets;
        std::size_t whiteCount = 0;
        // Scratch of the build: (holder, target) pairs before they are grouped by holder.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    };

    explicit Impl(ReferenceManager& owner);
    virtual ~Impl();

    virtual void dispose();
    virtual std::uint64_t getHandleCount() const;
    virtual std::uint64_t getDisposalQueueCount() const;
    virtual std::uint64_t getRetainedHandleCount() const;
    virtual InstanceCountList getSortedInstanceCountByClassName() const;
    virtual void coreDump(Dump& dump) const;
    std::uint64_t calcObjectCount(const Class& cls) const;

    ReferenceManagerId id() const noexcept { return mId; }
    Handle::Id getPermanentHandle() const noexcept { return mPermanentHandle; }
    Handle::Id makeHandleId(std::uint64_t serial) const noexcept { return Handle::Id(serial, mId); }

    // --- handles ---
    Handle::Id createHandle(IHandleable* object);
    // Whether createHandle throws NewObjectRefused; returns the previous answer.
    bool refuseHandles(bool refuse) noexcept { return std::exchange(mRefusingHandles, refuse); }
    bool refusesHandles() const noexcept { return mRefusingHandles; }
    void destroyHandle(Handle::Id id);
    bool isValidHandle(Handle::Id id) const { return isValidHandle(id.id()); }
    bool isValidHandle(std::uint64_t serial) const { return mHandles.count(serial) != 0; }
    bool isRetainedHandle(Handle::Id id) const { return isRetainedHandle(id.id()); }
    bool isRetainedHandle(std::uint64_t serial) const { return isRetainedHandle(mHandles.find(serial)); }
    bool isRetainedHandle(HandleTable::const_iterator it) const {
        return it != mHandles.end() && it->second.retained();
    }
    std::uint64_t getLocalReferencedCount(Handle::Id id) const { return getLocalReferencedCount(id.id()); }
    std::uint64_t getLocalReferencedCount(std::uint64_t serial) const;
    std::uint64_t getStrongReferencedCount(Handle::Id id) const { return getStrongReferencedCount(id.id()); }
    std::uint64_t getStrongReferencedCount(std::uint64_t serial) const;
    std::uint64_t getWeakReferencedCount(Handle::Id id) const { return getWeakReferencedCount(id.id()); }
    std::uint64_t getWeakReferencedCount(std::uint64_t serial) const;
    bool isHeldByReferences(std::uint64_t serial) const;
    IHandleable* getHandleable(Handle::Id id) const;
    _ref_info* getHandleableData(Handle::Id id) const;

    void appendHandleData(Handle::Id id, const symbol_t& key, std::any&& value);
    const std::any& getHandleData(Handle::Id id, const symbol_t& key) const;
    void removeHandleData(Handle::Id id, const symbol_t& key);

    // --- references (the hot path of the whole runtime: no lookups, no locks) ---
    // Only an entry's first local count and its last make a difference to the collectors
    // (ReferenceManager::holdEntry): the first moves the local serial, which the tracing
    // collector watches; the last either may make the object collectable, or moves the local
    // serial as well.
    void holdEntry(_ref_info* info) noexcept {
        if (info->_localRefCount++ == 0)
            ++mLocalSerial;
    }
    void releaseEntry(_ref_info* info) noexcept {
        if (info->_localRefCount == 0)
            localCountUnderflow();
        if (--info->_localRefCount != 0)
            return;
        if (mayBecomeCollectable(*info)) {
            changed();
            if (mFollowReleases)
                noteReleased(*info);
        } else {
            ++mLocalSerial;
        }
    }
    // Whether an entry that has just lost its last local reference can be what the counting
    // collector takes: one without strong references, or an array holder (its group rule
    // asks for a holder without local references). A strongly held object stays retained, so
    // losing its locals (a callee or a global function taken for one call) leaves the idle
    // answer of fastGC standing; the tracing collector still sees the change.
    bool mayBecomeCollectable(const _ref_info& info) noexcept {
        return info.strongCount() == 0 || asArrayHolder(info._handleable) != nullptr;
    }
    Reference::Id createStrongReference(Handle::Id self, Handle::Id target);
    void destroyStrongReference(Reference::Id id, Handle::Id target);
    Reference::Id createWeakReference(Handle::Id target);
    void destroyWeakReference(Reference::Id id, Handle::Id target);

    // --- the spare (ReferenceManager::keepSpare) ---
    void keepSpare(_ref_info* info) noexcept {
        // A send from a destructor while objects are deleted keeps nothing: disposing may be
        // forcing every entry out.
        if (mCollecting)
            return;
        holdEntry(info);
        releaseSpare();
        mSpare = info;
    }
    _ref_info* takeSpare() noexcept { return std::exchange(mSpare, nullptr); }
    void releaseSpare() noexcept {
        if (_ref_info* spare = takeSpare())
            releaseEntry(spare);
    }
    bool isSpare(const _ref_info& info) const noexcept { return &info == mSpare; }

    // --- disposal ---
    // Runs the object's destroy hook, then moves its entry to the disposal queue.
    bool markAsDisposalHandle(std::uint64_t serial);
    bool markAsDisposalHandle(Handle::Id id);
    // Deletes up to `count` queued objects in marking order; returns how many were taken.
    std::uint64_t destroyDisposalHandle(std::uint64_t count = std::numeric_limits<std::uint64_t>::max());
    void invalidateSerial() noexcept { changed(); }
    // Every change that may give the fast collection work moves the change serial and raises
    // the actor's safe-point flag (ReferenceManager::safePointWorkWaits).
    void changed() noexcept {
        ++mChangeSerial;
        mSafePointWork = true;
    }
    bool& safePointWork() noexcept { return mSafePointWork; }
    void shrinkContainers();
    std::uint64_t changeSerial() const noexcept { return mChangeSerial; }
    // Moved by the inline local reference code of ReferenceManager as well.
    std::uint64_t& localSerial() noexcept { return mLocalSerial; }
    // Read by the inline handle lookup of ReferenceManager.
    const FoundEntry* foundEntries() const noexcept { return mFindCache.data(); }
    const std::uint64_t& eraseSerial() const noexcept { return mEraseSerial; }

    // --- garbage collection ---
    // The interpreter asks after every mutating instruction; mostly no handle was made or
    // changed since the last look and nothing waits for disposal, so there is nothing to do.
    // A look that found so is remembered by the change serial it saw: anything that could
    // give work moves that serial or starts a collection, which forgets the look. Inline, so
    // that the idle answer costs no more than its test.
    GarbageCollectionResult fastGC(bool recentOnly, Deadline deadline) {
        if (recentOnly && !recentWorkLeft())
            return NotCollected;
        return collectFast(recentOnly, deadline);
    }
    // A collection forgets the last idle look; the next safe point looks again.
    void forgetIdleLook() noexcept {
        mIdleSerial = kNoIdleSerial;
        mSafePointWork = true;
    }
    // The idle test of fastGC(true) failed: something changed since the last idle look.
    bool recentWorkLeft() const noexcept { return mIdleSerial != mChangeSerial || logsCollections(); }
    // fastGC past its idle test.
    GarbageCollectionResult collectFast(bool recentOnly, Deadline deadline);
    GarbageCollectionResult fullGC(bool leaveOutPermanentRoot);
    GarbageCollectionResult intermittentGC(Deadline deadline);

    bool markIfNotRetained(bool recentOnly);
    // The counting rule for one entry: marks it when nothing holds it, or when it holds an
    // array group that only holds itself.
    bool markIfCollectable(HandleTable::iterator it);
    bool markIfNotRetainedArray(IJEXArrayHolder* holder, const _ref_info& entry);
    // The object as an array holder, or null. The answer for a class known not to be one is
    // read inline: every last local reference of a strongly held object asks.
    IJEXArrayHolder* asArrayHolder(IHandleable* object) {
        if (!object)
            return nullptr;
        const std::type_info* type = &typeid(*object);
        const std::size_t set = (reinterpret_cast<std::uintptr_t>(type) >> 4) % (mPlainTypes.size() / 2) * 2;
        if (mPlainTypes[set] == type || mPlainTypes[set + 1] == type)
            return nullptr;
        return findArrayHolder(object, set);
    }
    // asArrayHolder past its cache: the cast, remembering a class that is no holder first in
    // its set of two (the one there before moves second).
    IJEXArrayHolder* findArrayHolder(IHandleable* object, std::size_t set);
    // The array-group rule on ids: the holder, its prototype and its elements hold only
    // each other. Marks the whole group when it applies.
    bool markArrayGroupIfUnheld(std::uint64_t holderSerial, const _ref_info& holderEntry,
                                Handle::Id prototype, const std::vector<Handle::Id>& elements);
    bool markIfUnreached(bool leaveOutPermanentRoot);
    std::unique_ptr<TriColorParams> initTriColor(bool leaveOutPermanentRoot) const;
    // initTriColor into an existing state, reusing its storage.
    void buildTriColor(TriColorParams& state, bool leaveOutPermanentRoot) const;
    GarbageCollectionResult markWithTriColor(TriColorParams& state, Deadline deadline) const;
    GarbageCollectionResult sweepWithTriColor(TriColorParams& state);
    bool updateDifferentialGCHistory();
    static bool isTimeout(Deadline deadline);
    bool isValidIntermittentGCState() const noexcept { return mTriColorSerial == anyChangeSerial(); }
    // Moves on every change of the graph, an entry's first and last local counts included (both
    // counters only grow).
    std::uint64_t anyChangeSerial() const noexcept { return mChangeSerial + mLocalSerial; }

protected:
    void checkTag(const Handle::Id& id) const noexcept {
        if (!(id.tag().empty() || id.tag() == mId))
            foreignHandle("id.tag().empty() || id.tag() == mId");
    }
    [[noreturn]] static void foreignHandle(const char* text) noexcept;
    [[noreturn]] static void localCountUnderflow() noexcept;

    // The last step of dispose: everything still in the table goes, held or not.
    void forceDestroyAll();
    _ref_info* find(std::uint64_t serial) const;
    HandleTable::iterator findEntry(std::uint64_t serial);
    // markAsDisposalHandle on an entry already found.
    bool markEntry(HandleTable::iterator it);
    // Marks only an entry that no local reference holds: a destroy hook run earlier in the
    // same sweep may have taken a local reference to it.
    bool markIfNoLocal(std::uint64_t serial);
    // While a collection runs, an entry let go of by a hook or a destructor is noted, and
    // marked as soon as the step that let go of it ends, if nothing holds it then: a chain
    // of objects is freed in one pass instead of one level per pass, and without recursion.
    void noteReleased(const _ref_info& info);
    void followReleases();
    // Drops a suspended tracing state that did not complete; the next intermittent call
    // then starts a new cycle instead of taking the old one for finished.
    void discardTriColor() noexcept;
    // Whether collections write their verbose lines (asked once per collection, and by the
    // idle test of fastGC: inline, one load).
    static bool logsCollections() noexcept { return Log::getLogLevel(LogType::Ref) <= LogLevel::Verbose; }
    void logFinish(const char16_t* what, const char16_t* mode, GarbageCollectionResult result,
                   std::size_t handlesBefore, std::size_t queueBefore) const;
    // Where the recent-only pass starts: the first entry not older than the oldest record.
    HandleTable::iterator recentStart();

    ReferenceManagerId mId;
    bool mCollecting = false;
    // Moves on every change of the table or of a count that may make an object collectable.
    std::uint64_t mChangeSerial = 0;
    std::uint64_t mLocalSerial = 0;
    // The change serial at which fastGC last found nothing to do over the recent entries.
    static constexpr std::uint64_t kNoIdleSerial = ~std::uint64_t(0);
    std::uint64_t mIdleSerial = kNoIdleSerial;
    // Raised with every change (changed()) and by the property observer; lowered by the
    // interpreter before it runs its post-instruction work. Up at first: nothing has looked.
    bool mSafePointWork = true;
    Handle::Id mPermanentHandle;
    // Before the table and the disposal queue, whose entries it holds.
    BlockPool mEntryPool;
    HandleTable mHandles{mEntryPool};
    DisposalQueue mDisposalQueue;
    Handle::Id mLastHandle;
    // Held with a local count while kept.
    _ref_info* mSpare = nullptr;
    DifferentialGCHistory mHistory;
    std::uint64_t mTriColorSerial = 0;
    // Entries found lately (direct-mapped by serial), valid while no entry has been erased.
    mutable std::array<FoundEntry, kFoundEntries> mFindCache{};
    std::uint64_t mEraseSerial = 1;
    std::unique_ptr<TriColorParams> mTriColor;
    // Classes known not to be array holders, by the address of their type information, in
    // sets of two: the counting pass asks this of every held object, and a dynamic cast costs
    // more than the rest of the pass; with one slot per address, two busy classes that met in
    // it (a sheet and its events) took turns and cast on every event. A stale slot can only
    // skip an array group that tracing then collects.
    std::array<const std::type_info*, 64> mPlainTypes{};
    // The serial whose object destroyDisposalHandle is deleting: that object's destructor
    // releases its handle, which is known to be gone already.
    std::uint64_t mDeletingSerial = 0;
    // The items of handles that have any (appendHandleData), by serial: few objects carry any,
    // so the table's entries keep no room for them. An entry's items go with the entry.
    std::unordered_map<std::uint64_t, std::unordered_map<symbol_t, std::any>> mHandleData;
    void forgetHandleData(std::uint64_t serial) {
        if (!mHandleData.empty())
            mHandleData.erase(serial);
    }
    // Serials noted by noteReleased, waiting for followReleases.
    std::vector<std::uint64_t> mReleased;
    // Set while a NoNewObjects scope lives: createHandle throws.
    bool mRefusingHandles = false;
    bool mFollowReleases = false;
    bool mFollowingReleases = false;
};

inline ReferenceManager::GarbageCollectionResult ReferenceManager::fastRecentGC() {
    return mImpl->fastGC(true, Deadline::max());
}

inline bool ReferenceManager::recentWorkLeft() const { return mImpl->recentWorkLeft(); }

} // namespace jex
