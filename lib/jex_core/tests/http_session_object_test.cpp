// The script classes "JEX::Common::Net::HttpSession", "JEX::Common::Net::HttpRequest" and
// "JEX::Common::Net::HttpResponse" against a loopback HTTP server: URL resolution against the
// session's base, what a prepared request sends, how answers, headers and lines read, the
// time-out and the once-only sending of a request object.

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/http_request_object.h>
#include <jex_core/objects/http_response_object.h>
#include <jex_core/objects/http_session_object.h>

#include "core_script_support.h"
#include "loopback_http_server.h"
#include "resident_memory.h"
#include "support/address_sanitizer.h"
#include "support/refusing_port.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/file_system_manager.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::net::HttpRequestObject;
using objects::net::HttpResponseObject;
using objects::net::HttpSessionObject;

// "code subCode" as a script reports them for the error.
std::string codes(const jex_exception& e) { return std::to_string(e.code()) + " " + std::to_string(e.sub_code()); }

TEST(HttpDeclarations, SessionRequestAndResponseAreMadeOnlyByLibraryCode) {
    for (const ClassSpec* spec : {&HttpSessionObject::spec(), &HttpRequestObject::spec(), &HttpResponseObject::spec()})
        EXPECT_EQ(spec->features(), ClassFeature::Indirect) << str(spec->name().str());
    EXPECT_EQ(HttpSessionObject::spec().defaultPropertyName(), sym(u"server"));
    EXPECT_EQ(HttpRequestObject::spec().defaultPropertyName(), sym(u"url"));
    EXPECT_EQ(HttpResponseObject::spec().defaultPropertyName(), sym(u"body"));
    ASSERT_EQ(HttpResponseObject::spec().enums().size(), 1u);
    EXPECT_EQ(HttpResponseObject::spec().enums().front().constants().size(), 7u);
}

// The script runs as /app/main.jex of the loopback server, which answers each path from a table.
class HttpSessionScript : public CoreScript {
protected:
    HttpSessionScript()
        : server([this](const HttpExchange& exchange) {
              if (exchange.target.startsWith("/status/"))
                  return HttpAnswer{exchange.target.mid(8).toInt(), {}, "failed"};
              if (exchange.target == "/hold")
                  return HttpAnswer{200, {}, {}, 0, true};
              if (exchange.target == "/stall")
                  return HttpAnswer{200, {}, "hello", 0, false, 5};
              if (exchange.target == "/headers")
                  return HttpAnswer{200, {{"Server", "loop"}, {"Date", "Sun, 27 Dec 2026 10:00:00 GMT"}, {"X-Empty", ""}},
                                    "x"};
              if (exchange.target == "/lines")
                  return HttpAnswer{200, {}, "a\r\nb\n\nc"};
              if (exchange.target == "/bom")
                  return HttpAnswer{200, {}, "\xEF\xBB\xBFone\ntwo"};
              if (exchange.target == "/moved")
                  return HttpAnswer{302, {{"Location", "/app/landed"}}, "moved"};
              if (exchange.target == "/cookie")
                  return HttpAnswer{200, {{"Set-Cookie", "sid=s1; Path=/"}}, "c"};
              if (exchange.target.startsWith("/set-cookie/"))
                  return HttpAnswer{200, {{"Set-Cookie", exchange.target.mid(12) + "; Path=/"}}, "c"};
              if (exchange.target.startsWith("/gzip/")) {
                  // gzip of "hello" and of " world": cut, followed by a second member, or no
                  // gzip at all.
                  const QByteArray hello = QByteArray::fromHex("1f8b0800000000000203cb48cdc9c9070086a6103605000000");
                  const QByteArray world = QByteArray::fromHex("1f8b08000000000002035328cf2fca490100cb423b4a06000000");
                  const QByteArray name = exchange.target.mid(6);
                  const QByteArray body = name == "cut" ? hello.left(12) : name == "two" ? hello + world : "hello";
                  return HttpAnswer{200, {{"Content-Encoding", "gzip"}}, body};
              }
              if (exchange.target.startsWith("/misframed/")) {
                  // The chunk-size line is no number, with or without its line end, empty,
                  // below zero or too large for any size; or a chunk is cut by the close.
                  const QByteArray sizeLines[] = {"no size", "no size\r\n", "\r\n", "-5\r\n",
                                                  "123456789abcdef012\r\n", "5\r\nhel"};
                  return HttpAnswer{200, {}, {}, 0, false, 0,
                                    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                        sizeLines[exchange.target.mid(11).toInt() % 6]};
              }
              return HttpAnswer{200, {}, "body of " + exchange.target};
          }) {}

