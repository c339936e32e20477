#include "http_wire_reply.h"

#include "connect_opening.h"
#include "proxy_route.h"
#include "set_cookie_field.h"
#include "socks5_logins.h"
#include "socks5_opening.h"
#include "tls_rule.h"
#include "tunnel_relay.h"

#include <jexrt/runtime/client_certificates.h>
#include <jexrt/runtime/dot_segments.h>
#include <jexrt/runtime/http_fields.h>
#include <jexrt/runtime/http_request.h>

#include <jex/logging/log.h>

#include <QAuthenticator>
#include <QLocale>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>
#include <QTextStream>

#include <algorithm>
#include <cstring>

namespace jex::loader {

namespace {

// How much is read off a connection at a time, and how much its socket may hold unread: past
// that the system holds the rest, and the server waits.
constexpr qint64 kPiece = 64 * 1024;
constexpr qint64 kSocketBuffer = 256 * 1024;
// The most of a refusal's or a redirect's body that is read to keep its connection: such
// bodies are a short page; reading a longer one costs more than a new connection.
constexpr qint64 kMostPassedOver = 64 * 1024;
constexpr int kPassingMs = 1000;
// The most a request's Cookie field holds: servers refuse a head much longer (8 KB is the
// least that they take), and curl sends no more.
constexpr int kMostCookieField = 8190;

bool isTls(const QUrl& url) { return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

bool isHttp(const QUrl& url) {
    return isTls(url) || url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

// The request target's path, as a known space's prefix is compared with it.
QString pathOf(const QUrl& url) {
    const QString path = url.path(QUrl::FullyEncoded);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

// "scheme://host:port", as credentials and client certificates are known by it.
QString siteOfUrl(const QUrl& url) {
    return QStringLiteral("%1://%2:%3")
        .arg(url.scheme().toLower(), url.host().toLower())
        .arg(url.port(isTls(url) ? 443 : 80));
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(isTls(a) ? 443 : 80) == b.port(isTls(b) ? 443 : 80);
}

QByteArray hostField(const QUrl& url) {
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    return host;
}

// The URL that a hop asks for: its path without dot segments, which QUrl's own normalising
// leaves as "/a//x" for "/a/./b/../x". Cookies and known credentials go by that path too.
QUrl withoutDotSegments(QUrl url) {
    url.setPath(removeDotSegments(url.path(QUrl::FullyEncoded)), QUrl::TolerantMode);
    return url;
}

// The request target: the path and the query, or the whole URL for an HTTP proxy.
QByteArray targetOf(const QUrl& url, bool absolute) {
    QUrl copy = url;
    QUrl::FormattingOptions format = QUrl::RemoveFragment | QUrl::RemoveUserInfo | QUrl::FullyEncoded;
    if (!absolute)
        format |= QUrl::RemoveScheme | QUrl::RemoveAuthority;
    if (copy.path().isEmpty())
        copy.setPath(QStringLiteral("/"));
    return copy.toEncoded(format);
}

// Adds the field's line to the head, unless its name or its value could end that line: it
// would start a field, or a request, of its own. The value may be a secret; the log names the
// field only.
void appendField(QByteArray& head, const QByteArray& name, const QByteArray& value) {
    if (!http_fields::isToken(name) || !http_fields::isValue(value)) {
        Log::w(LogType::Runtime, [&](QTextStream& ts) {
            ts << "HTTP request : field '" << name.toPercentEncoding(" :") << "' is left out, as its name or value "
               << "holds a character no field may hold";
        });
        return;
    }
    head += name + ": " + value + "\r\n";
}

// The languages a request asks for: the system's, then any, as Qt's requests have asked.
QByteArray acceptLanguage() {
    const QString locale = QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (locale == QLatin1String("C"))
        return "en,*";
    if (locale.startsWith(QLatin1String("en-")))
        return locale.toLatin1() + ",*";
    return locale.toLatin1() + ",en,*";
}

bool isFramingField(const QByteArray& name) {
    return name.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
           name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0;
}

// The fields of a request that are the server's it was meant for: those that speak for its user
// there, and the name it goes by there.
bool isOriginField(const QByteArray& name) {
    return name.compare("Authorization", Qt::CaseInsensitive) == 0 || name.compare("Cookie", Qt::CaseInsensitive) == 0 ||
           name.compare("Host", Qt::CaseInsensitive) == 0;
}

// The error that Qt's replies give a status of 400 or more.
QNetworkReply::NetworkError statusError(int status) {
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        return status > 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
    }
}

// "host:port", as the words name a proxy.
QString nameOf(const QNetworkProxy& proxy) {
    return QStringLiteral("%1:%2").arg(proxy.hostName()).arg(proxy.port());
}

// The reply's error for the connection's, with the words of Qt's replies; `forgiven`: the TLS
// errors the reply was told to ignore; `way`: "through" the proxy whose tunnel the connection is,
// as the words name it, for a handshake that may have met the proxy's bytes instead of the server's.
std::pair<QNetworkReply::NetworkError, QString> connectionFailure(const QAbstractSocket& socket, const QUrl& url,
                                                                  const QList<QSslError>& forgiven,
                                                                  const QString& way) {
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return {QNetworkReply::ConnectionRefusedError, QStringLiteral("Connection refused")};
    case QAbstractSocket::HostNotFoundError:
        return {QNetworkReply::HostNotFoundError, QStringLiteral("Host %1 not found").arg(url.host())};
    case QAbstractSocket::SocketTimeoutError:
        return {QNetworkReply::TimeoutError, QStringLiteral("Socket operation timed out")};
    case QAbstractSocket::SslHandshakeFailedError:
        return {QNetworkReply::SslHandshakeFailedError,
                tls_rule::refusal(static_cast<const QSslSocket&>(socket).sslHandshakeErrors(), forgiven,
                                  socket.errorString(), way)};
    case QAbstractSocket::ProxyConnectionRefusedError:
        return {QNetworkReply::ProxyConnectionRefusedError, socket.errorString()};
    case QAbstractSocket::ProxyConnectionClosedError:
        return {QNetworkReply::ProxyConnectionClosedError, socket.errorString()};
    case QAbstractSocket::ProxyNotFoundError:
        return {QNetworkReply::ProxyNotFoundError, socket.errorString()};
    case QAbstractSocket::ProxyConnectionTimeoutError:
        return {QNetworkReply::ProxyTimeoutError, socket.errorString()};
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return {QNetworkReply::ProxyAuthenticationRequiredError, QStringLiteral("Proxy requires authentication")};
    case QAbstractSocket::ProxyProtocolError:
        return {QNetworkReply::UnknownProxyError, socket.errorString()};
    default:
        return {QNetworkReply::UnknownNetworkError, socket.errorString()};
    }
}

} // namespace

bool HttpWireReply::Way::sameProxy(const Way& other) const {
    const QNetworkProxy& a = proxy;
    const QNetworkProxy& b = other.proxy;
    return a.type() == b.type() && proxyTls == other.proxyTls &&
           a.hostName().compare(b.hostName(), Qt::CaseInsensitive) == 0 && a.port() == b.port() &&
           a.user() == b.user() && a.password() == b.password();
}

HttpWireReply::HttpWireReply(HttpAccessManager& manager, const QNetworkRequest& request,
                             QNetworkAccessManager::Operation operation, QByteArray verb,
                             std::optional<QByteArray> body)
    : QNetworkReply(&manager), mManager(manager), mVerb(std::move(verb)), mBody(std::move(body)),
      mCurrent(withoutDotSegments(request.url())), mRedirectsLeft(request.maximumRedirectsAllowed()) {
    setRequest(request);
    // The URL that answers is the one that goes out: without its dot segments.
    setUrl(mCurrent);
    setOperation(operation);
    QIODevice::open(QIODevice::ReadOnly);
    mPassingBound.setSingleShot(true);
    connect(&mPassingBound, &QTimer::timeout, this, [this] {
        if (mPassing && !mEnded)
            nextExchange(false);
    });
    // From the event loop: the caller bounds the reply's buffer and listens to it first.
    QMetaObject::invokeMethod(
        this, [this] {
            if (!mEnded)
                beginExchange(false);
        },
        Qt::QueuedConnection);
}

HttpWireReply::~HttpWireReply() { leaveConnection(false); }

void HttpWireReply::beginExchange(bool freshConnection) {
    const Way before = mWay;
    mWay = wayTo(mCurrent);
    if (!mWay.refused.isEmpty()) {
        finishWithError(UnknownProxyError, mWay.refused);
        return;
    }
    // What a proxy asked for and was answered is that proxy's alone: a hop that goes through
    // another proxy starts with nothing of it, as it remembers nothing of it for the other.
    if (!before.sameProxy(mWay)) {
        mProxyAuth = Authentication();
        mSocksCredentials.reset();
    }
    takeKnownCredentials();
    if (!chooseCertificate())
        return;
    mWay.key = wayKey(mCurrent);
    mReader = std::make_unique<HttpResponseReader>(mVerb == "HEAD");
    mHeadHandled = false;
    mConnectionEnded = false;
    mCloseNotified = false;
    QTcpSocket* idle = freshConnection ? nullptr : mManager.connections().take(mWay.key);
    mReused = idle != nullptr;
    if (mReused) {
        follow(idle);
        sendRequest();
        return;
    }
    mForgiven.clear();
    mOpening.reset();
    follow(isTls(mCurrent) || mWay.proxyTls ? new QSslSocket(&mManager) : new QTcpSocket(&mManager));
    mSocket->setReadBufferSize(kSocketBuffer);
    // Every way is opened here, a proxy's tunnel too: what comes on it before it carried
    // anything is known for the proxy's (way_opening.h).
    mSocket->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    if (mWay.toProxy || mWay.socks || mWay.tunnel) {
        mOpening = opening();
        if (mWay.proxyTls)
            connectToTlsProxy();
        else
            mSocket->connectToHost(mWay.proxy.hostName(), mWay.proxy.port());
        return;
    }
    // A name of this machine is reached here, never where a resolver would place it: the
    // process resolves it as localhost (jexrt/runtime/this_machine.h).
    if (auto* tls = qobject_cast<QSslSocket*>(mSocket.data())) {
        tls->setSslConfiguration(tlsConfiguration());
        tls->connectToHostEncrypted(mCurrent.host(), quint16(mCurrent.port(443)));
    } else {
        mSocket->connectToHost(mCurrent.host(), quint16(mCurrent.port(80)));
    }
}

bool HttpWireReply::chooseCertificate() {
    const QString site = siteOfUrl(mCurrent);
    if (!isTls(mCurrent) || site == mCertificateSite)
        return true;
    mCertificateSite = site;
    const ClientCertificateEntry* chosen = nullptr;
    // Through the internal web server, no server is shown a certificate.
    if (!request().attribute(kCookieUrlAttribute).isValid()) {
        const QVariant limit = request().attribute(kTimeLimitAttribute);
        // Asking the server may run the thread's events: what the reply does then waits, and a
        // reply aborted (or gone) by then asks nothing more.
        const QPointer<HttpWireReply> alive(this);
        chosen = mManager.certificateFor(
            mCurrent, probeWay(),
            limit.isValid()
                ? std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(limit.toLongLong()))
                : std::chrono::steady_clock::time_point::max());
        if (!alive || mEnded)
            return false;
    }
    QSslConfiguration& tls = tlsConfiguration();
    tls.setLocalCertificateChain(chosen ? QList<QSslCertificate>{chosen->pair.first} + chosen->chain
                                        : QList<QSslCertificate>());
    tls.setPrivateKey(chosen ? chosen->pair.second : QSslKey());
    return true;
}

QSslConfiguration& HttpWireReply::tlsConfiguration() {
    if (!mTls)
        mTls = request().sslConfiguration();
    return *mTls;
}

void HttpWireReply::takeKnownCredentials() {
    const auto take = [this](Authentication& auth, bool proxy, const HttpAccessManager::Credentials& given) {
        if (auth.challenge)
            return;
        std::optional<HttpAccessManager::Preemptive> known = mManager.credentialsFor(siteOf(proxy), proxy ? QString() : pathOf(mCurrent));
        // Credentials that the request names itself go, and others never go in their place.
        if (!known || (!given.user.isEmpty() && !(known->credentials == given)))
            return;
        auth.challenge = known->challenge;
        auth.credentials = known->credentials;
        auth.realm = known->realm;
        auth.known = given.user.isEmpty();
        if (!given.user.isEmpty())
            auth.givenAheadFor = known->realm;
        auth.remembered = true;
        auth.fromMemory = true;
    };
    // A request that says who it is itself is not told otherwise.
    if (!request().hasRawHeader("Authorization"))
        take(mServerAuth, false,
             {mCurrent.userName(QUrl::FullyDecoded), mCurrent.password(QUrl::FullyDecoded)});
    if (mWay.toProxy || mWay.tunnel)
        take(mProxyAuth, true, {});
}

QString HttpWireReply::siteOf(bool proxy) const {
    if (proxy)
        return QStringLiteral("proxy %1:%2").arg(mWay.proxy.hostName()).arg(mWay.proxy.port());
    return siteOfUrl(mCurrent);
}

HttpWireReply::Way HttpWireReply::wayTo(const QUrl& url) {
    const bool tls = isTls(url);
    // The process-wide proxies (proxy_route.h).
    const ProxyRoute route = proxy_route::forUrl(url);
    Way way;
    switch (route.kind) {
    case ProxyRoute::Kind::Direct:
        break;
    case ProxyRoute::Kind::Refused:
        way.refused = route.refusal;
        break;
    case ProxyRoute::Kind::Http:
    case ProxyRoute::Kind::Https:
        way.proxy = QNetworkProxy(QNetworkProxy::HttpProxy, route.host, route.port, route.user, route.password);
        way.proxyTls = route.kind == ProxyRoute::Kind::Https;
        way.toProxy = !tls;
        way.tunnel = tls;
        break;
    case ProxyRoute::Kind::Socks5:
        way.proxy = QNetworkProxy(QNetworkProxy::Socks5Proxy, route.host, route.port, route.user, route.password);
        way.socks = true;
        break;
    }
    return way;
}

QString HttpWireReply::wayKey(const QUrl& url) {
    const bool tls = isTls(url);
    QString key = QStringLiteral("%1://%2:%3 %4 %5:%6 %7")
                      .arg(url.scheme().toLower(), url.host().toLower())
                      .arg(url.port(tls ? 443 : 80))
                      .arg(QLatin1String(mWay.kind()))
                      .arg(mWay.proxy.hostName())
                      .arg(mWay.proxy.port())
                      .arg(mWay.proxy.user());
    // Only a secure request reads its TLS configuration: a plain one never loads TLS.
    if (tls)
        key += QLatin1Char(' ') + QString::fromLatin1(tlsConfiguration().localCertificate().digest().toHex());
    return key;
}

std::unique_ptr<WayOpening> HttpWireReply::opening() {
    const QString host = mCurrent.host();
    const auto port = quint16(mCurrent.port(isTls(mCurrent) ? 443 : 80));
    if (mWay.socks) {
        const HttpAccessManager::Credentials credentials = socksCredentials();
        return std::make_unique<Socks5Opening>(nameOf(mWay.proxy), host, port, credentials.user, credentials.password);
    }
    if (mWay.tunnel)
        return std::make_unique<ConnectOpening>(mWay.kind(), nameOf(mWay.proxy), host, port,
                                                proxyAuthorization("CONNECT", ConnectOpening::requestTarget(host, port)));
    return nullptr;
}

client_certificates::ProbeWay HttpWireReply::probeWay() {
    client_certificates::ProbeWay way;
    if (mWay.socks || mWay.tunnel) {
        way.proxyHost = mWay.proxy.hostName();
        way.proxyPort = mWay.proxy.port();
        way.proxyTls = mWay.proxyTls;
        way.opening = [this] { return opening(); };
        // The proxy's certificate is judged as the request's own would be; the reply may go
        // while the probe waits on the thread's events.
        way.forgiven = [alive = QPointer<HttpWireReply>(this)](const QList<QSslError>& faults) {
            if (!alive)
                return QList<QSslError>();
            alive->mForgiven.clear();
            emit alive->sslErrors(faults);
            return alive ? alive->mForgiven : QList<QSslError>();
        };
    }
    return way;
}

void HttpWireReply::follow(QTcpSocket* socket) {
    mSocket = socket;
    if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
        mFollowing.push_back(connect(tls, &QSslSocket::encrypted, this, [this] { onEncrypted(); }));
        mFollowing.push_back(connect(tls, qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors), this,
                                     [this](const QList<QSslError>& errors) { emit sslErrors(errors); }));
    }
    mFollowing.push_back(connect(socket, &QTcpSocket::connected, this, [this] { onConnected(); }));
    mFollowing.push_back(connect(socket, &QTcpSocket::readyRead, this, [this] { pump(); }));
    mFollowing.push_back(connect(socket, &QTcpSocket::disconnected, this, [this] { onConnectionEnded(); }));
    mFollowing.push_back(connect(socket, &QTcpSocket::errorOccurred, this, [this] { onSocketError(); }));
}

