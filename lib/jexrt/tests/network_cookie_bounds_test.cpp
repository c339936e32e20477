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
#include <QHostAddress>
#include <QNetworkCookie>

#include <algorithm>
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

// A Domain that many sites share is no site's: a name of one label ("corp", "localhost"), as
// an intranet's hosts all end in, and the suffixes of the table ("com", "co.uk") are refused
// with a W line; a server whose own name that is keeps the cookie for itself alone.
TEST(CookieDomains, ADomainThatManySitesShareIsRefused) {
    JEXNetworkCookieJar jar;
    test::LogRecorder log;
    const struct {
        const char* domain;
        const char* from;
    } shared[] = {
        {"corp", "http://a.corp/"},         {".lan", "http://a.lan/"},      {"internal", "http://x.y.internal/"},
        {"example", "http://a.example/"},   {"localhost", "http://x.localhost/"}, {"com", "http://a.com/"},
        {"co.uk", "http://a.b.co.uk/"},       {"corp.", "http://a.corp./"},   {"com.", "http://a.com./"},
        {".co.uk.", "http://a.b.co.uk./"},
    };
    for (const auto& c : shared) {
        const QByteArray field = QByteArray("t=1; Domain=") + c.domain;
        EXPECT_FALSE(set(jar, field.constData(), c.from)) << c.domain;
        EXPECT_TRUE(log.has(LogLevel::Warning,
                            QStringLiteral("HTTP answer : cookie 't' from %1 is refused: it names the Domain %2, a "
                                           "public suffix that the servers of many sites share, and a server sets "
                                           "cookies for its own site alone")
                                .arg(QString::fromLatin1(c.from).chopped(1), QLatin1String(c.domain))))
            << c.domain;
    }
    EXPECT_TRUE(set(jar, "own=1; Domain=corp", "http://corp/"));
    EXPECT_TRUE(set(jar, "hostonly=1", "http://a.corp/"));
    EXPECT_TRUE(set(jar, "site=1; Domain=b.co.uk", "http://a.b.co.uk/"));
    EXPECT_EQ(names(jar.cookiesForUrl(url("http://corp/"))), QStringList{"own"});
    EXPECT_EQ(names(jar.cookiesForUrl(url("http://a.corp/"))), QStringList{"hostonly"});
    for (const char* other : {"http://b.corp/", "http://x.y.corp/", "http://b.lan/", "http://b.example/", "http://b.com/",
                              "http://b.corp./", "http://b.com./", "http://c.co.uk./"})
        EXPECT_TRUE(jar.cookiesForUrl(url(other)).isEmpty()) << other;
    EXPECT_EQ(names(jar.cookiesForUrl(url("http://c.b.co.uk/"))), QStringList{"site"});
}

