#pragma once

// The three ways to hold a script object. Code never keeps a raw object pointer across
// anything that may collect garbage:
//   Local  - for the stack and for values; every live one makes its object a root, by the
//            count it holds on the object's entry.
//   Strong - owned by another object (its holder); the edge the collector traces.
//   Weak   - keeps nothing alive; resolves to a local reference while the target lives.
// All counting happens in the target's entry in its ReferenceManager, on the thread of
// the actor that owns the manager.

#include <jexrt/runtime/reference_manager.h>

#include <jex/types/assert.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace jex::Reference {

namespace detail {

template <typename T, typename = void>
struct can_static_downcast : std::false_type {};
template <typename T>
struct can_static_downcast<T, std::void_t<decltype(static_cast<T*>(std::declval<IHandleable*>()))>>
    : std::true_type {};

// Downcasts from the entry's object; interfaces outside the IHandleable line are cross-cast.
template <typename T>
T* objectAs(IHandleable* object) noexcept {
    if constexpr (std::is_same_v<T, IHandleable> || can_static_downcast<T>::value)
        return static_cast<T*>(object);
    else
        return dynamic_cast<T*>(object);
}

// The fatal end of dereferencing a reference without object, with the current stack.
[[noreturn]] void nullDereference(const Handle::Id& target, const char* file, int line) noexcept;
// Checked construction from a handle of a manager that is gone: warns, once per call.
void warnReleasedManager(const Handle::Id& target);
// The creator's release of the construction's count on a new object's entry.
void releaseCreationHold(_ref_info* info, const char* file, int line) noexcept;

// A dead reference (one made for a handle without an entry) points at an entry of its own
// that only names the handle: no object, no manager, shared by the reference's copies and
// counted in its local count. Nothing ties a dead reference to its actor's thread, so that
// count moves atomically; dead references are rare, live ones never come here. Like a
// table's entry, it lies right behind its serial.
struct DeadRecord {
    std::uint64_t serial;
    alignas(_ref_info) unsigned char entry[sizeof(_ref_info)];
    ReferenceManagerId manager;
};
_ref_info* makeDeadRecord(const Handle::Id& target);
inline void retainDeadRecord(_ref_info* dead) noexcept {
    __atomic_fetch_add(&dead->_localRefCount, 1, __ATOMIC_RELAXED);
}
void releaseDeadRecord(_ref_info* dead) noexcept;
inline const DeadRecord* deadRecordOf(const _ref_info* dead) noexcept {
    return reinterpret_cast<const DeadRecord*>(reinterpret_cast<const unsigned char*>(dead) -
                                               offsetof(DeadRecord, entry));
}

} // namespace detail

// One word: the address of the target's entry, whose local count it holds (live), or of a
// dead record with the low bit set (dead: non-empty, no object), or null (empty). A copy
// counts on the entry and issues no id; the handle id comes from the entry.
template <typename T>
class Local {
public:
    using element_type = T;

    Local() noexcept = default;

    // Checked: a handle of a manager that no longer exists gives an empty reference and a
    // warning. A handle without an entry gives a dead reference (non-empty, no object).
    explicit Local(Handle::Id target) {
        if (target.empty())
            return;
        if (!ReferenceManager::isValidReferenceManagerId(target.tag())) {
            detail::warnReleasedManager(target);
            return;
        }
        take(target, manager(target)->getHandleableData(target));
    }

    // Unchecked: the handle's manager must exist. A null entry is looked up.
    Local(Handle::Id target, _ref_info* info) { assign(target, info); }

