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

FramePool::FramePool() {
    mKept.reserve(kKeptStorages);
    mKeptArguments.reserve(kKeptArguments);
}

void FramePool::takeBack(std::unique_ptr<StackFrame::Storage>&& storage) noexcept {
    StackFrame::Storage& s = *storage;
    if (mKept.size() == kKeptStorages || s.calcStack.capacity() > kLargestKeptCells ||
        s.variables.capacity() > kLargestKeptCells) {
        s.variables.clear();
        s.targetStack.clear();
        s.calcStack.clear();
        storage.reset();
        return;
    }
    for (StackFrame::VariableSlot& slot : s.variables)
        resetSlot(slot);
    s.targetStack.clear();
    s.calcStack.clear();
    // Reserved for kKeptStorages entries: keeping one never allocates.
    mKept.push_back(std::move(storage));
}

} // namespace jex::vm
