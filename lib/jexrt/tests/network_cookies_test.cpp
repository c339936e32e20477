// Cookies: the application's one jar behind the loaders of every actor, each loader's
// switch, the cookies of requests through the internal web server, what a Cookie field may
// hold, what an answer over plain http may not set, and the older generation's cookie view.

#include "context_support.h"
#include "cookie_support.h"
#include "loopback_http_server.h"
#include "support/log_capture.h"
#include "tls_support.h"

#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/network_cookie_jar.h>
#include <jexrt/runtime/loader_network_source.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkCookie>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace jex {
namespace {

using loader::JEXNetworkCookieJar;
using test::ContextWorld;
using test::cookie;
using test::namesAndValues;
using test::url;
using test::HttpAnswer;
using test::HttpExchange;
using test::LoopbackHttpServer;
using test::ShellActor;

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// A loopback server that sets the cookie its handler is told to and records the Cookie
// header of every request.
HttpAnswer setCookieAnswer(const HttpExchange& exchange) {
    HttpAnswer answer;
    if (exchange.target.startsWith("/set/"))
        answer.headers.append({"Set-Cookie", exchange.target.mid(5) + "; Path=/"});
    return answer;
}

// The jar is made at the first network use, which may come from several actors' threads at
// once: all of them get the one jar, and it belongs to the main thread, where the context
// that owns it ends.
TEST(ApplicationCookieJar, ActorThreadsAtOnceShareOneJarOfTheMainThread) {
    std::vector<JEXNetworkCookieJar*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (JEXNetworkCookieJar*& jar : seen)
        threads.emplace_back([&jar] { jar = &ContextWorld::app().cookieJar(); });
    for (std::thread& thread : threads)
        thread.join();
    for (JEXNetworkCookieJar* jar : seen)
        EXPECT_EQ(jar, &ContextWorld::app().cookieJar());
    EXPECT_EQ(ContextWorld::app().cookieJar().thread(), QCoreApplication::instance()->thread());
}

// Two booted actors on the main thread, each with its own loader.
class SharedCookieJarTest : public ::testing::Test {
protected:
    SharedCookieJarTest() {
        for (ShellActor* actor : {&mFirst, &mSecond}) {
            ActorContextScope scope(actor->context().enter());
            actor->context().setup();
        }
    }
    ~SharedCookieJarTest() override {
        for (ShellActor* actor : {&mFirst, &mSecond}) {
            ActorContextScope scope(actor->context().enter());
            actor->context().dispose();
        }
    }

    static loader::Response get(ShellActor& actor, const QUrl& target) {
        ActorContextScope scope(actor.context().enter());
        return actor.context().resourceLoader().load(target, loader::Verb::Get);
    }
    static ResourceLoader& loaderOf(ShellActor& actor) { return actor.context().resourceLoader(); }

