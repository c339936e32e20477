#pragma once

#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/handleable.h>
#include <jexrt/runtime/strong_ref_map.h>

#include <jex/types/non_copy_move.h>
#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {

class Class;
class Dump;

namespace Reference {
template <typename T>
class Local;
template <typename T>
class Strong;
template <typename T>
class Weak;
class WeakLink;
} // namespace Reference

// The manager's entry for one live handle. Its address is stable from registration
// until the manager frees it, so a local reference is a pointer to it. An entry lies in the
// manager's table right behind its serial (serialOf), which is how the entry knows its handle
// without a copy of it. Its strong and weak references are counted in place: making the first
// of either allocates nothing.
struct _ref_info {
    // May be null: a handle registered without an object.
    IHandleable* _handleable = nullptr;
    // The manager whose table holds the entry: where a local reference gives its count back.
    ReferenceManager* _manager = nullptr;
    // Live local references, plus the creation hold until the creator drops it. Both counts
    // share one word, as every object has an entry: 2^32 references to one object would take
    // tens of gigabytes of references.
    std::uint32_t _localRefCount = 0;
    std::uint32_t _weakRefCount = 0;
    // Strong reference id -> serial of the reference's holder.
    StrongRefMap _strongRefs;

    std::uint64_t strongCount() const noexcept { return _strongRefs.size(); }
    std::uint64_t weakCount() const noexcept { return _weakRefCount; }
    // Kept by the reference-count pass: some local or strong reference points here.
    bool retained() const noexcept { return _localRefCount > 0 || strongCount() > 0; }
};
static_assert(sizeof(_ref_info) == 8 * sizeof(void*), "every object has an entry: keep it at a cache line");

// The serial of an entry: the word right before it, where the manager's table (HandleTable)
// keeps it.
inline std::uint64_t serialOf(const _ref_info& info) noexcept {
    std::uint64_t serial;
    std::memcpy(&serial, reinterpret_cast<const unsigned char*>(&info) - sizeof serial, sizeof serial);
    return serial;
}

// What creating a handle throws while its manager refuses new handles (NoNewObjects).
class NewObjectRefused : public std::exception {
public:
    const char* what() const noexcept override;
};

// Owner of the script objects of one actor: registers them under handles, counts their
// local, strong and weak references, collects garbage and deletes objects. Used only on
// the owning actor's thread; only the id counters and the registry of live managers are
// shared between threads.
class ReferenceManager : public non_copy_move {
public:
    class Impl;

    enum GarbageCollectionResult : int {
        NotCollected = 0,
        Collected = 1,
        TimedOut = 2,
        Skipped = 3,
    };
    // The maximum time point means "no deadline".
    using Deadline = std::chrono::steady_clock::time_point;

    ReferenceManager();
    virtual ~ReferenceManager();

    ReferenceManagerId id() const noexcept { return mId; }
    // True while a manager with that number exists; safe from any thread.
    static bool isValidReferenceManagerId(ReferenceManagerId id);

    // A handle without an entry whose strong references are roots of tracing.
    Handle::Id getPermanentHandle() const;
    Handle::Id createHandle(IHandleable* object);
    void destroyHandle(Handle::Id id);
    bool isValidHandle(Handle::Id id) const;
    bool isRetainedHandle(Handle::Id id) const;

    // Keeps the first item given for a key.
    void appendHandleData(Handle::Id id, const symbol_t& key, std::any&& value);
    // The item, or one static empty value.
    const std::any& getHandleData(Handle::Id id, const symbol_t& key) const;
    void removeHandleData(Handle::Id id, const symbol_t& key);

    std::uint64_t getHandleCount() const;
    std::uint64_t getDisposalQueueCount() const;
    std::uint64_t getLocalReferencedCount(Handle::Id id) const;
    std::uint64_t getStrongReferencedCount(Handle::Id id) const;
    std::uint64_t getWeakReferencedCount(Handle::Id id) const;
    // Whether any strong or weak reference points here (one lookup for both counts).
    bool isHeldByReferences(Handle::Id id) const;

    // The entry of a handle of this manager; null for another manager's handle or one without
    // an entry. It stays in place while its object lives.
    _ref_info* entryOf(Handle::Id id) const { return id.tag() == mId ? getHandleableData(id) : nullptr; }
    // A local count on a live object's entry: what a local reference holds, and what a script
    // call holds its callee with while the callee's frame runs. Both are inline, as every copy
    // of a local reference takes one and gives it back. Only an entry's first local count and
    // its last make a difference to the collectors: the first may make a root of an object the
    // tracing collector saw without one, so it moves the local serial, which that collector
    // watches; giving back the last, which may make the object collectable, goes to the
    // implementation. Counts in between change no root, and touch nothing but the entry.
    void holdEntry(_ref_info* info) noexcept {
        if (info->_localRefCount++ == 0)
            ++*mLocalSerial;
    }
    void releaseEntry(_ref_info* info) noexcept {
        if (info->_localRefCount > 1) {
            --info->_localRefCount;
            return;
        }
        releaseLastEntry(info);
    }

