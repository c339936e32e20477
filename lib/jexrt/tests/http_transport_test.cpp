// The network source of the resource loader against loopback servers: the request's wire
// form, answers and failures, time limits, redirects, authentication, the internal web
// server and the proxy settings.

#include "http_transport_fixture.h"
#include "support/log_capture.h"
#include "support/refusing_port.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/credentials_prompt.h>
#include <jexrt/runtime/http_request.h>
#include <jexrt/runtime/loader_future.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/setting_values.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QNetworkProxy>
#include <QNetworkProxyQuery>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>

namespace jex {
namespace {

using test::bytes;
using test::HttpAnswer;
using test::HttpExchange;
using test::HttpTransportTest;
using test::LoopbackHttpServer;
using test::sym;

TEST_F(HttpTransportTest, ARequestCarriesTheRuntimesDefaultHeaders) {
    LoopbackHttpServer server;
    const loader::Response response = load(loader::Request(server.url(QStringLiteral("/a"))));
    ASSERT_EQ(response.statusCode(), 200);
    ASSERT_EQ(server.received.size(), 1u);
    const HttpExchange& sent = server.received.front();
    const QString locale = mActor.context().localeManager().locale().name();
    EXPECT_EQ(sent.header("User-Agent"), QStringLiteral("NorvaneKQ/1.4.2 (%1; %2; API Ver 5)")
                                             .arg(PlatformInfo::os_for_UA().q_str(), locale)
                                             .toUtf8());
    EXPECT_TRUE(sent.header("User-Agent").startsWith("NorvaneKQ/1.4.2 (Linux "));
    EXPECT_TRUE(QDateTime::fromString(QString::fromUtf8(sent.header("Date")), Qt::RFC2822Date).isValid())
        << sent.header("Date").constData();
    EXPECT_FALSE(sent.hasHeader("Pragma"));
    EXPECT_FALSE(sent.hasHeader("Content-Type"));
    EXPECT_EQ(loader().getLastAccessUrl(HostLocator(server.url())), server.url(QStringLiteral("/a")));
}

// The request target goes with its "." and ".." segments removed, as a browser sends it, the
// query as it was; so does the target a redirect names. The URL that answered, and the last
// URL of the server, is the URL that went out.
TEST_F(HttpTransportTest, TheRequestTargetGoesWithoutItsDotSegments) {
    LoopbackHttpServer server([](const HttpExchange& e) {
        if (e.target.startsWith("/moved"))
            return HttpAnswer{302, {{"Location", e.target.mid(6)}}, ""};
        return HttpAnswer{200, {}, e.target};
    });
    const struct {
        const char* path;
        const char* target;
    } cases[] = {
        {"/a/./b/../x", "/a/x"},
        {"/a/b/..", "/a/"},
        {"/a/b/.", "/a/b/"},
        {"/a/b/../../../x", "/x"},
        {"/a/%2e%2E/x?q=/../y", "/x?q=/../y"},
        {"/a//b/../x", "/a//x"},
        {"/a%2Fb/../x", "/x"},
        {"/moved/r/./s/../t", "/r/t"},
        {"/moved/r/s/..?q=1", "/r/?q=1"},
    };
    for (const auto& c : cases) {
        const loader::Response response =
            load(loader::Request(QUrl(server.url().toString() + QString::fromLatin1(c.path).mid(1))));
        EXPECT_EQ(response.statusCode(), 200) << c.path;
        EXPECT_EQ(*response.body(), QByteArray(c.target)) << c.path;
        const QUrl::FormattingOptions target = QUrl::RemoveScheme | QUrl::RemoveAuthority;
        EXPECT_EQ(response.answeredUrl().toEncoded(target), QByteArray(c.target)) << c.path;
        EXPECT_EQ(loader().getLastAccessUrl(HostLocator(server.url())).toEncoded(target), QByteArray(c.target))
            << c.path;
    }
}

TEST_F(HttpTransportTest, TheRequestsOwnHeadersReplaceTheDefaults) {
    struct Case {
        const char* name;
        loader::CacheControl mode;
        std::vector<std::pair<const char16_t*, const char*>> headers;
        std::vector<std::pair<const char*, const char*>> expected; // null value: absent
    };
    const Case cases[] = {
        {"no-cache", loader::CacheControl::NoCache, {}, {{"Pragma", "no-cache"}, {"Cache-Control", "no-cache"}}},
        {"own cache control", loader::CacheControl::NoCache, {{u"Cache-Control", "max-age=0"}},
         {{"Pragma", "no-cache"}, {"Cache-Control", "max-age=0"}}},
        {"own agent and date", loader::CacheControl::Default,
         {{u"User-Agent", "probe/1"}, {u"Date", "Thu, 01 Jan 2026 00:00:00 +0000"}},
         {{"User-Agent", "probe/1"}, {"Date", "Thu, 01 Jan 2026 00:00:00 +0000"}, {"Pragma", nullptr}}},
        {"direct connection", loader::CacheControl::Default, {{u"X-Norvane-Direct-Connection", "1"}},
         {{"X-Norvane-Direct-Connection", "1"}}},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server;
        loader::Request request(server.url());
        request.setCacheMode(c.mode);
        for (const auto& [name, value] : c.headers)
            request.setHeader(sym(name), bytes(value));
        ASSERT_EQ(load(std::move(request)).statusCode(), 200) << c.name;
        ASSERT_EQ(server.received.size(), 1u) << c.name;
        for (const auto& [name, value] : c.expected) {
            if (value)
                EXPECT_EQ(server.received.front().header(name), QByteArray(value)) << c.name << ": " << name;
            else
                EXPECT_FALSE(server.received.front().hasHeader(name)) << c.name << ": " << name;
        }
    }
}

TEST_F(HttpTransportTest, FormParametersArePercentEncodedAfterTheBody) {
    struct Case {
        const char* name;
        loader::Verb verb;
        const char* body;
        std::vector<std::pair<const char16_t*, const char*>> params;
        const char* wire;
    };
    const Case cases[] = {
        {"post form", loader::Verb::Post, "", {{u"a", "x y"}, {u"b", "1&2"}}, "a=x%20y&b=1%262"},
        {"body and form", loader::Verb::Post, "q", {{u"n", "1"}}, "q&n=1"},
        {"names in UTF-8", loader::Verb::Put, "", {{u"\u00e9 t", "~-._"}}, "%C3%A9%20t=~-._"},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server;
        loader::Request request(server.url());
        request.setVerb(c.verb);
        if (*c.body)
            request.setBody(bytes(c.body));
        for (const auto& [name, value] : c.params)
            request.addParam(sym(name), bytes(value));
        ASSERT_EQ(load(std::move(request)).statusCode(), 200) << c.name;
        ASSERT_EQ(server.received.size(), 1u) << c.name;
        EXPECT_EQ(server.received.front().body, QByteArray(c.wire)) << c.name;
        EXPECT_EQ(server.received.front().header("Content-Type"), QByteArray("application/x-www-form-urlencoded"))
            << c.name;
    }
}

TEST_F(HttpTransportTest, PatchWithoutBodySendsNone) {
    LoopbackHttpServer server;
    loader::Request request(server.url());
    request.setVerb(loader::Verb::Patch);
    ASSERT_EQ(load(std::move(request)).statusCode(), 200);
    ASSERT_EQ(server.received.size(), 1u);
    EXPECT_EQ(server.received.front().method, QByteArray("PATCH"));
    EXPECT_TRUE(server.received.front().body.isEmpty());
}

class HttpTransportApi3Test : public HttpTransportTest {
protected:
    HttpTransportApi3Test() : HttpTransportTest(ApiVersion(3)) {}
};

TEST_F(HttpTransportApi3Test, AGetOfAnOldActorDropsItsBody) {
    LoopbackHttpServer server;
    loader::Request request(server.url());
    request.setBody(bytes("payload"));
    ASSERT_EQ(load(std::move(request)).statusCode(), 200);
    ASSERT_EQ(server.received.size(), 1u);
    EXPECT_EQ(server.received.front().method, QByteArray("GET"));
    EXPECT_TRUE(server.received.front().body.isEmpty());
}

TEST_F(HttpTransportTest, AGetOfANewerActorCarriesItsBody) {
    LoopbackHttpServer server;
    loader::Request request(server.url());
    request.setBody(bytes("payload"));
    ASSERT_EQ(load(std::move(request)).statusCode(), 200);
    ASSERT_EQ(server.received.size(), 1u);
    EXPECT_EQ(server.received.front().method, QByteArray("GET"));
    EXPECT_EQ(server.received.front().body, QByteArray("payload"));
}

TEST_F(HttpTransportTest, AServerErrorIsAResponseUnlessTheCallerAcceptsOnlyOthers) {
    LoopbackHttpServer server([](const HttpExchange& e) {
        HttpAnswer answer;
        answer.status = e.target == "/missing" ? 404 : 500;
        answer.headers = {{"X-Probe", "yes"}};
        answer.body = "nope";
        return answer;
    });
    const loader::Response broken = load(loader::Request(server.url(QStringLiteral("/broken"))));
    EXPECT_EQ(broken.statusCode(), 500);
    EXPECT_EQ(*broken.body(), QByteArray("nope"));
    EXPECT_EQ(broken.getHeader(sym(u"x-probe")).q_str(), QStringLiteral("yes"));
    EXPECT_NE(broken.errorCode(), 0);

    loader::Future future = loader().loadAsync(loader::Request(server.url(QStringLiteral("/missing"))));
    const auto [catalogued, text] =
        failure([&] { future.get({200}); }, exceptions::SYS::is_ResourceLoading_CommunicationError);
    EXPECT_TRUE(catalogued);
    EXPECT_TRUE(text.contains(QStringLiteral("(http status failed [404])"))) << text.toStdString();
}

TEST_F(HttpTransportTest, AServerThatRefusesTheConnectionIsACommunicationError) {
    const test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(refusing.port()));
    const auto [catalogued, text] =
        failure([&] { load(loader::Request(url)); }, exceptions::SYS::is_ResourceLoading_CommunicationError);
    EXPECT_TRUE(catalogued);
    EXPECT_TRUE(text.contains(QStringLiteral("(http request failed [1] "))) << text.toStdString();
}

TEST_F(HttpTransportTest, ARequestWhoseBodyCannotBeSavedIsNeverSent) {
    // The body is made before the request goes out: a POST whose answer has nowhere to go
    // does not reach the server, which by the answer of a later GET has had that one only.
    LoopbackHttpServer server;
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    loader::Request post(server.url(QStringLiteral("/post")));
    post.setVerb(loader::Verb::Post);
    post.setBody(bytes("order=1"));
    post.setResponseBodySavePath(string_t(dir.filePath(QStringLiteral("no/such/folder/answer"))));
    const auto [catalogued, text] =
        failure([&] { load(std::move(post)); }, exceptions::SYS::is_ResourceLoading_RequestFailed);
    EXPECT_TRUE(catalogued);
    EXPECT_TRUE(text.contains(QStringLiteral("Failed to save response body"))) << text.toStdString();

    ASSERT_EQ(load(loader::Request(server.url(QStringLiteral("/get")))).statusCode(), 200);
    ASSERT_EQ(server.received.size(), 1u);
    EXPECT_EQ(server.received.front().target, QByteArray("/get"));
}

// A connection that closes before the body is complete, or whose chunked framing is broken,
// fails the load at once: the part that came is no response to run.
TEST_F(HttpTransportTest, ABodyCutShortOrBadlyFramedIsACommunicationError) {
    struct Case {
        const char* name;
        QByteArray answer;
        bool complete;
    };
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray gzipHello = QByteArray::fromHex("1f8b0800000000000003cb48cdc9c9070086a6103605000000");
    const Case cases[] = {
        {"short of its Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhello", false},
        {"chunked and ended", chunked + "5\r\nhello\r\n0\r\n\r\n", true},
        {"chunked, cut at a chunk's end", chunked + "5\r\nhello\r\n", false},
        {"chunked, cut inside a chunk", chunked + "5\r\nhel", false},
        {"a chunk size that is no number", chunked + "hello", false},
        {"a chunk size that is no number, with its line end", chunked + "hello\r\n", false},
        {"an empty chunk-size line", chunked + "\r\n", false},
        {"a chunk size below zero", chunked + "-5\r\n", false},
        {"a chunk size of 18 hex digits", chunked + "123456789abcdef012\r\n", false},
        {"as long as its Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true},
        {"ended by the close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhello", true},
        {"compressed", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 25\r\n\r\n" + gzipHello, true},
        {"compressed after a header line without a colon",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nno header\r\n\r\n" + gzipHello, true},
    };
    setSetting(u"app.http.timeout", Primitive::Integer(3600));
    for (const Case& c : cases) {
        // Only the first request is answered, so a request sent again would wait.
        bool answered = false;
        LoopbackHttpServer server([&](const HttpExchange&) {
            HttpAnswer answer;
            answer.raw = answered ? QByteArray() : c.answer;
            answer.hold = std::exchange(answered, true);
            return answer;
        });
        loader::Request request(server.url());
        // Bounds the test should the load wait: it ends in a 408, which fails the case.
        request.setTimeout(20);
        const auto start = std::chrono::steady_clock::now();
        if (c.complete) {
            const loader::Response response = load(std::move(request));
            EXPECT_EQ(response.statusCode(), 200) << c.name;
            EXPECT_EQ(*response.body(), QByteArray("hello")) << c.name;
            continue;
        }
        const auto [catalogued, text] = failure([&] { load(std::move(request)); },
                                                exceptions::SYS::is_ResourceLoading_CommunicationError);
        EXPECT_TRUE(catalogued) << c.name << ": " << text.toStdString();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.name;
    }
}

// A chunk-size line that is no size fails the load as soon as it is read, whatever the server
// sends after it: here it goes on with more bytes and keeps the connection open, so only the
// line itself can end the load before its time-out.
TEST_F(HttpTransportTest, AMalformedChunkSizeLineFailsTheLoadAtOnce) {
    struct Case {
        QByteArray line;
        const char* words;
    };
    const Case cases[] = {
        {"-5", "the chunk-size line '-5' is no size"},
        {"zz", "the chunk-size line 'zz' is no size"},
        {"5 x", "the chunk-size line '5 x' is no size"},
        {"10000000000000000", "the chunk size '10000000000000000' is larger than any body"},
        {"FFFFFFFFFFFFFFFF", "the chunk size 'FFFFFFFFFFFFFFFF' is larger than any body"},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server([&c](const HttpExchange&) {
            HttpAnswer answer;
            answer.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + c.line + "\r\nhello world\r\n";
            answer.rawHeld = true;
            return answer;
        });
        loader::Request request(server.url());
        // Bounds the test should the load wait: it ends in a 408, which fails the case.
        request.setTimeout(20);
        const auto start = std::chrono::steady_clock::now();
        const auto [catalogued, text] = failure([&] { load(std::move(request)); },
                                                exceptions::SYS::is_ResourceLoading_CommunicationError);
        EXPECT_TRUE(catalogued) << c.line.constData() << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("(http request failed [%1] %2)")
                                      .arg(int(QNetworkReply::ProtocolFailure))
                                      .arg(QLatin1String(c.words))))
            << text.toStdString();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.line.constData();
    }
}

// The response says whether the server never answered or stopped sending after the head of its
// answer, and how much of the body came.
TEST_F(HttpTransportTest, TheTimeLimitEndsAWaitWith408) {
    struct Case {
        const char* name;
        std::int64_t requestTimeout;
        long long setting;
        QByteArray body;       // what comes of the body
        qint64 withheld;       // what the head promises beyond it
        std::int64_t stalled;  // bodyBeforeStall
    };
    const Case cases[] = {
        {"request time-out", 1, 3600, {}, -1, -1},
        {"time-out setting", 0, 1, {}, -1, -1},
        {"a body that stalls", 1, 3600, "hello", 5, 5},
        {"a head alone", 0, 1, {}, 5, 0},
    };
    for (const Case& c : cases) {
        setSetting(u"app.http.timeout", Primitive::Integer(c.setting));
        LoopbackHttpServer server([&c](const HttpExchange&) {
            HttpAnswer answer;
            answer.hold = c.withheld < 0;
            answer.body = c.body;
            answer.withheldBytes = std::max<qint64>(0, c.withheld);
            return answer;
        });
        loader::Request request(server.url());
        request.setTimeout(c.requestTimeout);
        const auto start = std::chrono::steady_clock::now();
        const loader::Response response = load(std::move(request));
        EXPECT_EQ(response.statusCode(), 408) << c.name;
        EXPECT_EQ(response.waitedInVain(), 1) << c.name;
        EXPECT_EQ(response.bodyBeforeStall(), c.stalled) << c.name;
        EXPECT_TRUE(response.body()->isEmpty()) << c.name;
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900)) << c.name;
    }
    // A server's own 408 is an answer that came.
    LoopbackHttpServer server([](const HttpExchange&) { return HttpAnswer{408, {}, "late"}; });
    const loader::Response answered = load(loader::Request(server.url()));
    EXPECT_EQ(answered.statusCode(), 408);
    EXPECT_EQ(answered.waitedInVain(), 0);
}

