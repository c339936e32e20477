// The process-wide proxy of every actor's requests (proxy_route.h).

#include "proxy_route.h"

#include <jexrt/runtime/resource_loader.h>

#include <jex/logging/log.h>

#include <QNetworkProxy>
#include <QTextStream>

namespace jex {

namespace {

// The proxy of plain requests, as a line names it: host and port only, so that the proxy's
// credentials never reach a log. Nothing for none, or for one of a form not spoken here (its W
// line says why).
void logProxy(const char* what) {
    const loader::ProxyRoute route = loader::proxy_route::routes().http;
    if (route.kind == loader::ProxyRoute::Kind::Direct || route.kind == loader::ProxyRoute::Kind::Refused)
        return;
    Log::d(LogType::App, [&](QTextStream& ts) { ts << "ResourceLoader : " << what << " - " << route.host << ":" << route.port; });
}

} // namespace

void ResourceLoader::SetupDefaultProxySettings(const QUrl& proxyUrl) {
    loader::proxy_route::use(loader::proxy_route::Source::Given, proxyUrl);
    logProxy("set proxy");
}

void ResourceLoader::SetupDefaultProxySettings() {
    loader::proxy_route::use(loader::proxy_route::Source::Environment);
    logProxy("set system default proxy");
}

void ResourceLoader::SetupNoProxySettings() {
    loader::proxy_route::use(loader::proxy_route::Source::Qt);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

} // namespace jex