void HttpWireReply::onConnected() {
    // Over TLS, the proxy (or the server) is spoken to once TLS is up.
    if (qobject_cast<QSslSocket*>(mSocket.data()) && (!mOpening || mWay.proxyTls))
        return;
    if (mOpening)
        mSocket->write(mOpening->greeting());
    else
        sendRequest();
}

void HttpWireReply::onEncrypted() {
    if (mOpening)
        mSocket->write(mOpening->greeting());
    else
        sendRequest();
}

void HttpWireReply::connectToTlsProxy() {
    auto* tls = static_cast<QSslSocket*>(mSocket.data());
    // The proxy is shown no client certificate: that is the server's.
    tls->setSslConfiguration(QSslConfiguration::defaultConfiguration());
    tls->connectToHostEncrypted(mWay.proxy.hostName(), mWay.proxy.port());
}

void HttpWireReply::startServerTls() {
    auto* tls = static_cast<QSslSocket*>(mSocket.data());
    if (mWay.proxyTls) {
        // TLS to the server runs inside TLS to the proxy.
        QString failure;
        QSslSocket* inner = tunnel_relay::innerSocket(tls, &mManager, failure);
        if (!inner) {
            finishWithError(UnknownNetworkError, failure);
            return;
        }
        for (const QMetaObject::Connection& connection : mFollowing)
            disconnect(connection);
        mFollowing.clear();
        follow(inner);
        mSocket->setReadBufferSize(kSocketBuffer);
        mForgiven.clear();
        tls = inner;
    }
    // The server's certificate is checked against the server's name, not the proxy's.
    tls->setSslConfiguration(tlsConfiguration());
    tls->setPeerVerifyName(mCurrent.host());
    tls->startClientEncryption();
}