// A body that stalls stopped coming; one that keeps coming, if slowly, did not stop: the words of
// the time-out say which it was, with the bytes that had come. Under a limit of 1 s, a server
// that answered after 200 ms and was silent for the rest stopped too.
TEST_F(HttpTransportTest, ABodyThatKeepsComingSlowlyIsNotSaidToHaveStopped) {
    struct Case {
        const char* name;
        std::int64_t limit;
        int answerAfterMs;
        int dripMs;
        bool stillComing;
        const char* words;
    };
    const Case cases[] = {
        {"stalls", 2, 0, 0, false, "the server stopped sending after the head and 5 bytes of the body: its answer was "
                                   "not complete within 2 s"},
        {"answers late and stalls under 1 s", 1, 200, 0, false,
         "the server stopped sending after the head and 5 bytes of the body: its answer was not complete within 1 s"},
        {"a byte every 100 ms", 2, 0, 100, true, "the server's answer was not complete within 2 s, by when the head and "},
        {"a byte every 100 ms under 1 s", 1, 0, 100, true,
         "the server's answer was not complete within 1 s, by when the head and "},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server([&c, &server](const HttpExchange&) {
            HttpAnswer answer{200, {}, "hello"};
            answer.withheldBytes = 1000;
            answer.dripMs = c.dripMs;
            if (c.answerAfterMs == 0)
                return answer;
            QTimer::singleShot(c.answerAfterMs, &server,
                               [&server, answer] { LoopbackHttpServer::answer(server.held.back(), answer); });
            return HttpAnswer{200, {}, {}, 0, true};
        });
        loader::Request request(server.url());
        request.setTimeout(c.limit);
        const loader::Response response = load(std::move(request));
        EXPECT_EQ(response.statusCode(), 408) << c.name;
        EXPECT_EQ(response.stall().stillComing, c.stillComing) << c.name;
        EXPECT_GE(response.bodyBeforeStall(), 5) << c.name;
        const auto [catalogued, text] = failure([&] { loader::checkStatus(response, {200}); },
                                                exceptions::SYS::is_ResourceLoading_CommunicationError);
        EXPECT_TRUE(text.contains(QLatin1String(c.words))) << c.name << ": " << text.toStdString();
    }
}

