#pragma once

// The proxies of the loader's requests: the process-wide ones, a direct connection named so
// that Qt reads it through a buffered socket. Qt reads a connection without proxy through an
// unbuffered socket, which misses the server's close when its parser stopped inside a chunked
// body's framing (a chunk-size line that is not one, a chunk cut at its end): the reply then
// waits for ever, or a cut body passes for a whole one. Named as the socket's default proxy,
// the connection is the same direct one, and the close fails the unfinished reply.

#include <QNetworkProxyFactory>

namespace jex {

class ConnectionProxyFactory final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;
};

} // namespace jex