    std::vector<std::string> runHere(const std::string& source) {
        return run(source, server.url(QStringLiteral("/app/main.jex")));
    }

    // A script function that gets the path with a time-out and reports the response's status,
    // error code and message, or the failure's message.
    static constexpr const char* kProbe =
        "function probe(s, path) {\n"
        "  var q = s.createRequest(path); q.timeout = 20;\n"
        "  try { var r = s.get(q); out.report(r.status, r.getError().code + 0, r.getError().message + \"\"); }\n"
        "  catch (e) { out.report(e.message); }\n"
        "}\n";

    std::vector<QByteArray> targets() const {
        std::vector<QByteArray> seen;
        for (const HttpExchange& exchange : server.received)
            seen.push_back(exchange.target);
        return seen;
    }

    LoopbackHttpServer server;
};

TEST_F(HttpSessionScript, RelativeUrlsResolveAgainstTheScriptsOwnUrl) {
    EXPECT_EQ(runHere("var s = HttpSession.getSession();\n"
                      "out.report(s.get(\"data/x.xml\").status, s.get(\"/x\").status, s.get(\"\").status);\n"
                      "out.report(s.get(\"data/x.xml\").url == s.protocol + \"://\" + s.server + \"/app/data/x.xml\");\n"
                      "out.report(s.get(\"/x\").readLine());\n"),
              (std::vector<std::string>{"200 200 200", "true", "\"body of /x\""}));
    EXPECT_EQ(targets(), (std::vector<QByteArray>{"/app/data/x.xml", "/x", "/app/main.jex", "/app/data/x.xml", "/x"}));
}

// A response's url is the URL that answered: where a redirect led, not the one asked for.
TEST_F(HttpSessionScript, AResponsesUrlIsTheOneThatAnswered) {
    EXPECT_EQ(runHere("var s = HttpSession.getSession(); var r = s.get(\"/moved\");\n"
                      "out.report(r.status, r.readLine(), r.url == s.protocol + \"://\" + s.server + \"/app/landed\");\n"),
              (std::vector<std::string>{"200 \"body of /app/landed\" true"}));
}

// So is the session's lastUrl, as the reference says.
TEST_F(HttpSessionScript, TheLastUrlIsTheOneThatAnswered) {
    EXPECT_EQ(runHere("var s = HttpSession.getSession(); s.get(\"/moved\");\n"
                      "out.report(s.lastUrl == s.protocol + \"://\" + s.server + \"/app/landed\");\n"),
              (std::vector<std::string>{"true"}));
}

TEST_F(HttpSessionScript, ErrorStatusesReturnResponsesAndATimeOutRaises) {
    const std::string timeout = codes(exceptions::SYS::ResourceLoading_CommunicationError(string_t(u"x")));
    EXPECT_EQ(runHere("var s = HttpSession.getSession();\n"
                      "out.report(s.get(\"/status/404\").status, s.get(\"/status/500\").status, "
                      "s.get(\"/status/500\").read());\n"
                      "var paths = [\"/hold\", \"/stall\"];\n"
                      "for (var i in paths) {\n"
                      "  var r = s.createRequest(paths[i]); r.timeout = 1;\n"
                      "  try { s.get(r); out.report(\"answered\"); }\n"
                      "  catch (e) { out.report(e.code, e.subCode, e.message); }\n"
                      "}\n"),
              (std::vector<std::string>{"404 500 failed",
                                        timeout + " \"ResourceLoading_CommunicationError(the server did not answer within "
                                                  "1 s)\"",
                                        timeout + " \"ResourceLoading_CommunicationError(the server stopped sending after "
                                                  "the head and 5 bytes of the body: its answer was not complete within "
                                                  "1 s)\""}));
}

