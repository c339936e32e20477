// An https request through an HTTP proxy goes through the proxy's tunnel, asked for by CONNECT
// to the server's name: the proxy's call for credentials is answered with those of its setting,
// else with the user's, and those it took go with the next CONNECT from the start; a refusal
// says what the proxy answered. The proxy is a loopback server that never opens the tunnel.

#include "http_transport_fixture.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/credentials_prompt.h>

#include <gtest/gtest.h>

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>

namespace jex {
namespace {

using test::HttpAnswer;
using test::HttpExchange;
using test::HttpTransportTest;
using test::LoopbackHttpServer;

// Proxies by scheme, as a system's settings give them: one for "http", another for "https".
class ProxiesByScheme final : public QNetworkProxyFactory {
public:
    ProxiesByScheme(QNetworkProxy http, QNetworkProxy https) : mHttp(std::move(http)), mHttps(std::move(https)) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return {query.protocolTag() == QLatin1String("https") ? mHttps : mHttp};
    }

private:
    QNetworkProxy mHttp;
    QNetworkProxy mHttps;
};

class HttpTunnelTest : public HttpTransportTest {
protected:
    ~HttpTunnelTest() override {
        QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
        ResourceLoader::SetupNoProxySettings();
        credentials_prompt::install(mPrompt);
    }
    void useProxy(const QString& user, const QString& password) {
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), mProxy.serverPort(), user, password));
    }
    QString failureOf(const char* url) {
        loader::Request request{QUrl(QLatin1String(url))};
        request.setTimeout(20);
        const auto [catalogued, text] = failure([&] { load(std::move(request)); },
                                                exceptions::SYS::is_ResourceLoading_CommunicationError);
        EXPECT_TRUE(catalogued) << text.toStdString();
        return text;
    }
    QString refusal(int error, const char* answer) const {
        return QStringLiteral("(http request failed [%1] the HTTP proxy 127.0.0.1:%2 did not connect to "
                              "origin.invalid:8443: it answered %3)")
            .arg(error)
            .arg(mProxy.serverPort())
            .arg(QLatin1String(answer));
    }

    // It takes "pu:pw" and then refuses the way all the same.
    LoopbackHttpServer mProxy{[](const HttpExchange& e) {
        if (e.header("Proxy-Authorization") != "Basic " + QByteArray("pu:pw").toBase64())
            return HttpAnswer{407, {{"Proxy-Authenticate", "Basic realm=\"tunnels\""}}, "who are you"};
        return HttpAnswer{403, {}, "not there"};
    }};
    QStringList mPrompted;
    credentials_prompt::Prompt mPrompt = credentials_prompt::install(
        [this](const QString& site, bool proxy, QString& user, QString& password) {
            mPrompted << site + (proxy ? QStringLiteral(" proxy") : QString());
            user = QStringLiteral("pu");
            password = QStringLiteral("pw");
            return true;
        });
};

TEST_F(HttpTunnelTest, TheTunnelsCallForCredentialsIsAnsweredAndItsRefusalSaysWhatItAnswered) {
    useProxy(QStringLiteral("pu"), QStringLiteral("pw"));
    const char* url = "https://origin.invalid:8443/page";
    EXPECT_TRUE(failureOf(url).contains(refusal(QNetworkReply::ProxyConnectionRefusedError, "403 Status")));
    ASSERT_EQ(mProxy.received.size(), 2u);
    for (const HttpExchange& e : mProxy.received) {
        EXPECT_EQ(e.method, QByteArray("CONNECT"));
        EXPECT_EQ(e.target, QByteArray("origin.invalid:8443"));
        EXPECT_EQ(e.header("Host"), QByteArray("origin.invalid:8443"));
    }
    EXPECT_FALSE(mProxy.received.front().hasHeader("Proxy-Authorization"));

    // The credentials it took go with the next CONNECT at once.
    failureOf(url);
    ASSERT_EQ(mProxy.received.size(), 3u);
    EXPECT_TRUE(mProxy.received.back().hasHeader("Proxy-Authorization"));
    EXPECT_TRUE(mPrompted.isEmpty());
}