// The bound of a site holds the cookies of all its names, counted by its registrable domain
// (a name that no rule of the suffix table knows by its last two labels; a name with a trailing
// dot is the same name), so that the names of one site together keep no more than one name would.
TEST(CookieBounds, ASitesBoundHoldsTheCookiesOfAllItsNames) {
    LaidOutJar jar;
    test::LogRecorder log;
    for (int i = 0; i < 180; ++i)
        ASSERT_TRUE(jar.insertCookie(sized("a" + QByteArray::number(i), 1, "a.example.co.uk")));
    ASSERT_TRUE(jar.insertCookie(sized("other", 1, "other.co.uk")));
    ASSERT_TRUE(jar.insertCookie(sized("b", 1, ".b.example.co.uk")));
    ASSERT_TRUE(jar.insertCookie(sized("sub", 1, "x.y.test")));
    for (int i = 0; i < 180; ++i)
        ASSERT_TRUE(jar.insertCookie(
            sized("c" + QByteArray::number(i), 1, "h" + QByteArray::number(i) + (i % 2 ? ".y.test." : ".Y.test"))));
    const QStringList kept = names(jar.allCookies());
    EXPECT_EQ(kept.size(), 361);
    EXPECT_FALSE(kept.contains(QStringLiteral("a0")));
    EXPECT_TRUE(kept.contains(QStringLiteral("other")));
    EXPECT_FALSE(kept.contains(QStringLiteral("sub")));
    EXPECT_TRUE(log.has(LogLevel::Warning, QStringLiteral("HTTP cookies : cookie 'a0' of a.example.co.uk/ is dropped, "
                                                          "the oldest of example.co.uk, which keeps at most 180 cookies")));
    EXPECT_TRUE(log.has(LogLevel::Warning, QStringLiteral("HTTP cookies : cookie 'sub' of x.y.test/ is dropped, the "
                                                          "oldest of y.test, which keeps at most 180 cookies")));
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

// The names below localhost reach the test's server on this machine, each a server of its own
// to the jar; their cookies are gone after each test.
class CookieSitesTest : public CookieRoadTest {
protected:
    ~CookieSitesTest() override {
        JEXNetworkCookieJar& jar = ContextWorld::app().cookieJar();
        for (const QUrl& visited : mVisited)
            for (const QNetworkCookie& held : jar.cookiesForUrl(visited))
                jar.deleteCookie(held);
    }
    QUrl at(const QString& host, const QByteArray& path) {
        const QUrl made(QStringLiteral("http://%1:%2").arg(host).arg(mSites.serverPort()) + QString::fromLatin1(path));
        mVisited << made;
        return made;
    }
    int get(const QUrl& address) {
        ActorContextScope scope(mActor.context().enter());
        return mActor.context().resourceLoader().load(address, loader::Verb::Get).statusCode();
    }
    QByteArray cookieSentTo(const QString& host) {
        EXPECT_EQ(get(at(host, "/ask")), 200);
        return mSites.received.back().header("Cookie");
    }

    QList<QUrl> mVisited;
    // "/hop/N" sets 180 cookies and sends on to hN+1's "/hop/N+1", up to "/hop/17"; "/login"
    // sets a session cookie; "/set" the fields of the test.
    LoopbackHttpServer mSites{[this](const HttpExchange& e) {
        HttpAnswer answer;
        if (e.target == "/set")
            for (const QByteArray& field : mFields)
                answer.headers.append({"Set-Cookie", field});
        if (e.target == "/login")
            answer.headers.append({"Set-Cookie", QByteArray("sid=1")});
        if (e.target.startsWith("/hop/")) {
            const int hop = e.target.mid(5).toInt();
            for (int i = 0; i < 180; ++i)
                answer.headers.append({"Set-Cookie", "c" + QByteArray::number(i) + "=1; Path=/"});
            if (hop < 17) {
                answer.status = 302;
                const QUrl next = at(QStringLiteral("h%1.evil.localhost").arg(hop + 1, 2, 10, QLatin1Char('0')),
                                     "/hop/" + QByteArray::number(hop + 1));
                answer.headers.append({QByteArray("Location"), next.toEncoded()});
            }
        }
        return answer;
    }};
};

// One request that a site sends through 18 of its names, each answer setting 180 cookies,
// keeps 180 of that site's, and drops none of another site's.
TEST_F(CookieSitesTest, NoSitePushesAnotherSitesCookiesOutOfTheJar) {
    ASSERT_EQ(get(at(QStringLiteral("bank.localhost"), "/login")), 200);
    test::LogRecorder log;
    ASSERT_EQ(get(at(QStringLiteral("h00.evil.localhost"), "/hop/0")), 200);
    EXPECT_EQ(mSites.received.size(), 19u);
    for (int hop = 0; hop < 17; ++hop)
        at(QStringLiteral("h%1.evil.localhost").arg(hop, 2, 10, QLatin1Char('0')), "/");
    EXPECT_EQ(cookieSentTo(QStringLiteral("bank.localhost")), QByteArray("sid=1"));
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("of bank.localhost")).empty());
    EXPECT_TRUE(log.has(LogLevel::Warning, QStringLiteral("HTTP cookies : cookie 'c0' of h00.evil.localhost/ is "
                                                          "dropped, the oldest of evil.localhost, which keeps at most "
                                                          "180 cookies")));
    EXPECT_EQ(cookieSentTo(QStringLiteral("h17.evil.localhost")).count('='), 180);
    EXPECT_TRUE(cookieSentTo(QStringLiteral("h16.evil.localhost")).isEmpty());
}

