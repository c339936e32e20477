#include <jexrt/runtime/network_access_broker.h>

#include "http_access_manager.h"
#include "tls_rule.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/credentials_prompt.h>
#include <jexrt/runtime/network_cookie_jar.h>
#include <jexrt/runtime/network_setup.h>

#include <jex/logging/log.h>
#include <jex/types/host_locator.h>

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslError>
#include <QTextStream>

namespace jex {

NetworkAccessBroker::NetworkAccessBroker(ActorContext& context, std::shared_ptr<std::atomic<bool>> canceled)
    : mContext(context), mCanceled(std::move(canceled)), mQNAM(new loader::HttpAccessManager()) {
    network_setup::ensure();
    Log::d(LogType::Runtime, [&](QTextStream& ts) {
        ts << "NetworkAccessBroker thread for actor " << context.address().toString();
    });
    mQNAM->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // Every actor's cookies live in the application's jar; the manager owns its own
    // pass-through jar, which a caller may switch off.
    mQNAM->setCookieJar(new loader::JEXPassThroughCookieJar(context.appContext().cookieJar()));
    QObject::connect(mQNAM, &QNetworkAccessManager::authenticationRequired, mQNAM,
                     &NetworkAccessBroker::onAuthenticationRequired);
    QObject::connect(mQNAM, &QNetworkAccessManager::proxyAuthenticationRequired, mQNAM,
                     &NetworkAccessBroker::onProxyAuthenticationRequired);
    ActorContext* owner = &context;
    QObject::connect(mQNAM, &QNetworkAccessManager::sslErrors, mQNAM,
                     [owner](QNetworkReply* reply, const QList<QSslError>& errors) {
                         onSslErrors(*owner, reply, errors);
                     });
}

NetworkAccessBroker::~NetworkAccessBroker() {
    // The manager goes later: until then it asks nobody for client certificates.
    static_cast<loader::HttpAccessManager*>(mQNAM)->setCertificateChooser({});
    mQNAM->disconnect();
    mQNAM->deleteLater();
}

void NetworkAccessBroker::onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator) {
    const QString site = HostLocator(reply->url()).toString().q_str();
    Log::d(LogType::Runtime, u"ResourceLoader : auth request");
    QString user;
    QString password;
    if (credentials_prompt::ask(site, false, user, password)) {
        authenticator->setUser(user);
        authenticator->setPassword(password);
    }
    Log::v(LogType::Runtime, u"ResourceLoader : auth request end");
}

void NetworkAccessBroker::onProxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator) {
    const QString site = proxy.hostName() + QLatin1Char(':') + QString::number(proxy.port());
    Log::d(LogType::Runtime, u"ResourceLoader : proxy auth request");
    QString user;
    QString password;
    if (credentials_prompt::ask(site, true, user, password)) {
        authenticator->setUser(user);
        authenticator->setPassword(password);
    }
    Log::v(LogType::Runtime, u"ResourceLoader : proxy auth request end");
}

void NetworkAccessBroker::onSslErrors(const ActorContext& context, QNetworkReply* reply,
                                      const QList<QSslError>& errors) {
    const QList<QSslError> accepted = tls_rule::forgiven(context, errors);
    // Only the listed errors are forgiven: an expired or mismatched certificate still fails.
    if (!accepted.isEmpty())
        reply->ignoreSslErrors(accepted);
}

} // namespace jex