// A server that sends the head of its answer a byte at a time did answer: the time-out says
// that the head was not complete, not that the server did not answer.
TEST_F(HttpTransportTest, AHeadThatComesAByteAtATimeIsSaidNotToBeComplete) {
    LoopbackHttpServer server([](const HttpExchange&) {
        HttpAnswer answer;
        answer.raw = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Padding: " + QByteArray(200, 'p') +
                     "\r\nContent-Length: 5\r\n\r\nhello";
        answer.dripMs = 50;
        return answer;
    });
    loader::Request request(server.url());
    request.setTimeout(1);
    const loader::Response response = load(std::move(request));
    EXPECT_EQ(response.statusCode(), 408);
    EXPECT_EQ(response.bodyBeforeStall(), -1);
    EXPECT_TRUE(response.stall().headBegun);
    const auto [catalogued, text] =
        failure([&] { loader::checkStatus(response, {200}); }, exceptions::SYS::is_ResourceLoading_CommunicationError);
    EXPECT_TRUE(text.contains(QLatin1String("the server's answer's head was not complete within 1 s")))
        << text.toStdString();
}

// A limit too long for the clock would overflow the deadline into the past, so that the load
// failed at once: beyond the longest limit there is none, from the request or the setting.
TEST_F(HttpTransportTest, ALimitBeyondTheLongestIsNoLimit) {
    using Clock = std::chrono::steady_clock;
    struct Case {
        std::int64_t requestTimeout;
        long long setting;
        Clock::duration expected;
    };
    const Case cases[] = {
        {0, setting_values::kLongestHttpTimeout, std::chrono::seconds(setting_values::kLongestHttpTimeout)},
        {setting_values::kLongestHttpTimeout + 1, 5, Clock::duration::max()},
        {0, 10000000000, Clock::duration::max()},
        {std::numeric_limits<std::int64_t>::max(), 0, Clock::duration::max()},
        {7, 10000000000, std::chrono::seconds(7)},
    };
    const Clock::time_point now = Clock::now();
    for (const Case& c : cases) {
        setSetting(u"app.http.timeout", Primitive::Integer(c.setting));
        loader::Request request(QUrl(QStringLiteral("http://127.0.0.1:1/")));
        request.setTimeout(c.requestTimeout);
        const Clock::time_point limit = loader().calcLimitTime(request, now);
        if (c.expected == Clock::duration::max())
            EXPECT_TRUE(limit == Clock::time_point::max()) << c.requestTimeout << " " << c.setting;
        else
            EXPECT_EQ((limit - now).count(), c.expected.count()) << c.requestTimeout << " " << c.setting;
    }
}

