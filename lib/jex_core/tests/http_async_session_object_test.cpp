// The script class "JEX::Common::Net::HttpAsyncSession" against a loopback HTTP server: ids,
// duplicate and unknown ids, the end of every request as "SessionEnd" (answers, aborts and
// time-outs) and the resolution of relative URLs.

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/http_async_session_object.h>

#include "core_script_support.h"
#include "support/log_capture.h"
#include "loopback_http_server.h"
#include "resident_memory.h"

#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/engine.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::net::HttpAsyncSessionObject;

std::string codes(const jex_exception& e) { return std::to_string(e.code()) + " " + std::to_string(e.sub_code()); }

// A session under the root whose handler reports every end: id, status, message and, when an
// answer arrived, the response's status and body.
const std::string kSession =
    "namespace T {\n"
    "  class Session extends JEX::Common::Net::HttpAsyncSession {\n"
    "    property sink { get { return s; } set(v) { s = v; } var s = null; }\n"
    "    function OnSessionEnd(e) {\n"
    "      if (e.status == 0) sink.report(e.id, e.status, e.message);\n"
    "      else sink.report(e.id, e.status, e.message, e.response.status, e.response.readLine());\n"
    "    }\n"
    "  }\n"
    "}\n"
    "T::Session session;\n"
    "session.sink = out;\n";

TEST(HttpAsyncDeclaration, IsAnOrdinaryClassWithTheSessionEndEvent) {
    const ClassSpec& spec = HttpAsyncSessionObject::spec();
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Net::HttpAsyncSession"));
    EXPECT_EQ(spec.features(), ClassFeature::None);
    ASSERT_EQ(spec.events().size(), 1u);
    EXPECT_EQ(spec.events().front().name(), sym(u"SessionEnd"));
    EXPECT_EQ(spec.events().front().model(), EventModel::Post);
}

class HttpAsyncScript : public CoreScript {
protected:
    HttpAsyncScript()
        : server([](const HttpExchange& exchange) {
              if (exchange.target == "/hold")
                  return HttpAnswer{200, {}, {}, 0, true};
              if (exchange.target == "/missing")
                  return HttpAnswer{404, {}, "none"};
              if (exchange.target == "/slow408")
                  return HttpAnswer{408, {}, "late"};
              return HttpAnswer{200, {}, exchange.method + " " + exchange.target};
          }) {}

    std::vector<std::string> runHere(const std::string& source) {
        return run(kSession + source, server.url(QStringLiteral("/app/main.jex")));
    }

    // Lets the watchdog, the server and the engine's queue run until `count` lines are there
    // (or 10 s have passed, which fails the comparison that follows).
    void waitForLines(std::size_t count) {
        QElapsedTimer clock;
        clock.start();
        while (lines.size() < count && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            while (context().engine().executePostedEvent()) {
            }
        }
    }

    LoopbackHttpServer server;
};

TEST_F(HttpAsyncScript, IdsAreCaseSensitiveAndAPendingIdCannotBeReused) {
    const std::string duplicate = codes(exceptions::Net::HttpAsyncSession::General_DuplicateId(string_t(u"a")));
    EXPECT_EQ(runHere("session.get(\"a\", \"/one\"); session.get(\"A\", \"/two\");\n"
                      "try { session.get(\"a\", \"/three\"); } catch (e) { out.report(e.code, e.subCode); }\n"
                      "out.report(session.sessions, session.isBusy(\"a\"), session.isBusy(\"b\"));\n"),
              (std::vector<std::string>{duplicate, "2 true false"}));
    waitForLines(4);
    std::vector<std::string> ends(lines.begin() + 2, lines.end());
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::string>{"\"A\" 200 \"\" 200 \"GET /two\"", "\"a\" 200 \"\" 200 \"GET /one\""}));
    EXPECT_EQ(server.received.size(), 2u);
}

