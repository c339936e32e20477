// When a kept connection carries the next request, and when it does not: an answer whose
// framing is ambiguous is the connection's last (an HTTP/1.0 answer with chunks is refused too),
// a request that may not be made twice is never sent again by itself once a kept connection
// failed under it, and an idle connection that the server closed is given up as soon as the
// system knows, before the socket's events say so.

#include "../net/src/http_connection_pool.h"
#include "http_transport_fixture.h"

#include <jexrt/exceptions/sys_errors.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>

#include <poll.h>

namespace jex {
namespace {

using test::HttpAnswer;
using test::HttpExchange;
using test::HttpTransportTest;
using test::LoopbackHttpServer;

// A server may read a body by its length where the client reads it by its chunks (or the other
// way round): what follows on the connection is then nobody's answer for sure.
TEST_F(HttpTransportTest, AnAnswerWithBothALengthAndChunksIsItsConnectionsLast) {
    LoopbackHttpServer server([](const HttpExchange& e) {
        HttpAnswer answer;
        if (e.target == "/ambiguous") {
            answer.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n"
                         "5\r\nhello\r\n0\r\n\r\n";
            answer.rawHeld = true;
        } else {
            answer.body = e.target;
        }
        return answer;
    });
    const loader::Response first = load(loader::Request(server.url(QStringLiteral("/ambiguous"))));
    EXPECT_EQ(first.statusCode(), 200);
    EXPECT_EQ(*first.body(), QByteArray("hello"));
    const loader::Response next = load(loader::Request(server.url(QStringLiteral("/next"))));
    EXPECT_EQ(*next.body(), QByteArray("/next"));
    EXPECT_EQ(server.connections, 2);
}

// HTTP/1.0 has no Transfer-Encoding: whoever on the way reads such an answer as HTTP/1.0 reads
// its body to the close, so where it ends cannot be told, and what follows on the connection
// is nobody's answer for sure. Its body is refused as malformed; a HEAD's answer, which has
// none, is taken. Either way the next request goes on a new connection, and the answer that
// the server wrote behind the first for the old connection answers nothing.
TEST_F(HttpTransportTest, AnHttp10AnswerWithATransferEncodingIsRefusedAndItsConnectionsLast) {
    const struct {
        loader::Verb verb;
        QByteArray answer;
        const char* refusal; // null: taken
    } cases[] = {
        {loader::Verb::Get,
         "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: keep-alive\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "the HTTP/1.0 answer has a Transfer-Encoding, which HTTP/1.0 does not know: where its body ends cannot be "
         "told"},
        {loader::Verb::Head, "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: keep-alive\r\n\r\n",
         nullptr},
    };
    for (const auto& c : cases) {
        LoopbackHttpServer* self = nullptr;
        LoopbackHttpServer server([&self, &c](const HttpExchange& e) {
            HttpAnswer answer;
            if (e.target == "/old") {
                answer.raw = c.answer;
                answer.rawHeld = true;
            } else {
                answer.body = self->connections == 1 ? QByteArray("smuggled") : e.target;
            }
            return answer;
        });
        self = &server;
        loader::Request old(server.url(QStringLiteral("/old")));
        old.setVerb(c.verb);
        old.setTimeout(20);
        if (c.refusal) {
            const auto [catalogued, text] =
                failure([&] { load(std::move(old)); }, exceptions::SYS::is_ResourceLoading_CommunicationError);
            EXPECT_TRUE(catalogued) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("(http request failed [%1] %2)")
                                          .arg(int(QNetworkReply::ProtocolFailure))
                                          .arg(QLatin1String(c.refusal))))
                << text.toStdString();
        } else {
            EXPECT_EQ(load(std::move(old)).statusCode(), 200);
        }
        loader::Request next(server.url(QStringLiteral("/next")));
        next.setTimeout(20);
        EXPECT_EQ(*load(std::move(next)).body(), QByteArray("/next")) << int(c.verb);
        EXPECT_EQ(server.connections, 2) << int(c.verb);
    }
}