void HttpWireReply::advanceOpening() {
    // Everything that came is the proxy's: an answer, or bytes beyond it that fail the opening.
    // None is left on the connection for the way's exchange, nor for TLS to take as decrypted.
    const QByteArray next = mOpening->take(mSocket->readAll());
    if (!next.isEmpty())
        mSocket->write(next);
    // Credentials that took CONNECT past the call for them open the next tunnel from the start.
    if (mWay.tunnel) {
        const int status = static_cast<const ConnectOpening&>(*mOpening).status();
        if (status != 0 && status != 407)
            rememberAccepted(mProxyAuth, true);
    }
    switch (mOpening->state()) {
    case WayOpening::State::Going:
        return;
    case WayOpening::State::Failed:
        openingFailed(mOpening->error(), mOpening->failure(), mOpening->wantsCredentials());
        return;
    case WayOpening::State::Open:
        break;
    }
    // The user's answer opened the way: later ways through the proxy offer it first.
    if (mWay.socks && mSocksCredentials)
        socks5_logins::remember(nameOf(mWay.proxy), *mSocksCredentials);
    mOpening.reset();
    if (isTls(mCurrent))
        startServerTls();
    else
        sendRequest();
}

void HttpWireReply::openingFailed(NetworkError error, QString words, bool wantsCredentials) {
    const QByteArray challenges =
        mWay.tunnel ? static_cast<const ConnectOpening&>(*mOpening).challenges() : QByteArray();
    mOpening.reset();
    if (wantsCredentials && mWay.tunnel) {
        // The tunnel's call for credentials is answered as an HTTP proxy's, on a new connection.
        leaveConnection(false);
        switch (chooseCredentials(true, challenges)) {
        case Turn::Left:
            return;
        case Turn::PassOver:
            reopenWithCredentials();
            return;
        case Turn::Stands:
            break;
        }
    } else if (wantsCredentials) {
        const HttpAccessManager::Credentials refused = socksCredentials();
        socks5_logins::forget(nameOf(mWay.proxy), refused);
        leaveConnection(false);
        // Whoever answers may run the event loop meanwhile, as a dialog does; the reply may be
        // aborted, or gone, by then.
        QAuthenticator authenticator;
        const QPointer<HttpWireReply> alive(this);
        mManager.askProxyCredentials(mWay.proxy, &authenticator);
        if (!alive || mEnded)
            return;
        const HttpAccessManager::Credentials answered{authenticator.user(), authenticator.password()};
        if (!answered.user.isEmpty() && !(answered == refused)) {
            mSocksCredentials = answered;
            reopenWithCredentials();
            return;
        }
    }
    finishWithError(error, words);
}

