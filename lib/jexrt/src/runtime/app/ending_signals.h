#pragma once

// The signals that ask a process to end (SIGTERM, SIGINT, SIGHUP) taken over on the main
// thread: the work given runs there first, then the signal ends the process as it would have
// without a handler. A signal the process ignored stays ignored. A second signal before the
// main thread has taken the first ends the process at once.

#include <functional>

namespace jex {

// Installs the handlers on the first call, on the main thread; the work replaces any given
// before.
void cleanUpOnEndingSignals(std::function<void()> work);

} // namespace jex