// A one-label Domain, "localhost" among them, sets no cookie for every other server of this
// machine; the server's own cookie stays its own.
TEST_F(CookieSitesTest, AOneLabelDomainReachesNoOtherServer) {
    mFields = {"shared=1; Domain=localhost", "dotted=1; Domain=.localhost", "own=1"};
    test::LogRecorder log;
    ASSERT_EQ(get(at(QStringLiteral("x.localhost"), "/set")), 200);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("a public suffix")).size(), 2u);
    EXPECT_EQ(cookieSentTo(QStringLiteral("x.localhost")), QByteArray("own=1"));
    for (const char* other : {"localhost", "y.localhost", "a.b.localhost"})
        EXPECT_TRUE(cookieSentTo(QString::fromLatin1(other)).isEmpty()) << other;

    // A name with a trailing dot is the same name, and shares no more.
    mFields = {"trailing=1; Domain=localhost.", "own=2"};
    ASSERT_EQ(get(at(QStringLiteral("x.localhost."), "/set")), 200);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("a public suffix")).size(), 3u);
    EXPECT_EQ(cookieSentTo(QStringLiteral("x.localhost.")), QByteArray("own=2"));
    for (const char* other : {"localhost.", "y.localhost."})
        EXPECT_TRUE(cookieSentTo(QString::fromLatin1(other)).isEmpty()) << other;
}

// A server named by its IPv6 address keeps a cookie whose Domain is that address, however it
// is written, for itself alone, as one named by its IPv4 address does; another address's, or
// one that a name sets for an address, is refused with a W line.
TEST_F(CookieSitesTest, AnIpv6ServersCookieForItsOwnAddressIsItsAlone) {
    LoopbackHttpServer v6([this](const HttpExchange& e) {
        HttpAnswer answer;
        if (e.target == "/set")
            for (const QByteArray& field : mFields)
                answer.headers.append({"Set-Cookie", field});
        return answer;
    });
    v6.close();
    ASSERT_TRUE(v6.listen(QHostAddress::LocalHostIPv6, 0));
    const auto sorted = [](const QByteArray& field) {
        QList<QByteArray> cookies = field.split(';');
        for (QByteArray& c : cookies)
            c = c.trimmed();
        std::sort(cookies.begin(), cookies.end());
        return cookies.join(' ');
    };
    test::LogRecorder log;
    mFields = {"plain=1; Domain=::1", "bracketed=1; Domain=[::1]", "dotted=1; Domain=.::1",
               "long=1; Domain=0:0:0:0:0:0:0:1", "other=1; Domain=::2", "mapped=1; Domain=::ffff:127.0.0.1"};
    const QUrl own(QStringLiteral("http://[::1]:%1/set").arg(v6.serverPort()));
    mVisited << own;
    ASSERT_EQ(get(own), 200);
    ASSERT_EQ(get(own.resolved(QUrl(QStringLiteral("/ask")))), 200);
    EXPECT_EQ(sorted(v6.received.back().header("Cookie")), QByteArray("bracketed=1 dotted=1 long=1 plain=1"));
    EXPECT_TRUE(log.has(LogLevel::Warning, QStringLiteral("HTTP answer : cookie 'other' from http://[::1]:%1 is refused: "
                                                          "it names the Domain ::2, and a server named by its address "
                                                          "(::1) sets cookies for that address alone")
                                               .arg(v6.serverPort())));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("sets cookies for that address alone")).size(),
              2u);

    // 127.0.0.1 as IPv6 writes it is an address of its own.
    mFields = {"mapped=1; Domain=[::ffff:127.0.0.1]"};
    const QUrl mapped(QStringLiteral("http://[::ffff:127.0.0.1]:%1/set").arg(mSites.serverPort()));
    mVisited << mapped;
    ASSERT_EQ(get(mapped), 200);
    EXPECT_EQ(cookieSentTo(QStringLiteral("[::ffff:127.0.0.1]")), QByteArray("mapped=1"));
    EXPECT_TRUE(cookieSentTo(QStringLiteral("127.0.0.1")).isEmpty());

    mFields = {"v6=1; Domain=::1"};
    ASSERT_EQ(get(at(QStringLiteral("x.localhost"), "/set")), 200);
    EXPECT_TRUE(log.has(LogLevel::Warning, QStringLiteral("HTTP answer : cookie 'v6' from http://x.localhost:%1 is "
                                                          "refused: it names the Domain ::1, an address, and a server "
                                                          "named by a name sets no cookie for addresses")
                                               .arg(mSites.serverPort())));
}

} // namespace
} // namespace jex
