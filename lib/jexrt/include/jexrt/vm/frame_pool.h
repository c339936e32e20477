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

    // Gives the new frame the storage of an earlier one, when one is kept, with `variables`
    // slots in their first state.
    void lend(StackFrame& frame, std::size_t variables);
    // Empties the ending frame's stacks and resets its variables (variables first, then
    // targets, then the evaluation stack) and keeps their storage unless enough is kept or it
    // grew large.
    void takeBack(StackFrame& frame) noexcept;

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
    struct Storage {
        EvaluationStack calcStack;
        std::vector<StackFrame::ObjectRef> targetStack;
        std::vector<StackFrame::VariableSlot> variables;
    };
    // The first mKeptCount entries hold storage; the others are empty. Frames swap with them.
    std::vector<Storage> mKept;
    std::size_t mKeptCount = 0;
    static constexpr std::size_t kKeptArguments = 16;
    static constexpr std::size_t kLargestKeptArguments = 1024;
    std::vector<std::vector<Variant>> mKeptArguments;
};

} // namespace jex::vm
