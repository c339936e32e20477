#include "proxy_route.h"

#include "this_machine.h"

#include <jex/logging/log.h>

#include <QHostAddress>
#include <QMutex>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <array>
#include <vector>

namespace jex::loader::proxy_route {

namespace {

struct Settings {
    QMutex mutex;
    Source source = Source::Qt;
    ProxyRoute given;
    QSet<QString> told; // the settings whose refusal was logged
};

Settings& settings() {
    static Settings s;
    return s;
}

// The port of a proxy's URL as it is written ("70000"), after its host; empty without one.
QString writtenPort(const QString& url) {
    QString authority = url.mid(url.indexOf(QLatin1String("://")) + 3);
    const int end = authority.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (end >= 0)
        authority.truncate(end);
    authority.remove(0, authority.lastIndexOf(QLatin1Char('@')) + 1);
    if (authority.startsWith(QLatin1Char('[')))
        authority.remove(0, authority.indexOf(QLatin1Char(']')) + 1);
    const int colon = authority.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : authority.mid(colon + 1);
}

// Why a proxy's URL that could not be read names no proxy, when its port is what is wrong: the
// proxy as written, but its user name and password; empty otherwise.
QString portRefusal(const QUrl& url, const QString& text) {
    const QString port = writtenPort(text);
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,5}$"));
    if (url.isValid() || url.host().isEmpty() || port.isEmpty() ||
        (number.match(port).hasMatch() && port.toUInt() <= 65535))
        return QString();
    const QString host = url.host().contains(QLatin1Char(':')) ? QLatin1Char('[') + url.host() + QLatin1Char(']') : url.host();
    return QStringLiteral("the proxy %1://%2:%3, whose port %3 is not a number from 0 to 65535")
        .arg(url.scheme(), host, port);
}

// The route of a proxy's URL, as `setting` names it ("-proxy", "https_proxy"): the default port
// of each form is curl's.
ProxyRoute routeOf(const QString& text, const QString& setting) {
    const QString written = text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text;
    const QUrl url(written, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    ProxyRoute route;
    route.host = url.host();
    route.user = url.userName(QUrl::FullyDecoded);
    route.password = url.password(QUrl::FullyDecoded);
    if (scheme == QLatin1String("http")) {
        route.kind = ProxyRoute::Kind::Http;
        route.port = quint16(url.port(1080));
    } else if (scheme == QLatin1String("https")) {
        route.kind = ProxyRoute::Kind::Https;
        route.port = quint16(url.port(443));
    } else if (scheme == QLatin1String("socks5") || scheme == QLatin1String("socks5h")) {
        route.kind = ProxyRoute::Kind::Socks5;
        route.port = quint16(url.port(1080));
    } else {
        route.kind = ProxyRoute::Kind::Refused;
    }
    if (!url.isValid() || route.host.isEmpty())
        route.kind = ProxyRoute::Kind::Refused;
    if (route.kind == ProxyRoute::Kind::Refused) {
        // Its user name and password stay out of the words.
        QUrl bare = url;
        bare.setUserInfo(QString());
        const QString badPort = portRefusal(url, written);
        const QString shown = url.isValid() && !route.host.isEmpty()
                                  ? QStringLiteral("the proxy %1://%2").arg(url.scheme(), bare.authority())
                                  : QStringLiteral("no proxy's address");
        route.refusal = badPort.isEmpty()
                            ? QStringLiteral("%1 names %2, a form this runtime does not speak (it speaks http://, "
                                             "https://, socks5:// and socks5h://): the connections it is for are refused")
                                  .arg(setting, shown)
                            : QStringLiteral("%1 names %2: the connections it is for are refused").arg(setting, badPort);
        route.user.clear();
        route.password.clear();
    }
    return route;
}

// no_proxy (or NO_PROXY): names and addresses that are reached straight. A name holds the names
// below it ("example.org" and ".example.org" both hold "www.example.org"), an address only itself
// or, written as ADDRESS/BITS, its network; "*" holds everything.
bool exempt(const QString& hostName) {
    if (hostName.isEmpty())
        return false;
    QString host = hostName.toLower();
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    const QHostAddress address(host);
    for (const Exemption& entry : exemptions()) {
        switch (entry.kind) {
        case Exemption::Kind::Everything:
            return true;
        case Exemption::Kind::Address:
            if (!address.isNull() && entry.address == address)
                return true;
            break;
        case Exemption::Kind::Network:
            if (!address.isNull() && address.isInSubnet(entry.address, entry.bits))
                return true;
            break;
        case Exemption::Kind::Name:
            if (address.isNull() && (host == entry.name || host.endsWith(QLatin1Char('.') + entry.name)))
                return true;
            break;
        }
    }
    return false;
}

// The variables that name the proxy of a connection, first the one that serves: by the
// scheme's own, then all_proxy; an https connection (and a TCP socket's) takes http_proxy last,
// as Qt's own reading always did. http_proxy is read in lower case only, as curl reads it: a
// CGI program's environment has HTTP_PROXY from a request's "Proxy" field.
ProxyRoute fromEnvironment(const QString& scheme, const QString& host) {
    if (this_machine::holds(host) || exempt(host))
        return {};
    std::vector<const char*> names;
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        names = {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "http_proxy"};
    else if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        names = {"http_proxy", "all_proxy", "ALL_PROXY"};
    else
        names = {"all_proxy", "ALL_PROXY", "http_proxy"};
    for (const char* name : names) {
        const QByteArray value = qgetenv(name).trimmed();
        if (!value.isEmpty())
            return routeOf(QString::fromLocal8Bit(value), QString::fromLatin1(name));
    }
    return {};
}

ProxyRoute fromQt(const QNetworkProxyQuery& query) {
    ProxyRoute route;
    for (const QNetworkProxy& proxy : QNetworkProxyFactory::proxyForQuery(query)) {
        const QNetworkProxy::ProxyType type = proxy.type();
        if (type == QNetworkProxy::FtpCachingProxy ||
            (type == QNetworkProxy::HttpCachingProxy && query.protocolTag() != QLatin1String("http")))
            continue;
        if (type == QNetworkProxy::HttpProxy || type == QNetworkProxy::HttpCachingProxy)
            route.kind = ProxyRoute::Kind::Http;
        else if (type == QNetworkProxy::Socks5Proxy)
            route.kind = ProxyRoute::Kind::Socks5;
        route.host = proxy.hostName();
        route.port = proxy.port();
        route.user = proxy.user();
        route.password = proxy.password();
        break;
    }
    return route;
}

// The routes as Qt's own connections take them: a proxy of no type where Qt cannot speak the
// route, which a factory's caller refuses to connect through.
QNetworkProxy forQuery(const QNetworkProxyQuery& query);

class QtConnections final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        if (source() == Source::Qt)
            return QNetworkProxyFactory::proxyForQuery(query);
        return {forQuery(query)};
    }
};

