// The native stack left to the calling thread, read from the thread's stack bounds once per
// thread. Checked when a frame starts, never per instruction: against a floor address that
// the outermost execution reads once.

#include <jexrt/runtime/engine.h>

#include <algorithm>
#include <limits>

#if defined(__linux__)
#include <pthread.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

// Where the kernel's start-up data for the program ends on the main thread's stack (glibc).
extern "C" void* __libc_stack_end;
#endif

namespace jex {

namespace {

struct StackBounds {
    const char* low = nullptr; // lowest usable address; null when unknown
    std::size_t size = 0;
};

#if defined(__linux__)
// The main thread's bounds as glibc reports them, without the formatted read of the whole
// /proc/self/maps it makes to find the top of the stack's mapping: that top is also where the
// program's file name (AT_EXECFN) and a null word end, and the stack may grow down to its size
// limit from there. False when the layout is not that one or the stack has no limit.
bool readMainThreadBounds(StackBounds& bounds) noexcept {
    if (::getpid() != ::gettid())
        return false;
    rlimit limit{};
    if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    const auto* execName = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    if (execName == nullptr)
        return false;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(execName) + std::strlen(execName) + 1 + sizeof(void*);
    const std::uintptr_t stackEnd = (reinterpret_cast<std::uintptr_t>(__libc_stack_end) & ~(page - 1)) + page;
    if (top % page != 0 || top < stackEnd || top - limit.rlim_cur >= stackEnd)
        return false;
    const std::uintptr_t low = top - limit.rlim_cur;
    bounds.low = reinterpret_cast<const char*>(low);
    bounds.size = stackEnd - low;
    return true;
}
#endif

StackBounds readStackBounds() noexcept {
    StackBounds bounds;
#if defined(__linux__)
    if (readMainThreadBounds(bounds))
        return bounds;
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
