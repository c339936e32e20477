// Cookies: the application's one jar behind the loaders of every actor, each loader's
// switch, the mapping of internal-web-server URLs and the older generation's cookie view.

#include "context_support.h"
#include "loopback_http_server.h"

#include <jexrt/runtime/network_cookie_jar.h>
#include <jexrt/runtime/loader_network_source.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkCookie>

#include <optional>
#include <thread>
#include <vector>

namespace jex {
namespace {

using loader::JEXNetworkCookieJar;
using test::ContextWorld;
using test::HttpAnswer;
using test::HttpExchange;
using test::LoopbackHttpServer;
using test::ShellActor;

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

QUrl url(const char* text) {
    return QUrl(QString::fromUtf8(text));
}

QNetworkCookie cookie(const char* name, const char* value, const char* domain, const char* path = "/") {
    QNetworkCookie made(name, value);
    made.setDomain(QString::fromUtf8(domain));
    made.setPath(QString::fromUtf8(path));
    return made;
}

QStringList namesAndValues(const QList<QNetworkCookie>& cookies) {
    QStringList texts;
    for (const QNetworkCookie& c : cookies)
        texts << QString::fromUtf8(c.name() + '=' + c.value());
    return texts;
}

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

TEST(CookieUrlMapping, InternalServerUrlsMapToTheEmbeddedUrl) {
    struct Case {
        const char* url;
        bool lookup;
        const char* mapped;
    };
    const Case cases[] = {
        {"http://127.0.0.1:9000/http%3A%2F%2Fexample.com%2Fapp%2Fa.jex", false, "http://example.com/app/a.jex"},
        {"http://127.0.0.1:9000/https%253A%252F%252Fexample.com%252Fb", false, "https://example.com/b"},
        {"http://example.com", true, "http://example.com/"},
        {"http://example.com", false, "http://example.com"},
        {"http://127.0.0.1:9000/http%3A%2F%2Fexample.com", true, "http://example.com/"},
        // A site's own path that merely begins with "http" is no embedded URL.
        {"http://example.com/httpdocs/a", true, "http://example.com/httpdocs/a"},
        {"http://example.com/http:relative", true, "http://example.com/http:relative"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JEXNetworkCookieJar::mapUrl(url(c.url), c.lookup), url(c.mapped)) << c.url;
}

TEST(CookieUrlMapping, CookiesReceivedThroughTheInternalServerBelongToTheRealSite) {
    JEXNetworkCookieJar jar;
    const QUrl viaServer = url("http://127.0.0.1:9000/http%3A%2F%2Fexample.com%2Fapp%2Fa.jex");
    ASSERT_TRUE(jar.setCookiesFromUrl({QNetworkCookie("sid", "7")}, viaServer));
    EXPECT_EQ(namesAndValues(jar.cookiesForUrl(url("http://example.com/app/other"))), QStringList{"sid=7"});
    EXPECT_EQ(namesAndValues(jar.cookiesForUrl(viaServer)), QStringList{"sid=7"});
    EXPECT_TRUE(jar.cookiesForUrl(url("http://127.0.0.1:9000/app/a.jex")).isEmpty());
    // A site whose paths begin with "http" keeps its cookies.
    ASSERT_TRUE(jar.setCookiesFromUrl({QNetworkCookie("own", "1")}, url("http://site.test/httpdocs/a")));
    EXPECT_EQ(namesAndValues(jar.cookiesForUrl(url("http://site.test/httpdocs/b"))), QStringList{"own=1"});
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
    EXPECT_EQ(namesAndValues(jar.cookiesForCompatNorvaneV(url("http://127.0.0.1:1/http%3A%2F%2Fexample.com"))),
              (QStringList{"a=1", "d=5"}));
    EXPECT_TRUE(jar.cookiesForCompatNorvaneV(url("http://sub.example.com/")).isEmpty());
}

} // namespace
} // namespace jex
