#pragma once

// One actor's network side of its loader (ResourceLoader::network()): made by the network
// module on the loader's first network use, on the actor's thread. The members that name Qt
// Network's types are called by code that has those types at hand (a class library's HTTP
// classes); the runtime itself calls none of them.

#include <jexrt/runtime/loader_future.h>

#include <jex/types/symbol.h>

#include <QList>
#include <QPair>

class QNetworkCookie;
class QSslCertificate;
class QSslKey;
class QUrl;

namespace jex {

struct ClientCertificateEntry;
using SslClientCertificate = QPair<QSslCertificate, QSslKey>;

namespace loader {

class NetworkSource {
public:
    // Cancels what is still under way.
    virtual ~NetworkSource() = default;

    // An "http" or "https" request: through the IDE's internal web server first when one is set.
    virtual Future load(Request&& request) = 0;

    // Whether this actor's requests send and store cookies (in the application's jar).
    virtual void enableManageCookie() = 0;
    virtual void disableManageCookie() = 0;
    virtual bool isManagingCookie() = 0;
    // The application jar's cookies for the URL, whether or not this actor manages cookies.
    virtual QList<QNetworkCookie> getCookies(const QUrl& url) = 0;
    // The older generation's view of the same jar (see JEXNetworkCookieJar).
    virtual QList<QNetworkCookie> getCookiesForCompatNorvaneV(const QUrl& url) = 0;

    // The client certificates of the process-wide import; the first one is in use until
    // another is chosen.
    virtual QList<SslClientCertificate> availableSslClientCertificates() = 0;
    // A null certificate and key when no available certificate has the digest.
    virtual SslClientCertificate availableSslClientCertificate(const symbol_t& digest) = 0;
    // An unknown digest leaves no certificate in use.
    virtual void setSslClientCertificate(const symbol_t& digest) = 0;
    virtual SslClientCertificate usingSslClientCertificate() = 0;
    virtual symbol_t usingSslClientCertificateDigest() = 0;
};

} // namespace loader
} // namespace jex
