#include "socks5_logins.h"

#include <QHash>

#include <mutex>

namespace jex::loader::socks5_logins {

namespace {

// Every actor's replies use it, each from its own thread.
struct Logins {
    std::mutex mutex;
    QHash<QString, HttpAccessManager::Credentials> byProxy;
};

Logins& logins() {
    static Logins kept;
    return kept;
}

} // namespace

std::optional<HttpAccessManager::Credentials> known(const QString& proxy) {
    Logins& all = logins();
    std::lock_guard<std::mutex> lock(all.mutex);
    const auto found = all.byProxy.constFind(proxy);
    return found == all.byProxy.constEnd() ? std::nullopt : std::optional<HttpAccessManager::Credentials>(*found);
}

void remember(const QString& proxy, const HttpAccessManager::Credentials& credentials) {
    Logins& all = logins();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.byProxy.insert(proxy, credentials);
}

void forget(const QString& proxy, const HttpAccessManager::Credentials& refused) {
    Logins& all = logins();
    std::lock_guard<std::mutex> lock(all.mutex);
    const auto found = all.byProxy.find(proxy);
    if (found != all.byProxy.end() && *found == refused)
        all.byProxy.erase(found);
}

} // namespace jex::loader::socks5_logins