TEST_F(HttpTransportTest, ARedirectIsFollowedAndTheResponseKeepsTheRequestedUrl) {
    LoopbackHttpServer server([](const HttpExchange& e) {
        HttpAnswer answer;
        if (e.target == "/old") {
            answer.status = 302;
            answer.headers = {{"Location", "/new"}};
        } else {
            answer.body = "moved here";
        }
        return answer;
    });
    test::LogRecorder log;
    const loader::Response response = load(loader::Request(server.url(QStringLiteral("/old"))));
    EXPECT_EQ(response.statusCode(), 200);
    EXPECT_EQ(*response.body(), QByteArray("moved here"));
    EXPECT_EQ(response.url(), server.url(QStringLiteral("/old")));
    EXPECT_TRUE(log.mentions(QStringLiteral(" : url changed '") + server.url(QStringLiteral("/new")).toString()));
}

// The last URL loaded from a server is the one that answered: where its redirect led, and on
// another server the URL the redirect named there.
TEST_F(HttpTransportTest, TheLastUrlOfAServerIsTheOneARedirectLedTo) {
    LoopbackHttpServer far;
    const QByteArray farUrl = far.url(QStringLiteral("/far")).toEncoded();
    LoopbackHttpServer server([&farUrl](const HttpExchange& e) {
        HttpAnswer answer;
        if (e.target == "/old" || e.target == "/away") {
            answer.status = 302;
            answer.headers = {{"Location", e.target == "/old" ? QByteArray("/new") : farUrl}};
        }
        return answer;
    });
    ASSERT_EQ(load(loader::Request(server.url(QStringLiteral("/old")))).statusCode(), 200);
    EXPECT_EQ(loader().getLastAccessUrl(HostLocator(server.url())), server.url(QStringLiteral("/new")));
    ASSERT_EQ(load(loader::Request(server.url(QStringLiteral("/away")))).statusCode(), 200);
    EXPECT_EQ(loader().getLastAccessUrl(HostLocator(server.url())), server.url(QStringLiteral("/away")));
    EXPECT_EQ(loader().getLastAccessUrl(HostLocator(far.url())), far.url(QStringLiteral("/far")));
}