void HttpWireReply::reopenWithCredentials() {
    // The probe of the server went the same way, and met the same call for credentials: it goes
    // again with them, unless the server's answer is known already.
    mCertificateSite.clear();
    beginExchange(true);
}

HttpAccessManager::Credentials HttpWireReply::socksCredentials() const {
    if (mSocksCredentials)
        return *mSocksCredentials;
    // Those that the proxy's settings name go, and others never go in their place.
    const HttpAccessManager::Credentials own{mWay.proxy.user(), mWay.proxy.password()};
    return own.user.isEmpty() ? socks5_logins::known(nameOf(mWay.proxy)).value_or(own) : own;
}

void HttpWireReply::proxyConnectionFailed() {
    const QString proxy = proxyNamed();
    switch (mConnectionEnded ? QAbstractSocket::RemoteHostClosedError : mSocket->error()) {
    case QAbstractSocket::ConnectionRefusedError:
        openingFailed(ProxyConnectionRefusedError, QStringLiteral("%1 refused the connection").arg(proxy), false);
        return;
    case QAbstractSocket::HostNotFoundError:
        openingFailed(ProxyNotFoundError,
                      QStringLiteral("the host of %1 is unknown").arg(WayOpening::named(mWay.kind(), mWay.proxy.hostName())),
                      false);
        return;
    case QAbstractSocket::SslHandshakeFailedError:
        openingFailed(SslHandshakeFailedError, proxyTlsRefusal(), false);
        return;
    case QAbstractSocket::SocketTimeoutError:
        openingFailed(ProxyTimeoutError, QStringLiteral("%1 did not answer in time").arg(proxy), false);
        return;
    case QAbstractSocket::RemoteHostClosedError:
        openingFailed(ProxyConnectionClosedError,
                      QStringLiteral("%1 closed the connection before the way to %2 was open")
                          .arg(proxy, WayOpening::wayEnd(mCurrent.host(), quint16(mCurrent.port(isTls(mCurrent) ? 443 : 80)))),
                      false);
        return;
    default:
        openingFailed(UnknownProxyError,
                      QStringLiteral("the connection to %1 failed: %2").arg(proxy, mSocket->errorString()), false);
    }
}

void HttpWireReply::sendRequest() {
    QByteArray bytes = requestHead(targetOf(mCurrent, mWay.toProxy));
    if (mBody)
        bytes += *mBody;
    mSocket->write(bytes);
}

QByteArray HttpWireReply::requestHead(const QByteArray& target) {
    const QNetworkRequest& wire = request();
    const QByteArray cookies = cookieField();
    const bool authorizes = mServerAuth.challenge && mServerAuth.credentials;
    // A redirect to another origin leaves the request's own credentials and Host behind; the
    // URL's Host goes in place of one that no field may hold, which is left out below.
    const bool ownOrigin = sameOrigin(wire.url(), mCurrent);
    QByteArray head = mVerb + ' ' + target + " HTTP/1.1\r\n";
    if (!ownOrigin || !wire.hasRawHeader("Host") || !http_fields::isValue(wire.rawHeader("Host")))
        appendField(head, "Host", hostField(mCurrent));
    for (const QByteArray& name : wire.rawHeaderList()) {
        // The framing of the exchange is its own, and so are the jar's cookies and the
        // credentials it answers with.
        if (isFramingField(name) || (!ownOrigin && isOriginField(name)) ||
            (!cookies.isEmpty() && name.compare("Cookie", Qt::CaseInsensitive) == 0) ||
            (authorizes && name.compare("Authorization", Qt::CaseInsensitive) == 0) ||
            (mBodyDropped && name.compare("Content-Type", Qt::CaseInsensitive) == 0))
            continue;
        appendField(head, name, wire.rawHeader(name));
    }
    if (!wire.hasRawHeader("Connection"))
        appendField(head, "Connection", "Keep-Alive");
    if (!wire.hasRawHeader("Accept-Language"))
        appendField(head, "Accept-Language", acceptLanguage());
    if (mVerb == "POST" && !mBodyDropped && !wire.hasRawHeader("Content-Type"))
        appendField(head, "Content-Type", "application/x-www-form-urlencoded");
    if (mBody)
        appendField(head, "Content-Length", QByteArray::number(mBody->size()));
    if (!cookies.isEmpty())
        appendField(head, "Cookie", cookies);
    if (authorizes)
        appendField(head, "Authorization",
                    http_authentication::answer(*mServerAuth.challenge, mServerAuth.credentials->user,
                                                mServerAuth.credentials->password, mVerb, target,
                                                http_authentication::newClientNonce(),
                                                mManager.nextNonceCount(siteOf(false), *mServerAuth.challenge)));
    if (mWay.toProxy) {
        const QByteArray authorization = proxyAuthorization(mVerb, target);
        if (!authorization.isEmpty())
            appendField(head, "Proxy-Authorization", authorization);
    }
    return head + "\r\n";
}

