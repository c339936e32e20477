// What the cookie jar keeps, and how long: a server named by its address sets cookies for that
// address alone; no cookie, no domain and no jar grows past what peers keep, the oldest dropped
// first; no request carries a Cookie field that servers refuse; and a Max-Age is any whole
// number of seconds.

#include "context_support.h"
#include "cookie_support.h"
#include "loopback_http_server.h"
#include "support/log_capture.h"

#include "../net/src/set_cookie_field.h"

#include <jexrt/runtime/network_cookie_jar.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QNetworkCookie>

#include <optional>

namespace jex {
namespace {

using loader::JEXNetworkCookieJar;
using test::ContextWorld;
using test::names;
using test::url;
using test::HttpAnswer;
using test::HttpExchange;
using test::LoopbackHttpServer;
using test::ShellActor;

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// A jar whose cookies a test may lay out as it likes, an expired one among them.
class LaidOutJar : public JEXNetworkCookieJar {
public:
    using JEXNetworkCookieJar::allCookies;
    using JEXNetworkCookieJar::setAllCookies;
};

bool set(JEXNetworkCookieJar& jar, const char* field, const char* from) {
    return jar.setCookiesFromUrl(loader::set_cookie_field::parse(field), url(from));
}

QNetworkCookie sized(const QByteArray& name, int valueBytes, const char* domain) {
    QNetworkCookie made(name, QByteArray(valueBytes, 'v'));
    made.setDomain(QString::fromLatin1(domain));
    made.setPath(QStringLiteral("/"));
    return made;
}

// Matching a domain by its end is for host names: a server named by its address may set a
// cookie for that address (its Domain the address itself, with or without a dot), and for no
// other, least of all every address that ends the same way.
TEST(CookieAddresses, AServerNamedByItsAddressSetsCookiesForThatAddressAlone) {
    JEXNetworkCookieJar jar;
    test::LogRecorder log;
    EXPECT_FALSE(set(jar, "ipdot=1; Domain=.0.0.1", "http://10.0.0.1/"));
    EXPECT_FALSE(set(jar, "other=1; Domain=10.0.0.2", "http://10.0.0.1/"));
    EXPECT_TRUE(set(jar, "own=1; Domain=.10.0.0.1", "http://10.0.0.1/"));
    EXPECT_TRUE(set(jar, "bare=1; Domain=10.0.0.1", "http://10.0.0.1/"));
    EXPECT_TRUE(set(jar, "plain=1", "http://10.0.0.1/"));
    EXPECT_TRUE(set(jar, "named=1; Domain=example.org", "http://www.example.org/"));

    EXPECT_EQ(names(jar.cookiesForUrl(url("http://10.0.0.1/"))), (QStringList{"own", "bare", "plain"}));
    for (const char* elsewhere : {"http://192.0.0.1/", "http://110.0.0.1/", "http://10.0.0.2/", "http://x.10.0.0.1/"})
        EXPECT_TRUE(jar.cookiesForUrl(url(elsewhere)).isEmpty()) << elsewhere;
    EXPECT_EQ(names(jar.cookiesForUrl(url("http://a.example.org/"))), QStringList{"named"});
    EXPECT_TRUE(log.mentions(QStringLiteral("HTTP answer : cookie 'ipdot' from http://10.0.0.1 is refused: it names "
                                            "the Domain .0.0.1, and a server named by its address (10.0.0.1) sets "
                                            "cookies for that address alone")));
}

// A name of digit labels ("a.10.0.0.1") is no address, and sets no cookie that could reach one:
// a Domain whose last label is all digits, as an address's is, is refused with a W line. And a
// server named by its address is sent only the cookies whose domain is that address, whoever
// set them (one that a name's Domain=.0.0.1 left in the jar holds 10.0.0.1 by the rules of
// domains).
TEST(CookieAddresses, NoCookieThatANameSetsReachesAnAddress) {
    LaidOutJar jar;
    test::LogRecorder log;
    const struct {
        const char* field;
        const char* from;
        bool kept;
    } settings[] = {
        {"dots=1; Domain=.0.0.1", "http://a.10.0.0.1/", false},
        {"one=1; Domain=.1", "http://a.10.0.0.1/", false},
        {"whole=1; Domain=10.0.0.1", "http://a.10.0.0.1/", false},
        {"own=1; Domain=a.10.0.0.1", "http://a.10.0.0.1/", false},
        {"numeric=1; Domain=example.123", "http://www.example.123/", false},
        {"hostonly=1", "http://a.10.0.0.1/", true},
        {"mixed=1; Domain=0.0.1a", "http://x.0.0.1a/", true},
        {"named=1; Domain=example.org", "http://www.example.org/", true},
    };
    for (const auto& setting : settings)
        EXPECT_EQ(set(jar, setting.field, setting.from), setting.kept) << setting.field;
    EXPECT_TRUE(log.mentions(QStringLiteral("HTTP answer : cookie 'one' from http://a.10.0.0.1 is refused: it names the "
                                            "Domain .1, whose last label is all digits, as an address's is, and a "
                                            "server named by a name sets no cookie for addresses")));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("whose last label is all digits")).size(), 5u);