TEST_F(HttpSessionScript, ARequestObjectIsSentOnceAndOnlyByItsOwnSession) {
    const std::string different = codes(exceptions::Net::HttpSession::General_DifferentRequestForConnection());
    EXPECT_EQ(runHere("var s = HttpSession.getSession(); var r = s.createRequest(\"data/x.xml\");\n"
                      "out.report(s.get(r).status, r.url);\n"
                      "try { s.get(r); } catch (e) { out.report(e.code, e.subCode); }\n"
                      "var other = HttpSession.getSession().createRequest(\"/x\");\n"
                      "try { s.get(other); } catch (e) { out.report(e.code, e.subCode); }\n"),
              (std::vector<std::string>{"200 \"data/x.xml\"", different, different}));
    EXPECT_EQ(targets(), (std::vector<QByteArray>{"/app/data/x.xml"}));
}

TEST_F(HttpSessionScript, APreparedRequestSendsItsParametersBodyAndHeaders) {
    EXPECT_EQ(runHere("var s = HttpSession.getSession();\n"
                      "var a = s.createRequest(\"/a\"); a.addParam(\"n\", \"1\"); a.addParam(\"n\", \"é\");\n"
                      "a.addParam(\"a b\", \"2\"); a.setHeader(\"X-Mine\", \"one\"); a.setHeader(\"x-mine\", \"two\");\n"
                      "var b = s.createRequest(\"/b\"); b.write(1);\n"
                      "var c = s.createRequest(\"/c\"); c.write(\"abc\"); c.addParam(\"x\", \"1\"); c.write(true);\n"
                      "out.report(s.post(a).status, s.post(b).status, s.put(c).status);\n"
                      "out.report(s.put(\"/d\", \"text\").status);\n"),
              (std::vector<std::string>{"200 200 200", "200"}));
    ASSERT_EQ(server.received.size(), 4u);
    EXPECT_EQ(server.received[0].body, "n=1&n=%C3%A9&a%20b=2");
    EXPECT_EQ(server.received[0].header("X-Mine"), "two");
    EXPECT_EQ(server.received[1].body, QByteArray("\x01\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(server.received[2].method, "PUT");
    EXPECT_EQ(server.received[2].body, "abc&x=1");
    EXPECT_EQ(server.received[2].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(server.received[3].body, "text");
}

TEST_F(HttpSessionScript, ATimeOutBelowZeroIsRefused) {
    const std::vector<std::string> seen = runHere("var r = HttpSession.getSession().createRequest(\"/a\");\n"
                                                  "r.timeout = 0; r.timeout = 2147483647; out.report(r.timeout);\n"
                                                  "r.timeout = -1;\n");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "2147483647");
    EXPECT_NE(seen[1].find("PropertyAccess_OutOfRange"), std::string::npos) << seen[1];
}

TEST_F(HttpSessionScript, HeadersListInNameOrderAndLookUpIgnoringCase) {
    EXPECT_EQ(runHere("var r = HttpSession.getSession().get(\"/headers\");\n"
                      "var list = r.getHeaderList();\n"
                      "for (var i in list) out.report(list[i].headerName + \"=\" + list[i].headerValue);\n"
                      "out.report(r.getHeader(\"CONTENT-LENGTH\"), r.getHeader(\"server\"), r.getHeader(\"x-empty\"), "
                      "r.getHeader(\"X-None\") == null);\n"
                      "out.report(r.getError().code == 0, r.getError().message + \"\");\n"),
              (std::vector<std::string>{"\"Content-Length=1\"", "\"Date=Sun, 27 Dec 2026 10:00:00 GMT\"",
                                        "\"Server=loop\"", "\"X-Empty=\"", "\"1\" \"loop\" \"\" true", "true \"\""}));
}

TEST_F(HttpSessionScript, LinesEndAtEmptyLinesAndSkipAByteOrderMark) {
    EXPECT_EQ(runHere("var s = HttpSession.getSession(); var r = s.get(\"/lines\");\n"
                      "out.report(r.readLine(), r.readLine(), r.readLine() == null, r.readLine(), r.readLine() == null);\n"
                      "out.report(r.read().length);\n"
                      "var b = s.get(\"/bom\"); out.report(b.readLine(), b.readLine(), b.read().length);\n"),
              (std::vector<std::string>{"\"a\" \"b\" true \"c\" true", "7", "\"one\" \"two\" 10"}));
}

// A session reads the cookies of the actor's own origin, and those of its own server once that
// has answered it; a session that never talked to its server reads none of that server's.
TEST_F(HttpSessionScript, CookiesShowForTheOwnOriginAndForAServerThatAnsweredTheSession) {
    const std::string other = "HttpSession.findSession(\"http://localhost:" + std::to_string(server.serverPort()) + "/\")";
    EXPECT_EQ(runHere("var s = HttpSession.getSession(); s.get(\"/cookie\");\n"
                      "out.report(s.getCookie(\"sid\"), s.getCookie(\"SID\"), s.getCookie().length);\n"
                      "var other = " + other + "; out.report(other.getCookie().length);\n"
                      "other.get(\"/cookie\");\n"
                      "out.report(other.getCookie(\"sid\"), other.getCookie().length);\n"
                      "var stranger = " + other + ";\n"
                      "out.report(stranger.getCookie(\"sid\"), stranger.getCookie().length);\n"),
              (std::vector<std::string>{"\"s1\" \"\" 1", "0", "\"s1\" 1", "\"\" 0"}));
}

// No HTTP answer at all (nothing listens on the port): a response with status 0 that carries
// the transport's error code and text.
TEST_F(HttpSessionScript, ARefusedConnectionIsAResponseCarryingItsError) {
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const std::string port = std::to_string(refusing.port());
    EXPECT_EQ(runHere("var s = HttpSession.findSession(\"http://127.0.0.1:" + port + "/\"); var r = s.get(\"/x\");\n"
                      "out.report(r.status, r.getError().code + 0, r.getError().message + \"\");\n"),
              (std::vector<std::string>{"0 " + std::to_string(int(QNetworkReply::ConnectionRefusedError)) +
                                        " \"Connection refused\""}));
}

// A chunked answer whose size line is not one is no body: the script gets the broken framing's
// error at once, not an empty page or a wait; a chunk cut by the close is the closed
// connection's error.
TEST_F(HttpSessionScript, ABadlyFramedAnswerIsAResponseCarryingItsError) {
    const auto broken = [](const char* words) {
        return "0 " + std::to_string(int(QNetworkReply::ProtocolFailure)) + " \"" + words + "\"";
    };
    EXPECT_EQ(runHere(std::string("var s = HttpSession.getSession();\n") + kProbe +
                      "probe(s, \"/misframed/0\"); probe(s, \"/misframed/1\"); probe(s, \"/misframed/2\");\n"
                      "probe(s, \"/misframed/3\"); probe(s, \"/misframed/4\"); probe(s, \"/misframed/5\");\n"),
              (std::vector<std::string>{
                  broken("the chunk-size line 'no size' is no size"), broken("the chunk-size line 'no size' is no size"),
                  broken("the chunk-size line '' is no size"), broken("the chunk-size line '-5' is no size"),
                  broken("the chunk size '123456789abcdef012' is larger than any body"),
                  "0 " + std::to_string(int(QNetworkReply::RemoteHostClosedError)) +
                      " \"the connection ended inside the chunked body, after 3 bytes of it\""}));
}

// A compressed body that the close cuts or that does not decode is a malformed answer, as a
// broken framing is: status 0 with its error, not a failure of the script; a body of two gzip
// members is both of them.
TEST_F(HttpSessionScript, ACompressedBodyThatIsCutOrDoesNotDecodeIsAResponseCarryingItsError) {
    const auto malformed = [](const char* words) {
        return "0 " + std::to_string(int(QNetworkReply::ProtocolFailure)) + " \"" + words + "\"";
    };
    EXPECT_EQ(runHere(std::string("var s = HttpSession.getSession();\n") + kProbe +
                      "probe(s, \"/gzip/cut\"); probe(s, \"/gzip/none\");\n"
                      "var two = s.get(\"/gzip/two\"); out.report(two.status, two.readLine());\n"),
              (std::vector<std::string>{
                  malformed("the body ends inside its gzip stream, after 12 bytes of it"),
                  malformed("the body does not decode as its Content-Encoding gzip says, at byte 2 of it: incorrect "
                            "header check"),
                  "200 \"hello world\""}));
}

// A cookie's path is a path of the session's own server, whatever it holds: a URL in it names
// no other server whose cookies would show.
TEST_F(HttpSessionScript, AUrlInACookiesPathShowsNoCookieOfThatUrlsServer) {
    const std::string far = "http://localhost:" + std::to_string(server.serverPort()) + "/";
    EXPECT_EQ(runHere("var far = HttpSession.findSession(\"" + far + "\"); far.get(\"/set-cookie/far=1\");\n"
                      "var s = HttpSession.getSession();\n"
                      "out.report(far.getCookie(\"far\"), s.getCookie(\"far\", \"/" + far + "\"), "
                      "s.getCookie(\"far\", \"/http%3A%2F%2Flocalhost%3A" + std::to_string(server.serverPort()) +
                      "%2F\"), s.getCookie(\"far\"));\n"),
              std::vector<std::string>{"\"1\" \"\" \"\" \"\""});
}

// A download into a path is bounded from its first byte: the target is opened (an existing one
// truncated, which takes a while for a large file) before the request goes out, so the connection
// is never read ahead of the reply's buffer meanwhile. The peer sends as fast as the
// connection takes it; what the process holds stays near the reply's buffer either way.
TEST_F(HttpSessionScript, ADownloadIntoAPathHoldsLittleMoreThanTheReplysBuffer) {
    constexpr qint64 kBody = qint64(128) << 20;
    struct Case {
        const char* name;
        qint64 existing; // the size of the target file before the download; -1 for none
    } const cases[] = {{"new file", -1}, {"existing large file", qint64(256) << 20}};
    // The script names the target in the public root of its file system.
    const QDir root(context().fileSystemManager().queryPublicRootPath().q_str());
    ASSERT_TRUE(root.mkpath(QStringLiteral(".")));
    const QString target = root.filePath(QStringLiteral("body.bin"));
    // The first request loads the network part of the library, which is not what is measured.
    ASSERT_EQ(runHere("out.report(HttpSession.getSession().get(\"/x\").status);"), std::vector<std::string>{"200"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        QFile::remove(target);
        if (c.existing >= 0) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray piece(1 << 20, 'o');
            for (qint64 written = 0; written < c.existing; written += piece.size())
                ASSERT_EQ(file.write(piece), piece.size());
        }
        QProcess peer;
        peer.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import socket\n"
                                   "s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen(1)\n"
                                   "print(s.getsockname()[1], flush=True)\n"
                                   "c, _ = s.accept(); c.recv(65536)\n"
                                   "c.sendall(b'HTTP/1.1 200 OK\\r\\nContent-Length: %1\\r\\nConnection: close\\r\\n\\r\\n')\n"
                                   "piece = b'x' * (1 << 20)\n"
                                   "for _ in range(%1 >> 20):\n"
                                   "    c.sendall(piece)\n"
                                   "c.close()\n")
                        .arg(kBody)});
        ASSERT_TRUE(peer.waitForReadyRead(20000));
        const int port = peer.readLine().trimmed().toInt();
        ASSERT_GT(port, 0);
        bench::resetPeakResidentMemory();
        const std::int64_t before = bench::readResidentMemory().rssKb;
        EXPECT_EQ(runHere("var s = HttpSession.findSession(\"http://127.0.0.1:" + std::to_string(port) + "/\");\n"
                          "var r = s.createRequest(\"/body\"); r.setDownloadPath(new FileSystem(), \"body.bin\");\n"
                          "out.report(s.get(r).status);"),
                  std::vector<std::string>{"200"});
        // The reply's buffer of 1 MiB, what passes through to the file, the library's own use.
        if (!kAddressSanitizer) {
            EXPECT_LT(bench::readResidentMemory().peakKb - before, 24 * 1024);
        }
        EXPECT_EQ(QFile(target).size(), kBody);
        ASSERT_TRUE(peer.state() == QProcess::NotRunning || peer.waitForFinished(20000));
    }
}

