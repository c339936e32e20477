// The answers to a server's call for credentials: which challenge of a field is answered, and
// the Basic and Digest answers as the RFCs' own examples give them.

#include "../net/src/http_authentication.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <optional>

namespace jex::loader::http_authentication {
namespace {

TEST(HttpAuthentication, DigestIsAnsweredBeforeBasicAndOnlyWhatCanBeAnsweredIs) {
    struct Case {
        const char* name;
        QByteArray field;
        std::optional<Challenge::Scheme> scheme; // none: nothing is answered
        QByteArray realm;
    };
    const Case cases[] = {
        {"Basic alone", "Basic realm=\"shop\"", Challenge::Scheme::Basic, "shop"},
        {"Digest after Basic", "Basic realm=\"b\", Digest realm=\"d\", nonce=\"n\"", Challenge::Scheme::Digest, "d"},
        {"an unknown scheme with quoted commas first",
         "Newauth realm=\"apps\", type=1, title=\"Login to \\\"apps\\\", now\", Basic realm=\"simple\"",
         Challenge::Scheme::Basic, "simple"},
        {"Digest of an unknown algorithm", "Digest realm=\"d\", nonce=\"n\", algorithm=SHA-512-256, Basic realm=\"b\"",
         Challenge::Scheme::Basic, "b"},
        {"Digest protecting the body only", "Digest realm=\"d\", nonce=\"n\", qop=\"auth-int\"", std::nullopt, ""},
        {"Digest without a nonce", "Digest realm=\"d\"", std::nullopt, ""},
        {"only schemes not answered here", "Negotiate, NTLM", std::nullopt, ""},
        {"nothing", "", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<Challenge> chosen = strongest(c.field);
        ASSERT_EQ(chosen.has_value(), c.scheme.has_value()) << c.name;
        if (!chosen)
            continue;
        EXPECT_EQ(chosen->scheme, *c.scheme) << c.name;
        EXPECT_EQ(chosen->realm(), c.realm) << c.name;
    }
}

TEST(HttpAuthentication, BasicSendsTheUserAndPasswordEncoded) {
    const std::optional<Challenge> basic = strongest("Basic realm=\"WallyWorld\"");
    ASSERT_TRUE(basic);
    EXPECT_EQ(answer(*basic, QStringLiteral("Aladdin"), QStringLiteral("open sesame"), "GET", "/", "unused"),
              QByteArray("Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="));
    // A challenge that asks for UTF-8 gets it; otherwise Latin-1, as servers long took it.
    const std::optional<Challenge> utf8 = strongest("Basic realm=\"foo\", charset=\"UTF-8\"");
    ASSERT_TRUE(utf8);
    EXPECT_EQ(answer(*utf8, QStringLiteral("test"), QStringLiteral("123\u00a3"), "GET", "/", "unused"),
              QByteArray("Basic dGVzdDoxMjPCow=="));
    EXPECT_EQ(answer(*basic, QStringLiteral("test"), QStringLiteral("123\u00a3"), "GET", "/", "unused"),
              QByteArray("Basic dGVzdDoxMjOj"));
    // Latin-1 cannot write a character outside it: the user and the password then go as UTF-8.
    EXPECT_EQ(answer(*basic, QStringLiteral("\u00e9t\u00e9"), QStringLiteral("\u20ac"), "GET", "/", "unused"),
              "Basic " + QStringLiteral("\u00e9t\u00e9:\u20ac").toUtf8().toBase64());
    const std::optional<Challenge> digest = strongest("Digest realm=\"r\", nonce=\"n\"");
    ASSERT_TRUE(digest);
    const QByteArray secret = QCryptographicHash::hash(QStringLiteral("\u00e9t\u00e9:r:\u20ac").toUtf8(),
                                                       QCryptographicHash::Md5)
                                  .toHex();
    const QByteArray request = QCryptographicHash::hash("GET:/", QCryptographicHash::Md5).toHex();
    const QByteArray value = answer(*digest, QStringLiteral("\u00e9t\u00e9"), QStringLiteral("\u20ac"), "GET", "/", "c");
    EXPECT_TRUE(value.startsWith("Digest username=\"" + QStringLiteral("\u00e9t\u00e9").toUtf8() + "\"")) << value.constData();
    EXPECT_TRUE(value.contains("response=\"" + QCryptographicHash::hash(secret + ":n:" + request, QCryptographicHash::Md5).toHex() + "\""))
        << value.constData();
}

TEST(HttpAuthentication, DigestAnswersAsTheRfcsExamples) {
    struct Case {
        const char* name;
        QByteArray challenge;
        QString password;
        QByteArray clientNonce;
        QByteArray response;
    };
    const Case cases[] = {
        {"MD5 with qop",
         "Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
         "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"",
         QStringLiteral("Circle Of Life"), "0a4f113b", "6629fae49393a05397450978507c4ef1"},
        {"SHA-256 with qop",
         "Digest realm=\"http-auth@example.org\", qop=\"auth, auth-int\", algorithm=SHA-256, "
         "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"",
         QStringLiteral("Circle of Life"), "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ",
         "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"},
    };
    for (const Case& c : cases) {
        const std::optional<Challenge> digest = strongest(c.challenge);
        ASSERT_TRUE(digest) << c.name;
        const QByteArray value =
            answer(*digest, QStringLiteral("Mufasa"), c.password, "GET", "/dir/index.html", c.clientNonce);
        EXPECT_TRUE(value.startsWith("Digest username=\"Mufasa\", ")) << c.name << ": " << value.constData();
        EXPECT_TRUE(value.contains("response=\"" + c.response + "\"")) << c.name << ": " << value.constData();
        EXPECT_TRUE(value.contains("uri=\"/dir/index.html\"")) << c.name;
        EXPECT_TRUE(value.contains("qop=auth, nc=00000001, cnonce=\"" + c.clientNonce + "\"")) << c.name;
        EXPECT_TRUE(value.contains("opaque=\"" + digest->params.value("opaque") + "\"")) << c.name;
    }
}

// A server that offers to take the user name hashed (userhash=true) gets H(user:realm) in its
// place, said so; the response is made from the user name itself, as before.
TEST(HttpAuthentication, TheUserNameGoesHashedWhereTheServerOffersToTakeItSo) {
    const QByteArray challenge = "Digest realm=\"http-auth@example.org\", qop=\"auth\", algorithm=SHA-256, "
                                 "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", "
                                 "opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"";
    const QByteArray hashed =
        QCryptographicHash::hash("Mufasa:http-auth@example.org", QCryptographicHash::Sha256).toHex();
    const struct {
        const char* offer;
        QByteArray username;
    } cases[] = {{", userhash=true", hashed}, {", userhash=\"TRUE\"", hashed}, {", userhash=false", "Mufasa"}, {"", "Mufasa"}};
    for (const auto& c : cases) {
        const std::optional<Challenge> digest = strongest(challenge + c.offer);
        ASSERT_TRUE(digest) << c.offer;
        const QByteArray value = answer(*digest, QStringLiteral("Mufasa"), QStringLiteral("Circle of Life"), "GET",
                                        "/dir/index.html", "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ");
        EXPECT_TRUE(value.startsWith("Digest username=\"" + c.username + "\", ")) << c.offer << ": " << value.constData();
        EXPECT_EQ(value.endsWith(", userhash=true"), c.username == hashed) << c.offer << ": " << value.constData();
        EXPECT_TRUE(value.contains("response=\"753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1\""))
            << c.offer << ": " << value.constData();
    }
}

} // namespace
} // namespace jex::loader::http_authentication
