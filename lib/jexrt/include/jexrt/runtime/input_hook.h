#pragma once

// The process-wide input guard: while a script runs longer than its guard's time-out, the
// process's keyboard and mouse hooks swallow user input, so that clicks and keys pressed at
// a busy window do not pile up and fire once the script returns. Guards are taken and
// released by id from any thread.

#include <cstddef>
#include <cstdint>

namespace jex {

class InputHook {
public:
    using Id = std::uint64_t;

    // Nanoseconds.
    static constexpr std::int64_t DEFAULT_INPUT_TIMEOUT = 100'000'000;
    // Input arriving this long after a guard's release is still swallowed (nanoseconds).
    static constexpr std::int64_t RELEASE_GRACE = 10'000'000;

    // Starts a guard now with the time-out (nanoseconds; a negative one counts as 0); its
    // id, counting from 1.
    static Id lock(std::int64_t timeoutNs);
    // Releases the guard by recording its end; an unknown or released id is ignored.
    static void unlock(Id id);
    // Whether input arriving now is to be swallowed: some held guard's time-out has elapsed,
    // or such a guard was released less than RELEASE_GRACE ago.
    static bool isInputLocked();

    // The windows whose input the guards watch, by native window handle: the main windows
    // and dialogs register themselves. Safe from any thread.
    static void addHookTargetWindow(std::size_t window);
    static void remove(std::size_t window);
    static bool isHookTargetWindow(std::size_t window);
};

} // namespace jex