    ShellActor mFirst;
    ShellActor mSecond;
    LoopbackHttpServer mServer{setCookieAnswer};
};

TEST_F(SharedCookieJarTest, ACookieOneActorReceivedIsSentByAnother) {
    ASSERT_EQ(get(mFirst, mServer.url(QStringLiteral("/set/shared=42"))).statusCode(), 200);
    ASSERT_EQ(get(mSecond, mServer.url(QStringLiteral("/next"))).statusCode(), 200);
    ASSERT_EQ(mServer.received.size(), 2u);
    EXPECT_TRUE(mServer.received.back().header("Cookie").contains("shared=42"));
    EXPECT_TRUE(namesAndValues(loaderOf(mSecond).network().getCookies(mServer.url())).contains(QStringLiteral("shared=42")));
}

TEST_F(SharedCookieJarTest, ALoaderThatDoesNotManageCookiesNeitherSendsNorStoresThem) {
    ASSERT_EQ(get(mFirst, mServer.url(QStringLiteral("/set/kept=1"))).statusCode(), 200);
    {
        ActorContextScope scope(mSecond.context().enter());
        EXPECT_TRUE(loaderOf(mSecond).network().isManagingCookie());
        loaderOf(mSecond).network().disableManageCookie();
        EXPECT_FALSE(loaderOf(mSecond).network().isManagingCookie());
    }
    ASSERT_EQ(get(mSecond, mServer.url(QStringLiteral("/set/dropped=1"))).statusCode(), 200);
    EXPECT_FALSE(mServer.received.back().hasHeader("Cookie"));
    // The switch is the actor's own: the jar still answers, and the other actor still sends.
    const QStringList held = namesAndValues(loaderOf(mSecond).network().getCookies(mServer.url()));
    EXPECT_TRUE(held.contains(QStringLiteral("kept=1")));
    EXPECT_FALSE(held.contains(QStringLiteral("dropped=1")));
    ASSERT_EQ(get(mFirst, mServer.url(QStringLiteral("/again"))).statusCode(), 200);
    EXPECT_TRUE(mServer.received.back().header("Cookie").contains("kept=1"));

    {
        ActorContextScope scope(mSecond.context().enter());
        loaderOf(mSecond).network().enableManageCookie();
    }
    ASSERT_EQ(get(mSecond, mServer.url(QStringLiteral("/back"))).statusCode(), 200);
    EXPECT_TRUE(mServer.received.back().header("Cookie").contains("kept=1"));
}

// A path that holds another site's URL is the path of the server asked, as any path is: the
// request sends and keeps that server's cookies only, and a look-up by such a URL answers for
// that server too.
TEST_F(SharedCookieJarTest, ARequestWhosePathNamesAnotherSiteSendsAndKeepsOnlyItsOwnServersCookies) {
    JEXNetworkCookieJar& jar = ContextWorld::app().cookieJar();
    QNetworkCookie secure = cookie("far_secure", "1", "localhost");
    secure.setSecure(true);
    ASSERT_TRUE(jar.insertCookie(cookie("far", "1", "localhost")));
    ASSERT_TRUE(jar.insertCookie(secure));
    LoopbackHttpServer server([](const HttpExchange&) {
        HttpAnswer answer;
        answer.headers = {{"Set-Cookie", "landed=1; Path=/"}};
        return answer;
    });
    const QString port = QString::number(server.serverPort());
    for (const QString& path : {QStringLiteral("/http://localhost:") + port + QStringLiteral("/x"),
                                QStringLiteral("/https://localhost:") + port + QStringLiteral("/"),
                                QStringLiteral("/http%3A%2F%2Flocalhost%3A") + port + QStringLiteral("%2Fy")}) {
        ASSERT_EQ(get(mFirst, server.url(path)).statusCode(), 200) << path.toStdString();
        const QByteArray sent = server.received.back().header("Cookie");
        EXPECT_FALSE(sent.contains("far")) << path.toStdString() << ": " << sent.constData();
        const QStringList lookedUp = namesAndValues(loaderOf(mFirst).network().getCookies(server.url(path)));
        EXPECT_FALSE(lookedUp.contains(QStringLiteral("far=1"))) << path.toStdString();
    }
    const QUrl far(QStringLiteral("https://localhost:") + port + QStringLiteral("/"));
    EXPECT_FALSE(namesAndValues(jar.cookiesForUrl(far)).contains(QStringLiteral("landed=1")));
    EXPECT_TRUE(namesAndValues(jar.cookiesForUrl(server.url())).contains(QStringLiteral("landed=1")));
    EXPECT_EQ(namesAndValues(jar.cookiesForUrl(far)), (QStringList{"far=1", "far_secure=1"}));
    for (const QNetworkCookie& made : {cookie("far", "1", "localhost"), secure})
        jar.deleteCookie(made);
}

// The IDE's internal web server answers for the URL in its path: a request through it sends and
// keeps the cookies of that URL, and none of the server's own.
class InternalServerCookiesTest : public SharedCookieJarTest {
protected:
    ~InternalServerCookiesTest() override { ResourceLoader::SetupInternalProxySettings(QUrl()); }
};

TEST_F(InternalServerCookiesTest, ARequestThroughTheInternalServerSendsAndKeepsTheCookiesOfTheUrlItAsksFor) {
    JEXNetworkCookieJar& jar = ContextWorld::app().cookieJar();
    LoopbackHttpServer internal([](const HttpExchange& e) {
        HttpAnswer answer;
        if (e.target.contains("a.jex"))
            answer.headers = {{"Set-Cookie", "sid=7; Path=/app"}};
        return answer;
    });
    ResourceLoader::SetupInternalProxySettings(internal.url());
    ASSERT_EQ(get(mFirst, url("http://origin.test/app/a.jex")).statusCode(), 200);
    ASSERT_EQ(get(mSecond, url("http://origin.test/app/b.jex")).statusCode(), 200);
    ASSERT_EQ(internal.received.size(), 2u);
    EXPECT_EQ(internal.received.back().header("Cookie"), QByteArray("sid=7"));
    EXPECT_EQ(namesAndValues(jar.cookiesForUrl(url("http://origin.test/app/other"))), QStringList{"sid=7"});
    EXPECT_FALSE(
        namesAndValues(jar.cookiesForUrl(internal.url(QStringLiteral("/app/x")))).contains(QStringLiteral("sid=7")));
    jar.deleteCookie(cookie("sid", "7", "origin.test", "/app"));
}

// A cookie that could end the Cookie field's line is refused when it is set, once, however it
// comes (an answer's Set-Cookie, the jar's own insertion): it is never kept to be left out of
// every later request. The others still go; a carriage return that an answer's Set-Cookie
// carries reads as a blank.
TEST_F(SharedCookieJarTest, ACookieThatNoFieldMayHoldIsRefusedOnceWhenSet) {
    JEXNetworkCookieJar& jar = ContextWorld::app().cookieJar();
    const QNetworkCookie bad = cookie("bad", "1\r\nX-Injected: yes", "127.0.0.1");
    test::LogRecorder log;
    EXPECT_FALSE(jar.insertCookie(bad));
    LoopbackHttpServer server([](const HttpExchange& e) {
        HttpAnswer answer;
        if (e.target == "/set")
            answer.raw = "HTTP/1.1 200 OK\r\nSet-Cookie: good=1; Path=/\r\nSet-Cookie: cr=1\r2; Path=/\r\n"
                         "Set-Cookie: ctl=1\x01" "2; Path=/\r\nContent-Length: 0\r\n\r\n";
        return answer;
    });
    ASSERT_EQ(get(mFirst, server.url(QStringLiteral("/set"))).statusCode(), 200);
    for (const char* later : {"/next", "/again"})
        ASSERT_EQ(get(mFirst, server.url(QLatin1String(later))).statusCode(), 200);
    const QByteArray sent = server.received.back().header("Cookie");
    EXPECT_TRUE(sent.contains("good=1")) << sent.constData();
    EXPECT_TRUE(sent.contains("cr=1 2")) << sent.constData();
    EXPECT_FALSE(sent.contains("bad")) << sent.constData();
    EXPECT_FALSE(sent.contains("ctl")) << sent.constData();
    EXPECT_FALSE(server.received.back().hasHeader("X-Injected"));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("HTTP cookies : cookie 'bad' is refused: it holds "
                                                                           "a character no field may hold"))
                  .size(),
              1u);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("cookie 'ctl' from ")).size(), 1u);
    EXPECT_TRUE(log.mentions(QStringLiteral("is refused: it holds a character no field may hold")));
    EXPECT_FALSE(log.mentions(QStringLiteral("is left out")));
    for (const QNetworkCookie& held : jar.cookiesForUrl(server.url()))
        jar.deleteCookie(held);
}

