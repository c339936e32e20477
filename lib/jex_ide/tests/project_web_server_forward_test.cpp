// Forwarding by the project web server: a python3 http.server echo peer on 127.0.0.1 sees
// what the server passes on, python3's urllib and raw sockets are the clients.

#include "project_web_server_support.h"

#include "support/log_capture.h"
#include "support/refusing_port.h"

#include <QTcpServer>

namespace jex::test {
namespace {

// Prints its port, then answers every request: "/app/missing" 404 with a header and body of
// its own, "/app/cookie" with a cookie, "/app/chunked" in chunks, any other with the request
// as JSON {method, path, headers: [[name, value]], body}.
const char kEchoPeer[] = R"PY(
import json, sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
class Echo(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args):
        pass
    def answer(self):
        length = int(self.headers.get("Content-Length", 0))
        body = self.rfile.read(length) if length else b""
        if self.path == "/app/missing":
            data = b"peer missing"
            self.send_response(404)
            self.send_header("X-Peer", "yes")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            return
        if self.path == "/app/chunked":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for part in (b"first ", b"second"):
                self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
            self.wfile.write(b"0\r\n\r\n")
            return
        data = json.dumps({"method": self.command, "path": self.path,
                           "headers": [[k, v] for k, v in self.headers.items()],
                           "body": body.decode("latin-1")}).encode()
        self.send_response(200)
        if self.path == "/app/cookie":
            self.send_header("Set-Cookie", "s=1; Path=/")
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)
    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = do_OPTIONS = answer
server = ThreadingHTTPServer(("127.0.0.1", 0), Echo)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

class ProjectWebServerForwarding : public ProjectWebServerScript {
protected:
    void SetUp() override {
        ProjectWebServerScript::SetUp();
        mPeer.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kEchoPeer)});
        QByteArray line;
        ASSERT_TRUE(pumpUntil([&] {
            line += mPeer.readAllStandardOutput();
            return line.endsWith('\n') || mPeer.state() == QProcess::NotRunning;
        }));
        mPeerPort = line.trimmed().toUShort();
        ASSERT_GT(mPeerPort, 0) << mPeer.readAllStandardError().toStdString();
        ASSERT_TRUE(startServing());
        server()->addInternalUrl(string_t(peer(QStringLiteral("/app"))), string_t(u"peer"), false);
    }
    void TearDown() override {
        mPeer.kill(); // the test's own child, ended through its own handle
        mPeer.waitForFinished(5000);
    }

    QString peer(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(mPeerPort).arg(path); }

    // The request the echo saw.
    static QJsonObject echoed(const HttpAnswerSeen& answer) { return QJsonDocument::fromJson(answer.body).object(); }
    static QString echoedHeader(const QJsonObject& echo, const char* name) {
        for (const QJsonValue& h : echo.value("headers").toArray())
            if (h.toArray().at(0).toString().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return h.toArray().at(1).toString();
        return QString();
    }
    static bool echoedHas(const QJsonObject& echo, const char* name) {
        for (const QJsonValue& h : echo.value("headers").toArray())
            if (h.toArray().at(0).toString().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    QProcess mPeer;
    quint16 mPeerPort = 0;
};

struct VerbCase {
    const char* method;
    const char* seen; // the method the peer gets
    bool body;
};

TEST_F(ProjectWebServerForwarding, EveryVerbIsPassedOnWithItsBodyAndNoEvent) {
    const std::vector<VerbCase> cases = {{"POST", "POST", true}, {"PUT", "PUT", true},   {"PATCH", "PATCH", true},
                                         {"DELETE", "DELETE", false}, {"OPTIONS", "GET", false}};
    std::vector<HttpAsk> asks;
    for (const VerbCase& c : cases) {
        HttpAsk ask{via(peer(QStringLiteral("/app/form")))};
        ask.method = QString::fromLatin1(c.method);
        ask.hasBody = c.body;
        ask.body = c.body ? QByteArray("a=1&b=\xff") : QByteArray();
        asks.push_back(ask);
    }
    std::string failure;
    const std::vector<HttpAnswerSeen> answers = askWithUrllib(asks, &failure);
    ASSERT_EQ(answers.size(), cases.size()) << failure;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const QJsonObject echo = echoed(answers[i]);
        EXPECT_EQ(answers[i].status, 200) << cases[i].method;
        EXPECT_EQ(echo.value("method").toString().toStdString(), cases[i].seen);
        EXPECT_EQ(echo.value("path").toString(), QStringLiteral("/app/form"));
        EXPECT_EQ(echo.value("body").toString().toLatin1(), cases[i].body ? QByteArray("a=1&b=\xff") : QByteArray());
        EXPECT_EQ(echoedHeader(echo, "X-Norvane-Direct-Connection"), QStringLiteral("on"));
        EXPECT_EQ(echoedHeader(echo, "Host"), QStringLiteral("127.0.0.1:%1").arg(mPeerPort)) << "the client's Host stays";
    }
    EXPECT_TRUE(requestLines().empty()) << "only a GET raises the event";
}

TEST_F(ProjectWebServerForwarding, CookiesAreJoinedAndHopByHopHeadersStayBehind) {
    const QByteArray target = "/" + QUrl::toPercentEncoding(peer(QStringLiteral("/app/echo")));
    const RawExchange exchange = exchangeRaw(
        port(),
        "GET " + target + " HTTP/1.1\r\n" + hostLine() + "Cookie: a=1\r\nCookie: b=2\r\nConnection: close, X-Drop\r\n"
        "X-Drop: secret\r\nKeep-Alive: 5\r\nProxy-Authorization: Basic c2VjcmV0\r\nTE: trailers\r\nUpgrade: h2c\r\n"
        "X-Kept: yes\r\n\r\n");
    ASSERT_TRUE(exchange.closed);
    const int split = exchange.received.indexOf("\r\n\r\n");
    ASSERT_GT(split, 0) << exchange.received.toStdString();
    EXPECT_TRUE(exchange.received.startsWith("HTTP/1.1 200 OK\r\n"));
    const QJsonObject echo = QJsonDocument::fromJson(exchange.received.mid(split + 4)).object();
    EXPECT_EQ(echoedHeader(echo, "Cookie"), QStringLiteral("a=1; b=2"));
    EXPECT_EQ(echoedHeader(echo, "X-Kept"), QStringLiteral("yes"));
    for (const char* dropped : {"X-Drop", "Keep-Alive", "Proxy-Authorization", "TE", "Upgrade"})
        EXPECT_FALSE(echoedHas(echo, dropped)) << dropped;
    EXPECT_NE(echoedHeader(echo, "Connection").toLower(), QStringLiteral("close, x-drop"));
}

TEST_F(ProjectWebServerForwarding, ThePeersAnswerComesBackWithItsStatusHeadersAndCookies) {
    const std::vector<HttpAsk> asks = {HttpAsk{via(peer(QStringLiteral("/app/missing")))},
                                       HttpAsk{via(peer(QStringLiteral("/app/cookie")))},
                                       HttpAsk{via(peer(QStringLiteral("/app/chunked")))}};
    std::string failure;
    const std::vector<HttpAnswerSeen> answers = askWithUrllib(asks, &failure);
    ASSERT_EQ(answers.size(), 3u) << failure;
    EXPECT_EQ(answers[0].status, 404);
    EXPECT_EQ(answers[0].header("X-Peer"), QStringLiteral("yes"));
    EXPECT_EQ(answers[0].body, QByteArray("peer missing")) << "the peer's page, not the built-in one";
    EXPECT_EQ(requestLines().size(), 3u) << "GETs under the peer's base ask the script first";
    EXPECT_EQ(answers[1].status, 200);
    EXPECT_TRUE(answers[1].header("Set-Cookie").startsWith(QStringLiteral("s=1"))) << answers[1].header("Set-Cookie").toStdString();
    EXPECT_EQ(answers[2].body, QByteArray("first second"));
    EXPECT_FALSE(answers[2].hasHeader("Transfer-Encoding"));
    EXPECT_EQ(answers[2].header("Content-Length"), QStringLiteral("12"));
}

TEST_F(ProjectWebServerForwarding, AnUnreachableTargetIsABadGatewayAndLocalTargetsAreNeverServed) {
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x.jex").arg(refusing.port());
    const std::vector<HttpAsk> asks = {HttpAsk{via(refused)},
                                       HttpAsk{serverUrl() + QStringLiteral("etc/passwd")},
                                       HttpAsk{serverUrl() + quoted(QStringLiteral("file:///etc/passwd"))},
                                       HttpAsk{serverUrl() + QStringLiteral("file:///etc/passwd")},
                                       HttpAsk{via(QStringLiteral("jex:///etc/passwd"))}};
    std::string failure;
    const std::vector<HttpAnswerSeen> answers = askWithUrllib(asks, &failure);
    ASSERT_EQ(answers.size(), asks.size()) << failure;
    EXPECT_EQ(answers[0].status, 502);
    EXPECT_EQ(answers[0].header("Content-Type"), QStringLiteral("text/html; charset=utf-8;"));
    EXPECT_EQ(answers[0].body, QByteArray("<html>\r\n    <head>\r\n        <title>Norvane Internal Proxy Server</title>\r\n"
                                          "    </head>\r\n    <body>\r\n        <h1>Norvane Internal Proxy Server</h1>\r\n"
                                          "        <h2>bad gateway</h2>\r\n    </body>\r\n</html>\r\n"));
    for (std::size_t i = 1; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].status, 404) << asks[i].url.toStdString();
        EXPECT_FALSE(answers[i].body.contains("root:")) << asks[i].url.toStdString();
    }
}

