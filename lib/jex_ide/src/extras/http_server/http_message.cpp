// Header look-ups of a request and the wire form of a reply.

#include "http_message.h"
#include "http_connection.h"

#include <jex_core/zlib_stream.h>
#include <jexrt/runtime/http_fields.h>

#include <jex/types/assert.h>

namespace jex::objects::ide::http {

namespace {

bool sameHeaderName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray Request::header(const QByteArray& name) const {
    return http_fields::value(headers, name.constData());
}

bool Request::hasHeader(const QByteArray& name) const {
    return http_fields::has(headers, name.constData());
}

QList<QNetworkCookie> Request::cookies() const {
    QList<QNetworkCookie> found;
    for (const auto& [key, value] : headers) {
        if (!sameHeaderName(key, "Cookie"))
            continue;
        for (const QByteArray& pair : value.split(';')) {
            const QByteArray item = pair.trimmed();
            if (item.isEmpty())
                continue;
            const int equals = item.indexOf('=');
            if (equals <= 0)
                continue;
            found << QNetworkCookie(item.left(equals).trimmed(), item.mid(equals + 1).trimmed());
        }
    }
    return found;
}

bool Request::keepAlive() const {
    const QByteArray connection = header("Connection");
    if (version == "HTTP/1.0")
        return http_fields::hasItem(connection, "keep-alive");
    return !http_fields::hasItem(connection, "close");
}

bool Request::acceptsDeflate() const {
    for (const QByteArray& item : http_fields::items(header("Accept-Encoding"))) {
        const QList<QByteArray> parts = item.split(';');
        if (parts.front().trimmed().compare("deflate", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& parameter : parts.mid(1)) {
            const QByteArray p = parameter.trimmed().toLower();
            if (p.startsWith("q=") && p.mid(2).toDouble() <= 0.0)
                return false;
        }
        return true;
    }
    return false;
}

Reply::Reply(Connection* connection, const Request& request) : mConnection(connection), mRequest(request) {}

void Reply::setRawHeader(const QByteArray& name, const QByteArray& value) {
    for (auto it = mHeaders.begin(); it != mHeaders.end();) {
        if (sameHeaderName(it->first, name))
            it = mHeaders.erase(it);
        else
            ++it;
    }
    mHeaders.append({name, value});
}

QByteArray Reply::rawHeader(const QByteArray& name) const {
    for (const auto& [key, value] : mHeaders)
        if (sameHeaderName(key, name))
            return value;
    return QByteArray();
}

void Reply::close() {
    if (mClosed)
        return;
    mClosed = true;
    if (mConnection)
        mConnection->finish(*this);
}

std::shared_ptr<Reply> Reply::defer() {
    JEX_ASSERT(mExchange);
    mDeferred = true;
    return std::shared_ptr<Reply>(mExchange->shared_from_this(), this);
}

QByteArray Reply::serialize(bool keepAlive) const {
    QByteArray body = mBody;
    QByteArray encoding = rawHeader("Content-Encoding");
    if (encoding.isEmpty() && !body.isEmpty() && mRequest.acceptsDeflate()) {
        const QByteArray packed = *core::deflateZlib(binary_t(body), -1);
        if (!packed.isEmpty()) {
            body = packed;
            encoding = "deflate";
        }
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(mStatus) + ' ' + reasonPhrase(mStatus) + "\r\n";
    for (const auto& [name, value] : mHeaders) {
        // The length is the one of the bytes sent here; a value with a line break would
        // start a header of the handler's making.
        if (isHopByHopHeader(name) || sameHeaderName(name, "Content-Length") ||
            sameHeaderName(name, "Content-Encoding") || value.contains('\r') || value.contains('\n'))
            continue;
        out += name + ": " + value + "\r\n";
    }
    for (const QNetworkCookie& cookie : mCookies)
        out += "Set-Cookie: " + cookie.toRawForm(QNetworkCookie::Full) + "\r\n";
    if (!encoding.isEmpty())
        out += "Content-Encoding: " + encoding + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += keepAlive ? QByteArrayLiteral("Connection: keep-alive\r\n") : QByteArrayLiteral("Connection: close\r\n");
    out += "\r\n";
    if (mRequest.method != "HEAD")
        out += body;
    return out;
}

bool isHopByHopHeader(const QByteArray& name) {
    static const char* const kNames[] = {"Connection", "Keep-Alive", "TE", "Trailer", "Transfer-Encoding", "Upgrade"};
    for (const char* hop : kNames)
        if (name.compare(hop, Qt::CaseInsensitive) == 0)
            return true;
    return name.size() >= 6 && name.left(6).compare("Proxy-", Qt::CaseInsensitive) == 0;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 421: return "Misdirected Request";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return QByteArray();
    }
}


} // namespace jex::objects::ide::http
