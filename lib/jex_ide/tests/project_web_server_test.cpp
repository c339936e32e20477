// The project web server as the IDE's scripts use it: its settings and start on the loopback
// interface, the base URLs the script answers (python3's urllib as the client), the built-in
// pages, deflate, and a handler that fails.

#include "support/address_sanitizer.h"
#include "project_web_server_support.h"

#include "support/log_capture.h"

#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>

#include <QTcpServer>

namespace jex::test {
namespace {

using objects::ide::ProjectWebServerObject;

const char kNotFoundPage[] = "<html>\r\n    <head>\r\n        <title>Norvane Internal Web Server</title>\r\n"
                             "    </head>\r\n    <body>\r\n        <h1>Norvane Internal Web Server</h1>\r\n"
                             "        <h2>file not found</h2>\r\n    </body>\r\n</html>\r\n";

const char kBadGatewayPage[] = "<html>\r\n    <head>\r\n        <title>Norvane Internal Proxy Server</title>\r\n"
                               "    </head>\r\n    <body>\r\n        <h1>Norvane Internal Proxy Server</h1>\r\n"
                               "        <h2>bad gateway</h2>\r\n    </body>\r\n</html>\r\n";

bool ipv6LoopbackWorks() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHostIPv6, 0);
}

class ProjectWebServer : public ProjectWebServerScript {};

TEST_F(ProjectWebServer, ANewServerListensNowhereAndTakesAThousandPendingConnections) {
    EXPECT_EQ(run("out.report(server.isListening, server.listeningPort, server.maxPendingConnections, server.port,"
                  " server.timeout, server.serverError);"),
              std::vector<std::string>{"false 0 1000 8080 0 -1"});
    EXPECT_EQ(run("server.maxPendingConnections = 12; out.report(server.maxPendingConnections);"),
              std::vector<std::string>{"12"});
    const ClassSpec& spec = ProjectWebServerObject::spec();
    EXPECT_EQ(str(spec.name().str()), "JEX::IDE::ProjectWebServer");
    EXPECT_EQ(str(spec.super().str()), "JEX::Common::Core::Object");
    EXPECT_EQ(spec.apiInfo(), ApiInfo::hidden(ApiVersion(1)));
}

TEST_F(ProjectWebServer, ThePortTakesItsLowSixteenBitsAndZeroIsChosenByTheSystem) {
    EXPECT_EQ(run("server.address = \"127.0.0.1\"; server.port = 70000;\n"
                  "out.report(server.start(), server.listeningPort, server.port); server.stop();\n"
                  "out.report(server.isListening, server.listeningPort);"),
              (std::vector<std::string>{"true 4464 70000", "false 0"}))
        << server()->errorString().toStdString();
    EXPECT_EQ(run("server.port = 0; out.report(server.start(), server.listeningPort > 0, server.port);"),
              std::vector<std::string>{"true true 0"});
    LogRecorder log;
    EXPECT_EQ(run("out.report(server.start(), server.isListening);"), std::vector<std::string>{"false true"});
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::ClsLib, QStringLiteral("ProjectWebServer::start failed: serverError="))
                  .size(),
              1u);
}

struct AddressCase {
    const char* name;
    const char* address;
    bool starts;
    const char* listening; // the address listened on first
    const char* logged;    // a refusal's log line
    bool needsIpv6;
};