ProxyRoute forConnection(const QString& host) {
    Settings& s = settings();
    QMutexLocker lock(&s.mutex);
    if (s.source == Source::Given)
        return this_machine::holds(host) ? ProxyRoute() : s.given;
    lock.unlock();
    return fromEnvironment(QString(), host);
}

QNetworkProxy forQuery(const QNetworkProxyQuery& query) {
    // A listener listens here, and a datagram goes straight: no proxy here carries either.
    if (query.queryType() != QNetworkProxyQuery::TcpSocket && query.queryType() != QNetworkProxyQuery::UrlRequest)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const bool ofUrl = query.queryType() == QNetworkProxyQuery::UrlRequest && query.url().isValid();
    const ProxyRoute route = ofUrl ? forUrl(query.url()) : forConnection(query.peerHostName());
    switch (route.kind) {
    case ProxyRoute::Kind::Direct:
        return QNetworkProxy(QNetworkProxy::NoProxy);
    case ProxyRoute::Kind::Http:
        return QNetworkProxy(QNetworkProxy::HttpProxy, route.host, route.port, route.user, route.password);
    case ProxyRoute::Kind::Socks5:
        return QNetworkProxy(QNetworkProxy::Socks5Proxy, route.host, route.port, route.user, route.password);
    case ProxyRoute::Kind::Https:
        tellOnce(QStringLiteral("qt https"),
                 QStringLiteral("the HTTPS proxy %1:%2 is spoken to over TLS by HTTP requests; TcpSocket and "
                                "WebSocket connections cannot speak TLS to a proxy, and those it is for are refused")
                     .arg(route.host)
                     .arg(route.port));
        break;
    case ProxyRoute::Kind::Refused:
        tellOnce(route.refusal, route.refusal);
        break;
    }
    return QNetworkProxy(QNetworkProxy::DefaultProxy);
}

} // namespace

void tellOnce(const QString& key, const QString& words) {
    Settings& s = settings();
    {
        QMutexLocker lock(&s.mutex);
        if (s.told.contains(key))
            return;
        s.told.insert(key);
    }
    Log::w(LogType::Runtime, [&](QTextStream& ts) { ts << "HTTP proxy : " << words; });
}