QByteArray HttpWireReply::proxyAuthorization(const QByteArray& method, const QByteArray& target) {
    if (!mProxyAuth.challenge || !mProxyAuth.credentials)
        return QByteArray();
    return http_authentication::answer(*mProxyAuth.challenge, mProxyAuth.credentials->user,
                                       mProxyAuth.credentials->password, method, target,
                                       http_authentication::newClientNonce(),
                                       mManager.nextNonceCount(siteOf(true), *mProxyAuth.challenge));
}

QUrl HttpWireReply::cookieUrl() const {
    // The internal web server answers for the URL in its path, as long as it is the server asked.
    const QVariant own = request().attribute(kCookieUrlAttribute);
    return own.isValid() && url() == request().url() ? own.toUrl() : mCurrent;
}

QByteArray HttpWireReply::cookieField() const {
    QNetworkCookieJar* jar = mManager.cookieJar();
    if (!jar || request().attribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Automatic).toInt() !=
                    QNetworkRequest::Automatic)
        return QByteArray();
    QByteArray field;
    QStringList beyond;
    // The jar gives the cookies of longer paths first, then the older: those that fit go.
    for (const QNetworkCookie& cookie : jar->cookiesForUrl(cookieUrl())) {
        const QByteArray pair = cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
        // A cookie that could end the line goes alone: the others still go.
        if (!http_fields::isValue(pair)) {
            Log::w(LogType::Runtime, [&](QTextStream& ts) {
                ts << "HTTP request : cookie '" << cookie.name().toPercentEncoding() << "' is left out, as it holds a "
                   << "character no field may hold";
            });
            continue;
        }
        if (field.size() + (field.isEmpty() ? 0 : 2) + pair.size() > kMostCookieField) {
            beyond << QLatin1Char('\'') + QString::fromLatin1(cookie.name().toPercentEncoding()) + QLatin1Char('\'');
            continue;
        }
        if (!field.isEmpty())
            field += "; ";
        field += pair;
    }
    if (!beyond.isEmpty())
        Log::w(LogType::Runtime, [&](QTextStream& ts) {
            ts << "HTTP request : " << (beyond.size() == 1 ? QStringLiteral("cookie ") : QStringLiteral("cookies "))
               << beyond.join(QStringLiteral(", ")) << " of " << siteOf(false) << " left out, as a Cookie field "
               << "holds at most " << kMostCookieField << " bytes, which servers take";
        });
    return field;
}

void HttpWireReply::pump() {
    // While credentials are asked for, the reading that asked goes on once they are answered.
    if (mAsking)
        return;
    if (mOpening) {
        if (mSocket && !mEnded && mSocket->bytesAvailable() > 0)
            advanceOpening();
        return;
    }
    while (mSocket && !mEnded) {
        const qint64 room = readBufferSize() > 0 ? readBufferSize() - (mBuffer.size() - mTaken) : kPiece;
        if (room <= 0) {
            mHeld = true;
            return;
        }
        const QByteArray bytes = mSocket->read(std::min(room, kPiece));
        if (bytes.isEmpty())
            break;
        mLastReceived = std::chrono::steady_clock::now();
        QByteArray body;
        const qint64 taken = mReader->read(bytes.constData(), bytes.size(), body);
        if (!mHeadHandled && mReader->hasHead()) {
            mHeadHandled = true;
            if (!headRead())
                return;
        }
        if (mPassing) {
            if (passedOver(body.size(), taken < bytes.size()))
                return;
            continue;
        }
        deliver(body);
        if (mEnded)
            return;
        if (mReader->hasFailed()) {
            failAnswer();
            return;
        }
        if (mReader->isDone()) {
            answerEnded(taken < bytes.size());
            return;
        }
    }
    if (mSocket && !mEnded && mConnectionEnded && mSocket->bytesAvailable() == 0) {
        mReader->readClose(mCloseNotified || !qobject_cast<QSslSocket*>(mSocket.data()));
        if (mPassing)
            passedOver(0, false);
        else if (mReader->isDone())
            answerEnded(false);
        else
            failAnswer();
    }
}

void HttpWireReply::onSocketError() {
    if (!mSocket || mEnded)
        return;
    if (mSocket->error() == QAbstractSocket::RemoteHostClosedError) {
        // Qt tells a TLS connection that the server closed with its close_notify only by these
        // words; one that merely ended has the words of any connection.
        mCloseNotified = qobject_cast<QSslSocket*>(mSocket.data()) &&
                         mSocket->errorString() == QSslSocket::tr("The TLS/SSL connection has been closed");
        onConnectionEnded();
        return;
    }
    // A plain request that goes to the proxy whole meets the proxy first: what kept it from
    // the proxy is the proxy's, as for a way through it.
    const bool proxyUnreached = mWay.toProxy && !mReused && (mSocket->error() == QAbstractSocket::ConnectionRefusedError ||
                                                            mSocket->error() == QAbstractSocket::HostNotFoundError);
    if (mOpening || proxyUnreached) {
        proxyConnectionFailed();
        return;
    }
    // A plain request goes to an https:// proxy whole: its handshake is the proxy's.
    if (mWay.toProxy && mWay.proxyTls && mSocket->error() == QAbstractSocket::SslHandshakeFailedError) {
        finishWithError(SslHandshakeFailedError, proxyTlsRefusal());
        return;
    }
    // What was passed over matters no more: the next exchange goes on a connection of its own.
    if (mPassing) {
        nextExchange(false);
        return;
    }
    if (mReused && !mReader->hasStarted()) {
        lostBeforeAnswer();
        return;
    }
    const QString tunnel = tunnelOf();
    const auto [error, text] =
        connectionFailure(*mSocket, mCurrent, mForgiven, tunnel.isEmpty() ? tunnel : QStringLiteral("through ") + tunnel);
    finishWithError(error, text);
}