class ProjectWebServerAddresses : public ProjectWebServerScript, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(ProjectWebServerAddresses, OnlyTheLoopbackInterfaceIsListenedOn) {
    const AddressCase& c = GetParam();
    if (c.needsIpv6 && !ipv6LoopbackWorks())
        GTEST_SKIP() << "no IPv6 loopback here";
    LogRecorder log;
    const std::string expected = c.starts ? std::string("true \"") + c.listening + "\"" : "false \"\"";
    EXPECT_EQ(run(std::string("server.address = \"") + c.address + "\"; server.port = 0;\n"
                  "out.report(server.start(), server.listeningAddress);"),
              std::vector<std::string>{expected});
    if (c.logged) {
        EXPECT_EQ(log.find(LogLevel::Verbose, LogType::ClsLib, QString::fromLatin1(c.logged)).size(), 1u);
        EXPECT_EQ(server()->serverError(), QAbstractSocket::SocketAddressNotAvailableError);
        return;
    }
    // Any address stands for both loopback addresses, on one port.
    if (std::string(c.address).empty() && ipv6LoopbackWorks()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHostIPv6, port());
        EXPECT_TRUE(pumpUntil([&socket] { return socket.state() == QAbstractSocket::ConnectedState; }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectWebServerAddresses,
    ::testing::Values(AddressCase{"Any", "", true, "127.0.0.1", nullptr, false},
                      AddressCase{"AnyIPv4", "0.0.0.0", true, "127.0.0.1", nullptr, false},
                      AddressCase{"LoopbackIPv4", "127.0.0.1", true, "127.0.0.1", nullptr, false},
                      AddressCase{"LoopbackIPv6", "::1", true, "::1", nullptr, true},
                      AddressCase{"Remote", "192.0.2.10", false, "", "ProjectWebServer::start refused: 192.0.2.10", false},
                      AddressCase{"Unreadable", "not an address", false, "", "ProjectWebServer::start refused: ", false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectWebServer, InternalUrlsAreReplacedClearedAndCopiedToAClone) {
    EXPECT_EQ(run("server.clearInternalUrl();\n"
                  "server.addInternalUrl(\"http://a.invalid/p\", \"one\", false);\n"
                  "server.addInternalUrl(\"http://a.invalid/p\", \"two\", 1);\n"
                  "server.addInternalUrl(\"http://a.invalid/q\", 3, 0);"),
              std::vector<std::string>{});
    ASSERT_EQ(server()->internalUrls().size(), 2u);
    const auto& entry = server()->internalUrls().at(string_t(u"http://a.invalid/p"));
    EXPECT_EQ(str(entry.identifier), "two");
    EXPECT_TRUE(entry.return404);
    EXPECT_EQ(str(server()->internalUrls().at(string_t(u"http://a.invalid/q")).identifier), "3");

    ASSERT_EQ(run("server.address = \"127.0.0.1\"; server.port = 0; server.timeout = 1500;\n"
                  "out.report(server.start());"),
              std::vector<std::string>{"true"});
    const Reference::Local<IJEXObject> copy = server()->clone();
    auto* clone = dynamic_cast<ProjectWebServerObject*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->isListening());
    EXPECT_EQ(clone->port(), 0);
    EXPECT_EQ(clone->timeout(), 1500);
    EXPECT_EQ(clone->address(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(clone->internalUrls().size(), 2u);

    EXPECT_EQ(run("server.clearInternalUrl(); server.clearInternalUrl();"), std::vector<std::string>{});
    EXPECT_TRUE(server()->internalUrls().empty());
    const std::vector<std::string> wrong = run("server.addInternalUrl(\"x\", \"y\");");
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_EQ(wrong.front().rfind("! ", 0), 0u) << wrong.front();
}

struct ServedCase {
    const char* name;
    QString url;          // under the project's base URLs
    bool absoluteForm;    // sent as the request target itself, not percent-encoded after "/"
    int status;
    const char* type;
    QByteArray body;
    const char* event;    // the Request line reported, or null for none
    bool emulated;        // "X-Norvane-Archive-Emulation: on"
};

TEST_F(ProjectWebServer, GetsUnderABaseUrlAreAnsweredByTheScriptOrTheNotFoundPage) {
    ASSERT_TRUE(startServing()) << server()->errorString().toStdString();
    server()->addInternalUrl(string_t(), string_t(u"everything"), true);
    const QString b = base();
    const std::vector<ServedCase> cases = {
        {"main", b + "/main.jex", false, 200, "application/jex", "print(\"main\");",
         "\"Request\" \"project\" \"http://project.invalid/shop\" \"main.jex\" \"http://project.invalid/shop/main.jex\"",
         false},
        {"absolute form", b + "/main.jex", true, 200, "application/jex", "print(\"main\");",
         "\"Request\" \"project\" \"http://project.invalid/shop\" \"main.jex\" \"http://project.invalid/shop/main.jex\"",
         false},
        {"encoding", b + "/index.html", false, 200, "text/html; charset=utf-8", QByteArray("<p>h\xc3\xa9</p>"),
         nullptr, false},
        {"greater base first", b + "/lib/x.jex", false, 200, "application/jex", "x.jex",
         "\"Request\" \"library\" \"http://project.invalid/shop/lib\" \"x.jex\" \"http://project.invalid/shop/lib/x.jex\"",
         false},
        {"base and slash", b + "/", false, 200, "application/octet-stream", "",
         "\"Request\" \"project\" \"http://project.invalid/shop\" \"\" \"http://project.invalid/shop/\"", false},
        {"host in capitals", QStringLiteral("http://PROJECT.Invalid/shop/main.jex"), false, 200, "application/jex",
         "print(\"main\");",
         "\"Request\" \"project\" \"http://project.invalid/shop\" \"main.jex\" \"http://project.invalid/shop/main.jex\"",
         false},
        {"default port", QStringLiteral("HTTP://project.invalid:80/shop/main.jex"), false, 200, "application/jex",
         "print(\"main\");",
         "\"Request\" \"project\" \"http://project.invalid/shop\" \"main.jex\" \"http://project.invalid/shop/main.jex\"",
         false},
        {"query", b + "/q.jex?v=1", false, 200, "application/jex", "q.jex?v=1", nullptr, false},
        {"no data", b + "/empty.png", false, 200, "image/png", "", nullptr, false},
        {"strict base", base404() + "/missing.jex", false, 404, "text/html; charset=utf-8;", kNotFoundPage,
         "\"Request\" \"strict\" \"http://project.invalid/strict\" \"missing.jex\" \"http://project.invalid/strict/missing.jex\"",
         false},
        {"archive file", archive() + "/missing.jex", false, 404, "text/html; charset=utf-8;", kNotFoundPage, nullptr,
         true},
        {"archive itself", archive(), false, 200, "application/octet-stream", "",
         "\"Request\" \"archive\" \"http://project.invalid/pkg/app.VESK\" \"\" \"http://project.invalid/pkg/app.VESK\"",
         true},
        // Under the empty base alone: forwarded without an event, to a host that never exists.
        {"empty base", QStringLiteral("http://project.invalid/other/x.jex"), false, 502, "text/html; charset=utf-8;",
         kBadGatewayPage, nullptr, false},
    };
    std::vector<HttpAsk> asks;
    for (const ServedCase& c : cases) {
        HttpAsk ask;
        ask.url = c.absoluteForm ? c.url : via(c.url);
        if (c.absoluteForm)
            ask.proxy = serverUrl();
        asks.push_back(ask);
    }
    std::string failure;
    const std::vector<HttpAnswerSeen> answers = askWithUrllib(asks, &failure);
    ASSERT_EQ(answers.size(), cases.size()) << failure;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ServedCase& c = cases[i];
        const HttpAnswerSeen& a = answers[i];
        EXPECT_EQ(a.status, c.status) << c.name << ": " << a.body.toStdString();
        EXPECT_EQ(a.header("Content-Type").toStdString(), c.type) << c.name;
        EXPECT_EQ(a.body, c.body) << c.name;
        EXPECT_EQ(a.header("Content-Length").toInt(), c.body.size()) << c.name;
        EXPECT_EQ(a.header("X-Norvane-Archive-Emulation"), c.emulated ? QStringLiteral("on") : QString()) << c.name;
        if (c.event) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.event), lines.end()) << c.name;
        }
    }
    EXPECT_EQ(answers[0].header("X-Norvane-Resource-Id"), QStringLiteral("res-7"));
    EXPECT_FALSE(answers[2].hasHeader("X-Norvane-Resource-Id"));
    EXPECT_EQ(requestLines().size(), cases.size() - 1) << "every GET under a non-empty base raised one event";
}

struct PathCase {
    const char* name;
    QByteArray url;    // the absolute URL asked for
    bool encoded;      // sent percent-encoded after "/", as the runtime's loaders send it
    const char* status;
    const char* event; // the Request line reported, or null for none
};

// A path is resolved before it is matched to a base, dots that came percent-encoded as well;
// one that would still lead out of its base once decoded, or holds a NUL, is refused.
TEST_F(ProjectWebServer, PathsAreResolvedBeforeTheBaseIsMatchedAndNoneLeavesItsBase) {
    ASSERT_TRUE(startServing());
    const char* strictX =
        "\"Request\" \"strict\" \"http://project.invalid/strict\" \"x.jex\" \"http://project.invalid/strict/x.jex\"";
    const char* shopX =
        "\"Request\" \"project\" \"http://project.invalid/shop\" \"x.jex\" \"http://project.invalid/shop/x.jex\"";
    const std::vector<PathCase> cases = {
        {"dot segments", "http://project.invalid/shop/../strict/x.jex", false, "200 OK", strictX},
        {"dot segments encoded", "http://project.invalid/shop/../strict/x.jex", true, "200 OK", strictX},
        {"encoded dots", "http://project.invalid/shop/%2e%2E/strict/x.jex", false, "200 OK", strictX},
        {"encoded dots and slash", "http://project.invalid/shop/%2e%2e%2fstrict/x.jex", false, "200 OK", strictX},
        {"single dots", "http://project.invalid/shop/./a/./../x.jex", true, "200 OK", shopX},
        {"above the root", "http://project.invalid/../../shop/x.jex", false, "200 OK", shopX},
        {"encoded letters", "http://project.invalid/%73hop/x.jex", true, "200 OK", shopX},
        {"dots in names", "http://project.invalid/shop/t/..a/b..c/...", true, "200 OK",
         "\"Request\" \"project\" \"http://project.invalid/shop\" \"t/..a/b..c/...\" \"http://project.invalid/shop/t/..a/b..c/...\""},
        {"dots in the query", "http://project.invalid/shop/t/x?up=../../y", true, "200 OK", nullptr},
        {"encoded dots and slash twice", "http://project.invalid/shop/%2e%2e%2fstrict/x.jex", true, "400 Bad Request", nullptr},
        {"back slashes", "http://project.invalid/shop/a/..%5c..%5cx.jex", true, "400 Bad Request", nullptr},
        {"encoded three times", "http://project.invalid/shop/%252e%252e%252f..%252fx.jex", true, "400 Bad Request", nullptr},
        {"NUL", "http://project.invalid/shop/a%00b", false, "400 Bad Request", nullptr},
        {"NUL encoded", "http://project.invalid/shop/a%00b", true, "400 Bad Request", nullptr},
        {"NUL in a forward", "http://project.invalid/other/a%00b", false, "400 Bad Request", nullptr},
    };
    for (const PathCase& c : cases) {
        lines.clear();
        const QByteArray target = "/" + (c.encoded ? QUrl::toPercentEncoding(QString::fromLatin1(c.url)) : c.url);
        const RawExchange exchange =
            exchangeRaw(port(), "GET " + target + " HTTP/1.1\r\n" + hostLine() + "Connection: close\r\n\r\n");
        EXPECT_TRUE(exchange.received.startsWith(QByteArray("HTTP/1.1 ") + c.status + "\r\n"))
            << c.name << ": " << exchange.received.toStdString();
        if (c.event) {
            EXPECT_EQ(requestLines(), std::vector<std::string>{c.event}) << c.name;
        } else if (std::string(c.status) != "200 OK") {
            EXPECT_EQ(requestLines(), std::vector<std::string>{}) << c.name;
        }
    }
}

TEST_F(ProjectWebServer, ABodyIsDeflatedWhenTheClientAcceptsIt) {
    ASSERT_TRUE(startServing());
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "// line of text\n";
    HttpAsk deflated{via(base() + "/big.jex")};
    deflated.headers = {{"Accept-Encoding", "gzip;q=0.5, deflate"}};
    deflated.inflate = true;
    HttpAsk refused{via(base() + "/big.jex")};
    refused.headers = {{"Accept-Encoding", "deflate;q=0"}};
    std::string failure;
    const std::vector<HttpAnswerSeen> answers = askWithUrllib({deflated, refused}, &failure);
    ASSERT_EQ(answers.size(), 2u) << failure;
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[0].header("Content-Encoding"), QStringLiteral("deflate"));
    EXPECT_EQ(answers[0].header("Content-Length").toInt(), answers[0].body.size());
    EXPECT_LT(answers[0].body.size(), text.size() / 10);
    EXPECT_EQ(answers[0].inflated, text);
    EXPECT_FALSE(answers[1].hasHeader("Content-Encoding"));
    EXPECT_EQ(answers[1].body, text);
}

