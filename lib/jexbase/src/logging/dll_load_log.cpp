#include <jex/logging/dll_load_log.h>

#include "logging/modules.h"

namespace jex {

Win32DllLoaderLogger::Win32DllLoaderLogger(LogLevel level, LogType type, bool enable) : level(level), type(type) {
    if (!enable)
        return;
    for (const detail::LoadedModule& m : detail::loadedModules()) {
        // The kernel's vDSO is mapped like a module but has no file.
        if (!m.path.startsWith(QLatin1Char('/')))
            continue;
        onDllLoaded(m.name, m.path.left(m.path.size() - m.name.size() - 1), m.size);
    }
}

void Win32DllLoaderLogger::onDllLoaded(const string_t& name, const string_t& folder, std::uint64_t imageSize) {
    const auto size = static_cast<std::int64_t>(imageSize);
    const std::int64_t n = count.fetch_add(1) + 1;
    const std::int64_t sum = total.fetch_add(size) + size;
    Log::write(
        level, type,
        [&](QTextStream& s) {
            s << "dll *** " << name.q_str() << '(' << folder.q_str() << ") imgsize:" << size / 1000
              << "kB, total:" << sum / 1000000 << "MB, " << n << "DLLs";
        },
        nullptr, true);
}

} // namespace jex