QString HttpWireReply::tunnelOf() const {
    if (!mWay.socks && !mWay.tunnel)
        return QString();
    return proxyNamed();
}

QString HttpWireReply::proxyNamed() const { return WayOpening::named(mWay.kind(), nameOf(mWay.proxy)); }

QString HttpWireReply::proxyTlsRefusal() const {
    return tls_rule::refusal(static_cast<const QSslSocket&>(*mSocket).sslHandshakeErrors(), mForgiven,
                             mSocket->errorString(), QStringLiteral("with ") + proxyNamed());
}

void HttpWireReply::onConnectionEnded() {
    if (!mSocket || mEnded || mConnectionEnded)
        return;
    mConnectionEnded = true;
    if (mOpening) {
        // What the proxy said before it closed is read first.
        if (mSocket->bytesAvailable() > 0)
            advanceOpening();
        if (mOpening)
            proxyConnectionFailed();
        if (!mSocket || mEnded)
            return;
    }
    if (mReused && !mReader->hasStarted() && mSocket->bytesAvailable() == 0) {
        lostBeforeAnswer();
        return;
    }
    // What came before the close is read first; the close then ends or fails the answer.
    pump();
}

void HttpWireReply::lostBeforeAnswer() {
    // A kept connection that the server gave up meanwhile. The server may have taken the
    // request all the same: only a GET or a HEAD, which change nothing there, goes again, on a
    // new connection.
    if (mVerb == "GET" || mVerb == "HEAD") {
        leaveConnection(false);
        beginExchange(true);
        return;
    }
    finishWithError(RemoteHostClosedError,
                    QStringLiteral("the server closed the kept connection before it answered; a %1 request is not sent "
                                   "again by itself, as the server may have taken it")
                        .arg(QString::fromLatin1(mVerb)));
}

bool HttpWireReply::headRead() {
    storeCookies();
    const int status = mReader->status();
    Turn turn = Turn::Stands;
    if (status == 401)
        turn = answerCredentials(false);
    else if (status == 407 && mWay.toProxy)
        turn = answerCredentials(true);
    if (turn == Turn::Stands) {
        // Credentials that took the request past the call for them serve the next request too.
        if (status != 401)
            rememberAccepted(mServerAuth, false);
        if (status != 407)
            rememberAccepted(mProxyAuth, true);
        turn = followRedirect();
    }
    if (turn == Turn::Stands)
        publishHead();
    return turn != Turn::Left;
}

void HttpWireReply::rememberAccepted(Authentication& auth, bool proxy) {
    if (!auth.challenge || !auth.credentials || auth.remembered)
        return;
    std::vector<HttpAccessManager::Space> spaces;
    const QString site = siteOf(proxy);
    const QString path = pathOf(mCurrent);
    if (proxy) {
        spaces.push_back({site, QString()});
    } else if (auth.challenge->scheme == http_authentication::Challenge::Scheme::Digest &&
               !auth.challenge->params.contains("domain")) {
        // A Digest challenge that names no domain protects the whole server.
        spaces.push_back({site, QStringLiteral("/")});
    } else {
        for (const QByteArray& uri : auth.challenge->params.value("domain").split(' ')) {
            const QUrl named = mCurrent.resolved(QUrl::fromEncoded(uri));
            if (!uri.isEmpty() && sameOrigin(named, mCurrent))
                spaces.push_back({site, pathOf(named)});
        }
        // Otherwise what lies at or below the folder of the URL that was asked for.
        if (spaces.empty())
            spaces.push_back({site, path.left(path.lastIndexOf(QLatin1Char('/')) + 1)});
    }
    mManager.rememberCredentials(auth.realm, *auth.credentials, *auth.challenge, spaces);
    auth.remembered = true;
}

HttpWireReply::Turn HttpWireReply::answerCredentials(bool proxy) {
    const Turn turn = chooseCredentials(proxy, mReader->field(proxy ? "Proxy-Authenticate" : "WWW-Authenticate"));
    return turn == Turn::PassOver ? passOver() : turn;
}

HttpWireReply::Turn HttpWireReply::chooseCredentials(bool proxy, const QByteArray& challenges) {
    const std::optional<http_authentication::Challenge> challenge = http_authentication::strongest(challenges);
    if (!challenge)
        return Turn::Stands;
    Authentication& auth = proxy ? mProxyAuth : mServerAuth;
    const QString realm = siteOf(proxy) + QLatin1Char(' ') + QString::fromUtf8(challenge->realm());
    const HttpAccessManager::Credentials given =
        proxy ? HttpAccessManager::Credentials{mWay.proxy.user(), mWay.proxy.password()}
              : HttpAccessManager::Credentials{mCurrent.userName(QUrl::FullyDecoded), mCurrent.password(QUrl::FullyDecoded)};
    std::optional<HttpAccessManager::Credentials> credentials;
    // A Digest server that forgot the nonce it gave (it restarted, or the nonce's time ran out)
    // refuses an answer to it with a new nonce, stale or not: the credentials that answered the
    // remembered challenge were never tried on this one.
    const bool nonceForgotten = auth.fromMemory && challenge->scheme == http_authentication::Challenge::Scheme::Digest &&
                                auth.challenge->params.value("nonce") != challenge->params.value("nonce");
    auth.fromMemory = false;
    if (auth.credentials && (challenge->isStale() || nonceForgotten) && auth.realm == realm && !auth.staleTried) {
        // Only the nonce was out of date: the same credentials answer the new one, once.
        auth.staleTried = true;
        credentials = auth.credentials;
    } else {
        // Remembered credentials that the server refuses go with no later request.
        if (auth.credentials && auth.known)
            mManager.forgetCredentials(auth.realm);
        auth.known = false;
        if (!given.user.isEmpty() && !auth.givenTried && realm != auth.givenAheadFor) {
            // They answer one challenge, of a realm they did not go to unasked: a remembered
            // realm's answer leaves them for the realm the server names, and a server that names
            // a new realm at every refusal gets them once, not for ever.
            auth.givenTried = true;
            credentials = given;
        } else if (given.user.isEmpty() && !auth.knownTried) {
            // Credentials that the request names and the server refused are answered by the
            // user, or the refusal stands: never by others remembered for the realm.
            auth.knownTried = true;
            credentials = mManager.knownCredentials(realm);
            auth.known = credentials.has_value();
        }
    }
    if (!credentials) {
        QAuthenticator authenticator;
        // Whoever answers may run the event loop meanwhile, as a dialog does: what the
        // connection does then waits for the answer, and a reply aborted (or gone) by then
        // sends nothing more.
        const QPointer<HttpWireReply> alive(this);
        mAsking = true;
        if (proxy)
            mManager.askProxyCredentials(mWay.proxy, &authenticator);
        else
            mManager.askCredentials(this, &authenticator);
        if (!alive)
            return Turn::Left;
        mAsking = false;
        if (mEnded)
            return Turn::Left;
        const HttpAccessManager::Credentials answered{authenticator.user(), authenticator.password()};
        // Nobody answered, or the answer is the one just refused: the refusal stands.
        if ((answered.user.isEmpty() && answered.password.isEmpty()) || (auth.asked && auth.credentials == answered))
            return Turn::Stands;
        auth.asked = true;
        credentials = answered;
    }
    auth.challenge = challenge;
    auth.credentials = credentials;
    auth.realm = realm;
    auth.remembered = false;
    return Turn::PassOver;
}

