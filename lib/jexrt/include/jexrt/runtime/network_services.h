#pragma once

// The runtime's network side (Qt Network, Sql and WebSockets: HTTP, the response cache, the
// debug receiver) lives in a module of its own, "libjexrt_net.so" beside this library, opened
// on first use: a run that never reaches the network never maps those libraries. The module
// hands over this table of its services when it is opened.
//
// The few members of runtime classes that are defined in the module (the process-wide proxy's
// set-up, the application's cookie jar) are called by the module and by tests that link it.

#include <jex/types/symbol.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QByteArray;
class QNetworkCookie;
class QNetworkProxy;
class QNetworkProxyQuery;
class QObject;
class QSslCertificate;
class QSslError;
class QUrl;

namespace jex {

class ActorContext;
class AppContext;
class DebugConnection;
class DebugReceiver;
class ResourceLoader;
class ResponseCacheStore;

namespace loader {
class NetworkSource;
}

// How the process reaches other hosts, chosen at start and made at the first network use.
enum class ProxyChoice { System, Given, None };

class NetworkServices {
public:
    // One actor's "http" and "https" requests, made on the loader's thread.
    virtual std::unique_ptr<loader::NetworkSource> makeSource(ResourceLoader& loader) = 0;
    // The process's response cache.
    virtual ResponseCacheStore& responseCache() = 0;
    // Not listening yet.
    virtual std::unique_ptr<DebugReceiver> makeDebugReceiver() = 0;
    // The IDE's debug client; the context's receiver serves the local debugger.
    virtual std::unique_ptr<DebugConnection> makeDebugClient(AppContext* context) = 0;
    // Whether some interface other than the loopback one is up and has an address.
    virtual bool hasConnectivity() = 0;
    // The SHA-256 digest of the certificate in upper-case hexadecimal.
    virtual symbol_t certificateDigest(const QSslCertificate& certificate) = 0;
    // The faults of a server's certificate that the actor's settings forgive, by the rule of
    // every request's; the others stay fatal to the handshake.
    virtual QList<QSslError> forgivenTlsFaults(const ActorContext& context, const QList<QSslError>& faults) = 0;
    // Why a handshake failed, in the words of every request's: the faults not forgiven, then
    // those forgiven; `otherwise` when every fault was forgiven.
    virtual QString tlsRefusal(const QList<QSslError>& faults, const QList<QSslError>& forgiven,
                               const QString& otherwise) = 0;
    // The process-wide proxy (`proxy` for ProxyChoice::Given) and, when asked, the start of
    // the client-certificate import. Main thread, or under the deferred set-up's lock.
    virtual void setUpProcess(ProxyChoice choice, const QUrl& proxy, bool importCertificates) = 0;

    // The cookies of a Set-Cookie field's value, as the runtime's requests read them (its
    // Max-Age any whole number of seconds): for a server that passes an answer on.
    virtual QList<QNetworkCookie> setCookieField(const QByteArray& value) = 0;
    // The proxy to set on one of Qt's own sockets (a script's TcpSocket or WebSocket) before it
    // connects: the route of every request to that peer as far as Qt speaks it, or a proxy
    // through which Qt refuses to connect (logged once).
    virtual QNetworkProxy connectionProxy(const QNetworkProxyQuery& query) = 0;
    // The HTTP proxy of the requests for `url`, as the user named it: "host:port" for one
    // spoken to in the clear, "https://host:port" for one spoken to over TLS; empty for none (or
    // a SOCKS5 one).
    virtual QString httpProxyOf(const QUrl& url) = 0;
    // The web engine's side of the same routes (web_engine_start.h): Chromium's switches, with
    // the settings of `context` for an https:// proxy's certificate (none without one); why the
    // engine may not load `url` (logged once), empty when it may; the user name and password
    // named for `proxyHost`, the proxy of url's route, when there are some.
    virtual QStringList webEngineSwitches(const ActorContext* context) = 0;
    virtual QString webEngineRefusal(const QUrl& url) = 0;
    virtual bool webEngineProxyCredentials(const QUrl& url, const QString& proxyHost, QString& user,
                                           QString& password) = 0;

protected:
    ~NetworkServices() = default;
};

namespace network_services {

// The module's services, opened at the first call; null when the module cannot be opened
// (logged once, and not tried again). Safe from any thread.
NetworkServices* get();
// The services when the module is open already; never opens it.
NetworkServices* loaded();

} // namespace network_services
} // namespace jex