// A handler's error fails its own request alone: the client gets 500 and the connection ends,
// the log reports the error as one that no script caught, with its stack, and the server runs
// the handler again for every later request, the failing one included.
TEST_F(ProjectWebServer, AFailingHandlerFailsItsRequestAloneAndIsReportedWithItsStack) {
    ASSERT_TRUE(startServing());
    const QByteArray target = "/" + QUrl::toPercentEncoding(base() + "/boom.jex");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const LogRecorder log;
        lines.clear();
        const RawExchange failed = exchangeRaw(port(), "GET " + target + " HTTP/1.1\r\n" + hostLine() + "\r\n");
        EXPECT_TRUE(failed.closed);
        EXPECT_TRUE(failed.received.startsWith("HTTP/1.1 500 Internal Server Error\r\n")) << failed.received.toStdString();
        EXPECT_TRUE(failed.received.contains("\r\nConnection: close\r\n"));
        EXPECT_EQ(requestLines().size(), 1u) << "the handler ran";
        const std::vector<QString> reported = log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception"));
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_TRUE(reported[0].contains(QStringLiteral("handler failed")));
        EXPECT_TRUE(reported[0].contains(QStringLiteral("OnRequest"))) << reported[0].toStdString();
        EXPECT_FALSE(context().isExceptionHolded());
    }
    const std::vector<HttpAnswerSeen> after = askWithUrllib({HttpAsk{via(base() + "/main.jex")}});
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].status, 200);
    EXPECT_EQ(after[0].body, QByteArray("print(\"main\");"));
}

