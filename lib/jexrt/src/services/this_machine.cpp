#include <jexrt/runtime/this_machine.h>

#include <dlfcn.h>
#include <netdb.h>

#include <cstring>

namespace jex::this_machine {

bool isItsName(const QString& host) {
    QString name = host.toLower();
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"));
}

} // namespace jex::this_machine

// The process's name resolution: a name of this machine is resolved as "localhost", every other
// name (and every address) by the system's own getaddrinfo, which this one stands in front of.
// It is found before the C library's because the runtime's library is loaded ahead of it with
// the program; Qt's host lookups, and so every socket of the process, come here.
extern "C" __attribute__((visibility("default"))) int getaddrinfo(const char* node, const char* service,
                                                                  const struct addrinfo* hints,
                                                                  struct addrinfo** result) {
    using Resolve = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto next = reinterpret_cast<Resolve>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    if (next == nullptr)
        return EAI_FAIL;
    const bool ofThisMachine = node != nullptr && std::strcmp(node, "localhost") != 0 &&
                               jex::this_machine::isItsName(QString::fromUtf8(node));
    return next(ofThisMachine ? "localhost" : node, service, hints, result);
}
