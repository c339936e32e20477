#include "http_access_manager.h"

#include "http_wire_reply.h"

namespace jex::loader {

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

void HttpAccessManager::rememberCredentials(const QString& realm, const Credentials& credentials) {
    mCredentials.insert(realm, credentials);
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
