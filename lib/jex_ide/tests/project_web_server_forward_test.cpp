// Forwarding by the project web server: a python3 http.server echo peer on 127.0.0.1 sees
// what the server passes on, python3's urllib and raw sockets are the clients.

#include "project_web_server_support.h"

#include "support/log_capture.h"
#include "support/refusing_port.h"

#include <QDate>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

namespace jex::test {
namespace {

// Prints its port, then answers every request: "/app/missing" 404 with a header and body of
// its own, "/app/cookie" with a cookie, "/app/chunked" in chunks, any other with the request
// as JSON {method, path, headers: [[name, value]], body}. A request for "/slow/..." is answered
// after a tenth of a second; one for "/held/KEY" prints "held KEY" and is answered once KEY
// comes as a line on the standard input (or after 30 seconds).
const char kEchoPeer[] = R"PY(
import collections, json, sys, threading, time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
lock = threading.Lock()
events = collections.defaultdict(threading.Event)
def event(key):
    with lock:
        return events[key]
def releases():
    for line in sys.stdin:
        event(line.strip()).set()
threading.Thread(target=releases, daemon=True).start()
class Echo(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args):
        pass
    def answer(self):
        length = int(self.headers.get("Content-Length", 0))
        body = self.rfile.read(length) if length else b""
        if self.path.startswith("/held/"):
            key = self.path[len("/held/"):]
            print("held " + key, flush=True)
            event(key).wait(30)
        elif self.path.startswith("/slow/"):
            time.sleep(0.1)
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
        if self.path == "/app/cookie-gone":
            self.send_header("Set-Cookie", "gone=1; Path=/; Max-Age=-9223372036854775809")
        if self.path == "/app/cookie-long":
            self.send_header("Set-Cookie", "long=1; Path=/; Max-Age=3000000000")
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)
    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = do_OPTIONS = answer
class Server(ThreadingHTTPServer):
    daemon_threads = True
    # The loader's connections come in bursts: none waits to be let in.
    request_queue_size = 1024
server = Server(("127.0.0.1", 0), Echo)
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

// A cookie's Max-Age is any whole number of seconds on its way back too, as the runtime's own
// requests read it: one far below zero still ends the cookie, one past 32 bits keeps it for
// that long (the browser is told by the date), where both came back as cookies of the session.
TEST_F(ProjectWebServerForwarding, ACookiesMaxAgeComesBackAsTheServerMeantIt) {
    const std::vector<HttpAsk> asks = {HttpAsk{via(peer(QStringLiteral("/app/cookie-gone")))},
                                       HttpAsk{via(peer(QStringLiteral("/app/cookie-long")))}};
    std::string failure;
    const std::vector<HttpAnswerSeen> answers = askWithUrllib(asks, &failure);
    ASSERT_EQ(answers.size(), 2u) << failure;
    const QString gone = answers[0].header("Set-Cookie");
    EXPECT_TRUE(gone.startsWith(QLatin1String("gone=1")) && gone.contains(QLatin1String("expires=Thu, 01-Jan-1970")))
        << gone.toStdString();
    const QString kept = answers[1].header("Set-Cookie");
    const QRegularExpressionMatch year = QRegularExpression(QStringLiteral("expires=\\w+, \\d+-\\w+-(\\d{4}) ")).match(kept);
    ASSERT_TRUE(kept.startsWith(QLatin1String("long=1")) && year.hasMatch()) << kept.toStdString();
    EXPECT_GE(year.captured(1).toInt(), QDate::currentDate().year() + 95) << kept.toStdString();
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

// A python3 client of the server at argv[1] that starts, all at once, FAST requests for the peer
// argv[2]'s "/fast/N", SLOW for its "/slow/N", and TRICKLE raw requests for "/slow/N" whose
// bytes come one by one; it prints {"statuses": {status: count}, "wrong": answers of 200 that
// are not the peer's echo of the path asked for, "failures": the first few other answers}.
const char kCrowdClient[] = R"PY(
import collections, json, resource, socket, sys, threading, time, urllib.error, urllib.parse, urllib.request
server, peer = sys.argv[1], sys.argv[2]
fast, slow, trickle = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
threading.stack_size(256 * 1024)
port = int(server.rstrip("/").rsplit(":", 1)[1])
jobs = [("fast", i) for i in range(fast)] + [("slow", i) for i in range(slow)] + [("trickle", i) for i in range(trickle)]
start = threading.Barrier(len(jobs))
results = [None] * len(jobs)
def ask(n, kind, i):
    path = "/%s/%d" % ("fast" if kind == "fast" else "slow", i)
    quoted = urllib.parse.quote(peer + path, safe="")
    try:
        start.wait(60)
        if kind == "trickle":
            with socket.create_connection(("127.0.0.1", port), timeout=60) as s:
                request = "GET /%s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n\r\n" % (quoted, port)
                for byte in request.encode():
                    s.sendall(bytes([byte]))
                    time.sleep(0.001)
                data = b""
                while True:
                    chunk = s.recv(65536)
                    if not chunk:
                        break
                    data += chunk
            head, _, body = data.partition(b"\r\n\r\n")
            status = int(head.split(b" ")[1])
        else:
            with urllib.request.urlopen(server + quoted, timeout=60) as r:
                status, body = r.status, r.read()
    except urllib.error.HTTPError as e:
        status, body = e.code, e.read()
    except Exception as e:
        status, body = 0, ("%s %s: %r" % (kind, path, e)).encode()
    try:
        echoed = status == 200 and json.loads(body)["path"] == path
    except Exception:
        echoed = False
    results[n] = (status, echoed, body if status != 200 else b"")
threads = [threading.Thread(target=ask, args=(n, kind, i)) for n, (kind, i) in enumerate(jobs)]
for t in threads:
    t.start()
for t in threads:
    t.join()
statuses = collections.Counter(str(status) for status, _, _ in results)
print(json.dumps({"statuses": statuses, "wrong": sum(1 for status, echoed, _ in results if status == 200 and not echoed),
                  "failures": [body.decode("latin-1")[:200] for status, _, body in results if status != 200][:5]}))
)PY";

// Independent requests are served as any server serves them, however many are under way at
// once: a thousand fast loads, fifty slow ones and twenty clients that send their requests a
// byte at a time all get the peer's answer (all but eight in flight were answered 503). The
// loader takes six connections to the peer, so on a busy machine the last ones wait their turn
// for long: the forwards and the client are given minutes.
TEST_F(ProjectWebServerForwarding, ManyRequestsAtOnceAreAllServed) {
    // A descriptor for each client's connection, on both sides.
    ASSERT_GT(openAllTheFilesAllowed(), rlim_t(2000));
    const int fast = 1000, slow = 50, trickle = 20;
    server()->setTimeout(120000);
    const PythonRun run = runPython(kCrowdClient,
                                    {serverUrl(), peer(QString()), QString::number(fast), QString::number(slow),
                                     QString::number(trickle)},
                                    std::chrono::minutes(3));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonObject seen = QJsonDocument::fromJson(run.output).object();
    EXPECT_EQ(seen.value("statuses").toObject(), (QJsonObject{{"200", fast + slow + trickle}})) << run.output.toStdString();
    EXPECT_EQ(seen.value("wrong").toInt(-1), 0);
}

// While the thread is busy, clients that connect wait in the system's queue of the listening
// socket, as many as the system lets a queue hold: none has its attempt dropped, to retry it
// seconds later (the queue held 50).
TEST_F(ProjectWebServerForwarding, ABurstOfClientsWaitsInTheListenQueue) {
    const int clients = 300;
    QFile limit(QStringLiteral("/proc/sys/net/core/somaxconn"));
    if (!limit.open(QIODevice::ReadOnly) || limit.readAll().trimmed().toInt() < clients)
        GTEST_SKIP() << "the system's queues hold fewer than " << clients << " connections";
    // The client runs while this thread waits for it without taking any connection.
    QProcess client;
    client.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import select, socket, sys, time\n"
                                                       "port, count = int(sys.argv[1]), int(sys.argv[2])\n"
                                                       "socks = [socket.socket() for _ in range(count)]\n"
                                                       "waiting = select.poll()\n"
                                                       "for s in socks:\n"
                                                       "    s.setblocking(False)\n"
                                                       "    s.connect_ex(('127.0.0.1', port))\n"
                                                       "    waiting.register(s, select.POLLOUT)\n"
                                                       "done, deadline = set(), time.time() + 2\n"
                                                       "while len(done) < count and time.time() < deadline:\n"
                                                       "    for fd, _ in waiting.poll(100):\n"
                                                       "        done.add(fd)\n"
                                                       "        waiting.unregister(fd)\n"
                                                       "print(sum(1 for s in socks if s.fileno() in done and\n"
                                                       "          s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) == 0))\n"),
                  QString::number(port()), QString::number(clients)});
    ASSERT_TRUE(client.waitForFinished(60000));
    EXPECT_EQ(client.readAllStandardOutput().trimmed().toInt(), clients) << client.readAllStandardError().toStdString();
}

