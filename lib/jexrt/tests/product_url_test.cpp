#include <jexrt/runtime/product_url.h>

#include <gtest/gtest.h>

using namespace jex;

namespace {

TEST(ProductUrl, Commands) {
    EXPECT_TRUE(product_url::isSupportedCommand(QStringLiteral("login")));
    EXPECT_TRUE(product_url::isSupportedCommand(QStringLiteral("postmessage")));
    EXPECT_TRUE(product_url::isSupportedCommand(QStringLiteral("showforeground")));
    EXPECT_FALSE(product_url::isSupportedCommand(QStringLiteral("Login")));
    EXPECT_FALSE(product_url::isSupportedCommand(QStringLiteral("run")));
    EXPECT_FALSE(product_url::isSupportedCommand(QString()));
}

TEST(ProductUrl, LoginTargetKeepsOnlyTheApplicationsItems) {
    struct Case {
        const char* productUrl;
        const char* target; // empty: nothing to open
    };
    const Case cases[] = {
        {"norvane://login?url=http%3A%2F%2Fapp.example%2Fa.jex%3Fold%3D1&target=window&user=bob",
         "http://app.example/a.jex?user=bob"},
        {"norvane://login?url=http%3A%2F%2Fapp.example%2Fa.jex", "http://app.example/a.jex"},
        // A link must not reroute the process's traffic or switch on its log files.
        {"norvane://login?url=http%3A%2F%2Fapp.example%2Fa.jex&proxy=evil.example%3A8080&loglevel=1&x=2",
         "http://app.example/a.jex?x=2"},
        {"norvane://login?target=tab", ""},
        {"norvane://login?url=http%3A%2F%2F%5B%3A%3A1&x=1", ""},
        {"norvane://showforeground", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(product_url::loginTarget(QUrl(QString::fromLatin1(c.productUrl))).toString(QUrl::FullyEncoded),
                  QString::fromLatin1(c.target))
            << c.productUrl;
}

} // namespace
