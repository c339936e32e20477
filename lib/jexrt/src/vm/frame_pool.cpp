#include <jexrt/vm/frame_pool.h>

namespace jex::vm {

namespace {

// Enough for the frames of a few nested calls ending one after another.
constexpr std::size_t kKeptStorages = 16;
// Storage that one unusual frame grew to is given back to the heap rather than kept.
constexpr std::size_t kLargestKeptCells = 1024;

} // namespace

FramePool::FramePool() : mKept(kKeptStorages) {}

void FramePool::lend(StackFrame& frame) noexcept {
    if (mKeptCount == 0)
        return;
    Storage& storage = mKept[--mKeptCount];
    frame.calcStack.swap(storage.calcStack);
    frame.targetStack.swap(storage.targetStack);
    frame.mVariableStack.swap(storage.variables);
}

void FramePool::takeBack(StackFrame& frame) noexcept {
    frame.mVariableStack.clear();
    frame.targetStack.clear();
    frame.calcStack.clear();
    if (mKeptCount == kKeptStorages || frame.calcStack.capacity() > kLargestKeptCells ||
        frame.mVariableStack.capacity() > kLargestKeptCells)
        return;
    // The frame leaves with the empty vectors of the free entry.
    Storage& storage = mKept[mKeptCount++];
    frame.calcStack.swap(storage.calcStack);
    frame.targetStack.swap(storage.targetStack);
    frame.mVariableStack.swap(storage.variables);
}

} // namespace jex::vm