// The held peer's requests whose keys have been printed so far.
QSet<QString> heldAt(QProcess& peer, QByteArray& out) {
    out += peer.readAllStandardOutput();
    QSet<QString> held;
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("held "))
            held.insert(QString::fromLatin1(line.mid(5).trimmed()));
    return held;
}

// Two loads wait at the peer; the first one released is answered at once, while the other still
// waits: no answer waits for another request to end (a later request's wait used to hold up
// every earlier one).
TEST_F(ProjectWebServerForwarding, AnAnswerIsNotHeldBackByAnotherThatStillWaits) {
    server()->setTimeout(15000);
    QTcpSocket first, second;
    for (QTcpSocket* client : {&first, &second}) {
        client->connectToHost(QHostAddress::LocalHost, port());
        ASSERT_TRUE(pumpUntil([client] { return client->state() == QAbstractSocket::ConnectedState; }));
    }
    const auto ask = [this](QTcpSocket& client, const char* key) {
        client.write("GET /" + QUrl::toPercentEncoding(peer(QStringLiteral("/held/") + QLatin1String(key))) + " HTTP/1.1\r\n" +
                     hostLine() + "Connection: close\r\n\r\n");
    };
    ask(first, "first");
    QByteArray printed;
    ASSERT_TRUE(pumpUntil([&] { return heldAt(mPeer, printed).contains(QStringLiteral("first")); }));
    ask(second, "second");
    ASSERT_TRUE(pumpUntil([&] { return heldAt(mPeer, printed).contains(QStringLiteral("second")); }));

    QByteArray firstAnswer, secondAnswer;
    const auto answered = [](QTcpSocket& client, QByteArray& answer) {
        answer += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    };
    mPeer.write("first\n");
    EXPECT_TRUE(pumpUntil([&] { return answered(first, firstAnswer); })) << firstAnswer.toStdString();
    EXPECT_TRUE(firstAnswer.startsWith("HTTP/1.1 200 OK\r\n")) << firstAnswer.toStdString();
    EXPECT_TRUE(firstAnswer.contains("\"path\": \"/held/first\"")) << firstAnswer.toStdString();
    secondAnswer += second.readAll();
    EXPECT_TRUE(secondAnswer.isEmpty()) << "the second still waits at the peer: " << secondAnswer.toStdString();

    mPeer.write("second\n");
    EXPECT_TRUE(pumpUntil([&] { return answered(second, secondAnswer); })) << secondAnswer.toStdString();
    EXPECT_TRUE(secondAnswer.startsWith("HTTP/1.1 200 OK\r\n")) << secondAnswer.toStdString();
    EXPECT_TRUE(secondAnswer.contains("\"path\": \"/held/second\"")) << secondAnswer.toStdString();
}

