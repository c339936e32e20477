#include <jexrt/vm/frame_pool.h>

#include <utility>

namespace jex::vm {

namespace {

// Enough for the frames of a few nested calls ending one after another.
constexpr std::size_t kKeptStorages = 16;
// Storage that one unusual frame grew to is given back to the heap rather than kept.
constexpr std::size_t kLargestKeptCells = 1024;

// A slot as a new frame has it. Only what was changed is reset: most slots of an ending frame
// hold a primitive and were never typed or bound.
void resetSlot(StackFrame::VariableSlot& slot) noexcept {
    if (slot.typeResolved) {
        slot.typeResolved = false;
        slot.plain = false;
        if (!slot.type.isUnspecified())
            slot.type = TypeInfo();
    }
    // A primitive is voided in place; a reference is let go as a whole value, since resetting
    // it would leave a null reference rather than void.
    if (slot.value.isPrimitive())
        slot.value.reset();
    else
        slot.value = Variant();
    if (slot.boundVariant || slot.boundStrong) {
        slot.boundVariant = nullptr;
        slot.strongOwner = Handle::Id();
        slot.boundStrong = nullptr;
    }
}

} // namespace

FramePool::FramePool() : mKept(kKeptStorages) { mKeptArguments.reserve(kKeptArguments); }

void FramePool::lend(StackFrame& frame, std::size_t variables) {
    if (mKeptCount != 0) {
        Storage& storage = mKept[--mKeptCount];
        frame.calcStack.swap(storage.calcStack);
        frame.targetStack.swap(storage.targetStack);
        frame.mVariableStack.swap(storage.variables);
    }
    frame.mVariableStack.resize(variables);
}

void FramePool::takeBack(StackFrame& frame) noexcept {
    if (mKeptCount == kKeptStorages || frame.calcStack.capacity() > kLargestKeptCells ||
        frame.mVariableStack.capacity() > kLargestKeptCells) {
        frame.mVariableStack.clear();
        frame.targetStack.clear();
        frame.calcStack.clear();
        return;
    }
    for (StackFrame::VariableSlot& slot : frame.mVariableStack)
        resetSlot(slot);
    frame.targetStack.clear();
    frame.calcStack.clear();
    // The frame leaves with the empty vectors of the free entry.
    Storage& storage = mKept[mKeptCount++];
    frame.calcStack.swap(storage.calcStack);
    frame.targetStack.swap(storage.targetStack);
    frame.mVariableStack.swap(storage.variables);
}

} // namespace jex::vm
