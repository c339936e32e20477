// The process-wide proxy of every actor's requests (proxy_route.h).

#include "proxy_route.h"

#include <jexrt/runtime/resource_loader.h>

#include <jex/logging/log.h>

#include <QNetworkProxy>
#include <QTextStream>

namespace jex {

void ResourceLoader::SetupDefaultProxySettings(const QUrl& proxyUrl) {
    loader::proxy_route::use(loader::proxy_route::Source::Given, proxyUrl);
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    if (proxy.type() != QNetworkProxy::NoProxy) {
        // Host and port only: the proxy's credentials never reach a log.
        Log::d(LogType::App, [&](QTextStream& ts) {
            ts << "ResourceLoader : set proxy - " << proxyUrl.host(QUrl::FullyDecoded) << ":" << quint16(proxyUrl.port());
        });
    }
}

void ResourceLoader::SetupDefaultProxySettings() {
    loader::proxy_route::use(loader::proxy_route::Source::Environment);
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    // A proxy of a form not spoken here has no host: its W line said why.
    if (proxy.type() != QNetworkProxy::NoProxy && !proxy.hostName().isEmpty()) {
        Log::d(LogType::App, [&](QTextStream& ts) {
            ts << "ResourceLoader : set system default proxy - " << proxy.hostName() << ":" << proxy.port();
        });
    }
}

void ResourceLoader::SetupNoProxySettings() {
    loader::proxy_route::use(loader::proxy_route::Source::Qt);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

} // namespace jex
