#pragma once

// One HTTP/1.1 exchange of the IDE's internal web server: the request as it arrived and the
// reply a handler fills in. The reply is written to its connection when the handler closes it.

#include <jexrt/runtime/http_fields.h>

#include <QByteArray>
#include <QList>
#include <QNetworkCookie>
#include <QPointer>

#include <atomic>
#include <memory>

namespace jex::objects::ide::http {

class Connection;

using HeaderList = http_fields::Fields;

// True while the client's connection exists; false once it is gone. Only the server writes it.
using ConnectedFlag = std::shared_ptr<const std::atomic<bool>>;

struct Request {
    QByteArray method;  // "GET", "POST", ...: as sent, case kept
    QByteArray target;  // the second word of the request line
    QByteArray version; // "HTTP/1.0" or "HTTP/1.1"
    HeaderList headers; // in arrival order, names as sent
    QByteArray body;    // decoded from chunks when it came chunked

    // The values of every header of that name (ASCII case ignored) joined by ", "; empty when
    // none.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // The pairs of every "Cookie" header, in order.
    QList<QNetworkCookie> cookies() const;
    // Whether the client lets the connection stay open after the reply.
    bool keepAlive() const;
    // Whether "Accept-Encoding" holds the item "deflate" with a weight above 0.
    bool acceptsDeflate() const;
};

struct Exchange;

class Reply {
public:
    Reply(Connection* connection, const Request& request);

    int status() const { return mStatus; }
    void setStatus(int status) { mStatus = status; }
    // Replaces every header of that name (ASCII case ignored).
    void setRawHeader(const QByteArray& name, const QByteArray& value);
    QByteArray rawHeader(const QByteArray& name) const;
    const HeaderList& rawHeaders() const { return mHeaders; }
    void setCookies(const QList<QNetworkCookie>& cookies) { mCookies = cookies; }
    const QList<QNetworkCookie>& cookies() const { return mCookies; }
    void write(const QByteArray& bytes) { mBody += bytes; }
    const QByteArray& body() const { return mBody; }
    // The connection closes once this reply is sent.
    void setCloseConnection() { mCloseConnection = true; }
    bool closesConnection() const { return mCloseConnection; }

    // Completes the reply and hands it to its connection; later calls do nothing, and so
    // does a call once the connection is gone.
    void close();
    bool isClosed() const { return mClosed; }

    // Lets the handler complete the reply after it has returned (from the thread's event
    // loop), so that one slow answer holds up no other connection: this connection takes no
    // further request until the reply is closed or the client has gone. The handle keeps the
    // request and the reply. Only a reply of an exchange can be deferred.
    std::shared_ptr<Reply> defer();
    bool isDeferred() const { return mDeferred; }

    // The bytes on the wire: status line, headers with "Content-Length" (of the body after
    // deflate, when the request accepts it and no "Content-Encoding" is set), then the body
    // unless the request is a HEAD. Hop-by-hop headers set by the handler are left out; the
    // connection's own "Connection" header follows `keepAlive`.
    QByteArray serialize(bool keepAlive) const;

private:
    friend struct Exchange;

    QPointer<Connection> mConnection;
    const Request& mRequest;
    Exchange* mExchange = nullptr; // the exchange that holds this reply, if any
    int mStatus = 200;
    HeaderList mHeaders;
    QList<QNetworkCookie> mCookies;
    QByteArray mBody;
    bool mCloseConnection = false;
    bool mClosed = false;
    bool mDeferred = false;
};

// A request with its reply, held together while the reply is open, by the connection and by
// the handler that deferred the reply.
struct Exchange : std::enable_shared_from_this<Exchange> {
    Exchange(Connection* connection, Request&& arrived) : request(std::move(arrived)), reply(connection, request) {
        reply.mExchange = this;
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    const Request request;
    Reply reply;
};

// Connection, Keep-Alive, Proxy-*, TE, Trailer, Transfer-Encoding, Upgrade: the headers that
// belong to one connection and are never passed on.
bool isHopByHopHeader(const QByteArray& name);

// "OK", "Not Found", ...; empty for a status without a text here.
QByteArray reasonPhrase(int status);

} // namespace jex::objects::ide::http
