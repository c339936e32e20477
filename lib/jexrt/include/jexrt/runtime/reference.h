#pragma once

// The three ways to hold a script object. Code never keeps a raw object pointer across
// anything that may collect garbage:
//   Local  - for the stack and for values; every live one makes its object a root.
//   Strong - owned by another object (its holder); the edge the collector traces.
//   Weak   - keeps nothing alive; resolves to a local reference while the target lives.
// All counting happens in the target's entry in its ReferenceManager, on the thread of
// the actor that owns the manager.

#include <jexrt/runtime/reference_manager.h>

#include <jex/types/assert.h>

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

} // namespace detail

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

    Local(Local&& other) noexcept { stealFrom(other); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Local(Local<U>&& other) noexcept {
        stealFrom(other);
    }

    ~Local() { reset(); }

    Local& operator=(const Local& other) {
        if (this != &other) {
            reset();
            copyFrom(other);
        }
        return *this;
    }

    Local& operator=(Local&& other) noexcept {
        if (this == &other || (!empty() && mReferenceId == other.mReferenceId))
            return *this;
        reset();
        stealFrom(other);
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
        if (mTarget.empty())
            return;
        JEX_ASSERT(mTarget.tag().tag() != nullptr);
        // A dead reference holds no count, so its manager is not touched (it may be gone).
        if (mInfo)
            manager(mTarget)->destroyLocalReference(mReferenceId, mInfo);
        mReferenceId = Id();
        mTarget = Handle::Id();
        mInfo = nullptr;
    }

    T* get() const noexcept { return mInfo ? detail::objectAs<T>(mInfo->_handleable) : nullptr; }
    T* operator->() const noexcept { return ptr(__FILE__, __LINE__); }
    T& operator*() const noexcept { return *ptr(__FILE__, __LINE__); }
    explicit operator bool() const noexcept { return get() != nullptr; }

    bool empty() const noexcept { return mTarget.empty(); }
    Handle::Id handleId() const noexcept { return mTarget; }
    Id referenceId() const noexcept { return mReferenceId; }

    // A reference to the same target as a U, empty when the object is not a U.
    template <typename U>
    Local<U> cast() const {
        if (!dynamic_cast<U*>(static_cast<IHandleable*>(mInfo ? mInfo->_handleable : nullptr)))
            return Local<U>();
        return Local<U>(mTarget, mInfo);
    }

    // Makes an object from native code: constructs it (its constructor registers the
    // handle and the creation hold), takes the first local reference, drops the hold
    // and tells the object it is instanced.
    template <typename... Args>
    static Local make(Args&&... args) {
        T* object = new T(std::forward<Args>(args)...);
        IHandleable* handleable = object;
        Local ref(handleable->handleId(), nullptr);
        detail::releaseCreationHold(ref.mInfo, __FILE__, __LINE__);
        handleable->onHandleInstanced();
        return ref;
    }

private:
    template <typename U>
    friend class Local;

    static ReferenceManager* manager(const Handle::Id& id) noexcept { return id.tag().tag(); }

    void take(const Handle::Id& target, _ref_info* info) {
        mReferenceId = info ? manager(target)->createLocalReference(info) : issueId();
        mTarget = target;
        mInfo = info;
    }

    template <typename U>
    void copyFrom(const Local<U>& other) {
        if (!other.mTarget.empty())
            take(other.mTarget, other.mInfo);
    }

    template <typename U>
    void stealFrom(Local<U>& other) noexcept {
        mReferenceId = std::exchange(other.mReferenceId, Id());
        mTarget = std::exchange(other.mTarget, Handle::Id());
        mInfo = std::exchange(other.mInfo, nullptr);
    }

    T* ptr(const char* file, int line) const noexcept {
        T* object = get();
        if (!object)
            detail::nullDereference(mTarget, file, line);
        return object;
    }

    Id mReferenceId;
    Handle::Id mTarget;
    _ref_info* mInfo = nullptr;
};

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
        mTarget = target;
    }

    void reset() noexcept {
        if (mTarget.empty())
            return;
        JEX_ASSERT(mTarget.tag().tag() != nullptr);
        mTarget.tag().tag()->destroyStrongReference(mReferenceId, mTarget);
        mReferenceId = Id();
        mTarget = Handle::Id();
    }

    // Dead when the target is gone.
    Local<T> toLocal() const { return Local<T>(mTarget, nullptr); }

    bool empty() const noexcept { return mTarget.empty(); }
    Handle::Id handleId() const noexcept { return mTarget; }
    Id referenceId() const noexcept { return mReferenceId; }

private:
    void stealFrom(Strong& other) noexcept {
        mReferenceId = std::exchange(other.mReferenceId, Id());
        mTarget = std::exchange(other.mTarget, Handle::Id());
    }

    Id mReferenceId;
    // The holder is recorded with the reference in the target's manager, which alone needs it.
    Handle::Id mTarget;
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
        JEX_ASSERT(target.tag().tag() != nullptr);
        mReferenceId = target.tag().tag()->createWeakReference(target);
        mTarget = target;
    }

    // Follows the local reference: empty releases, the same target keeps what is held.
    template <typename U>
    void assign(const Local<U>& local) {
        if (local.empty())
            reset();
        else if (local.handleId() != mTarget)
            assign(local.handleId());
    }

    // A weak reference may outlive its manager (it keeps nothing alive), so the release
    // only reaches a manager that still exists.
    void reset() noexcept {
        if (mTarget.empty())
            return;
        JEX_ASSERT(mTarget.tag().tag() != nullptr);
        if (ReferenceManager::isValidReferenceManagerId(mTarget.tag()))
            mTarget.tag().tag()->destroyWeakReference(mReferenceId, mTarget);
        mReferenceId = Id();
        mTarget = Handle::Id();
    }

    // A live reference while the target lives; dead (false, same handle) once collected;
    // empty with a warning when the manager is gone.
    Local<T> toLocal() const { return Local<T>(mTarget); }

    bool empty() const noexcept { return mTarget.empty(); }
    Handle::Id handleId() const noexcept { return mTarget; }
    Id referenceId() const noexcept { return mReferenceId; }

private:
    void stealFrom(Weak& other) noexcept {
        mReferenceId = std::exchange(other.mReferenceId, Id());
        mTarget = std::exchange(other.mTarget, Handle::Id());
    }

    Id mReferenceId;
    Handle::Id mTarget;
};

} // namespace jex::Reference
