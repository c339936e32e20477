#include <jexrt/runtime/http_request.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/runtime/resource_loader.h>

#include <QDateTime>

namespace jex::loader {

namespace {

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool hasNonEmptyHeader(const Request& request, const char16_t* name) {
    return !request.getHeader(symbol_t(string_t(name)))->isEmpty();
}

} // namespace

bool decodesContent(const Request& request) {
    return !hasNonEmptyHeader(request, u"Accept-Encoding");
}

QByteArray percentEncodeAll(const QByteArray& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (isUnreserved(c)) {
            out.append(c);
        } else {
            const auto b = static_cast<unsigned char>(c);
            out.append('%').append(kHex[b >> 4]).append(kHex[b & 0x0F]);
        }
    }
    return out;
}

QByteArray defaultUserAgent(const ActorContext& context) {
    QString ua = AppInfo::appName().longId.q_str() + QLatin1Char('/') + AppInfo::appVersion().q_str() +
                 QStringLiteral(" (") + PlatformInfo::os_for_UA().q_str() + QStringLiteral("; ") +
                 context.localeManager().locale().name() + QStringLiteral("; API Ver ") +
                 QString::number(unsigned(std::uint8_t(context.apiVersion()))) + QLatin1Char(')');
    return ua.toUtf8();
}

std::pair<QNetworkRequest, QByteArray> makeRequest(const Request& request, const ActorContext& context) {
    QUrl target = request.url();
    const bool viaServer = !request.internalProxy()->isEmpty();
    if (viaServer) {
        // The internal web server takes the whole target URL, escaped, as its own path.
        const QByteArray escaped = percentEncodeAll(request.url().toString().toUtf8());
        target = QUrl(request.internalProxy().q_str() + QString::fromUtf8(escaped), QUrl::TolerantMode);
    }
    QNetworkRequest wire(target);
    if (viaServer)
        wire.setAttribute(kCookieUrlAttribute, request.url());
    if (!request.followsRedirects())
        wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, int(QNetworkRequest::ManualRedirectPolicy));
    QByteArray body;
    // The client certificate is chosen for each hop on its way, the first one too
    // (http_wire_reply.h).

    if (!hasNonEmptyHeader(request, u"User-Agent"))
        wire.setRawHeader(QByteArrayLiteral("User-Agent"), defaultUserAgent(context));
    if (!hasNonEmptyHeader(request, u"Date"))
        wire.setRawHeader(QByteArrayLiteral("Date"), QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
    // What Qt would ask for, decoded by the response's body (content_decoder.h).
    if (decodesContent(request))
        wire.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("gzip, deflate"));
    if (request.cacheMode() == CacheControl::NoCache) {
        wire.setRawHeader(QByteArrayLiteral("Pragma"), QByteArrayLiteral("no-cache"));
        wire.setRawHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"));
    }
    for (const auto& [name, value] : request.rawHeaders())
        wire.setRawHeader(name.str().q_str().toUtf8(), *value);

    if ((!request.params().empty() || !request.body()->isEmpty()) &&
        !request.hasHeader(symbol_t(string_t(u"Content-Type"))))
        wire.setRawHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded"));

    body = *request.body();
    bool first = body.isEmpty();
    for (const auto& [name, value] : request.params()) {
        if (!first)
            body.append('&');
        first = false;
        body.append(percentEncodeAll(name.str().q_str().toUtf8())).append('=').append(percentEncodeAll(*value));
    }
    return {std::move(wire), std::move(body)};
}

} // namespace jex::loader
