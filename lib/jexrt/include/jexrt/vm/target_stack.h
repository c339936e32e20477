#pragma once

// A frame's stack of target objects, innermost last. Almost every activation has one target
// for its whole life: it lies in the stack itself, so that opening and closing a call's frame
// touch no container. Targets pushed above it go to a vector that the frame's storage lends.
// Entries are released first to last, as a vector's are.

#include <jexrt/runtime/reference.h>

#include <jex/types/non_copy_move.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace jex {
class IJEXObject;
} // namespace jex

namespace jex::vm {

class TargetStack : public non_copy_move {
public:
    using ObjectRef = Reference::Local<IJEXObject>;

    // `more` holds the entries above the first one, and is empty while the stack is.
    explicit TargetStack(std::vector<ObjectRef>& more) noexcept : mMore(more) {}

    bool empty() const noexcept { return mTop == nullptr; }
    std::size_t size() const noexcept { return mTop ? 1 + mMore.size() : 0; }

    // These three ask for an entry that the stack has.
    ObjectRef& back() noexcept { return *mTop; }
    const ObjectRef& back() const noexcept { return *mTop; }
    ObjectRef& front() noexcept { return mFirst; }
    const ObjectRef& front() const noexcept { return mFirst; }
    ObjectRef& operator[](std::size_t index) noexcept { return index == 0 ? mFirst : mMore[index - 1]; }
    const ObjectRef& operator[](std::size_t index) const noexcept {
        return index == 0 ? mFirst : mMore[index - 1];
    }

    // A new empty entry on top; std::bad_alloc, with nothing changed, when there is no room.
    ObjectRef& emplace_back() {
        if (!mTop)
            return *(mTop = &mFirst);
        mMore.emplace_back();
        return *(mTop = &mMore.back());
    }
    void push_back(const ObjectRef& target) { emplace_back() = target; }
    void push_back(ObjectRef&& target) { emplace_back() = std::move(target); }
    void pop_back() noexcept {
        if (mTop == &mFirst) {
            mFirst.reset();
            mTop = nullptr;
            return;
        }
        mMore.pop_back();
        mTop = mMore.empty() ? &mFirst : &mMore.back();
    }
    void clear() noexcept {
        if (!mTop)
            return;
        mFirst.reset();
        if (!mMore.empty())
            mMore.clear();
        mTop = nullptr;
    }
    // Fewer entries drop the top ones; more add empty entries.
    void resize(std::size_t count) {
        while (size() > count)
            pop_back();
        while (size() < count)
            emplace_back();
    }

private:
    ObjectRef mFirst;
    std::vector<ObjectRef>& mMore;
    ObjectRef* mTop = nullptr; // the innermost entry: the first, the vector's last, or none
};

} // namespace jex::vm
