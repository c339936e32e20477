#pragma once

// The cells of the variables and evaluation stacks of one actor's frames, in one range reserved
// once and never moved: frames on one actor nest strictly, so each frame's variables and stack
// are a window that starts at the range's current top and ends where the next frame's starts. A cell's address holds as
// long as its frame does, whatever is pushed above it; a push past the range's end raises
// Script_StackOverFlow instead of growing. The range is reserved without backing: pages are
// made at their first touch, so an actor pays for the cells its deepest stack reached.

#include <jexrt/vm/variable.h>

#include <jex/types/non_copy_move.h>

#include <cstddef>

namespace jex::vm {

class EvaluationStack;

class ValueRegion : public non_copy_move {
public:
    // Room for the deepest stack of frames that calls in place reach (Engine::kDeepestCallStack)
    // with 32 cells each, and for one frame pushing a large literal's elements: 2^25 cells of
    // address space (768 MiB), of which a run backs what its deepest stack touched.
    static constexpr std::size_t kCells = std::size_t(1) << 25;

    // std::bad_alloc when the address space cannot be reserved.
    ValueRegion();
    ~ValueRegion();

    // Where the next frame's window starts: the end of the innermost open window.
    const Variable* top() const noexcept;
    const Variable* base() const noexcept { return mBase; }
    const Variable* limit() const noexcept { return mLimit; }
    // Gives the pages above the innermost window back to the system, after a deep stack.
    void releaseUnused() noexcept;

private:
    friend class EvaluationStack;

    Variable* const mBase;
    Variable* const mLimit;
    EvaluationStack* mInnermost = nullptr; // the open window of the innermost frame
};

} // namespace jex::vm
