#include "http_access_manager.h"

#include "http_wire_reply.h"
#include "proxy_route.h"

#include <algorithm>

namespace jex::loader {

// The schemes left to Qt (ftp among them) take the process's routes too, never the system's.
HttpAccessManager::HttpAccessManager() { setProxyFactory(proxy_route::makeQtFactory()); }

HttpAccessManager::~HttpAccessManager() {
    // The replies go before the connections and the credentials they use: a connection that
    // closes as it goes must find no reply that still follows it.
    const QObjectList owned = children();
    for (QObject* child : owned)
        if (auto* reply = dynamic_cast<HttpWireReply*>(child))
            delete reply;
}

std::optional<HttpAccessManager::Credentials> HttpAccessManager::knownCredentials(const QString& realm) const {
    const auto found = mCredentials.constFind(realm);
    return found == mCredentials.constEnd() ? std::nullopt : std::optional<Credentials>(*found);
}

void HttpAccessManager::rememberCredentials(const QString& realm, const Credentials& credentials,
                                            const http_authentication::Challenge& challenge,
                                            const std::vector<Space>& spaces) {
    mCredentials.insert(realm, credentials);
    for (const Space& space : spaces) {
        const auto same = std::find_if(mSpaces.begin(), mSpaces.end(), [&space](const KnownSpace& known) {
            return known.space.site == space.site && known.space.pathPrefix == space.pathPrefix;
        });
        const KnownSpace known{space, realm, challenge};
        if (same == mSpaces.end())
            mSpaces.push_back(known);
        else
            *same = known;
    }
    // The challenge's nonce serves in every space of the realm.
    for (KnownSpace& known : mSpaces)
        if (known.realm == realm)
            known.challenge = challenge;
}

void HttpAccessManager::forgetCredentials(const QString& realm) {
    mCredentials.remove(realm);
    mSpaces.erase(std::remove_if(mSpaces.begin(), mSpaces.end(),
                                 [&realm](const KnownSpace& known) { return known.realm == realm; }),
                  mSpaces.end());
}

std::optional<HttpAccessManager::Preemptive> HttpAccessManager::credentialsFor(const QString& site,
                                                                               const QString& path) const {
    const KnownSpace* narrowest = nullptr;
    for (const KnownSpace& known : mSpaces)
        if (known.space.site == site && path.startsWith(known.space.pathPrefix) && mCredentials.contains(known.realm) &&
            (!narrowest || known.space.pathPrefix.size() > narrowest->space.pathPrefix.size()))
            narrowest = &known;
    if (!narrowest)
        return std::nullopt;
    return Preemptive{narrowest->realm, narrowest->challenge, mCredentials.value(narrowest->realm)};
}

quint32 HttpAccessManager::nextNonceCount(const QString& site, const http_authentication::Challenge& challenge) {
    if (challenge.scheme != http_authentication::Challenge::Scheme::Digest)
        return 1;
    constexpr std::size_t kMostNonces = 256;
    const QString nonce = site + QLatin1Char(' ') + QString::fromUtf8(challenge.realm()) + QLatin1Char(' ') +
                          QString::fromUtf8(challenge.params.value("nonce"));
    auto found = mNonceCounts.find(nonce);
    if (found == mNonceCounts.end()) {
        if (mNonces.size() >= kMostNonces) {
            mNonceCounts.remove(mNonces.front());
            mNonces.pop_front();
        }
        found = mNonceCounts.insert(nonce, 0);
    } else {
        // A nonce in use is the last to go: counting it again from 1 would be refused.
        mNonces.erase(std::find(mNonces.begin(), mNonces.end(), nonce));
    }
    mNonces.push_back(nonce);
    return ++*found;
}

QNetworkReply* HttpAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                QIODevice* outgoingData) {
    const QString scheme = request.url().scheme();
    QByteArray verb;
    switch (operation) {
    case GetOperation:
        verb = "GET";
        break;
    case HeadOperation:
        verb = "HEAD";
        break;
    case PutOperation:
        verb = "PUT";
        break;
    case PostOperation:
        verb = "POST";
        break;
    case DeleteOperation:
        verb = "DELETE";
        break;
    case CustomOperation:
        verb = request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
        break;
    default:
        break;
    }
    if (verb.isEmpty() || (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 &&
                           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0))
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    std::optional<QByteArray> body;
    if (outgoingData)
        body = outgoingData->readAll();
    return new HttpWireReply(*this, request, operation, verb, std::move(body));
}

} // namespace jex::loader
