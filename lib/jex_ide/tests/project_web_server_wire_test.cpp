// The project web server's HTTP layer on a raw socket: malformed and oversized requests get
// their error status and the connection closes; keep-alive, pipelining, chunked bodies, HEAD,
// "100-continue" and the read time-out of slow clients.

#include "project_web_server_support.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/reference_manager.h>

namespace jex::test {
namespace {

class ProjectWebServerWire : public ProjectWebServerScript {
protected:
    void SetUp() override {
        ProjectWebServerScript::SetUp();
        ASSERT_TRUE(startServing());
    }
    // A GET of a file under the project's base URL.
    QByteArray get(const char* file, const QByteArray& extra = QByteArray(), const char* method = "GET") {
        return QByteArray(method) + " /" + QUrl::toPercentEncoding(base() + "/" + file) + " HTTP/1.1\r\n" + hostLine() +
               extra + "\r\n";
    }
};

// The status line of each answer in the bytes, in order (no body here holds one).
std::vector<std::string> statusLines(const QByteArray& bytes) {
    std::vector<std::string> found;
    for (int at = 0; (at = bytes.indexOf("HTTP/1.1 ", at)) >= 0; ++at)
        found.push_back(bytes.mid(at, bytes.indexOf("\r\n", at) - at).toStdString());
    return found;
}

struct MalformedCase {
    const char* name;
    QByteArray bytes;
    const char* status;
};

TEST_F(ProjectWebServerWire, BadRequestsAreAnsweredWithTheirStatusAndTheConnectionCloses) {
    const QByteArray bigHeader = "X-Big: " + QByteArray(70 * 1024, 'a') + "\r\n";
    const std::vector<MalformedCase> cases = {
        {"not a request line", "GARBAGE\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"no version", "GET /\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"two spaces", "GET  / HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"control byte in target", QByteArray("GET /a\x01 HTTP/1.1\r\n\r\n"), "HTTP/1.1 400 Bad Request"},
        {"version 2", "GET / HTTP/2.0\r\n\r\n", "HTTP/1.1 505 HTTP Version Not Supported"},
        {"bad version", "GET / HTTQ/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"unknown method", "BREW / HTTP/1.1\r\n\r\n", "HTTP/1.1 501 Not Implemented"},
        {"tunnel", "CONNECT example.com:443 HTTP/1.1\r\n\r\n", "HTTP/1.1 501 Not Implemented"},
        {"asterisk", "GET * HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"file target", "GET file:///etc/passwd HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"header without colon", "GET / HTTP/1.1\r\nHost x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"folded header", "GET / HTTP/1.1\r\nX-A: 1\r\n  more\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"space in name", "GET / HTTP/1.1\r\nBad Name: 1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"two framings", "POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"unknown coding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", "HTTP/1.1 501 Not Implemented"},
        {"length not a number", "POST / HTTP/1.1\r\nContent-Length: 3x\r\n\r\nabc", "HTTP/1.1 400 Bad Request"},
        {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", "HTTP/1.1 400 Bad Request"},
        {"body over the limit", "POST / HTTP/1.1\r\nContent-Length: 67108865\r\n\r\n", "HTTP/1.1 413 Payload Too Large"},
        {"chunk size not hex", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "HTTP/1.1 400 Bad Request"},
        {"chunks over the limit", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n4000001\r\n",
         "HTTP/1.1 413 Payload Too Large"},
        {"chunk without its end", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"headers over the limit", "GET / HTTP/1.1\r\n" + bigHeader + "\r\n", "HTTP/1.1 431 Request Header Fields Too Large"},
        {"unended headers over the limit", "GET / HTTP/1.1\r\n" + bigHeader, "HTTP/1.1 431 Request Header Fields Too Large"},
    };
    for (const MalformedCase& c : cases) {
        const RawExchange exchange = exchangeRaw(port(), c.bytes);
        EXPECT_TRUE(exchange.closed) << c.name;
        EXPECT_EQ(statusLines(exchange.received), std::vector<std::string>{c.status}) << c.name;
        EXPECT_TRUE(exchange.received.contains("\r\nConnection: close\r\n")) << c.name;
    }
    EXPECT_TRUE(requestLines().empty());
    EXPECT_TRUE(server()->isListening());
}

struct HostCase {
    const char* name;
    QByteArray head; // the request line and headers, "PORT" standing for the server's port
    const char* status;
};

// A page whose name resolves to 127.0.0.1 makes a browser send this server requests naming the
// page's host: none of them reaches the script or the forwarding.
TEST_F(ProjectWebServerWire, OnlyRequestsThatNameThisServerAreServed) {
    const QByteArray target = "/" + QUrl::toPercentEncoding(base() + "/x.jex");
    const QByteArray get = "GET " + target + " HTTP/1.1\r\n";
    const std::vector<HostCase> cases = {
        {"address and port", get + "Host: 127.0.0.1:PORT\r\n", "HTTP/1.1 200 OK"},
        {"name and port", get + "Host: localhost:PORT\r\n", "HTTP/1.1 200 OK"},
        {"name in capitals", get + "host: LocalHost:PORT\r\n", "HTTP/1.1 200 OK"},
        {"IPv6 loopback", get + "Host: [::1]:PORT\r\n", "HTTP/1.1 200 OK"},
        {"old client", "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1:PORT\r\n", "HTTP/1.1 200 OK"},
        {"proxy form naming its target", "GET " + (base() + "/x.jex").toUtf8() + " HTTP/1.1\r\nHost: project.invalid\r\n",
         "HTTP/1.1 200 OK"},
        {"another host", get + "Host: attacker.example:PORT\r\n", "HTTP/1.1 421 Misdirected Request"},
        {"another host without port", get + "Host: attacker.example\r\n", "HTTP/1.1 421 Misdirected Request"},
        {"loopback name as a prefix", get + "Host: 127.0.0.1.attacker.example:PORT\r\n", "HTTP/1.1 421 Misdirected Request"},
        {"name with a dot", get + "Host: localhost.:PORT\r\n", "HTTP/1.1 421 Misdirected Request"},
        {"no port", get + "Host: 127.0.0.1\r\n", "HTTP/1.1 421 Misdirected Request"},
        {"another port", get + "Host: 127.0.0.1:1PORT\r\n", "HTTP/1.1 421 Misdirected Request"},
        {"empty port", get + "Host: localhost:\r\n", "HTTP/1.1 421 Misdirected Request"},
        {"proxy form naming another host",
         "GET " + (base() + "/x.jex").toUtf8() + " HTTP/1.1\r\nHost: attacker.example\r\n",
         "HTTP/1.1 421 Misdirected Request"},
        {"forward to a local service", "GET /http://127.0.0.1:9/ HTTP/1.1\r\nHost: attacker.example:PORT\r\n",
         "HTTP/1.1 421 Misdirected Request"},
        {"no host", get, "HTTP/1.1 400 Bad Request"},
        {"old client without host", "GET " + target + " HTTP/1.0\r\n", "HTTP/1.1 400 Bad Request"},
        {"empty host", get + "Host:\r\n", "HTTP/1.1 400 Bad Request"},
        {"two hosts", get + "Host: 127.0.0.1:PORT\r\nHost: attacker.example\r\n", "HTTP/1.1 400 Bad Request"},
    };
    int served = 0;
    for (const HostCase& c : cases) {
        QByteArray head = c.head;
        head.replace("PORT", QByteArray::number(port()));
        const RawExchange exchange = exchangeRaw(port(), head + "\r\n", [](const QByteArray& r) { return r.endsWith("x.jex"); });
        EXPECT_EQ(statusLines(exchange.received), std::vector<std::string>{c.status}) << c.name;
        if (std::string(c.status) == "HTTP/1.1 200 OK") {
            ++served;
            EXPECT_TRUE(exchange.received.endsWith("x.jex")) << c.name;
        } else {
            EXPECT_TRUE(exchange.closed) << c.name;
            EXPECT_TRUE(exchange.received.contains("\r\nConnection: close\r\n")) << c.name;
        }
    }
    EXPECT_EQ(requestLines().size(), std::size_t(served)) << "a refused request asks nothing of the script";
}

TEST_F(ProjectWebServerWire, RequestsOnOneConnectionAreAnsweredInTurn) {
    const QByteArray chunkedGet = get("x.jex", "Transfer-Encoding: chunked\r\n") + "3;ext=1\r\nabc\r\n0\r\nX-Trailer: t\r\n\r\n";
    const QByteArray bytes = get("main.jex") + "\r\n" + chunkedGet + get("main.jex", QByteArray(), "HEAD") +
                             get("x.jex", "Connection: close\r\n");
    const RawExchange exchange = exchangeRaw(port(), bytes);
    EXPECT_TRUE(exchange.closed) << "the last request asked to close";
    EXPECT_EQ(statusLines(exchange.received),
              (std::vector<std::string>{"HTTP/1.1 200 OK", "HTTP/1.1 200 OK", "HTTP/1.1 502 Bad Gateway",
                                        "HTTP/1.1 200 OK"}))
        << exchange.received.toStdString();
    const QByteArray expected = "Content-Length: 14\r\nConnection: keep-alive\r\n\r\nprint(\"main\");";
    EXPECT_TRUE(exchange.received.contains(expected));
    // A HEAD is forwarded (to a host that does not exist): its answer tells the length of a
    // body it does not send, and the next answer follows at once.
    EXPECT_TRUE(exchange.received.contains("Content-Length: 199\r\nConnection: keep-alive\r\n\r\nHTTP/1.1 200 OK"));
    EXPECT_TRUE(exchange.received.endsWith("Content-Length: 5\r\nConnection: close\r\n\r\nx.jex"));
    EXPECT_EQ(requestLines().size(), 3u) << "a HEAD is forwarded, not asked of the script";
}

TEST_F(ProjectWebServerWire, TheContentTypeFollowsTheFileNamesLastExtensionWithoutRegardToCase) {
    const std::vector<std::pair<const char*, const char*>> types = {
        {"t/a.htm", "text/html"},          {"t/a.HTML", "text/html"},           {"t/a.gif", "image/gif"},
        {"t/a.jpg", "image/jpeg"},         {"t/a.JPEG", "image/jpeg"},          {"t/a.png", "image/png"},
        {"t/a.jex", "application/jex"},    {"t/a.pdf", "application/pdf"},      {"t/a.pss", "application/pss"},
        {"t/a.xml", "text/xml"},           {"t/a.svg", "image/svg+xml"},        {"t/a.txt", "application/octet-stream"},
        {"t/readme", "application/octet-stream"}, {"t/b.tar.Jex", "application/jex"},
        {"t/d.png/file", "application/octet-stream"}, {"t/a%20b.xml", "text/xml"},
    };
    QByteArray bytes;
    for (const auto& [file, type] : types)
        bytes += get(file);
    bytes += get("x.jex", "Connection: close\r\n");
    const RawExchange exchange = exchangeRaw(port(), bytes);
    ASSERT_TRUE(exchange.closed);
    std::vector<std::string> seen;
    for (int at = 0; (at = exchange.received.indexOf("\r\nContent-Type: ", at)) >= 0; ++at) {
        const int from = at + 16;
        seen.push_back(exchange.received.mid(from, exchange.received.indexOf("\r\n", from) - from).toStdString());
    }
    ASSERT_EQ(seen.size(), types.size() + 1) << exchange.received.toStdString();
    for (std::size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(seen[i], types[i].second) << types[i].first;
}

// More answers than the server keeps waiting for a client: it reads on as the client takes them.
TEST_F(ProjectWebServerWire, PipelinedRequestsBeyondTheWriteBacklogAreAllAnswered) {
    constexpr int kRequests = 150; // about 32 KB each, 4.8 MB in all
    QByteArray bytes;
    for (int i = 0; i < kRequests; ++i)
        bytes += get("big.jex");
    bytes += get("x.jex", "Connection: close\r\n");
    const RawExchange exchange = exchangeRaw(port(), bytes);
    EXPECT_TRUE(exchange.closed);
    EXPECT_EQ(statusLines(exchange.received).size(), std::size_t(kRequests + 1));
    EXPECT_TRUE(exchange.received.endsWith("x.jex"));
}

TEST_F(ProjectWebServerWire, AnOldClientIsAnsweredAndClosedUnlessItKeepsTheConnection) {
    const QByteArray target = "/" + QUrl::toPercentEncoding(base() + "/x.jex");
    const RawExchange once = exchangeRaw(port(), "GET " + target + " HTTP/1.0\r\n" + hostLine() + "\r\n");
    EXPECT_TRUE(once.closed);
    EXPECT_TRUE(once.received.endsWith("Connection: close\r\n\r\nx.jex")) << once.received.toStdString();
    const RawExchange kept = exchangeRaw(port(), "GET " + target + " HTTP/1.0\r\n" + hostLine() + "Connection: keep-alive\r\n\r\n",
                                         [](const QByteArray& r) { return r.endsWith("x.jex"); });
    EXPECT_FALSE(kept.closed);
    EXPECT_TRUE(kept.received.contains("Connection: keep-alive\r\n")) << kept.received.toStdString();
}

TEST_F(ProjectWebServerWire, AClientThatExpectsContinueIsToldToSendItsBody) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(pumpUntil([&socket] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(get("x.jex", "Content-Length: 4\r\nExpect: 100-continue\r\n"));
    QByteArray received;
    ASSERT_TRUE(pumpUntil([&] { return (received += socket.readAll()).endsWith("\r\n\r\n"); }));
    EXPECT_EQ(received, QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
    socket.write("body");
    ASSERT_TRUE(pumpUntil([&] { return (received += socket.readAll()).endsWith("x.jex"); }));
    EXPECT_EQ(statusLines(received), (std::vector<std::string>{"HTTP/1.1 100 Continue", "HTTP/1.1 200 OK"}));
}

TEST_F(ProjectWebServerWire, SlowAndIdleClientsAreCutOffAfterTheReadTimeout) {
    server()->setReadTimeout(std::chrono::milliseconds(150));
    // A request that never ends is answered 408; an idle kept connection just closes.
    const RawExchange partial = exchangeRaw(port(), "GET /slow HTTP/1.1\r\n" + hostLine());
    EXPECT_TRUE(partial.closed);
    EXPECT_EQ(statusLines(partial.received), std::vector<std::string>{"HTTP/1.1 408 Request Timeout"});
    const RawExchange idle = exchangeRaw(port(), get("x.jex"));
    EXPECT_TRUE(idle.closed);
    EXPECT_EQ(statusLines(idle.received), std::vector<std::string>{"HTTP/1.1 200 OK"});
    const RawExchange silent = exchangeRaw(port(), QByteArray());
    EXPECT_TRUE(silent.closed);
    EXPECT_TRUE(silent.received.isEmpty());
}

TEST_F(ProjectWebServerWire, ClientsStillConnectedAreServedAfterTheServerStops) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(pumpUntil([&socket] { return socket.state() == QAbstractSocket::ConnectedState; }));
    const QByteArray request = get("x.jex"); // names the port, which a stopped server no longer reports
    EXPECT_EQ(run("server.stop(); out.report(server.isListening);"), std::vector<std::string>{"false"});
    socket.write(request);
    QByteArray received;
    ASSERT_TRUE(pumpUntil([&] { return (received += socket.readAll()).endsWith("x.jex"); }));
    EXPECT_EQ(statusLines(received), std::vector<std::string>{"HTTP/1.1 200 OK"});
    QTcpSocket refused;
    refused.connectToHost(QHostAddress::LocalHost, socket.peerPort());
    EXPECT_TRUE(pumpUntil([&refused] { return refused.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(refused.error(), QAbstractSocket::ConnectionRefusedError);
}

TEST_F(ProjectWebServerWire, ADestroyedServerEndsItsConnections) {
    const Class* cls = context().classManager().find(objects::ide::ProjectWebServerObject::spec());
    ASSERT_NE(cls, nullptr);
    Reference::Local<IJEXObject> made = cls->allocate(sym(u"another"), symbol_t());
    auto* another = dynamic_cast<objects::ide::ProjectWebServerObject*>(made.get());
    ASSERT_NE(another, nullptr);
    another->setPort(0);
    ASSERT_TRUE(another->serverStart());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(another->listeningPort()));
    ASSERT_TRUE(pumpUntil([&socket] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write("GET /partial HTTP/1.1\r\n");
    made.reset();
    context().referenceManager().fullGC(false);
    EXPECT_TRUE(pumpUntil([&socket] { return socket.state() == QAbstractSocket::UnconnectedState; }));
}

} // namespace
} // namespace jex::test