    jar.setAllCookies(jar.allCookies() << test::cookie("held", "1", ".0.0.1") << test::cookie("mine", "1", "10.0.0.1"));
    EXPECT_EQ(names(jar.cookiesForUrl(url("http://10.0.0.1/"))), QStringList{"mine"});
    for (const char* address : {"http://192.0.0.1/", "http://8.8.8.1/", "http://[::ffff:10.0.0.1]/"})
        EXPECT_TRUE(jar.cookiesForUrl(url(address)).isEmpty()) << address;
    EXPECT_EQ(names(jar.cookiesForUrl(url("http://a.10.0.0.1/"))), (QStringList{"hostonly", "held"}));
}

// A cookie holds at most 4096 bytes of name and value, as browsers and curl keep it.
TEST(CookieBounds, ACookieLargerThanPeersKeepIsRefused) {
    JEXNetworkCookieJar jar;
    test::LogRecorder log;
    const QUrl from = url("http://example.org/");
    EXPECT_TRUE(jar.setCookiesFromUrl({sized("fits", 4092, "")}, from));
    EXPECT_FALSE(jar.setCookiesFromUrl({sized("over", 4093, "")}, from));
    EXPECT_FALSE(jar.setCookiesFromUrl({sized("big", 5000, "")}, from));
    EXPECT_EQ(names(jar.cookiesForUrl(from)), QStringList{"fits"});
    EXPECT_TRUE(log.mentions(QStringLiteral("HTTP answer : cookie 'big' from http://example.org is refused: it holds "
                                            "5003 bytes of name and value, and a cookie holds at most 4096")));
}