TEST_F(HttpAsyncScript, ErrorStatusesAbortsAndTimeOutsEndTheRequest) {
    runHere("session.get(\"missing\", \"/missing\");\n"
            "session.get(\"server408\", \"/slow408\");\n"
            "session.get(\"held\", \"/hold\"); session.abort(\"held\");\n"
            "var r = session.createRequest(\"late\", \"/hold\"); r.timeout = 1; session.get(r);\n"
            "try { session.abort(\"nothing\"); } catch (e) { out.report(e.code, e.subCode); }\n");
    waitForLines(5);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], codes(exceptions::Net::HttpAsyncSession::General_IdIsNotFound(string_t(u"nothing"))));
    std::vector<std::string> ends(lines.begin() + 1, lines.end());
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::string>{"\"held\" 0 \"The connection has been aborted.\"",
                                              "\"late\" 0 \"The connection has timed out.\"",
                                              "\"missing\" 404 \"\" 404 \"none\"",
                                              "\"server408\" 0 \"The connection has timed out.\""}));
}

// As declared, SessionEnd is posted: a request that the loader answers at once (a resource of
// the program, here a missing one) ends after the call that started it has returned.
TEST_F(HttpAsyncScript, SessionEndComesAfterTheStartingCallEvenForAnAnswerAtOnce) {
    runHere("session.get(\"now\", \"assets:/no/such/resource\"); out.report(\"returned\");\n");
    waitForLines(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\"returned\"");
    EXPECT_EQ(lines[1].rfind("\"now\" 404", 0), 0u) << lines[1];
}

// Replies far beyond the size limit, from a server in another process that sends as fast as
// the connection takes them: one that never ends, and 256 MB of zeros gzipped to a quarter of a
// megabyte, whose limit counts the bytes it decodes to. Each transfer stops at the limit, read
// no further than a little beyond it and holding little more than it, and the request ends
// with the limit's error.
TEST_F(HttpAsyncScript, RepliesPastTheSizeLimitStopThereAndEndTheRequest) {
    ASSERT_TRUE(context().property().set(ContextProperty::Level::PerActorDefault,
                                         qname_t::fromString(string_t(u"app.settings.max_load_size")),
                                         Primitive::Integer(4'000'000)));
    struct Case {
        const char* name;
        const char* head;  // the answer's header lines
        const char* piece; // the expression of the i-th piece of the body
        const char* count; // how many pieces are sent
        int inflatedMb;    // the size of the zeros that `body` holds gzipped
    } const cases[] = {
        {"endless", "Transfer-Encoding: chunked", "b'10000\\r\\n' + b'x' * 65536 + b'\\r\\n'", "1 << 14", 0},
        {"gzip", "Content-Encoding: gzip\\r\\nContent-Length: ' + str(len(body)) + '",
         "body[i * 65536:(i + 1) * 65536]", "len(body) // 65536 + 1", 256},
    };
    ASSERT_EQ(runHere(""), std::vector<std::string>{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        QProcess peer;
        peer.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import socket, zlib\n"
                                   "z = zlib.compressobj(9, zlib.DEFLATED, 31)\n"
                                   "body = b''.join(z.compress(bytes(1 << 20)) for _ in range(%4)) + z.flush()\n"
                                   "s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen(1)\n"
                                   "print(s.getsockname()[1], flush=True)\n"
                                   "c, _ = s.accept(); c.recv(65536)\n"
                                   "sent = 0\n"
                                   "try:\n"
                                   "    c.sendall(('HTTP/1.1 200 OK\\r\\n%1\\r\\n\\r\\n').encode())\n"
                                   "    for i in range(%3):\n"
                                   "        piece = %2\n"
                                   "        c.sendall(piece); sent += len(piece)\n"
                                   "except OSError:\n"
                                   "    pass\n"
                                   "c.close()\n"
                                   "print(sent, flush=True)\n")
                        .arg(QLatin1String(c.head), QLatin1String(c.piece), QLatin1String(c.count))
                        .arg(c.inflatedMb)});
        ASSERT_TRUE(peer.waitForReadyRead(20000));
        const int port = peer.readLine().trimmed().toInt();
        ASSERT_GT(port, 0);
        bench::resetPeakResidentMemory();
        const std::int64_t before = bench::readResidentMemory().rssKb;
        run("session.get(\"big\", \"http://127.0.0.1:" + std::to_string(port) + "/\");\n",
            server.url(QStringLiteral("/app/main.jex")));
        waitForLines(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("\"big\" 0 \"", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("limit of 4000000 bytes"), std::string::npos) << lines[0];
        EXPECT_LT(bench::readResidentMemory().peakKb - before, 128 * 1024);
        ASSERT_TRUE(peer.state() == QProcess::NotRunning || peer.waitForFinished(20000));
        const qint64 sent = peer.readAllStandardOutput().trimmed().toLongLong();
        EXPECT_GT(sent, 0);
        // The limit, the reply's buffer and what the two kernels' socket buffers hold.
        EXPECT_LT(sent, 64'000'000);
    }
}