HttpAnswer basicAuthGate(const HttpExchange& e) {
    HttpAnswer answer;
    if (e.header("Authorization") != "Basic " + QByteArray("alice:s3cret").toBase64()) {
        answer.status = 401;
        answer.headers = {{"WWW-Authenticate", "Basic realm=\"test\""}};
    } else {
        answer.body = "welcome";
    }
    return answer;
}

TEST_F(HttpTransportTest, ServerCredentialsComeFromThePrompt) {
    LoopbackHttpServer server(basicAuthGate);
    QStringList sites;
    const auto previous = credentials_prompt::install(
        [&](const QString& site, bool proxy, QString& user, QString& password) {
            sites << site + (proxy ? QStringLiteral(" proxy") : QString());
            user = QStringLiteral("alice");
            password = QStringLiteral("s3cret");
            return true;
        });
    const loader::Response response = load(loader::Request(server.url(QStringLiteral("/private"))));
    credentials_prompt::install(previous);
    EXPECT_EQ(response.statusCode(), 200);
    EXPECT_EQ(*response.body(), QByteArray("welcome"));
    EXPECT_EQ(sites, QStringList{HostLocator(server.url()).toString().q_str()});

    // Nobody to ask: the server's refusal stands.
    LoopbackHttpServer other(basicAuthGate);
    EXPECT_EQ(load(loader::Request(other.url(QStringLiteral("/other")))).statusCode(), 401);
}