    Local(const Local& other) { copyFrom(other); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Local(const Local<U>& other) {
        copyFrom(other);
    }

    Local(Local&& other) noexcept : mBits(std::exchange(other.mBits, 0)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Local(Local<U>&& other) noexcept : mBits(std::exchange(other.mBits, 0)) {}

    ~Local() { reset(); }

    Local& operator=(const Local& other) {
        if (this != &other) {
            reset();
            copyFrom(other);
        }
        return *this;
    }

    Local& operator=(Local&& other) noexcept {
        if (this != &other) {
            reset();
            mBits = std::exchange(other.mBits, 0);
        }
        return *this;
    }

    // Releases the current reference, then takes one on `target` (a null entry is looked up).
    void assign(Handle::Id target, _ref_info* info) {
        reset();
        if (target.empty())
            return;
        JEX_ASSERT(target.tag().tag() != nullptr);
        take(target, info ? info : manager(target)->getHandleableData(target));
    }

    void reset() noexcept {
        if (!mBits)
            return;
        // A dead reference holds no count of a manager, which may be gone.
        if (mBits & kDead)
            detail::releaseDeadRecord(record());
        else
            manager(*record())->releaseEntry(record());
        mBits = 0;
    }

    T* get() const noexcept {
        _ref_info* info = record();
        return info ? detail::objectAs<T>(info->_handleable) : nullptr;
    }
    T* operator->() const noexcept { return ptr(__FILE__, __LINE__); }
    T& operator*() const noexcept { return *ptr(__FILE__, __LINE__); }
    explicit operator bool() const noexcept { return get() != nullptr; }

    bool empty() const noexcept { return mBits == 0; }
    Handle::Id handleId() const noexcept {
        if (!mBits)
            return Handle::Id();
        const _ref_info* info = record();
        return Handle::Id(serialOf(*info), mBits & kDead ? detail::deadRecordOf(info)->manager : info->_manager->id());
    }
    // The target's entry, whose count this reference holds; null when empty or dead.
    _ref_info* entry() const noexcept { return mBits & kDead ? nullptr : record(); }

    // A reference to `held`'s target that holds no count of its own, for a holder that `held`
    // outlives (a frame's target that its calling frame holds). Its holder gives it up with
    // `forget`: reset, assigned over or destroyed while it refers, it would release a count
    // it never took.
    static Local uncounted(const Local& held) noexcept {
        Local ref;
        ref.mBits = held.mBits;
        return ref;
    }
    // Empties an uncounted reference without releasing anything.
    void forget() noexcept { mBits = 0; }

    // A reference to the same target as a U, empty when the object is not a U.
    template <typename U>
    Local<U> cast() const {
        const _ref_info* info = record();
        if (!dynamic_cast<U*>(info ? info->_handleable : nullptr))
            return Local<U>();
        Local<U> result;
        result.copyFrom(*this);
        return result;
    }

    // Makes an object from native code: constructs it (its constructor registers the
    // handle and the creation hold), takes the first local reference, drops the hold
    // and tells the object it is instanced.
    template <typename... Args>
    static Local make(Args&&... args) {
        T* object = new T(std::forward<Args>(args)...);
        IHandleable* handleable = object;
        Local ref(handleable->handleId(), nullptr);
        detail::releaseCreationHold(ref.entry(), __FILE__, __LINE__);
        handleable->onHandleInstanced();
        return ref;
    }

private:
    template <typename U>
    friend class Local;
    template <typename U>
    friend class Strong;

    static constexpr std::uintptr_t kDead = 1;

    static ReferenceManager* manager(const Handle::Id& id) noexcept { return id.tag().tag(); }
    static ReferenceManager* manager(const _ref_info& info) noexcept { return info._manager; }

    _ref_info* record() const noexcept { return reinterpret_cast<_ref_info*>(mBits & ~kDead); }

    void take(const Handle::Id& target, _ref_info* info) {
        if (info) {
            manager(target)->holdEntry(info);
            mBits = reinterpret_cast<std::uintptr_t>(info);
        } else {
            mBits = reinterpret_cast<std::uintptr_t>(detail::makeDeadRecord(target)) | kDead;
        }
    }

    template <typename U>
    void copyFrom(const Local<U>& other) noexcept {
        if (!other.mBits)
            return;
        if (other.mBits & kDead)
            detail::retainDeadRecord(other.record());
        else
            manager(*other.record())->holdEntry(other.record());
        mBits = other.mBits;
    }

    T* ptr(const char* file, int line) const noexcept {
        T* object = get();
        if (!object)
            detail::nullDereference(handleId(), file, line);
        return object;
    }

    std::uintptr_t mBits = 0;
};
static_assert(sizeof(Local<IHandleable>) == sizeof(void*), "a local reference is one word");

template <typename T>
class Strong {
public:
    Strong() noexcept = default;
    Strong(Handle::Id self, Handle::Id target) { assign(self, target); }
    Strong(const Strong&) = delete;
    Strong& operator=(const Strong&) = delete;
    Strong(Strong&& other) noexcept { stealFrom(other); }
    Strong& operator=(Strong&& other) noexcept {
        if (this != &other) {
            reset();
            stealFrom(other);
        }
        return *this;
    }
    ~Strong() { reset(); }

    // Releases the current reference, then, for a non-empty target, records one from the
    // holder `self`, which must belong to the target's manager.
    void assign(Handle::Id self, Handle::Id target) {
        reset();
        if (target.empty())
            return;
        JEX_ASSERT(!self.empty());
        JEX_ASSERT_X(self.tag() == target.tag(),
                     "異なるReferenceManagerに所属するオブジェクト間で強参照を作成しようとしました");
        JEX_ASSERT(target.tag().tag() != nullptr);
        mReferenceId = target.tag().tag()->createStrongReference(self, target);
        mSerial = target.id();
        mManager = target.tag().tag();
    }

    void reset() noexcept {
        if (mSerial == 0)
            return;
        JEX_ASSERT(mManager != nullptr);
        mManager->destroyStrongReference(mReferenceId, handleId());
        mReferenceId = Id();
        mSerial = 0;
        mManager = nullptr;
    }

    // Dead when the target is gone. The one test for empty: a held target's manager exists.
    Local<T> toLocal() const {
        Local<T> ref;
        if (mSerial != 0) {
            const Handle::Id target(mSerial, mManager->id());
            ref.take(target, mManager->getHandleableData(target));
        }
        return ref;
    }

    bool empty() const noexcept { return mSerial == 0; }
    Handle::Id handleId() const noexcept {
        return mSerial == 0 ? Handle::Id() : Handle::Id(mSerial, mManager->id());
    }
    Id referenceId() const noexcept { return mReferenceId; }

private:
    void stealFrom(Strong& other) noexcept {
        mReferenceId = std::exchange(other.mReferenceId, Id());
        mSerial = std::exchange(other.mSerial, 0);
        mManager = std::exchange(other.mManager, nullptr);
    }

    Id mReferenceId;
    // The target's handle, kept as its serial and its manager: the manager outlives every
    // strong reference into it (releasing one calls it), so the handle's manager id is read
    // from the manager itself rather than carried in every stored value. The holder is
    // recorded with the reference in the target's manager, which alone needs it.
    std::uint64_t mSerial = 0;
    ReferenceManager* mManager = nullptr;
};

// The counted part of a weak reference: its id and the target's serial, without the target's
// manager, which the holder keeps and passes in. A Weak carries the manager's id beside it; a
// script object's link to its parent, which belongs to the object's own manager, keeps none.
// Its holder releases it: it has no manager to release it with on its own.
class WeakLink {
public:
    WeakLink() noexcept = default;
    WeakLink(const WeakLink&) = delete;
    WeakLink& operator=(const WeakLink&) = delete;
    WeakLink(WeakLink&& other) noexcept
        : mReferenceId(std::exchange(other.mReferenceId, Id())), mSerial(std::exchange(other.mSerial, 0)) {}
    // Only into an empty link: a counted one would keep its target's count for good.
    WeakLink& operator=(WeakLink&& other) noexcept {
        JEX_ASSERT(mSerial == 0);
        mReferenceId = std::exchange(other.mReferenceId, Id());
        mSerial = std::exchange(other.mSerial, 0);
        return *this;
    }

    bool empty() const noexcept { return mSerial == 0; }
    std::uint64_t serial() const noexcept { return mSerial; }
    Id referenceId() const noexcept { return mReferenceId; }
    // The target's handle, with the id of the manager it belongs to.
    Handle::Id handleId(ReferenceManagerId manager) const noexcept {
        return mSerial == 0 ? Handle::Id() : Handle::Id(mSerial, manager);
    }

    // Counts a weak reference to the non-empty target in its manager; the link must be empty.
    void take(Handle::Id target) {
        JEX_ASSERT(mSerial == 0 && target.tag().tag() != nullptr);
        mReferenceId = target.tag().tag()->createWeakReference(target);
        mSerial = target.id();
    }
    // Gives the count back to the target's manager, which must exist, and empties the link.
    void release(ReferenceManagerId manager) noexcept {
        if (mSerial == 0)
            return;
        JEX_ASSERT(manager.tag() != nullptr);
        manager.tag()->destroyWeakReference(mReferenceId, handleId(manager));
        forget();
    }
    // Empties the link without giving anything back (its manager is gone).
    void forget() noexcept {
        mReferenceId = Id();
        mSerial = 0;
    }

private:
    Id mReferenceId;
    std::uint64_t mSerial = 0;
};

template <typename T>
class Weak {
public:
    Weak() noexcept = default;
    explicit Weak(Handle::Id target) { assign(target); }
    template <typename U>
    explicit Weak(const Local<U>& local) {
        assign(local);
    }
    Weak(const Weak&) = delete;
    Weak& operator=(const Weak&) = delete;
    Weak(Weak&& other) noexcept { stealFrom(other); }
    Weak& operator=(Weak&& other) noexcept {
        if (this != &other) {
            reset();
            stealFrom(other);
        }
        return *this;
    }
    ~Weak() { reset(); }

    void assign(Handle::Id target) {
        reset();
        if (target.empty())
            return;
        mLink.take(target);
        mManager = target.tag();
    }

    // Follows the local reference: empty releases, the same target keeps what is held.
    template <typename U>
    void assign(const Local<U>& local) {
        if (local.empty())
            reset();
        else if (local.handleId() != handleId())
            assign(local.handleId());
    }

    // A weak reference may outlive its manager (it keeps nothing alive), so the release
    // only reaches a manager that still exists.
    void reset() noexcept {
        if (mLink.empty())
            return;
        JEX_ASSERT(mManager.tag() != nullptr);
        if (ReferenceManager::isValidReferenceManagerId(mManager))
            mLink.release(mManager);
        else
            mLink.forget();
        mManager = ReferenceManagerId();
    }

    // A live reference while the target lives; dead (false, same handle) once collected;
    // empty with a warning when the manager is gone.
    Local<T> toLocal() const { return Local<T>(handleId()); }

    bool empty() const noexcept { return mLink.empty(); }
    Handle::Id handleId() const noexcept { return mLink.handleId(mManager); }
    Id referenceId() const noexcept { return mLink.referenceId(); }

private:
    void stealFrom(Weak& other) noexcept {
        mLink = std::move(other.mLink);
        mManager = std::exchange(other.mManager, ReferenceManagerId());
    }

    WeakLink mLink;
    ReferenceManagerId mManager;
};

static_assert(sizeof(Strong<IHandleable>) == 3 * sizeof(void*), "a child's entry and a stored value hold one");
static_assert(sizeof(WeakLink) == 2 * sizeof(void*), "an object's parent link is one");

} // namespace jex::Reference