HttpWireReply::Turn HttpWireReply::followRedirect() {
    const int status = mReader->status();
    const QByteArray location = mReader->field("Location");
    const auto policy = QNetworkRequest::RedirectPolicy(
        request().attribute(QNetworkRequest::RedirectPolicyAttribute, int(mManager.redirectPolicy())).toInt());
    if (!isRedirect(status) || location.isEmpty() || policy == QNetworkRequest::ManualRedirectPolicy)
        return Turn::Stands;
    QUrl named = QUrl::fromEncoded(location);
    if (!named.isValid()) {
        // Followed, it would fail as a server with no name, or a name of the URL's pieces.
        finishWithError(ProtocolFailure, QStringLiteral("the server redirected to %1, which is no URL")
                                             .arg(http_fields::quoted(location)));
        return Turn::Left;
    }
    if (!named.userInfo().isEmpty()) {
        // A server would have the runtime speak for it, with credentials of its choosing, to
        // whichever server it names.
        named.setUserInfo(QString());
        Log::w(LogType::Runtime, [&](QTextStream& ts) {
            ts << "HTTP redirect : the Location " << named.toString() << " from " << siteOf(false)
               << " carries user information, which is left out: credentials come only from the address asked for";
        });
    }
    QUrl target = withoutDotSegments(mCurrent.resolved(named));
    // The origin of the hop keeps the credentials of the address asked for, as a relative
    // Location does.
    if (sameOrigin(target, mCurrent))
        target.setUserInfo(mCurrent.userInfo(QUrl::FullyEncoded), QUrl::TolerantMode);
    if (mRedirectsLeft-- <= 0) {
        finishWithError(TooManyRedirectsError, QStringLiteral("Too many redirects"));
        return Turn::Left;
    }
    if (!isHttp(target)) {
        // The words' beginning tells a start page's summary that this is a redirect.
        finishWithError(ProtocolUnknownError,
                        QStringLiteral("the server redirected to %1, whose scheme %2 is not http or https: it is not "
                                       "followed")
                            .arg(http_fields::quoted(location), target.scheme()));
        return Turn::Left;
    }
    if (target.host().isEmpty()) {
        finishWithError(ProtocolFailure, QStringLiteral("the server redirected to %1, which names no server")
                                             .arg(http_fields::quoted(location)));
        return Turn::Left;
    }
    if ((isTls(mCurrent) && !isTls(target)) ||
        (policy == QNetworkRequest::SameOriginRedirectPolicy && !sameOrigin(mCurrent, target))) {
        finishWithError(InsecureRedirectError, QStringLiteral("Insecure redirect"));
        return Turn::Left;
    }
    // As browsers do: "see other" asks with GET, and so does a moved POST.
    if ((status == 303 && mVerb != "HEAD") || ((status == 301 || status == 302) && mVerb == "POST")) {
        mVerb = "GET";
        mBody.reset();
        mBodyDropped = true;
    }
    mCurrent = target;
    setUrl(target);
    mServerAuth = Authentication();
    emit redirected(target);
    if (mEnded)
        return Turn::Left;
    return passOver();
}

HttpWireReply::Turn HttpWireReply::passOver() {
    mPassing = true;
    mPassedOver = 0;
    mPassingBound.start(kPassingMs);
    return Turn::PassOver;
}

bool HttpWireReply::passedOver(qint64 bodyBytes, bool leftover) {
    mPassedOver += bodyBytes;
    const bool done = mReader->isDone();
    if (!done && !mReader->hasFailed() && !mReader->runsToClose() && mPassedOver <= kMostPassedOver)
        return false;
    nextExchange(done && !leftover && !mConnectionEnded && mReader->keepsConnection());
    return true;
}

void HttpWireReply::nextExchange(bool keepConnection) {
    mPassing = false;
    mPassingBound.stop();
    leaveConnection(keepConnection);
    beginExchange(false);
}

void HttpWireReply::publishHead() {
    const int status = mReader->status();
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, mReader->reason());
    setAttribute(QNetworkRequest::ConnectionEncryptedAttribute, isTls(mCurrent));
    for (const auto& [name, value] : mReader->fields()) {
        // Fields of one name are one list, the cookies one per line, as Qt's replies give them.
        QByteArray merged = rawHeader(name);
        if (!merged.isEmpty())
            merged += name.compare("Set-Cookie", Qt::CaseInsensitive) == 0 ? "\n" : ", ";
        setRawHeader(name, merged + value);
    }
    if (isRedirect(status) && !mReader->field("Location").isEmpty())
        setAttribute(QNetworkRequest::RedirectionTargetAttribute, QUrl::fromEncoded(mReader->field("Location")));
    emit metaDataChanged();
}

void HttpWireReply::storeCookies() {
    QNetworkCookieJar* jar = mManager.cookieJar();
    if (!jar || request().attribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Automatic).toInt() !=
                    QNetworkRequest::Automatic)
        return;
    QList<QNetworkCookie> cookies;
    for (const auto& [name, value] : mReader->fields())
        if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
            cookies += set_cookie_field::parse(value);
    if (!cookies.isEmpty())
        jar->setCookiesFromUrl(cookies, cookieUrl());
}