// An address is logged without the user name and password it may hold.
TEST_F(HttpTransportTest, CredentialsNeverReachTheLog) {
    LoopbackHttpServer server;
    test::LogRecorder log;
    QUrl url = server.url(QStringLiteral("/p"));
    url.setUserName(QStringLiteral("bob"));
    url.setPassword(QStringLiteral("urlsecret"));
    EXPECT_EQ(load(loader::Request(url)).statusCode(), 200);

    ResourceLoader::SetupDefaultProxySettings(QUrl(QStringLiteral("http://pu:proxysecret@127.0.0.1")));
    const QNetworkProxy proxy =
        network_services::get()->connectionProxy(QNetworkProxyQuery(QStringLiteral("origin.invalid"), 80));
    ResourceLoader::SetupNoProxySettings();
    EXPECT_EQ(proxy.port(), 65535);
    EXPECT_EQ(proxy.user(), QStringLiteral("pu"));
    EXPECT_TRUE(log.mentions(QStringLiteral("ResourceLoader : set proxy - 127.0.0.1:65535")));
    EXPECT_TRUE(log.mentions(QStringLiteral("Load from http - GET http://127.0.0.1:")));
    for (const auto& entry : log.entries()) {
        EXPECT_FALSE(entry.text.contains(QStringLiteral("bob@"))) << entry.text.toStdString();
        EXPECT_FALSE(entry.text.contains(QStringLiteral("urlsecret"))) << entry.text.toStdString();
        EXPECT_FALSE(entry.text.contains(QStringLiteral("proxysecret"))) << entry.text.toStdString();
    }
}

