#pragma once

// The opening of a way through an HTTP proxy's tunnel: CONNECT (RFC 9110 9.3.6) and the
// proxy's answer, read by the reader of every answer. Any 2xx opens the way at the end of the
// answer's head; a call for credentials (407) leaves its challenges for the next CONNECT, on a
// new connection.

#include "http_response_reader.h"
#include "way_opening.h"

namespace jex::loader {

class ConnectOpening final : public WayOpening {
public:
    // `kind`: "HTTP", or "HTTPS" for a proxy spoken to over TLS; `proxy`: "host:port"; `host` and
    // `port`: where the way leads; `authorization`: the Proxy-Authorization that goes with
    // CONNECT (whose request target is requestTarget), if any.
    ConnectOpening(const char* kind, const QString& proxy, QString host, quint16 port, QByteArray authorization);

    // "host:port" as CONNECT names the way's end: wayEnd with a host name in its ASCII form, the
    // one DNS knows it by (an IPv6 address in brackets is its own).
    static QByteArray requestTarget(const QString& host, quint16 port);

    QByteArray greeting() const override;
    QByteArray take(const QByteArray& bytes) override;
    QString awaited() const override;

    // The status the proxy answered CONNECT with; 0 before its head came.
    int status() const noexcept { return mReader.hasHead() ? mReader.status() : 0; }
    // The challenges of the proxy's call for credentials.
    QByteArray challenges() const { return mReader.field("Proxy-Authenticate"); }

private:
    QByteArray mAuthorization;
    // A tunnel's answer has no body for the client: past its head come the server's bytes.
    HttpResponseReader mReader{true};
    qint64 mReceived = 0;
};

} // namespace jex::loader
