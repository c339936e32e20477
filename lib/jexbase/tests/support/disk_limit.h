#pragma once

// A full disk for the length of a scope, without mounting one: the process may not make
// any file grow beyond a few bytes (writes past the limit fail with EFBIG instead of raising
// SIGXFSZ), so that every write path meets the failure a full disk gives.

#include <csignal>
#include <sys/resource.h>

namespace jex::test {

class DiskLimit {
public:
    explicit DiskLimit(rlim_t bytes) {
        mSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &mSaved);
        rlimit limited = mSaved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    DiskLimit(const DiskLimit&) = delete;
    DiskLimit& operator=(const DiskLimit&) = delete;
    ~DiskLimit() {
        ::setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mSignal);
    }

private:
    rlimit mSaved{};
    void (*mSignal)(int) = nullptr;
};

} // namespace jex::test
