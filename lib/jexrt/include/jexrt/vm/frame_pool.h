#pragma once

// The storage that finished frames of one actor leave for the next ones: a script call reuses
// the vector of nested targets of an earlier frame instead of allocating it anew, and opens its
// variables and evaluation stack in the actor's value region, which the pool hands out. The
// vector comes back empty with its capacity kept. Native calls borrow the argument list of their
// nesting level from it in the same way. Owned by the actor's engine; used on the actor's
// thread only, so it takes no lock.

#include <jexrt/vm/stack_frame.h>
#include <jexrt/vm/value_region.h>

#include <jexrt/runtime/actor_context.h>

#include <jex/types/non_copy_move.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace jex {
class ClassManager;
} // namespace jex

namespace jex::vm {

class Window;

class FramePool : public non_copy_move {
public:
    // Storage that one unusual frame grew to is given back to the heap rather than kept.
    static constexpr std::size_t kLargestKeptCells = 1024;

    // `region` outlives the pool and every frame it lends to.
    explicit FramePool(ValueRegion& region);
    ~FramePool();

    // The region of the actor's variables and evaluation stacks.
    ValueRegion& region() noexcept { return mRegion; }
    // The actor's calls in one window of that region (src/vm/window.h).
    Window& window() noexcept { return *mWindow; }
    // The class manager of the actor `context`, whose generation a typed variable asks at its
    // first store in each activation: found once (the service lookup is out of line).
    const ClassManager& classManager(const ActorContext& context) {
        if (!mClasses)
            mClasses = &context.classManager();
        return *mClasses;
    }

    // The storage of an earlier frame, when one is kept, else a new one: its stack empty.
    std::unique_ptr<StackFrame::Storage> lend() {
        if (mKept.empty())
            return std::make_unique<StackFrame::Storage>();
        std::unique_ptr<StackFrame::Storage> storage = std::move(mKept.back());
        mKept.pop_back();
        return storage;
    }
    // Empties an ending frame's storage and keeps it unless enough is kept or it grew large.
    // Inline: every script call ends here.
    [[gnu::always_inline]] void takeBack(std::unique_ptr<StackFrame::Storage>&& storage) noexcept {
        StackFrame::Storage& s = *storage;
        if (mKept.size() == kKeptStorages || s.moreTargets.capacity() > kLargestKeptCells) {
            drop(std::move(storage));
            return;
        }
        // Emptied by its frame. Reserved for kKeptStorages entries: keeping one never allocates.
        mKept.push_back(std::move(storage));
    }

    // The empty argument list of a call at the next nesting level, with the capacity that the
    // level's earlier calls left; null when calls nest deeper than the levels kept. Calls nest,
    // so each level has its own list and gives it back when its call has returned, last taken
    // first given back: a level's list is lent by reference, never moved.
    std::vector<Variant>* takeArguments() noexcept {
        return mArgumentLevel < kKeptArguments ? &mArguments[mArgumentLevel++] : nullptr;
    }
    // `arguments` is the list that the last takeArguments lent. A call may have moved its
    // storage away, which leaves it without capacity for the next call of the level.
    void giveBackArguments(std::vector<Variant>& arguments) noexcept {
        arguments.clear();
        if (arguments.capacity() > kLargestKeptArguments)
            std::vector<Variant>().swap(arguments);
        --mArgumentLevel;
    }

private:
    // Storage that is not kept, emptied in the same order.
    static void drop(std::unique_ptr<StackFrame::Storage>&& storage) noexcept;

    // Enough for the frames of a few nested calls ending one after another.
    static constexpr std::size_t kKeptStorages = 16;
    ValueRegion& mRegion;
    const std::unique_ptr<Window> mWindow;
    const ClassManager* mClasses = nullptr;
    std::vector<std::unique_ptr<StackFrame::Storage>> mKept;
    static constexpr std::size_t kKeptArguments = 16;
    static constexpr std::size_t kLargestKeptArguments = 1024;
    std::array<std::vector<Variant>, kKeptArguments> mArguments;
    std::size_t mArgumentLevel = 0;
};

} // namespace jex::vm
