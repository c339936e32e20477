// Imports from a server that fail: the log names each one and why, whether the server refused
// it, gave a malformed answer or none in time, and the failure says it was the import.

#include "http_transport_fixture.h"
#include "support/log_capture.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/open_failure.h>

#include <gtest/gtest.h>

namespace jex {
namespace {

using test::HttpAnswer;
using test::HttpExchange;
using test::LoopbackHttpServer;

class EngineNetworkImport : public test::HttpTransportTest {};

TEST_F(EngineNetworkImport, AnImportThatFailsIsNamedInTheLogWithWhy) {
    LoopbackHttpServer server([](const HttpExchange& e) {
        if (e.target == "/missing.jex")
            return HttpAnswer{404, {}, "none"};
        if (e.target == "/malformed.jex")
            return HttpAnswer{0, {}, {}, 0, false, 0, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"};
        return HttpAnswer{200, {}, {}, 0, true};
    });
    setSetting(u"app.http.timeout", Primitive::Integer(1));
    const struct {
        const char* path;
        const char* why;   // in the log line
        const char* words; // of what happened to it
    } cases[] = {
        {"/missing.jex", "[404]", "the server answered 404 (not found)"},
        {"/malformed.jex", "(the server's answer is malformed)", "the server's answer is malformed"},
        {"/silent.jex", "(the server did not answer within 1 s)", "the server did not answer within 1 s"},
    };
    for (const auto& c : cases) {
        const QUrl url = server.url(QString::fromLatin1(c.path));
        test::LogRecorder log;
        QString words;
        try {
            mActor.context().engine().importFromUrl(url, string_t());
            ADD_FAILURE() << c.path << " imported";
        } catch (const jex_exception& e) {
            words = open_failure::words(e);
        }
        EXPECT_EQ(words.toStdString(),
                  QStringLiteral("its import %1 failed: %2").arg(url.toString(), QLatin1String(c.words)).toStdString());
        const std::vector<QString> lines =
            log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("Engine : cannot load ") + url.toString());
        ASSERT_EQ(lines.size(), 1u) << c.path;
        EXPECT_TRUE(lines.front().endsWith(QLatin1Char(' ') + QLatin1String(c.why))) << lines.front().toStdString();
        EXPECT_FALSE(log.mentions(QStringLiteral("[408]"))) << c.path;
    }
}

} // namespace
} // namespace jex
