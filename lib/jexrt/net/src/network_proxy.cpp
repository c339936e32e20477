// The process-wide proxy of every actor's requests.

#include <jexrt/runtime/resource_loader.h>

#include <jex/logging/log.h>

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QTextStream>

namespace jex {

void ResourceLoader::SetupDefaultProxySettings(const QUrl& proxyUrl) {
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    // A URL without a port gives -1, which the proxy keeps as 65535.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxyUrl.host(QUrl::FullyDecoded),
                                                     quint16(proxyUrl.port()), proxyUrl.userName(QUrl::FullyDecoded),
                                                     proxyUrl.password(QUrl::FullyDecoded)));
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    if (proxy.type() != QNetworkProxy::NoProxy) {
        // Host and port only: the proxy's credentials never reach a log.
        Log::d(LogType::App, [&](QTextStream& ts) {
            ts << "ResourceLoader : set proxy - " << proxy.hostName() << ":" << proxy.port();
        });
    }
}

void ResourceLoader::SetupDefaultProxySettings() {
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    if (proxy.type() != QNetworkProxy::NoProxy) {
        Log::d(LogType::App, [&](QTextStream& ts) {
            ts << "ResourceLoader : set system default proxy - " << proxy.hostName() << ":" << proxy.port();
        });
    }
}

void ResourceLoader::SetupNoProxySettings() {
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

} // namespace jex
