#include "logging/debugger.h"

#include <jex/logging/callstack.h>

#include <cstdio>
#include <cstring>
#include <limits>

namespace jex {

bool isDebuggerAttached() noexcept {
    // Plain stdio: this runs on the fatal path, where as little as possible should be involved.
    std::FILE* f = std::fopen("/proc/self/status", "re");
    if (!f)
        return false;
    bool attached = false;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            long pid = 0;
            std::sscanf(line + 10, "%ld", &pid);
            attached = pid != 0;
            break;
        }
    }
    std::fclose(f);
    return attached;
}

namespace detail {

void printLogStack(QTextStream& s, const std::vector<void*>* stack) {
    if (stack && !isDebuggerAttached())
        CppCallStack::printStackTrace(s, *stack, std::numeric_limits<std::size_t>::max());
}

} // namespace detail
} // namespace jex