// A python3 client of the server at port argv[1] that opens argv[2] connections at once and
// sends on each, as soon as it stands, a request for the target argv[3] followed by its number,
// then reads every answer to its end; prints {status: count}, an answer whose body is not argv[4]
// counted as "wrong", a connection ended without an answer as "none".
const char kCrowdClient[] = R"PY(
import collections, json, resource, selectors, socket, sys
port, count, target, body = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4].encode()
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
chosen = selectors.DefaultSelector()
for n in range(count):
    s = socket.socket()
    s.setblocking(False)
    s.connect_ex(("127.0.0.1", port))
    request = ("GET %s%d HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n\r\n" % (target, n, port)).encode()
    chosen.register(s, selectors.EVENT_WRITE, [request, b""])
statuses = collections.Counter()
while chosen.get_map():
    for key, events in chosen.select(120) or [(None, 0)]:
        if key is None:
            sys.exit("no answer for 120 s")
        s, state = key.fileobj, key.data
        if events & selectors.EVENT_WRITE:
            s.sendall(state[0])
            chosen.modify(s, selectors.EVENT_READ, state)
            continue
        try:
            data = s.recv(65536)
        except ConnectionError:
            data = b""
            state[1] = b""
        if data:
            state[1] += data
            continue
        chosen.unregister(s)
        s.close()
        head, _, answer = state[1].partition(b"\r\n\r\n")
        if not head:
            statuses["none"] += 1
        elif head.split(b" ")[1] == b"200" and answer != body:
            statuses["wrong"] += 1
        else:
            statuses[head.split(b" ")[1].decode()] += 1