// A server over https and one over plain http on the same host, whose cookies are the host's
// whatever the port: each answers /set with the Set-Cookie field the test gives.
class CookieOriginTest : public SharedCookieJarTest {
protected:
    CookieOriginTest() {
        mSecure.useTls(mIdentity.qtCertificate(), mIdentity.qtKey());
        ActorContextScope scope(mFirst.context().enter());
        // Scripts may not touch security settings; the actor's defaults may.
        mFirst.context().property().set(ContextProperty::Level::PerActorDefault,
                                        qname_t::fromString(string_t(u"security.network.self_signed_certificate")),
                                        Primitive::True());
    }
    ~CookieOriginTest() override {
        JEXNetworkCookieJar& jar = ContextWorld::app().cookieJar();
        for (const char* path : {"/", "/app/", "/only/"})
            for (const QNetworkCookie& held : jar.cookiesForUrl(url("https://127.0.0.1").resolved(url(path))))
                jar.deleteCookie(held);
    }

    // What the answer to /set of the server over https (or the plain one) sets.
    void answer(bool secure, const QByteArray& field) {
        mField = field;
        ASSERT_EQ(get(mFirst, (secure ? mSecure : mPlain).url(QStringLiteral("/set"))).statusCode(), 200)
            << field.constData();
    }
    // The values the jar holds for the host under the name, over https, at the path ("1 secure, 2").
    static std::string held(const char* name, const char* path = "/") {
        QStringList values;
        for (const QNetworkCookie& c : ContextWorld::app().cookieJar().cookiesForUrl(url("https://127.0.0.1").resolved(url(path))))
            if (c.name() == name)
                values << QString::fromUtf8(c.value()) + (c.isSecure() ? QStringLiteral(" secure") : QString());
        return values.join(QStringLiteral(", ")).toStdString();
    }

    QByteArray mField;
    const test::TlsIdentity mIdentity = test::makeIdentity({"loopback", "IP:127.0.0.1"});
    const std::function<HttpAnswer(const HttpExchange&)> mSetter = [this](const HttpExchange& e) {
        HttpAnswer setting;
        if (e.target == "/set")
            setting.headers = {{"Set-Cookie", mField}};
        return setting;
    };
    LoopbackHttpServer mSecure{mSetter};
    LoopbackHttpServer mPlain{mSetter};
};

