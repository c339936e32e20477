#pragma once

// The storage that finished frames of one actor leave for the next ones: a script call reuses
// the evaluation stack, target stack and variable slots of an earlier frame (emptied, their
// capacity kept) instead of allocating them anew. Owned by the actor's engine; used on the
// actor's thread only, so it takes no lock.

#include <jexrt/vm/stack_frame.h>

#include <jex/types/non_copy_move.h>

#include <cstddef>
#include <vector>

namespace jex::vm {

class FramePool : public non_copy_move {
public:
    FramePool();

    // Gives the new frame the storage of an earlier one, when one is kept.
    void lend(StackFrame& frame) noexcept;
    // Empties the ending frame's stacks and variables (variables first, then targets, then
    // the evaluation stack) and keeps their storage unless enough is kept or it grew large.
    void takeBack(StackFrame& frame) noexcept;

    // An empty argument list for a call, with the capacity of an earlier one when one is kept.
    // Calls nest, so each level takes its own and gives it back when its call has returned.
    std::vector<Variant> takeArguments() noexcept;
    void giveBackArguments(std::vector<Variant>&& arguments) noexcept;

private:
    struct Storage {
        std::vector<Variable> calcStack;
        std::vector<StackFrame::ObjectRef> targetStack;
        std::vector<StackFrame::VariableSlot> variables;
    };
    // The first mKeptCount entries hold storage; the others are empty. Frames swap with them.
    std::vector<Storage> mKept;
    std::size_t mKeptCount = 0;
    std::vector<std::vector<Variant>> mKeptArguments;
};

} // namespace jex::vm