// Past 180 cookies a domain, and 3000 in all, the oldest go, what has expired first; the one
// just set always stays, and each that goes is logged.
TEST(CookieBounds, TheJarKeepsADomainsCookiesAndAllOfThemWithinBoundsTheOldestGoingFirst) {
    LaidOutJar jar;
    QNetworkCookie expired = sized("expired", 1, "example.org");
    expired.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(-1));
    QList<QNetworkCookie> laid{expired};
    for (int i = 0; i < 179; ++i)
        laid << sized("c" + QByteArray::number(i), 10, "example.org");
    jar.setAllCookies(laid);
    test::LogRecorder log;

    ASSERT_TRUE(jar.insertCookie(sized("c179", 10, ".example.org")));
    EXPECT_EQ(jar.allCookies().size(), 180);
    EXPECT_FALSE(names(jar.allCookies()).contains(QStringLiteral("expired")));
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("dropped")).empty());

    for (int i = 180; i < 200; ++i)
        ASSERT_TRUE(jar.insertCookie(sized("c" + QByteArray::number(i), 10, "example.org")));
    const QStringList kept = names(jar.allCookies());
    EXPECT_EQ(kept.size(), 180);
    EXPECT_EQ(kept.front(), QStringLiteral("c20"));
    EXPECT_EQ(kept.back(), QStringLiteral("c199"));
    EXPECT_TRUE(log.has(LogLevel::Warning, QStringLiteral("HTTP cookies : cookie 'c0' of example.org/ is dropped, the "
                                                          "oldest of example.org, which keeps at most 180 cookies")));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("is dropped")).size(), 20u);

    // Other domains fill the jar: its oldest cookie goes, whichever domain it is of.
    for (int d = 0; d < 16; ++d)
        for (int i = 0; i < 180; ++i)
            jar.insertCookie(sized("d" + QByteArray::number(i), 1, QByteArray("d" + QByteArray::number(d) + ".test")));
    EXPECT_EQ(jar.allCookies().size(), JEXNetworkCookieJar::kMostCookies);
    EXPECT_FALSE(names(jar.allCookies()).contains(QStringLiteral("c20")));
    EXPECT_TRUE(log.mentions(QStringLiteral("HTTP cookies : cookie 'c20' of example.org/ is dropped, the oldest of the "
                                            "jar, which keeps at most 3000 cookies")));
}

// Two actors booted on the main thread, and a server that sets what it is told to and
// records what it is sent.
class CookieRoadTest : public ::testing::Test {
protected:
    CookieRoadTest() {
        ActorContextScope scope(mActor.context().enter());
        mActor.context().setup();
    }
    ~CookieRoadTest() override {
        {
            ActorContextScope scope(mActor.context().enter());
            mActor.context().dispose();
        }
        // Cookies go by host, not port: none may reach the next test's server, on whichever of
        // the paths the tests set them.
        JEXNetworkCookieJar& jar = ContextWorld::app().cookieJar();
        for (const char* path : {"/", "/ask"})
            for (const QNetworkCookie& held : jar.cookiesForUrl(mServer.url(QString::fromLatin1(path))))
                jar.deleteCookie(held);
    }

    // Answers /set with the Set-Cookie fields given; the Cookie field it got next.
    QByteArray answerThenAsk(const QList<QByteArray>& fields) {
        mFields = fields;
        EXPECT_EQ(get(QStringLiteral("/set")), 200);
        EXPECT_EQ(get(QStringLiteral("/ask")), 200);
        return mServer.received.back().header("Cookie");
    }
    int get(const QString& path) {
        ActorContextScope scope(mActor.context().enter());
        return mActor.context().resourceLoader().load(mServer.url(path), loader::Verb::Get).statusCode();
    }

    ShellActor mActor;
    QList<QByteArray> mFields;
    LoopbackHttpServer mServer{[this](const HttpExchange& e) {
        HttpAnswer answer;
        if (e.target == "/set")
            for (const QByteArray& field : mFields)
                answer.headers.append({"Set-Cookie", field});
        return answer;
    }};
};

// A site that sets 200 cookies of 4 KB is not locked out of itself: its requests carry the
// cookies that fit in 8190 bytes, those of longer paths and the older first, and the log says
// which were left out.
TEST_F(CookieRoadTest, NoRequestCarriesACookieFieldThatServersRefuse) {
    QList<QByteArray> fields;
    for (int i = 0; i < 200; ++i)
        fields << "c" + QByteArray::number(i).rightJustified(3, '0') + '=' + QByteArray(4000, 'v') + "; Path=/";
    fields << "deep=1; Path=/ask";
    test::LogRecorder log;
    const QByteArray sent = answerThenAsk(fields);
    EXPECT_LE(sent.size(), 8190);
    // The domain keeps 180 of them: c000 to c020 went as deep came.
    EXPECT_TRUE(sent.startsWith("deep=1; c021=vvv")) << sent.left(40).constData();
    EXPECT_TRUE(sent.contains("; c022=")) << sent.left(40).constData();
    EXPECT_EQ(sent.count('='), 3);
    const std::vector<QString> leftOut = log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("left out"));
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_TRUE(leftOut.front().startsWith(
        QStringLiteral("HTTP request : cookies 'c023', 'c024', ")))
        << leftOut.front().left(120).toStdString();
    EXPECT_TRUE(leftOut.front().endsWith(QStringLiteral("'c199' of http://127.0.0.1:%1 left out, as a Cookie field "
                                                        "holds at most 8190 bytes, which servers take")
                                             .arg(mServer.serverPort())))
        << leftOut.front().right(160).toStdString();
}

