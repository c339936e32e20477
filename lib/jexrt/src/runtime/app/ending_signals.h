#pragma once

// The signals that ask a process to end (SIGTERM, SIGINT, SIGHUP). The first one asks the main
// thread's event loop: the clean-up runs there, then the signal ends the process as it would
// have without a handler. A main thread that does not answer within a short grace (a busy
// script, an open that blocks) does not keep the process alive: a watching thread runs the
// clean-up and ends the process the same way. A second signal cuts the grace short, a third
// ends the process at once. A signal the process ignored stays ignored.

#include <functional>
#include <string>

namespace jex {

// Adds the work to the clean-up under its name (work of the same name replaces the earlier)
// and installs the handlers on the first call, on the main thread. The work may run on the
// watching thread while the main thread is stuck elsewhere: it removes what the process leaves
// in the file system and takes no lock that the main thread keeps while it runs a script.
void cleanUpOnEndingSignals(const std::string& name, std::function<void()> work);

} // namespace jex
