#pragma once

#include <jex/logging/log.h>
#include <jex/types/string.h>

#include <atomic>
#include <cstdint>

namespace jex {

// Logs the modules (shared objects) of the process with running totals of their count
// and image sizes, one critical line each:
//   "dll *** <name>(<folder>) imgsize:<kB>kB, total:<MB>MB, <count>DLLs"
// The Linux loader offers no load notification to the process itself, so the lines cover
// the modules mapped when the logger is made.
class Win32DllLoaderLogger {
public:
    // With `enable` false nothing is listed or logged.
    Win32DllLoaderLogger(LogLevel level, LogType type, bool enable);

    Win32DllLoaderLogger(const Win32DllLoaderLogger&) = delete;
    Win32DllLoaderLogger& operator=(const Win32DllLoaderLogger&) = delete;

    std::int64_t moduleCount() const noexcept { return count.load(); }
    std::int64_t totalImageSize() const noexcept { return total.load(); }

private:
    void onDllLoaded(const string_t& name, const string_t& folder, std::uint64_t imageSize);

    LogLevel level;
    LogType type;
    std::atomic<std::int64_t> count{0};
    std::atomic<std::int64_t> total{0};
};

} // namespace jex
