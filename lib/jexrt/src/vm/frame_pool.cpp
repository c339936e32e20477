#include <jexrt/vm/frame_pool.h>

#include <utility>

namespace jex::vm {

FramePool::FramePool(ValueRegion& region) : mRegion(region) {
    mKept.reserve(kKeptStorages);
}

void FramePool::drop(std::unique_ptr<StackFrame::Storage>&& storage) noexcept {
    storage.reset();
}

} // namespace jex::vm
