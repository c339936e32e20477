#pragma once

// The cells of the variables and evaluation stacks of one actor's frames, in one range that
// never moves: frames on one actor nest strictly, so each frame's variables and stack are a
// window that starts at the range's current top and ends where the next frame's starts. A cell's
// address holds as long as its frame does, whatever is pushed above it; a push past the range's
// end raises Script_StackOverFlow. The range is backed as far as its stacks have gone: it starts
// small and grows in place as they grow (its span of the address space stays free for it), so
// an actor costs the address space and memory that its deepest stack reached, not its end.

#include <jexrt/vm/variable.h>

#include <jex/types/non_copy_move.h>

#include <cstddef>

namespace jex::vm {

class EvaluationStack;

// Where a region lies in the address space: its first address, how many of its bytes are backed
// (readable, writable, zero when first touched), and its slot there (src/vm/region_spans.h).
struct RegionSpan {
    void* base = nullptr;
    std::size_t backed = 0;
    std::size_t slot = 0;
};

class ValueRegion : public non_copy_move {
public:
    // Room for the deepest stack of frames that calls in place reach (Engine::kDeepestCallStack)
    // with 32 cells each, and for one frame pushing a large literal's elements: 2^25 cells
    // (768 MiB) at most, of which a run backs what its deepest stack reached.
    static constexpr std::size_t kCells = std::size_t(1) << 25;
    // The cells backed when the region is made, and after a deep stack once nothing is open.
    static constexpr std::size_t kFirstCells = std::size_t(1) << 14;

    // std::bad_alloc when not even its first cells can be had.
    ValueRegion();
    ~ValueRegion();

    // Where the next frame's window starts: the end of the innermost open window.
    const Variable* top() const noexcept;
    const Variable* base() const noexcept { return mBase; }
    // The end of the cells backed now; the range's end, kCells after its base, is the furthest
    // it grows.
    const Variable* limit() const noexcept { return mLimit; }
    // Backs the `count` cells from `from` (within the range), growing by a step at least; false,
    // with nothing changed, when that passes the range's end or the system has not the memory or
    // the address space.
    bool reach(const Variable* from, std::size_t count) noexcept;
    // Gives the pages above the innermost window back to the system, after a deep stack; with no
    // window open, their address space too, down to the first cells.
    void releaseUnused() noexcept;

private:
    friend class EvaluationStack;

    RegionSpan mSpan;
    Variable* const mBase;
    Variable* mLimit;
    EvaluationStack* mInnermost = nullptr; // the open window of the innermost frame
};

} // namespace jex::vm