TEST_F(HttpTransportTest, DisposingTheLoaderCancelsAPendingWait) {
    LoopbackHttpServer server([](const HttpExchange&) {
        HttpAnswer answer;
        answer.hold = true;
        return answer;
    });
    loader::Future future = loader().loadAsync(loader::Request(server.url()));
    loader().dispose();
    const auto [catalogued, text] =
        failure([&] { future.get({}); }, exceptions::SYS::is_ResourceLoading_RequestFailed);
    EXPECT_TRUE(catalogued);
    EXPECT_TRUE(text.contains(QStringLiteral("(request is canceled)"))) << text.toStdString();
    const auto [again, againText] =
        failure([&] { load(loader::Request(server.url())); }, exceptions::SYS::is_ResourceLoading_RequestFailed);
    EXPECT_TRUE(again);
    EXPECT_TRUE(againText.contains(QStringLiteral("(request is canceled)"))) << againText.toStdString();
}

// The IDE's web server: GET requests go there first, with the whole target URL escaped into
// its path.
class InternalWebServerTest : public HttpTransportTest {
protected:
    ~InternalWebServerTest() override { ResourceLoader::SetupInternalProxySettings(QUrl()); }
};

TEST_F(InternalWebServerTest, AGetGoesThroughTheInternalServerUnlessItAsksForADirectConnection) {
    LoopbackHttpServer internal;
    LoopbackHttpServer origin;
    ResourceLoader::SetupInternalProxySettings(internal.url());
    const QUrl target = origin.url(QStringLiteral("/a b"));

    EXPECT_EQ(load(loader::Request(target)).statusCode(), 200);
    ASSERT_EQ(internal.received.size(), 1u);
    EXPECT_EQ(internal.received.front().target, "/" + loader::percentEncodeAll(target.toString().toUtf8()));

    loader::Request direct(target);
    direct.setHeader(sym(u"X-Norvane-Direct-Connection"), binary_t());
    EXPECT_EQ(load(std::move(direct)).statusCode(), 200);
    loader::Request post(target);
    post.setVerb(loader::Verb::Post);
    EXPECT_EQ(load(std::move(post)).statusCode(), 200);
    EXPECT_EQ(internal.received.size(), 1u);
    EXPECT_EQ(origin.received.size(), 2u);
}

TEST_F(InternalWebServerTest, AnInternalServerThatIsNotRunningFallsBackToTheHost) {
    const test::RefusingPort notRunning;
    ASSERT_NE(notRunning.port(), 0);
    LoopbackHttpServer origin;
    ResourceLoader::SetupInternalProxySettings(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(notRunning.port())));
    test::LogRecorder log;
    EXPECT_EQ(load(loader::Request(origin.url())).statusCode(), 200);
    EXPECT_EQ(origin.received.size(), 1u);
    EXPECT_TRUE(log.mentions(QStringLiteral("ResourceLoader::load use fallback to normal connection")));
}

} // namespace
} // namespace jex
