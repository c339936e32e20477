#include "connection_proxy_factory.h"

#include <algorithm>

namespace jex {

namespace {

// Whether the socket, asked to find its own proxy, connects to the host itself: it takes the
// first answer for its host and port that can carry a connection.
bool socketGoesDirect(const QNetworkProxyQuery& query) {
    const QUrl url = query.url();
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const int port = query.peerPort() >= 0 ? query.peerPort() : url.port(tls ? 443 : 80);
    const QNetworkProxyQuery socketQuery(query.peerHostName(), port, QString(), QNetworkProxyQuery::TcpSocket);
    for (const QNetworkProxy& proxy : QNetworkProxyFactory::proxyForQuery(socketQuery))
        if (proxy.capabilities() & QNetworkProxy::TunnelingCapability)
            return proxy.type() == QNetworkProxy::NoProxy;
    return false;
}

} // namespace

QList<QNetworkProxy> ConnectionProxyFactory::queryProxy(const QNetworkProxyQuery& query) {
    QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(query);
    // Only where the socket would go straight to the host too; a proxy stays as it is.
    const auto direct = std::find_if(proxies.begin(), proxies.end(),
                                     [](const QNetworkProxy& p) { return p.type() == QNetworkProxy::NoProxy; });
    if (direct != proxies.end() && socketGoesDirect(query))
        *direct = QNetworkProxy(QNetworkProxy::DefaultProxy);
    return proxies;
}

} // namespace jex