void HttpWireReply::deliver(const QByteArray& body) {
    if (body.isEmpty())
        return;
    if (mTaken == mBuffer.size()) {
        mBuffer = body;
        mTaken = 0;
    } else {
        // What was taken goes once it is most of the buffer, so that the buffer holds little
        // more than what is left to take.
        if (mTaken >= mBuffer.size() / 2) {
            mBuffer.remove(0, int(mTaken));
            mTaken = 0;
        }
        mBuffer += body;
    }
    mDelivered += body.size();
    emit readyRead();
    emit downloadProgress(mDelivered, -1);
}

void HttpWireReply::answerEnded(bool leftover) {
    leaveConnection(mReader->keepsConnection() && !leftover && !mConnectionEnded);
    finish();
}

void HttpWireReply::failAnswer() {
    if (mReader->endedEarly() && !mReader->hasStarted()) {
        finishWithError(RemoteHostClosedError, closedBeforeAnswer());
        return;
    }
    finishWithError(mReader->endedEarly() ? RemoteHostClosedError : ProtocolFailure, mReader->failure());
}

QString HttpWireReply::closedBeforeAnswer() const {
    if ((!mWay.socks && !mWay.tunnel) || mReused)
        return QStringLiteral("Connection closed");
    const QString way = WayOpening::wayEnd(mCurrent.host(), quint16(mCurrent.port(isTls(mCurrent) ? 443 : 80)));
    const auto* tls = qobject_cast<const QSslSocket*>(mSocket.data());
    if (tls && !tls->isEncrypted())
        return QStringLiteral("%1 closed the way to %2 before TLS with the server was up through it")
            .arg(tunnelOf(), way);
    if (tls)
        return QStringLiteral("the way to %1 through %2 closed before the server answered").arg(way, tunnelOf());
    return QStringLiteral("%1 closed the way to %2 right after opening it: nothing came through it").arg(tunnelOf(), way);
}

void HttpWireReply::finish() {
    if (mEnded)
        return;
    mEnded = true;
    if (const int status = mReader->status(); status >= 400) {
        QString text = http_authentication::unspokenSchemes(
            status, mReader->field(status == 407 ? "Proxy-Authenticate" : "WWW-Authenticate"));
        if (text.isEmpty())
            text = QStringLiteral("Error transferring %1 - server replied: %2")
                       .arg(mCurrent.toString(QUrl::RemoveUserInfo), QString::fromLatin1(mReader->reason()));
        setError(statusError(status), text);
        emit errorOccurred(error());
    }
    setFinished(true);
    emit readChannelFinished();
    emit finished();
}

void HttpWireReply::finishWithError(NetworkError error, const QString& text) {
    if (mEnded)
        return;
    mEnded = true;
    leaveConnection(false);
    setError(error, text);
    emit errorOccurred(error);
    setFinished(true);
    emit readChannelFinished();
    emit finished();
}

void HttpWireReply::abort() {
    if (mEnded)
        return;
    QNetworkReply::close();
    finishWithError(OperationCanceledError, QStringLiteral("Operation canceled"));
}

void HttpWireReply::close() {
    if (mEnded)
        QNetworkReply::close();
    else
        abort();
}

void HttpWireReply::leaveConnection(bool keep) {
    if (!mSocket)
        return;
    for (const QMetaObject::Connection& connection : mFollowing)
        disconnect(connection);
    mFollowing.clear();
    QTcpSocket* socket = mSocket;
    mSocket = nullptr;
    if (keep && socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0) {
        mManager.connections().keep(mWay.key, socket);
        return;
    }
    socket->abort();
    socket->deleteLater();
}

QString HttpWireReply::awaitedOnTheWay() const {
    if (!mSocket)
        return QString();
    // TLS with the server, once a way to it is open: a server that speaks plain HTTP waits for
    // a request's line, which TLS never sends.
    const auto* toServer = qobject_cast<const QSslSocket*>(mSocket.data());
    if (!mOpening && isTls(mCurrent) && toServer && mSocket->state() == QAbstractSocket::ConnectedState &&
        !toServer->isEncrypted()) {
        const QString server = WayOpening::wayEnd(mCurrent.host(), quint16(mCurrent.port(443)));
        const QString way = tunnelOf();
        return way.isEmpty() ? QStringLiteral("the server %1 did not finish its TLS handshake").arg(server)
                             : QStringLiteral("the server %1 did not finish its TLS handshake through %2").arg(server, way);
    }
    // The proxy is spoken to itself while its way opens, and over TLS all along for a plain
    // request that an https:// proxy carries, until its handshake is over.
    if (!mOpening && !(mWay.toProxy && mWay.proxyTls))
        return QString();
    if (mSocket->state() != QAbstractSocket::ConnectedState)
        return QStringLiteral("%1 did not take the connection").arg(proxyNamed());
    if (const auto* tls = qobject_cast<const QSslSocket*>(mSocket.data()); tls && mWay.proxyTls && !tls->isEncrypted())
        return QStringLiteral("%1 did not finish its TLS handshake on the way to %2")
            .arg(proxyNamed(), WayOpening::wayEnd(mCurrent.host(), quint16(mCurrent.port(isTls(mCurrent) ? 443 : 80))));
    return mOpening ? mOpening->awaited() : QString();
}

qint64 HttpWireReply::bytesAvailable() const {
    return QNetworkReply::bytesAvailable() + (mBuffer.size() - mTaken);
}

qint64 HttpWireReply::readData(char* data, qint64 maxSize) {
    const qint64 n = std::min<qint64>(maxSize, mBuffer.size() - mTaken);
    if (n <= 0)
        return mEnded ? -1 : 0;
    std::memcpy(data, mBuffer.constData() + mTaken, std::size_t(n));
    mTaken += n;
    if (mTaken == mBuffer.size()) {
        mBuffer.clear();
        mTaken = 0;
    }
    // A connection left unread while the buffer was full is read on, from the event loop:
    // the reader of the body may be in the middle of taking it.
    if (mHeld && !mPumpQueued) {
        mHeld = false;
        mPumpQueued = true;
        QMetaObject::invokeMethod(
            this, [this] {
                mPumpQueued = false;
                pump();
            },
            Qt::QueuedConnection);
    }
    return n;
}

void HttpWireReply::ignoreSslErrorsImplementation(const QList<QSslError>& errors) {
    mForgiven = errors;
    if (auto* tls = qobject_cast<QSslSocket*>(mSocket.data()))
        tls->ignoreSslErrors(errors);
}

} // namespace jex::loader
