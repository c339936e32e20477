#include <jexrt/vm/frame_pool.h>

#include "window.h"

#include <utility>

namespace jex::vm {

FramePool::FramePool(ValueRegion& region) : mRegion(region), mWindow(std::make_unique<Window>(region)) {
    mKept.reserve(kKeptStorages);
}

FramePool::~FramePool() = default;

void FramePool::drop(std::unique_ptr<StackFrame::Storage>&& storage) noexcept {
    storage.reset();
}

} // namespace jex::vm
