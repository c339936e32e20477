#include "web_engine_proxy.h"

#include "proxy_route.h"
#include "tls_rule.h"

#include <QCryptographicHash>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace jex::loader::web_engine_proxy {

namespace {

using Kind = ProxyRoute::Kind;

// How long the certificate of an https:// proxy is waited for at the engine's start.
constexpr int kProbeMs = 5000;

// What became of an https:// proxy's certificate: the key it is named by to the engine, or the
// words of its refusal; neither when the proxy was not reached.
struct Verdict {
    QString pin;
    QString refusal;
};

struct State {
    QMutex mutex;
    QHash<QString, Verdict> verdicts; // by "host:port"
};

State& state() {
    static State s;
    return s;
}

QString endOf(const ProxyRoute& route) {
    const QString host = route.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + route.host + QLatin1Char(']')
                                                               : route.host;
    return host + QLatin1Char(':') + QString::number(route.port);
}

// A port of this machine that refuses every connection: bound and never listening, and held for
// the process's life, so that nothing else listens there.
quint16 refusingPort() {
    static const quint16 port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (fd >= 0)
                ::close(fd);
            return quint16(0);
        }
        return quint16(ntohs(address.sin_port));
    }();
    return port;
}

// The proxy that refuses the engine's connections: the refusing port, or (were no port to be
// had) a name that never resolves.
QString deadEnd() {
    const quint16 port = refusingPort();
    return port != 0 ? QStringLiteral("http://127.0.0.1:%1").arg(port) : QStringLiteral("http://refused.invalid:9");
}

// Asks the proxy for its certificate over TLS and judges it as the exchange does.
Verdict judge(const ProxyRoute& route, const ActorContext* context) {
    QSslSocket socket;
    socket.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // The proxy is shown no client certificate, as the exchange shows it none.
    socket.setSslConfiguration(QSslConfiguration::defaultConfiguration());
    QList<QSslError> faults;
    QList<QSslError> forgiven;
    QObject::connect(&socket, qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors),
                     [&](const QList<QSslError>& errors) {
                         faults = errors;
                         forgiven = context ? tls_rule::forgiven(*context, errors) : QList<QSslError>();
                         if (forgiven.size() == errors.size())
                             socket.ignoreSslErrors(errors);
                     });
    socket.connectToHostEncrypted(route.host, route.port);
    Verdict verdict;
    if (socket.waitForEncrypted(kProbeMs)) {
        if (!faults.isEmpty())
            verdict.pin = QString::fromLatin1(
                QCryptographicHash::hash(socket.peerCertificate().publicKey().toDer(), QCryptographicHash::Sha256)
                    .toBase64());
    } else if (faults.size() != forgiven.size()) {
        verdict.refusal = tls_rule::refusal(faults, forgiven, socket.errorString(),
                                            QStringLiteral("with the HTTPS proxy %1").arg(endOf(route)));
    }
    return verdict;
}

Verdict verdictOf(const ProxyRoute& route, const ActorContext* context) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    const auto known = s.verdicts.constFind(endOf(route));
    if (known != s.verdicts.constEnd())
        return *known;
    lock.unlock();
    const Verdict verdict = judge(route, context);
    lock.relock();
    s.verdicts.insert(endOf(route), verdict);
    return verdict;
}

// Chromium's name of the route's proxy; the pins of forgiven certificates gather in `pins`.
QString chromiumProxy(const ProxyRoute& route, const ActorContext* context, QStringList& pins) {
    switch (route.kind) {
    case Kind::Direct:
        return QStringLiteral("direct://");
    case Kind::Http:
        return QStringLiteral("http://") + endOf(route);
    case Kind::Socks5:
        return route.user.isEmpty() ? QStringLiteral("socks5://") + endOf(route) : deadEnd();
    case Kind::Https: {
        const Verdict verdict = verdictOf(route, context);
        if (!verdict.refusal.isEmpty())
            return deadEnd();
        if (!verdict.pin.isEmpty() && !pins.contains(verdict.pin))
            pins << verdict.pin;
        return QStringLiteral("https://") + endOf(route);
    }
    case Kind::Refused:
        break;
    }
    return deadEnd();
}