// Each level asks this server to fetch the level below through itself, naming it always the
// same way (the loader keeps a few connections a host, held by the levels above) or taking
// turns between its names. A chain longer than the limit is refused before anything is
// forwarded; every shorter one reaches the peer.
TEST_F(ProjectWebServerForwarding, ForwardChainsThroughThisServerBeyondTheLimitAreRefusedAtOnce) {
    auto nested = [this](int levels, bool alternate) {
        QString url = peer(QStringLiteral("/app/deep"));
        for (int i = 0; i < levels; ++i)
            url = QStringLiteral("http://%1:%2/")
                      .arg(alternate && i % 2 ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1"))
                      .arg(port()) +
                  quoted(url);
        return url;
    };
    // The client's own request is the first level; each further one is a forward to itself.
    const int limit = objects::ide::ProjectWebServerObject::kMaxForwardsToItself + 1;
    std::vector<std::pair<int, bool>> chains;
    for (int levels = 1; levels <= limit + 2; ++levels)
        chains.emplace_back(levels, false);
    chains.emplace_back(limit, true);
    chains.emplace_back(limit + 4, true);
    std::vector<HttpAsk> asks;
    for (const auto& [levels, alternate] : chains)
        asks.push_back(HttpAsk{nested(levels, alternate)});
    std::string failure;
    const std::vector<HttpAnswerSeen> answers = askWithUrllib(asks, &failure);
    ASSERT_EQ(answers.size(), chains.size()) << failure;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        const auto& [levels, alternate] = chains[i];
        if (levels <= limit) {
            EXPECT_EQ(answers[i].status, 200) << levels << " levels: " << answers[i].body.toStdString();
            EXPECT_EQ(echoed(answers[i]).value("path").toString(), QStringLiteral("/app/deep")) << levels << " levels";
        } else {
            EXPECT_EQ(answers[i].status, 503) << levels << " levels";
            EXPECT_TRUE(answers[i].body.contains("too many nested forwards")) << levels << " levels";
        }
    }
}