// Secure only from a secure origin; a "__Secure-" name only for a Secure cookie, a "__Host-"
// name only for a Secure cookie of the host alone with the Path /.
TEST_F(CookieOriginTest, AnAnswerSetsOnlyTheCookiesItsOriginAndTheNamesPrefixAllow) {
    struct Case {
        bool overHttps;
        const char* field;
        const char* name;
        const char* kept; // the value held afterwards
    };
    const Case cases[] = {
        {false, "plain=1; Path=/", "plain", "1"},
        {false, "sec=1; Secure; Path=/", "sec", ""},
        {true, "sec2=1; Secure; Path=/", "sec2", "1 secure"},
        {true, "__Secure-a=1; Path=/", "__Secure-a", ""},
        {true, "__Secure-b=1; Secure; Path=/", "__Secure-b", "1 secure"},
        {false, "__secure-c=1; Path=/", "__secure-c", ""},
        {true, "__Host-a=1; Secure; Path=/", "__Host-a", "1 secure"},
        {true, "__Host-b=1; Secure; Path=/; Domain=127.0.0.1", "__Host-b", ""},
        {true, "__Host-c=1; Secure", "__Host-c", ""},
        {true, "__Host-d=1; Path=/", "__Host-d", ""},
        {true, "__HOST-e=1; Secure; Path=/app", "__HOST-e", ""},
        {false, "__Host-f=1; Secure; Path=/", "__Host-f", ""},
    };
    test::LogRecorder log;
    for (const Case& c : cases) {
        answer(c.overHttps, c.field);
        EXPECT_EQ(held(c.name, "/app/x"), c.kept) << c.field;
    }
    EXPECT_TRUE(log.mentions(QStringLiteral("HTTP answer : cookie 'sec' from http://127.0.0.1:%1 is refused: it is "
                                            "Secure, and only an answer over https may set a Secure cookie")
                                 .arg(mPlain.serverPort())));
    EXPECT_TRUE(log.mentions(QStringLiteral("cookie '__Host-c' from https://127.0.0.1:%1 is refused: its name begins "
                                            "with __Host-, and its Path is not /")
                                 .arg(mSecure.serverPort())));
    EXPECT_TRUE(log.mentions(QStringLiteral("cookie '__Host-d' from https://127.0.0.1:%1 is refused: its name begins "
                                            "with __Host-, and it is not Secure")
                                 .arg(mSecure.serverPort())));
}

// An answer over plain http neither replaces a Secure cookie of the same name, nor deletes it,
// nor puts one beneath its path; another name, or a path the Secure one does not hold, it may.
TEST_F(CookieOriginTest, APlainAnswerLeavesTheSecureCookiesOfItsHostAlone) {
    answer(true, "sid=good; Secure; Path=/");
    answer(true, "deep=1; Secure; Path=/only");
    test::LogRecorder log;
    for (const char* field : {"sid=evil; Path=/", "sid=evil; Path=/app", "sid=gone; Path=/; Max-Age=0",
                              "SID=other; Path=/", "deep=2; Path=/"})
        answer(false, field);
    EXPECT_EQ(held("sid", "/app/x"), "good secure");
    EXPECT_EQ(held("SID"), "other");
    EXPECT_EQ(held("deep", "/only/x"), "1 secure, 2");
    EXPECT_TRUE(log.mentions(QStringLiteral("HTTP answer : cookie 'sid' from http://127.0.0.1:%1 is refused: a Secure "
                                            "cookie of that name is kept for 127.0.0.1/, and an answer over plain http "
                                            "may not take its place")
                                 .arg(mPlain.serverPort())));
    // The site over https still may.
    answer(true, "sid=better; Secure; Path=/");
    EXPECT_EQ(held("sid"), "better secure");
}

TEST(CompatCookieList, KeepsTheFirstCookieOfEachNameWhoseDomainIsExactlyTheHost) {
    JEXNetworkCookieJar jar;
    ASSERT_TRUE(jar.insertCookie(cookie("a", "1", "example.com", "/x")));
    ASSERT_TRUE(jar.insertCookie(cookie("a", "2", "example.com", "/y")));
    ASSERT_TRUE(jar.insertCookie(cookie("b", "3", ".example.com")));
    ASSERT_TRUE(jar.insertCookie(cookie("c", "4", "other.com")));
    // Neither the path nor the secure flag is looked at.
    QNetworkCookie secure = cookie("d", "5", "example.com", "/elsewhere");
    secure.setSecure(true);
    ASSERT_TRUE(jar.insertCookie(secure));

    EXPECT_EQ(namesAndValues(jar.cookiesForCompatNorvaneV(url("http://example.com/z"))),
              (QStringList{"a=1", "d=5"}));
    // A URL in the path is no host of the list's.
    EXPECT_TRUE(jar.cookiesForCompatNorvaneV(url("http://127.0.0.1:1/http%3A%2F%2Fexample.com")).isEmpty());
    EXPECT_TRUE(jar.cookiesForCompatNorvaneV(url("http://sub.example.com/")).isEmpty());
}

} // namespace
} // namespace jex
