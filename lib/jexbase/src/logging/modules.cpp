#include "logging/modules.h"

#include <QFile>
#include <QFileInfo>

#include <link.h>

#include <algorithm>
#include <cstdint>

namespace jex::detail {

namespace {

int collectModule(dl_phdr_info* info, size_t, void* data) {
    std::uintptr_t low = UINTPTR_MAX;
    std::uintptr_t high = 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        low = std::min<std::uintptr_t>(low, ph.p_vaddr);
        high = std::max<std::uintptr_t>(high, ph.p_vaddr + ph.p_memsz);
    }
    if (low >= high)
        return 0;

    LoadedModule m;
    // The loader names the executable with the empty string.
    const char* raw = info->dlpi_name;
    if (raw && *raw)
        m.path = QFile::decodeName(raw);
    else
        m.path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    m.name = m.path.mid(m.path.lastIndexOf(QLatin1Char('/')) + 1);
    m.base = info->dlpi_addr + low;
    m.size = high - low;
    m.bias = info->dlpi_addr;
    static_cast<std::vector<LoadedModule>*>(data)->push_back(std::move(m));
    return 0;
}

} // namespace

std::vector<LoadedModule> loadedModules() {
    std::vector<LoadedModule> modules;
    dl_iterate_phdr(&collectModule, &modules);
    return modules;
}

} // namespace jex::detail