// The destination never answers; the client leaves while the server waits for it. The
// forward's time-out ends the wait, and the answer is dropped. The test acts from signals:
// the server's wait runs the thread's events inside the test's own wait.
TEST_F(ProjectWebServerForwarding, AnAnswerForAClientThatLeftIsDropped) {
    QTcpServer destination;
    ASSERT_TRUE(destination.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(pumpUntil([&client] { return client.state() == QAbstractSocket::ConnectedState; }));
    QByteArray forwarded;
    QObject::connect(&destination, &QTcpServer::newConnection, &destination, [&] {
        QTcpSocket* incoming = destination.nextPendingConnection();
        QObject::connect(incoming, &QTcpSocket::readyRead, incoming, [&, incoming] {
            forwarded += incoming->readAll();
            if (forwarded.endsWith("hi"))
                client.abort();
        });
    });
    LogRecorder log;
    server()->setTimeout(1000);
    const QString held = QStringLiteral("http://127.0.0.1:%1/held").arg(destination.serverPort());
    client.write("POST /" + QUrl::toPercentEncoding(held) + " HTTP/1.1\r\n" + hostLine() + "Content-Length: 2\r\n\r\nhi");
    const QString closedLine = QStringLiteral("ProjectWebServer::processProxy: connection already closed");
    EXPECT_TRUE(pumpUntil([&] { return !log.find(LogLevel::Verbose, LogType::ClsLib, closedLine).empty(); }))
        << log.texts().join("\n").toStdString();
    EXPECT_TRUE(forwarded.startsWith("POST /held HTTP/1.1\r\n")) << forwarded.toStdString();
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::ClsLib, QStringLiteral("ProjectWebServer::processRequest: client disconnected"))
                  .size(),
              1u);
    // The server goes on with other clients.
    const std::vector<HttpAnswerSeen> after = askWithUrllib({HttpAsk{via(base() + "/main.jex")}});
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].status, 200);
}

} // namespace
} // namespace jex::test
