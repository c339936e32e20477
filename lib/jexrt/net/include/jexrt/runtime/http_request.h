#pragma once

#include <jexrt/runtime/loader_request.h>

#include <QByteArray>
#include <QNetworkRequest>

#include <utility>

namespace jex {

class ActorContext;

namespace loader {

// Every byte except the unreserved ASCII letters, digits, "-", ".", "_" and "~" as "%XX".
QByteArray percentEncodeAll(const QByteArray& bytes);

// The runtime's default "User-Agent" for requests of the actor: product, version, operating
// system, the actor's locale and its API version.
QByteArray defaultUserAgent(const ActorContext& context);

// Whether the loader asks for compressed bodies and decodes them itself: when the request
// names no "Accept-Encoding" of its own (Qt's decoding is then never asked for).
bool decodesContent(const Request& request);

// The attribute of a wire request sent through the internal web server: the request's own URL,
// whose cookies it sends and keeps, as the server answers for that URL.
constexpr QNetworkRequest::Attribute kCookieUrlAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);

// The attribute of a wire request that has a time limit: the limit, as the count of the steady
// clock's ticks since its epoch. What a redirect's hop asks its server meanwhile keeps to it.
constexpr QNetworkRequest::Attribute kTimeLimitAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 2);

// The wire form of a request: the target URL (through the internal web server when the
// request names one, with its cookie URL), the client certificate in use, the default headers (User-Agent, Date,
// no-cache, Accept-Encoding) overridden by the request's own, and the body with the form
// parameters appended.
std::pair<QNetworkRequest, QByteArray> makeRequest(const Request& request, const ActorContext& context);

} // namespace loader
} // namespace jex
