#pragma once

#include <jex/types/non_copy_move.h>

#include <QList>
#include <QString>

#include <atomic>
#include <memory>

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkProxy;
class QNetworkReply;
class QSslError;

namespace jex {

class ActorContext;

// The network access manager of one actor's loader, made and used on the actor's thread.
// Redirects are followed unless they lead from HTTPS to HTTP; credential requests and TLS
// errors go to the handlers below.
class NetworkAccessBroker : public non_copy_move {
public:
    NetworkAccessBroker(ActorContext& context, std::shared_ptr<std::atomic<bool>> canceled);
    // Schedules the manager's deletion; its replies go with it.
    ~NetworkAccessBroker();

    QNetworkAccessManager* manager() const noexcept { return mQNAM; }
    ActorContext& context() const noexcept { return mContext; }
    const std::shared_ptr<std::atomic<bool>>& canceled() const noexcept { return mCanceled; }

    // Credentials for a server from the user (credentials_prompt.h); without a prompt, or when
    // the user gives none, the authenticator stays untouched and the server's refusal stands.
    static void onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    static void onProxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    // Every TLS error fails the connection, except a self-signed server certificate while
    // the actor's self-signed-certificate setting is on.
    static void onSslErrors(const ActorContext& context, QNetworkReply* reply, const QList<QSslError>& errors);

private:
    ActorContext& mContext;
    std::shared_ptr<std::atomic<bool>> mCanceled;
    QNetworkAccessManager* mQNAM;
};

} // namespace jex