QList<Exemption> exemptions() {
    QByteArray list = qgetenv("no_proxy");
    if (list.trimmed().isEmpty())
        list = qgetenv("NO_PROXY");
    QList<Exemption> held;
    for (QString entry : QString::fromLocal8Bit(list).toLower().split(QRegularExpression(QStringLiteral("[,\\s]+")),
                                                                       Qt::SkipEmptyParts)) {
        Exemption exemption;
        if (entry == QLatin1String("*")) {
            exemption.kind = Exemption::Kind::Everything;
            held << exemption;
            continue;
        }
        if (entry.startsWith(QLatin1Char('[')) && entry.endsWith(QLatin1Char(']')))
            entry = entry.mid(1, entry.size() - 2);
        if (entry.contains(QLatin1Char('/'))) {
            const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(entry);
            if (!subnet.first.isNull()) {
                exemption.kind = Exemption::Kind::Network;
                exemption.address = subnet.first;
                exemption.bits = subnet.second;
                held << exemption;
            }
            continue;
        }
        exemption.address = QHostAddress(entry);
        if (!exemption.address.isNull()) {
            exemption.kind = Exemption::Kind::Address;
            held << exemption;
            continue;
        }
        if (entry.startsWith(QLatin1String("*.")))
            entry.remove(0, 1);
        if (entry.startsWith(QLatin1Char('.')))
            entry.remove(0, 1);
        if (entry.endsWith(QLatin1Char('.')))
            entry.chop(1);
        if (!entry.isEmpty()) {
            exemption.kind = Exemption::Kind::Name;
            exemption.name = entry;
            held << exemption;
        }
    }
    return held;
}

void use(Source source, const QUrl& given) {
    Settings& s = settings();
    {
        QMutexLocker lock(&s.mutex);
        s.source = source;
        s.given = source == Source::Given ? routeOf(given.toString(), QStringLiteral("-proxy")) : ProxyRoute();
        // The option's address without a port keeps the port Qt's proxies have kept: 65535.
        if (source == Source::Given && given.port() < 0)
            s.given.port = 65535;
        s.told.clear();
    }
    if (source == Source::Qt)
        QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
    else
        QNetworkProxyFactory::setUseSystemConfiguration(true);
}

Source source() {
    Settings& s = settings();
    QMutexLocker lock(&s.mutex);
    return s.source;
}

ProxyRoute peekUrl(const QUrl& url) {
    Settings& s = settings();
    QMutexLocker lock(&s.mutex);
    const Source from = s.source;
    const ProxyRoute given = s.given;
    lock.unlock();
    switch (from) {
    case Source::Qt:
        return fromQt(QNetworkProxyQuery(url));
    case Source::Given:
        return this_machine::holds(url.host()) ? ProxyRoute() : given;
    case Source::Environment:
        return fromEnvironment(url.scheme().toLower(), url.host());
    }
    return {};
}

ProxyRoute forUrl(const QUrl& url) {
    const ProxyRoute route = peekUrl(url);
    if (route.kind == ProxyRoute::Kind::Refused)
        tellOnce(route.refusal, route.refusal);
    return route;
}

QNetworkProxy forQtConnection(const QNetworkProxyQuery& query) {
    // Qt's own choice is the application's, as set: where the process names none.
    if (source() == Source::Qt)
        return QNetworkProxy(QNetworkProxy::DefaultProxy);
    const QNetworkProxy proxy = forQuery(query);
    // Set on a socket, a proxy of no type would send it to the system's settings: a caching
    // proxy carries no connection, and Qt refuses to connect through it.
    return proxy.type() == QNetworkProxy::DefaultProxy ? QNetworkProxy(QNetworkProxy::HttpCachingProxy) : proxy;
}

QNetworkProxyFactory* makeQtFactory() {
    return new QtConnections;
}

Routes routes() {
    Settings& s = settings();
    QMutexLocker lock(&s.mutex);
    Routes routes;
    routes.source = s.source;
    if (s.source == Source::Given) {
        routes.http = s.given;
        routes.https = s.given;
        routes.other = s.given;
        return routes;
    }
    lock.unlock();
    if (routes.source == Source::Environment) {
        routes.http = fromEnvironment(QStringLiteral("http"), QString());
        routes.https = fromEnvironment(QStringLiteral("https"), QString());
        routes.other = fromEnvironment(QString(), QString());
        routes.noProxy = exemptions();
    }
    return routes;
}

} // namespace jex::loader::proxy_route
