#pragma once

// The network access manager of an actor's loader. Its "http" and "https" requests are
// exchanged by the runtime's own replies (http_wire_reply.h), which read every answer's
// framing strictly; the manager keeps what outlives one request: idle connections, and the
// credentials that servers accepted. Credential requests and TLS errors reach the manager's
// signals as those of Qt's own replies do.

#include "http_connection_pool.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QString>

#include <optional>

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

    // What a server accepted for the realm, known by the site's and the realm's name.
    std::optional<Credentials> knownCredentials(const QString& realm) const;
    void rememberCredentials(const QString& realm, const Credentials& credentials);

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
    HttpConnectionPool mConnections;
    QHash<QString, Credentials> mCredentials;
};

} // namespace jex::loader