// A download path is a path of the file system: one it refuses (a link out of its root, a NUL
// that would cut the name short) is refused before a request goes, where the body was kept in
// memory, or a file of the cut name was made.
TEST_F(HttpSessionScript, ADownloadPathTheFileSystemRefusesIsAnIncorrectPath) {
    const QDir root(context().fileSystemManager().queryPublicRootPath().q_str());
    ASSERT_TRUE(root.mkpath(QStringLiteral(".")));
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), root.filePath(QStringLiteral("out"))));
    for (const char* path : {"\"out/body.bin\"", "\"body\" + String.fromCharCode(0) + \".bin\""}) {
        SCOPED_TRACE(path);
        lines.clear();
        EXPECT_EQ(runHere(std::string("var r = HttpSession.getSession().createRequest(\"/x\");\n"
                                      "r.setDownloadPath(new FileSystem(), ") +
                          path + ");"),
                  std::vector<std::string>{"! JEX::Common::Core::FileSystem-1:2 General_IncorrectPath"});
    }
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("body"))));
    QFile::remove(root.filePath(QStringLiteral("out")));
}

// A session's proxy is the one its requests take, as the user named it: one spoken to over TLS
// with its scheme, one in the clear as host and port; none where they go straight (to this
// machine, or to what no_proxy holds) or through a SOCKS5 proxy. Its credentials never show.
TEST_F(HttpSessionScript, AProxyReadsAsTheSessionsRequestsTakeIt) {
    const char* const variables[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                     "no_proxy",   "NO_PROXY"};
    const auto clear = [&] {
        for (const char* name : variables)
            qunsetenv(name);
    };
    struct Row {
        const char* given; // the -proxy option, or none: the environment's variables
        std::vector<std::pair<const char*, const char*>> environment;
        const char* url;
        const char* shown;
    };
    const std::string here = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/";
    const Row rows[] = {
        {"https://pu:pw@127.0.0.1:3129", {}, "http://origin.invalid/", "https://127.0.0.1:3129"},
        {"https://pu:pw@127.0.0.1:3129", {}, "https://origin.invalid/", "https://127.0.0.1:3129"},
        {"http://pu:pw@127.0.0.1:3128", {}, "https://origin.invalid/", "127.0.0.1:3128"},
        {"http://127.0.0.1:3128", {}, here.c_str(), ""},
        {nullptr, {{"all_proxy", "socks5://127.0.0.1:1080"}}, "http://origin.invalid/", ""},
        {nullptr,
         {{"http_proxy", "http://127.0.0.1:3128"}, {"https_proxy", "https://u:p@[::1]:3129"}},
         "http://origin.invalid/",
         "127.0.0.1:3128"},
        {nullptr,
         {{"http_proxy", "http://127.0.0.1:3128"}, {"https_proxy", "https://u:p@[::1]:3129"}},
         "https://origin.invalid/",
         "https://[::1]:3129"},
        {nullptr, {{"https_proxy", "https://127.0.0.1:3129"}, {"no_proxy", ".invalid"}}, "https://origin.invalid/", ""},
        // Only this machine goes straight: a name below localhost, not one that begins with it.
        {"http://127.0.0.1:3128", {}, "http://localhost.review.test/", "127.0.0.1:3128"},
        {"http://127.0.0.1:3128", {}, "http://a.localhost/", ""},
    };
    for (const Row& row : rows) {
        clear();
        for (const auto& [name, value] : row.environment)
            qputenv(name, value);
        if (row.given)
            ResourceLoader::SetupDefaultProxySettings(QUrl(QString::fromLatin1(row.given)));
        else
            ResourceLoader::SetupDefaultProxySettings();
        EXPECT_EQ(runHere("out.report(HttpSession.findSession(\"" + std::string(row.url) + "\").proxy);\n"),
                  std::vector<std::string>{"\"" + std::string(row.shown) + "\""})
            << (row.given ? row.given : "the environment") << " " << row.url;
    }
    clear();
    ResourceLoader::SetupNoProxySettings();
}

} // namespace
} // namespace jex::test