// Requests sent one after another on one connection, before any answer, are answered in the
// order they came, the later one once the earlier one's forward has its answer.
TEST_F(ProjectWebServerForwarding, PipelinedForwardsAreAnsweredInTheirOrder) {
    QByteArray requests;
    for (const char* path : {"/slow/1", "/fast/2"})
        requests += "GET /" + QUrl::toPercentEncoding(peer(QLatin1String(path))) + " HTTP/1.1\r\n" + hostLine() + "\r\n";
    const RawExchange exchange = exchangeRaw(port(), requests, [](const QByteArray& got) {
        return got.count("HTTP/1.1 200 OK\r\n") == 2 && got.endsWith("}");
    });
    const int first = exchange.received.indexOf("\"path\": \"/slow/1\"");
    const int second = exchange.received.indexOf("\"path\": \"/fast/2\"");
    EXPECT_GT(first, 0) << exchange.received.toStdString();
    EXPECT_GT(second, first) << exchange.received.toStdString();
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

// A client that leaves while its forward waits gives the forward up: the destination's
// connection is closed long before the forward's time-out, so that a stopped program's request
// holds none of the loader's connections.
TEST_F(ProjectWebServerForwarding, AForwardWhoseClientLeftIsGivenUp) {
    QTcpServer destination;
    ASSERT_TRUE(destination.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(pumpUntil([&client] { return client.state() == QAbstractSocket::ConnectedState; }));
    QPointer<QTcpSocket> incoming;
    QByteArray forwarded;
    QObject::connect(&destination, &QTcpServer::newConnection, &destination, [&] {
        incoming = destination.nextPendingConnection();
        QObject::connect(incoming, &QTcpSocket::readyRead, incoming, [&] {
            forwarded += incoming->readAll();
            if (forwarded.endsWith("\r\n\r\n"))
                client.abort();
        });
    });
    server()->setTimeout(120000);
    const QString held = QStringLiteral("http://127.0.0.1:%1/held").arg(destination.serverPort());
    client.write("GET /" + QUrl::toPercentEncoding(held) + " HTTP/1.1\r\n" + hostLine() + "\r\n");
    ASSERT_TRUE(pumpUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(pumpUntil([&] { return incoming && incoming->state() == QAbstractSocket::UnconnectedState; }))
        << "the forward still holds its connection: " << forwarded.toStdString();
    EXPECT_TRUE(forwarded.startsWith("GET /held HTTP/1.1\r\n")) << forwarded.toStdString();
}

// A far server that answers each request after a delay, as a slow report does (45 s in the
// field, seconds here: the loader's own limit, `app.http.timeout`, is the setting the test
// lowers in place of its hour). The client's read time-out is lowered far below the delay. A
// request that came whole waits for its forward: it gets the far server's answer however long
// after the client's time-out it comes, and 504 when the loader's limit or the script's
// time-out ends the wait first; never the loader's own 408, which names no server. Before, a
// forward without the script's time-out ran under a bound of its own, 30 s, whatever the
// loader's limit was, and its end was answered "408 Request Timeout" with an empty body.
TEST_F(ProjectWebServerForwarding, ASlowFarServersAnswerIsWaitedForUnderTheLoadersOwnLimit) {
    const struct {
        const char* name;
        int loaderSeconds; // app.http.timeout
        int scriptMs;      // the server's Timeout; 0 sets none
        int answerAfterMs;
        const char* statusLine;
        const char* body;
    } cases[] = {
        {"answered long after the client's time-out", 5, 0, 1500, "HTTP/1.1 200 OK\r\n", "late report"},
        {"the loader's limit ends the wait", 1, 0, 4000, "HTTP/1.1 504 Gateway Timeout\r\n", "gateway timeout"},
        {"the script's time-out ends the wait", 60, 1000, 4000, "HTTP/1.1 504 Gateway Timeout\r\n", "gateway timeout"},
    };
    server()->setReadTimeout(std::chrono::milliseconds(300));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run("Application.setProperty(\"app.http.timeout\", " + std::to_string(c.loaderSeconds) + ");"),
                  std::vector<std::string>{});
        server()->setTimeout(c.scriptMs);
        QTcpServer far;
        ASSERT_TRUE(far.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&far, &QTcpServer::newConnection, &far, [&far, &c] {
            QTcpSocket* incoming = far.nextPendingConnection();
            QTimer::singleShot(c.answerAfterMs, incoming, [incoming] {
                incoming->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 11\r\n\r\nlate report");
            });
        });
        QElapsedTimer clock;
        clock.start();
        const QString report = QStringLiteral("http://127.0.0.1:%1/report").arg(far.serverPort());
        const RawExchange exchange = exchangeRaw(
            port(), "GET /" + QUrl::toPercentEncoding(report) + " HTTP/1.1\r\n" + hostLine() + "Connection: close\r\n\r\n");
        EXPECT_TRUE(exchange.closed) << exchange.received.toStdString();
        EXPECT_TRUE(exchange.received.startsWith(c.statusLine)) << exchange.received.toStdString();
        EXPECT_TRUE(exchange.received.contains(c.body)) << exchange.received.toStdString();
        EXPECT_GE(clock.elapsed(), std::min(c.answerAfterMs, 1000)) << "not answered before the wait";
    }
}

} // namespace
} // namespace jex::test