    // One object that nothing references any longer, kept by its maker to stand for the next
    // new object of its kind (an event once sent): the manager holds it with a local count,
    // and the counts, statistics and dumps below leave it out, as they would leave out the
    // object gone that it stands for. A second spare takes the first one's place; disposing
    // the manager lets it go first. The entry must be this manager's and its object must hold
    // nothing that a new one would not.
    void keepSpare(_ref_info* info) noexcept;
    // The spare's entry, whose local count the caller takes over; null when there is none.
    _ref_info* takeSpare() noexcept;

    // Statistics for diagnostics and the application class's hidden counters, the spare left
    // out. Entries held by a local or a strong reference.
    std::uint64_t getRetainedHandleCount() const;
    // Retained script objects of cls or of a class derived from it.
    std::uint64_t calcObjectCount(const Class& cls) const;
    // Entries per class name (the empty name for entries that are no script object),
    // largest count first.
    using InstanceCountList = std::vector<std::pair<qname_t, std::uint64_t>>;
    InstanceCountList getSortedInstanceCountByClassName();
    // The object section of a core dump: every script object in the table writes itself, in
    // ascending serial, until the section has taken kDumpObjectBytes; the log tells how many
    // objects were left out.
    void coreDump(Dump& dump) const;
    static constexpr std::uint64_t kDumpObjectBytes = std::uint64_t(8) << 20;

    // While one lives, the manager makes no handle: a new object fails with NewObjectRefused
    // as it is made. A core dump reads every object as it is; a value that reading would make
    // (a getter that answers with a new object) is left out rather than made.
    bool refusesNewObjects() const noexcept;
    class NoNewObjects : public non_copy_move {
    public:
        explicit NoNewObjects(ReferenceManager& manager);
        ~NoNewObjects();

    private:
        ReferenceManager& mManager;
        const bool mOuter;
    };

    // Reference counting only, optionally over recently created objects; deletion stops
    // at the deadline.
    GarbageCollectionResult fastGC(bool recentOnly, Deadline deadline = Deadline::max());
    // fastGC(true) as the interpreter asks after every mutating instruction: inline, defined
    // with the implementation's class (reference_manager_impl.h), as it is mostly idle.
    inline GarbageCollectionResult fastRecentGC();
    // Whether fastRecentGC would look at anything now.
    inline bool recentWorkLeft() const;

    // The actor's safe-point flag: whether the post-instruction work of its interpreters (the
    // fast collection, reflection of changed properties) may find something to do. Raised by
    // every change of the reference graph that the fast collection looks at and by the
    // property observer when it records a change; lowered by the interpreter before it runs
    // that work, and raised again while work is left. One test then spares the idle checks
    // of both after every mutating instruction. Used on the actor's thread only.
    bool safePointWorkWaits() const noexcept { return *mSafePointWork; }
    void raiseSafePointWork() noexcept { *mSafePointWork = true; }
    void lowerSafePointWork() noexcept { *mSafePointWork = false; }
    // Both passes until nothing more is found; never TimedOut.
    GarbageCollectionResult fullGC(bool leaveOutPermanentRoot);
    // Tracing in slices that survive between calls while nothing changes.
    GarbageCollectionResult intermittentGC(Deadline deadline);

    void dispose();

protected:
    // For subclasses that install their own implementation.
    explicit ReferenceManager(std::shared_ptr<Impl> impl);

    Impl& impl() const noexcept { return *mImpl; }

    IHandleable* getHandleable(Handle::Id id) const;
    // A reference made from a handle asks this: an entry found lately answers inline.
    _ref_info* getHandleableData(Handle::Id id) const {
        const FoundEntry& found = mFound[id.id() % kFoundEntries];
        if (found.serial == id.id() && found.eraseSerial == *mEraseSerial && id.tag() == mId)
            return found.info;
        return findHandleableData(id);
    }

    Reference::Id createStrongReference(Handle::Id self, Handle::Id target);
    void destroyStrongReference(Reference::Id id, Handle::Id target);
    Reference::Id createWeakReference(Handle::Id target);
    void destroyWeakReference(Reference::Id id, Handle::Id target);

public:
    // Entries found lately, direct-mapped by serial; valid while no entry has been erased
    // since (entries stay in place until then). Kept by the implementation.
    struct FoundEntry {
        std::uint64_t serial = 0;
        std::uint64_t eraseSerial = 0;
        _ref_info* info = nullptr;
    };
    static constexpr std::size_t kFoundEntries = 64;

private:
    template <typename T>
    friend class Reference::Local;
    template <typename T>
    friend class Reference::Strong;
    template <typename T>
    friend class Reference::Weak;
    friend class Reference::WeakLink;

    void releaseLastEntry(_ref_info* info) noexcept;
    _ref_info* findHandleableData(Handle::Id id) const;

    std::shared_ptr<Impl> mImpl;
    ReferenceManagerId mId;
    // The implementation's local serial, found entries, erase serial and safe-point flag.
    std::uint64_t* mLocalSerial;
    const FoundEntry* mFound;
    const std::uint64_t* mEraseSerial;
    bool* mSafePointWork;
};

} // namespace jex
