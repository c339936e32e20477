#pragma once

// The storage that finished frames of one actor leave for the next ones: a script call reuses
// the evaluation stack, target stack and variable slots of an earlier frame instead of
// allocating them anew. The stacks come back empty with their capacity kept; the variable
// slots stay made and come back reset to void, unresolved and unbound, so that a recursive
// call finds exactly the slots it needs. Owned by the actor's engine; used on the actor's
// thread only, so it takes no lock.

#include <jexrt/vm/stack_frame.h>

#include <jex/types/non_copy_move.h>

#include <cstddef>
#include <vector>

namespace jex::vm {

class FramePool : public non_copy_move {
public:
    FramePool();

    // The storage of an earlier frame, when one is kept, else a new one: its stacks empty and
    // its variable slots in their first state.
    std::unique_ptr<StackFrame::Storage> lend() {
        if (mKept.empty())
            return std::make_unique<StackFrame::Storage>();
        std::unique_ptr<StackFrame::Storage> storage = std::move(mKept.back());
        mKept.pop_back();
        return storage;
    }
    // Empties an ending frame's storage (variables first, then targets, then the evaluation
    // stack) and keeps it unless enough is kept or it grew large.
    void takeBack(std::unique_ptr<StackFrame::Storage>&& storage) noexcept;

    // An empty argument list for a call, with the capacity of an earlier one when one is kept.
    // Calls nest, so each level takes its own and gives it back when its call has returned.
    std::vector<Variant> takeArguments() noexcept {
        if (mKeptArguments.empty())
            return {};
        std::vector<Variant> arguments = std::move(mKeptArguments.back());
        mKeptArguments.pop_back();
        return arguments;
    }
    void giveBackArguments(std::vector<Variant>&& arguments) noexcept {
        arguments.clear();
        // The list stays reserved, so keeping one never allocates.
        if (mKeptArguments.size() == kKeptArguments || arguments.capacity() == 0 ||
            arguments.capacity() > kLargestKeptArguments)
            return;
        mKeptArguments.push_back(std::move(arguments));
    }

private:
    std::vector<std::unique_ptr<StackFrame::Storage>> mKept;
    static constexpr std::size_t kKeptArguments = 16;
    static constexpr std::size_t kLargestKeptArguments = 1024;
    std::vector<std::vector<Variant>> mKeptArguments;
};

} // namespace jex::vm
