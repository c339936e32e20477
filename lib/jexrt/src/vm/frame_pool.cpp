#include <jexrt/vm/frame_pool.h>

#include <utility>

namespace jex::vm {

FramePool::FramePool() {
    mKept.reserve(kKeptStorages);
}

void FramePool::drop(std::unique_ptr<StackFrame::Storage>&& storage) noexcept {
    storage->variables.clear();
    storage->targetStack.clear();
    storage->calcStack.clear();
    storage.reset();
}

} // namespace jex::vm