print(json.dumps(statuses))
)PY";

// Two thousand requests at once, each on a connection of its own, are all served, though the
// last of them wait their turn far longer than the read time-out (here one second), behind
// handlers that work for a while or that let the thread's events run: the time-out is the
// client's, not the time a request waits for the server's thread, where answers were cut off
// unsent and requests that had come whole were answered 408.
TEST_F(ProjectWebServer, TwoThousandRequestsAtOnceAreAllServed) {
    // A descriptor for each client's connection, on both sides.
    ASSERT_GT(openAllTheFilesAllowed(), rlim_t(4100));
    server()->setReadTimeout(std::chrono::seconds(1));
    ASSERT_TRUE(startServing());
    for (const char* handler : {"/busy/", "/yield/"}) {
        SCOPED_TRACE(handler);
        // A handler that lets events run serves the next request inside its own: the crowd's
        // handlers nest as deep as it is long, and the sanitizers' frames, several times larger,
        // fill the native stack at some 400 (the script's overflow, answered 500).
        const int count = kAddressSanitizer && std::string(handler) == "/yield/" ? 300 : 2000;
        const QString target = QLatin1Char('/') + quoted(base() + QLatin1String(handler));
        const PythonRun run = runPython(kCrowdClient, {QString::number(port()), QString::number(count), target,
                                                       QStringLiteral("busy")},
                                        std::chrono::minutes(3));
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(run.output).object(), (QJsonObject{{"200", count}})) << run.output.toStdString();
    }
}

} // namespace
} // namespace jex::test