// What Chromium reaches straight: this machine, as the exchange reaches it (this_machine.h:
// Chromium's own choice, which also takes link-local addresses, is taken back; it connects to
// the names below "localhost" on this machine itself), and what no_proxy holds, in Chromium's
// words. A name that is no host's (one with a port, or a pattern) holds nothing there either and
// is left out.
QString straight(const QList<proxy_route::Exemption>& noProxy) {
    using Exemption = proxy_route::Exemption;
    QStringList rules{QStringLiteral("<-loopback>"), QStringLiteral("localhost"),   QStringLiteral("localhost."),
                      QStringLiteral("*.localhost"), QStringLiteral("*.localhost."), QStringLiteral("127.0.0.0/8"),
                      QStringLiteral("[::1]")};
    static const QRegularExpression hostName(QStringLiteral("^[a-z0-9_-]+(\\.[a-z0-9_-]+)*$"));
    for (const Exemption& entry : noProxy) {
        const bool v6 = entry.address.protocol() == QAbstractSocket::IPv6Protocol;
        switch (entry.kind) {
        case Exemption::Kind::Everything:
            break;
        case Exemption::Kind::Address:
            rules << (v6 ? QLatin1Char('[') + entry.address.toString() + QLatin1Char(']') : entry.address.toString());
            break;
        case Exemption::Kind::Network:
            rules << entry.address.toString() + QLatin1Char('/') + QString::number(entry.bits);
            break;
        case Exemption::Kind::Name: {
            const QString ace = QString::fromLatin1(QUrl::toAce(entry.name));
            if (hostName.match(ace).hasMatch())
                rules << ace << QStringLiteral("*.") + ace;
            break;
        }
        }
    }
    return rules.join(QLatin1Char(';'));
}

} // namespace

QStringList switches(const ActorContext* context) {
    const proxy_route::Routes routes = proxy_route::routes();
    if (routes.source == proxy_route::Source::Qt)
        return {};
    const bool everythingStraight =
        std::any_of(routes.noProxy.cbegin(), routes.noProxy.cend(), [](const proxy_route::Exemption& entry) {
            return entry.kind == proxy_route::Exemption::Kind::Everything;
        });
    if (everythingStraight || (routes.http.kind == Kind::Direct && routes.https.kind == Kind::Direct &&
                               routes.other.kind == Kind::Direct))
        return {QStringLiteral("--no-proxy-server")};
    QStringList pins;
    const QString http = chromiumProxy(routes.http, context, pins);
    // The -proxy option's proxy serves every scheme; the environment names one for each (ftp's
    // is that of the schemes but http and https: the engine takes no proxy for ftp, whose loads
    // behind one fail rather than go straight).
    const QString servers = routes.source == proxy_route::Source::Given
                                ? http
                                : QStringLiteral("http=%1;https=%2;ftp=%3")
                                      .arg(http, chromiumProxy(routes.https, context, pins),
                                           chromiumProxy(routes.other, context, pins));
    QStringList result{QStringLiteral("--proxy-server=") + servers,
                       QStringLiteral("--proxy-bypass-list=") + straight(routes.noProxy)};
    if (!pins.isEmpty())
        result << QStringLiteral("--ignore-certificate-errors-spki-list=") + pins.join(QLatin1Char(','));
    return result;
}

QString refusal(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    static const QStringList proxied{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ws"),
                                     QStringLiteral("wss"), QStringLiteral("ftp")};
    if (proxy_route::source() == proxy_route::Source::Qt || !proxied.contains(scheme))
        return QString();
    const ProxyRoute route = proxy_route::forUrl(url);
    QString words;
    if (route.kind == Kind::Refused)
        return route.refusal;
    if (route.kind == Kind::Socks5 && !route.user.isEmpty()) {
        words = QStringLiteral("the web engine cannot give the SOCKS5 proxy %1 a user name and password: the "
                               "connections of web pages that it is for are refused")
                    .arg(endOf(route));
    } else if (route.kind == Kind::Https) {
        State& s = state();
        QMutexLocker lock(&s.mutex);
        const QString refused = s.verdicts.value(endOf(route)).refusal;
        if (refused.isEmpty())
            return QString();
        words = QStringLiteral("%1: the connections of web pages through it are refused").arg(refused);
    } else {
        return QString();
    }
    proxy_route::tellOnce(words, words);
    return words;
}

bool credentials(const QUrl& url, const QString& proxyHost, QString& user, QString& password) {
    const ProxyRoute route = proxy_route::peekUrl(url);
    if ((route.kind != Kind::Http && route.kind != Kind::Https) || route.user.isEmpty() ||
        route.host.compare(proxyHost, Qt::CaseInsensitive) != 0)
        return false;
    user = route.user;
    password = route.password;
    return true;
}

} // namespace jex::loader::web_engine_proxy