// Max-Age is any whole number of seconds (RFC 6265 5.2.2): zero or less, however far below,
// expires the cookie; a number larger than any clock keeps it as long as a cookie is kept; what
// is no number is passed over; the last one that is a number counts. The road is the
// exchange's: an answer's Set-Cookie fields.
TEST_F(CookieRoadTest, AMaxAgeIsAnyWholeNumberOfSeconds) {
    enum class Kept { Gone, Session, For, Longest };
    struct Case {
        const char* maxAge;
        Kept kept;
        qint64 seconds;
    };
    const Case cases[] = {
        {"Max-Age=-9223372036854775809", Kept::Gone, 0},
        {"Max-Age=-99999999999999999999999", Kept::Gone, 0},
        {"Max-Age=-2147483649", Kept::Gone, 0},
        {"Max-Age=-1", Kept::Gone, 0},
        {"Max-Age=0", Kept::Gone, 0},
        {"Max-Age=000", Kept::Gone, 0},
        {"Max-Age=60", Kept::For, 60},
        {"Max-Age=3000000000", Kept::For, 3000000000},
        {"Max-Age=9223372036854775807", Kept::Longest, 0},
        {"Max-Age=9223372036854775808", Kept::Longest, 0},
        {"Max-Age=x", Kept::Session, 0},
        {"Max-Age=6x", Kept::Session, 0},
        {"Max-Age=60; Max-Age=-1", Kept::Gone, 0},
        {"Max-Age=-1; Max-Age=60", Kept::For, 60},
        {"Max-Age=60; Max-Age=oops", Kept::For, 60},
        {"Expires=Wed, 21 Oct 2099 07:28:00 GMT; Max-Age=-1", Kept::Gone, 0},
    };
    for (const Case& c : cases) {
        const QDateTime before = QDateTime::currentDateTimeUtc();
        answerThenAsk({"age=1; Path=/", "age=2; Path=/; " + QByteArray(c.maxAge)});
        std::optional<QNetworkCookie> held;
        for (const QNetworkCookie& cookie : ContextWorld::app().cookieJar().cookiesForUrl(mServer.url()))
            if (cookie.name() == "age")
                held = cookie;
        const QByteArray sent = mServer.received.back().header("Cookie");
        switch (c.kept) {
        case Kept::Gone:
            EXPECT_FALSE(held) << c.maxAge;
            EXPECT_FALSE(sent.contains("age=")) << c.maxAge;
            break;
        case Kept::Session:
            ASSERT_TRUE(held) << c.maxAge;
            EXPECT_TRUE(held->isSessionCookie()) << c.maxAge;
            break;
        case Kept::For:
            ASSERT_TRUE(held) << c.maxAge;
            EXPECT_GE(held->expirationDate(), before.addSecs(c.seconds)) << c.maxAge;
            EXPECT_LE(held->expirationDate(), QDateTime::currentDateTimeUtc().addSecs(c.seconds)) << c.maxAge;
            EXPECT_EQ(sent, QByteArray("age=2")) << c.maxAge;
            break;
        case Kept::Longest:
            ASSERT_TRUE(held) << c.maxAge;
            EXPECT_EQ(held->expirationDate().date().year(), 9999) << c.maxAge;
            break;
        }
    }
}

} // namespace
} // namespace jex
