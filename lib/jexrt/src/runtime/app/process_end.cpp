// The end of a launcher process without Qt's teardown.

#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/inter_process_messenger.h>
#include <jexrt/runtime/jex_application.h>

#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace jex {

void JEXApplication::endProcess(int exitCode) {
    // The user settings need nothing here: the per-user store syncs at every write and every
    // other settings object at its own end.
    CacheManager::closeThreadDatabase();
    InterProcessMessenger::release();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(exitCode);
}

} // namespace jex
