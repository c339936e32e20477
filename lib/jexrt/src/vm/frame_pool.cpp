#include <jexrt/vm/frame_pool.h>

#include <utility>

namespace jex::vm {

namespace {

// Enough for the frames of a few nested calls ending one after another.
constexpr std::size_t kKeptStorages = 16;
// Storage that one unusual frame grew to is given back to the heap rather than kept.
constexpr std::size_t kLargestKeptCells = 1024;

} // namespace

FramePool::FramePool() : mKept(kKeptStorages) { mKeptArguments.reserve(kKeptStorages); }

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

std::vector<Variant> FramePool::takeArguments() noexcept {
    if (mKeptArguments.empty())
        return {};
    std::vector<Variant> arguments = std::move(mKeptArguments.back());
    mKeptArguments.pop_back();
    return arguments;
}

void FramePool::giveBackArguments(std::vector<Variant>&& arguments) noexcept {
    arguments.clear();
    // The list stays reserved, so keeping one never allocates.
    if (mKeptArguments.size() == kKeptStorages || arguments.capacity() == 0 ||
        arguments.capacity() > kLargestKeptCells)
        return;
    mKeptArguments.push_back(std::move(arguments));
}

} // namespace jex::vm
