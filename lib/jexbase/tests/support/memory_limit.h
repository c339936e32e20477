#pragma once

// Little memory left for the length of a scope: the process's address space may grow by a
// few megabytes beyond what it holds now, so that a large allocation fails as it does when
// memory runs out.

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

namespace jex::test {

class MemoryLimit {
public:
    explicit MemoryLimit(rlim_t moreBytes) {
        ::getrlimit(RLIMIT_AS, &mSaved);
        QFile statm(QStringLiteral("/proc/self/statm"));
        rlim_t held = 0;
        if (statm.open(QIODevice::ReadOnly))
            held = rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
        rlimit limited = mSaved;
        limited.rlim_cur = held + moreBytes;
        mApplied = held > 0 && ::setrlimit(RLIMIT_AS, &limited) == 0;
    }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;
    ~MemoryLimit() { ::setrlimit(RLIMIT_AS, &mSaved); }

    bool applied() const { return mApplied; }

private:
    rlimit mSaved{};
    bool mApplied = false;
};

} // namespace jex::test
