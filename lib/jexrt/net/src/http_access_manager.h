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

    HttpAccessManager() = default;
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
        quint32 nonceCount; // of this answer to the challenge's nonce
    };

    // What a server accepted for the realm, known by the site's and the realm's name.
    std::optional<Credentials> knownCredentials(const QString& realm) const;
    // Keeps what the server accepted in answer to the challenge (`nonceCount` answers to its
    // nonce so far) for the realm and the spaces it protects.
    void rememberCredentials(const QString& realm, const Credentials& credentials,
                             const http_authentication::Challenge& challenge, quint32 nonceCount,
                             const std::vector<Space>& spaces);
    // The server refused them: they go with no request any more.
    void forgetCredentials(const QString& realm);
    // The credentials of the narrowest known space that holds the path of the site, counted
    // as one more answer to their challenge.
    std::optional<Preemptive> credentialsFor(const QString& site, const QString& path);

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
        quint32 nonceCount;
    };

    HttpConnectionPool mConnections;
    CertificateChooser mCertificateChooser;
    QHash<QString, Credentials> mCredentials;
    std::vector<KnownSpace> mSpaces;
};

} // namespace jex::loader
