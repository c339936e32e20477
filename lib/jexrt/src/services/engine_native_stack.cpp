// The native stack left to the calling thread, read from the thread's stack bounds once per
// thread. Checked when a frame starts, never per instruction: against a floor address that
// the outermost execution reads once.

#include <jexrt/runtime/engine.h>

#include <algorithm>
#include <limits>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace jex {

namespace {

struct StackBounds {
    const char* low = nullptr; // lowest usable address; null when unknown
    std::size_t size = 0;
};

StackBounds readStackBounds() noexcept {
    StackBounds bounds;
#if defined(__linux__)
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return bounds;
    void* address = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attr, &address, &size) == 0) {
        bounds.low = static_cast<const char*>(address);
        bounds.size = size;
    }
    pthread_attr_destroy(&attr);
#endif
    return bounds;
}

const StackBounds& threadStackBounds() noexcept {
    static thread_local const StackBounds bounds = readStackBounds();
    return bounds;
}

} // namespace

std::size_t Engine::remainingNativeStack() noexcept {
    const StackBounds& bounds = threadStackBounds();
    if (bounds.low == nullptr)
        return std::numeric_limits<std::size_t>::max();
    // The stack grows downwards on every supported platform.
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    return here > bounds.low ? static_cast<std::size_t>(here - bounds.low) : 0;
}

std::size_t Engine::nativeStackMargin() noexcept {
    const StackBounds& bounds = threadStackBounds();
    if (bounds.low == nullptr)
        return 0;
    return std::min(kNativeStackMargin, bounds.size / 4);
}

const char* Engine::nativeStackFloor() noexcept {
    const StackBounds& bounds = threadStackBounds();
    if (bounds.low == nullptr)
        return nullptr;
    return bounds.low + nativeStackMargin();
}

} // namespace jex
