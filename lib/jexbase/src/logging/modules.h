#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jex::detail {

// One module (the executable or a shared object) mapped into the process.
struct LoadedModule {
    QString path;           // absolute file path; empty when the module has no file
    QString name;           // last part of the path (the module's file title)
    std::uintptr_t base;    // lowest mapped address of its loadable segments
    std::size_t size;       // span of its loadable segments in bytes
    std::uintptr_t bias;    // load bias: run-time address minus the address in the file
};

// Every module mapped now, in the loader's order (the executable first).
std::vector<LoadedModule> loadedModules();

} // namespace jex::detail
