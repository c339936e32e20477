#pragma once

// Why script code running on an actor must leave its fast road, one bit per reason in one
// byte: each reason's setter raises or lowers its bit, and the fast road tests the byte once.
// The actor's own thread and others (the actor's finishing, the shell's repaint timer, the
// debug receiver's thread) share the byte, so a change is an atomic read-modify-write, made
// only when a bit changes; a test is a plain read.

#include <atomic>
#include <cstdint>

namespace jex {

class SlowRoad {
public:
    enum Reason : std::uint8_t {
        kAborted = 1,     // the engine is aborted: nothing runs any more
        kUntracedTop = 2, // no frame runs, or the innermost one is untraced
        kNoFloor = 4,     // the native stack floor is not known yet
        kLogged = 8,      // the runtime log takes Verbose lines: "Engine exec" lines are written
        kProfiled = 16,   // calls are timed: none runs in place (the nested road stays open)
        kFinishing = 32,  // the actor shuts down: raised once, by any thread
        kRepaint = 64,    // the shell's timer asks for a repaint
        kDebugger = 128,  // the IDE asks the running script to pause or stop (any thread)
    };
    // Nothing more may run.
    static constexpr std::uint8_t kStops = kAborted | kFinishing;
    // What a call made by running script code looks at.
    static constexpr std::uint8_t kCallRoad = kAborted | kUntracedTop | kNoFloor | kLogged | kProfiled | kFinishing;

    bool any(std::uint8_t reasons) const noexcept { return (mBits.load(std::memory_order_relaxed) & reasons) != 0; }
    void raise(std::uint8_t reasons) noexcept {
        if ((mBits.load(std::memory_order_relaxed) & reasons) != reasons)
            mBits.fetch_or(reasons);
    }
    void lower(std::uint8_t reasons) noexcept {
        if (any(reasons))
            mBits.fetch_and(static_cast<std::uint8_t>(~reasons));
    }
    void set(std::uint8_t reasons, bool raised) noexcept {
        if (raised)
            raise(reasons);
        else
            lower(reasons);
    }

private:
    std::atomic<std::uint8_t> mBits{0};
};

} // namespace jex