// A session made with new and kept in a static property is connected to no object of the tree:
// the ends of its requests are not delivered, which the log says once for the session in a W line
// that names it, SessionEnd and what connects it; appended to the root, it takes its events.
TEST_F(HttpAsyncScript, ASessionMadeWithNewIsToldUnconnectedOnceAndTakesItsEventsOnceAppended) {
    LogRecorder log(true, [](LogLevel level, LogType) { return level == LogLevel::Warning; });
    const auto said = [&log] { return log.find(LogLevel::Warning, LogType::Event, QStringLiteral("is not delivered")); };
    runHere("namespace T { class Keep { static property s { get { return v; } set(x) { v = x; } var v = null; } } }\n"
            "T::Keep.s = new T::Session(); T::Keep.s.sink = out;\n"
            "T::Keep.s.get(\"first\", \"/one\"); T::Keep.s.get(\"second\", \"/two\");\n");
    // Both ends come to the session's watchdog, which reports them.
    QElapsedTimer clock;
    clock.start();
    while (evaluate("T::Keep.s.sessions") != "0" && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (context().engine().executePostedEvent()) {
    }
    ASSERT_EQ(evaluate("T::Keep.s.sessions"), "0");
    ASSERT_EQ(server.received.size(), 2u);
    const std::vector<QString> first = said();
    ASSERT_EQ(first.size(), 1u);
    for (const char* part : {"'SessionEnd'", "(T::Session)", "made with new", "append"})
        EXPECT_TRUE(first.front().contains(QLatin1String(part))) << part << ": " << first.front().toStdString();
    run("//.append(T::Keep.s, \"kept\"); T::Keep.s.get(\"third\", \"/three\");\n",
        server.url(QStringLiteral("/app/main.jex")));
    waitForLines(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"third\" 200 \"\" 200 \"GET /three\""}));
    EXPECT_EQ(said().size(), 1u);
}

TEST_F(HttpAsyncScript, RequestObjectsPostOnceAndRelativeUrlsResolveAgainstTheSource) {
    const std::string different = codes(exceptions::Net::HttpSession::General_DifferentRequestForConnection());
    EXPECT_EQ(runHere("var p = session.createRequest(\"p\", \"../y.xml\"); p.addParam(\"k\", \"v\");\n"
                      "try { session.createRequest(\"p\", \"/other\"); } catch (e) { out.report(e.code, e.subCode); }\n"
                      "session.post(p);\n"
                      "try { session.post(p); } catch (e) { out.report(e.code, e.subCode); }\n"
                      "try { session.post(null); } catch (e) { out.report(e.code, e.subCode); }\n"),
              (std::vector<std::string>{codes(exceptions::Net::HttpAsyncSession::General_DuplicateId(string_t(u"p"))),
                                        different,
                                        codes(exceptions::Net::HttpAsyncSession::General_InvalidRequest())}));
    waitForLines(4);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "\"p\" 200 \"\" 200 \"POST /app/y.xml\"");
    ASSERT_EQ(server.received.size(), 1u);
    EXPECT_EQ(server.received[0].body, "k=v");
}

} // namespace
} // namespace jex::test
