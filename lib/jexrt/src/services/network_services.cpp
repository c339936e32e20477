#include <jexrt/runtime/network_services.h>

#include "network_module_file.h"

#include <jexrt/runtime/plugin_loader.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

namespace jex::network_services {

namespace {

// The module's entry point: the table of its services.
constexpr const char* kEntryPoint = "jexrt_network_services";

std::string& moduleFile() {
    static std::string file;
    return file;
}

std::atomic<NetworkServices*>& openServices() {
    static std::atomic<NetworkServices*> services{nullptr};
    return services;
}

// The folder of this library, where the module is installed beside it (the build tree puts
// both in one folder too).
std::string ownFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&get), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    const std::string path(info.dli_fname);
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

NetworkServices* open() {
    const std::string file = moduleFile().empty() ? ownFolder() + "libjexrt_net.so" : moduleFile();
    QString reason;
    using Entry = NetworkServices* (*)();
    const auto entry =
        reinterpret_cast<Entry>(plugin::Loader::openFunction(QString::fromStdString(file), kEntryPoint, &reason));
    if (entry == nullptr && !reason.isEmpty()) {
        Log::e(LogType::App, [&](QTextStream& ts) { ts << "Network module could not be loaded : " << reason; });
        return nullptr;
    }
    if (entry == nullptr) {
        Log::e(LogType::App, [&](QTextStream& ts) { ts << "Network module has no entry point : " << file.c_str(); });
        return nullptr;
    }
    Log::v(LogType::App, u"Network module loaded");
    return entry();
}

} // namespace

void setModuleFile(const std::string& file) {
    moduleFile() = file;
}

NetworkServices* get() {
    if (NetworkServices* const services = openServices().load(std::memory_order_acquire))
        return services;
    // Opened once; a module that failed is not tried again, so the failure is logged once.
    static std::once_flag once;
    std::call_once(once, [] { openServices().store(open(), std::memory_order_release); });
    return openServices().load(std::memory_order_acquire);
}

NetworkServices* loaded() {
    return openServices().load(std::memory_order_acquire);
}

} // namespace jex::network_services
