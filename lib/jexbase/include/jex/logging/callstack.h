#pragma once

#include <jex/types/constinit.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class QTextStream;

namespace jex {

namespace detail {
// The calling thread's stack bottom (CppCallStack::setStackBottom); 0 until recorded. Read on
// every direct call (the stack check): the initial-exec model reads it straight from the
// thread pointer instead of through __tls_get_addr. One word fits the static TLS that the C
// library keeps for libraries loaded later as well.
extern __attribute__((tls_model("initial-exec"))) JEX_CONSTINIT thread_local std::uintptr_t tStackBottom;
} // namespace detail

// Native call stacks: capture as return addresses (innermost first) and symbolised
// printing between "Stack Trace :" and "Stack Trace End". Only static members.
struct CppCallStack {
    // At most 256 return addresses of the calling thread, without the `skip` innermost.
    static std::vector<void*> getStackTrace(std::size_t skip = 0);

    // The stack at a processor context, as a signal handler receives it (`context` is a
    // ucontext_t*). Only the calling thread's stack can be walked, so `thread` is not used.
    static std::vector<void*> getStackTraceSEH(void* thread, void* context);

    // The most frames a capture holds.
    static constexpr std::size_t kMaxFrames = 256;
    // getStackTraceSEH's frames into `frames` (room for kMaxFrames), their count the result,
    // without allocating: a crash signal may come while the thread holds malloc's lock. Where
    // the context's address is not on the stack (or there is no context) the frames go on from
    // the caller's, `skip` more left out. The unwinder is loaded on the first capture, so a
    // process captures once before it may crash (prepareCapture).
    static std::size_t captureStackTraceSEH(void* context, void** frames, std::size_t skip = 0) noexcept;
    static void prepareCapture() noexcept;

    // Prints at most `max` frames, skipping the plumbing of std, Qt and the logging facility.
    static void printStackTrace(QTextStream& s, const std::vector<void*>& stack, std::size_t max);

    // Records a local of the caller's frame as the calling thread's stack bottom.
    static void setStackBottom() noexcept;

    // Bytes of stack between the calling frame and the recorded bottom; 0 without a bottom.
    // Inline, so that the calling frame is the caller's own.
    [[gnu::always_inline]] static std::size_t getStackSize() noexcept {
        const std::uintptr_t bottom = detail::tStackBottom;
        if (!bottom)
            return 0;
        const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        return here > bottom ? here - bottom : bottom - here;
    }

    // Drops the symbol tables read so far, so that modules loaded or replaced since then
    // are read afresh on the next printing.
    static void updateDebugSymbols();
};

} // namespace jex