// The server takes the request on the kept connection and closes it without a word: it may
// have acted on the request. GET and HEAD go again on a new connection; the others fail.
TEST_F(HttpTransportTest, ARequestThatMayNotBeMadeTwiceIsNotSentAgainAfterItsKeptConnectionFailed) {
    const struct {
        loader::Verb verb;
        const char* method;
        bool resent;
    } cases[] = {
        {loader::Verb::Get, "GET", true},        {loader::Verb::Head, "HEAD", true},
        {loader::Verb::Post, "POST", false},     {loader::Verb::Put, "PUT", false},
        {loader::Verb::Delete, "DELETE", false}, {loader::Verb::Patch, "PATCH", false},
    };
    for (const auto& c : cases) {
        LoopbackHttpServer* self = nullptr;
        LoopbackHttpServer server([&self](const HttpExchange& e) {
            HttpAnswer answer;
            if (e.target == "/order" && self->connections == 1) {
                answer.hold = true;
                QMetaObject::invokeMethod(
                    self, [self] { self->held.back()->disconnectFromHost(); }, Qt::QueuedConnection);
            }
            return answer;
        });
        self = &server;
        ASSERT_EQ(load(loader::Request(server.url())).statusCode(), 200) << c.method;
        loader::Request request(server.url(QStringLiteral("/order")));
        request.setVerb(c.verb);
        request.setBody(test::bytes("n=1"));
        request.setTimeout(20);
        int orders = 0;
        if (c.resent) {
            EXPECT_EQ(load(std::move(request)).statusCode(), 200) << c.method;
        } else {
            const auto [catalogued, text] = failure([&] { load(std::move(request)); },
                                                    exceptions::SYS::is_ResourceLoading_CommunicationError);
            EXPECT_TRUE(catalogued) << c.method << ": " << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("(http request failed [%1] the server closed the kept connection "
                                                     "before it answered; a %2 request is not sent again by itself")
                                          .arg(int(QNetworkReply::RemoteHostClosedError))
                                          .arg(QLatin1String(c.method))))
                << text.toStdString();
        }
        for (const HttpExchange& e : server.received)
            orders += e.target == "/order" ? 1 : 0;
        EXPECT_EQ(orders, c.resent ? 2 : 1) << c.method;
        EXPECT_EQ(server.connections, c.resent ? 2 : 1) << c.method;
    }
}

// The pool looks at what the system holds for an idle connection, not only at what its socket
// has been told: a script that keeps the event loop busy keeps the close from the socket.
TEST(HttpConnectionPool, AnIdleConnectionThatTheServerClosedIsGivenUpBeforeItsSocketHearsOfIt) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    auto* closed = new QTcpSocket;
    auto* open = new QTcpSocket;
    QList<QTcpSocket*> peers;
    for (QTcpSocket* client : {closed, open}) {
        client->connectToHost(QHostAddress::LocalHost, server.serverPort());
        ASSERT_TRUE(client->waitForConnected(10000));
        ASSERT_TRUE(server.hasPendingConnections() || server.waitForNewConnection(10000));
        peers.append(server.nextPendingConnection());
    }
    {
        loader::HttpConnectionPool pool;
        pool.keep(QStringLiteral("way"), closed);
        pool.keep(QStringLiteral("way"), open);
        peers.front()->disconnectFromHost();
        // Waits for the close to reach the system's side of the connection.
        pollfd closing{int(closed->socketDescriptor()), POLLIN | POLLRDHUP, 0};
        ASSERT_EQ(poll(&closing, 1, 10000), 1);
        ASSERT_EQ(closed->state(), QAbstractSocket::ConnectedState);
        EXPECT_EQ(pool.take(QStringLiteral("way")), open);
        EXPECT_EQ(pool.take(QStringLiteral("way")), nullptr);
    }
    delete open;
    qDeleteAll(peers);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace jex
