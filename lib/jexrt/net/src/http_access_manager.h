#pragma once

// The network access manager of an actor's loader. Its "http" and "https" requests are
// exchanged by the runtime's own replies (http_wire_reply.h), which read every answer's
// framing strictly; the manager keeps what outlives one request: idle connections, and the
// credentials that servers accepted with the space they protect, so that the next request into
// that space carries them from the start. Credential requests and TLS errors reach the
// manager's signals as those of Qt's own replies do.

#include "http_authentication.h"
#include "http_connection_pool.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace jex {
struct ClientCertificateEntry;
namespace client_certificates {
struct ProbeWay;
}
}

namespace jex::loader {

class HttpAccessManager final : public QNetworkAccessManager {
public:
    struct Credentials {
        QString user;
        QString password;
        bool operator==(const Credentials& other) const {
            return user == other.user && password == other.password;
        }
    };

    HttpAccessManager();
    ~HttpAccessManager() override;

    HttpConnectionPool& connections() noexcept { return mConnections; }

    // Where credentials serve: the site ("scheme://host:port", or the proxy's name) and the
    // paths that begin with the prefix; a proxy's space holds every path.
    struct Space {
        QString site;
        QString pathPrefix;
    };
    // What goes with the first request into a known space.
    struct Preemptive {
        QString realm;
        http_authentication::Challenge challenge;
        Credentials credentials;
    };

    // What a server accepted for the realm, known by the site's and the realm's name.
    std::optional<Credentials> knownCredentials(const QString& realm) const;
    // Keeps what the server accepted in answer to the challenge for the realm and the spaces it
    // protects.
    void rememberCredentials(const QString& realm, const Credentials& credentials,
                             const http_authentication::Challenge& challenge, const std::vector<Space>& spaces);
    // The server refused them: they go with no request any more.
    void forgetCredentials(const QString& realm);
    // The credentials of the narrowest known space that holds the path of the site.
    std::optional<Preemptive> credentialsFor(const QString& site, const QString& path) const;
    // The count of the next answer to the nonce of a Digest challenge of the site (a server's
    // "scheme://host:port", or the proxy's name): every answer to a nonce takes the next one,
    // whichever request or connection makes it (the certificate probe's CONNECT too), as the
    // server or proxy may refuse a count it was given before (RFC 7616 3.4).
    quint32 nextNonceCount(const QString& site, const http_authentication::Challenge& challenge);

    // The client certificate that an "https" server gets to see, by the loader's rule, asked by
    // way of the request's own way; asking may wait on the thread's events, no longer than the
    // limit. Without a chooser, none.
    using CertificateChooser = std::function<const ClientCertificateEntry*(
        const QUrl& url, const client_certificates::ProbeWay& way, std::chrono::steady_clock::time_point limit)>;
    void setCertificateChooser(CertificateChooser chooser) { mCertificateChooser = std::move(chooser); }
    const ClientCertificateEntry* certificateFor(const QUrl& url, const client_certificates::ProbeWay& way,
                                                 std::chrono::steady_clock::time_point limit) const {
        return mCertificateChooser ? mCertificateChooser(url, way, limit) : nullptr;
    }

    void askCredentials(QNetworkReply* reply, QAuthenticator* authenticator) {
        emit authenticationRequired(reply, authenticator);
    }
    void askProxyCredentials(const QNetworkProxy& proxy, QAuthenticator* authenticator) {
        emit proxyAuthenticationRequired(proxy, authenticator);
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    struct KnownSpace {
        Space space;
        QString realm;
        http_authentication::Challenge challenge;
    };

    HttpConnectionPool mConnections;
    CertificateChooser mCertificateChooser;
    QHash<QString, Credentials> mCredentials;
    std::vector<KnownSpace> mSpaces;
    // The answers given to each nonce ("site realm nonce"), the nonces answered latest last: the
    // least recently answered are let go past a bound, as a server lets its unused nonces go
    // stale.
    QHash<QString, quint32> mNonceCounts;
    std::deque<QString> mNonces;
};

} // namespace jex::loader