TEST_F(HttpTunnelTest, CredentialsTheProxyRefusesAreAskedForAndACallNobodyAnswersStands) {
    const credentials_prompt::Prompt answering = credentials_prompt::install(
        [this](const QString& site, bool proxy, QString&, QString&) {
            mPrompted << site + (proxy ? QStringLiteral(" proxy") : QString());
            return false;
        });
    useProxy(QStringLiteral("pu"), QStringLiteral("wrong"));
    EXPECT_TRUE(failureOf("https://origin.invalid:8443/").contains(
        refusal(QNetworkReply::ProxyAuthenticationRequiredError, "407 Status")));
    EXPECT_EQ(mProxy.received.size(), 2u);

    credentials_prompt::install(answering);
    EXPECT_TRUE(failureOf("https://origin.invalid:8443/").contains(
        refusal(QNetworkReply::ProxyConnectionRefusedError, "403 Status")));
    EXPECT_EQ(mProxy.received.size(), 5u);
    const QString site = QStringLiteral("127.0.0.1:%1 proxy").arg(mProxy.serverPort());
    EXPECT_EQ(mPrompted, (QStringList{site, site}));
}

// A server's name that is no ASCII goes to the proxy as DNS knows it, its ASCII form, in CONNECT
// and its Host field as in the answer to the call for credentials.
TEST_F(HttpTunnelTest, TheTunnelNamesTheServerInTheAsciiFormOfItsName) {
    useProxy(QStringLiteral("pu"), QStringLiteral("pw"));
    loader::Request request{QUrl(QStringLiteral("https://b\u00fccher.de:8443/page"))};
    request.setTimeout(20);
    failure([&] { load(std::move(request)); }, exceptions::SYS::is_ResourceLoading_CommunicationError);
    ASSERT_EQ(mProxy.received.size(), 2u);
    for (const HttpExchange& e : mProxy.received) {
        EXPECT_EQ(e.target, QByteArray("xn--bcher-kva.de:8443"));
        EXPECT_EQ(e.header("Host"), QByteArray("xn--bcher-kva.de:8443"));
    }
    EXPECT_TRUE(mProxy.received.back().hasHeader("Proxy-Authorization"));
}

// The credentials one proxy took go to that proxy alone: a redirect whose target takes the way
// of another proxy opens its tunnel without them, and they are not remembered for it.
TEST_F(HttpTunnelTest, AHopThroughAnotherProxyCarriesNoneOfTheFirstProxysCredentials) {
    const QByteArray taken = "Basic " + QByteArray("pu:pw").toBase64();
    LoopbackHttpServer first([&taken](const HttpExchange& e) {
        if (e.header("Proxy-Authorization") != taken)
            return HttpAnswer{407, {{"Proxy-Authenticate", "Basic realm=\"first\""}}, "who are you"};
        return HttpAnswer{302, {{"Location", "https://origin.invalid:8443/next"}}, ""};
    });
    QNetworkProxyFactory::setApplicationProxyFactory(new ProxiesByScheme(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), first.serverPort(), QStringLiteral("pu"),
                      QStringLiteral("pw")),
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), mProxy.serverPort())));
    // The prompt names no credentials: the second proxy's call stands.
    const credentials_prompt::Prompt answering =
        credentials_prompt::install([this](const QString& site, bool proxy, QString&, QString&) {
            mPrompted << site + (proxy ? QStringLiteral(" proxy") : QString());
            return false;
        });
    for (int i = 0; i < 2; ++i) {
        loader::Request request{QUrl(QStringLiteral("http://origin.invalid:8080/page"))};
        request.setTimeout(20);
        failure([&] { load(std::move(request)); }, exceptions::SYS::is_ResourceLoading_CommunicationError);
    }
    credentials_prompt::install(answering);
    ASSERT_FALSE(mProxy.received.empty());
    for (const HttpExchange& e : mProxy.received) {
        EXPECT_EQ(e.target, QByteArray("origin.invalid:8443"));
        EXPECT_FALSE(e.hasHeader("Proxy-Authorization")) << e.header("Proxy-Authorization").constData();
    }
}

} // namespace
} // namespace jex
