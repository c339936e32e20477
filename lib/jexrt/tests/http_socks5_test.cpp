// Requests through a SOCKS5 proxy: the way to the server is opened by its name, plain or TLS
// through it, and a refusal of the proxy, of its connection or of the credentials says what
// the proxy answered. The proxy is Python's (data/proxy/hostile_proxy.py), one that does its
// job: it opens the way to the port named on this machine, whatever the host (Qt sends no
// request for a loopback address through a proxy, so the tests name other hosts), unless it is
// told to refuse.

#include "hostile_proxy.h"
#include "http_transport_fixture.h"
#include "support/refusing_port.h"
#include "tls_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/credentials_prompt.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTemporaryDir>

namespace jex {
namespace {

using test::HttpAnswer;
using test::HttpExchange;
using test::HttpTransportTest;
using test::LoopbackHttpServer;

class HttpSocks5Test : public HttpTransportTest {
protected:
    ~HttpSocks5Test() override {
        ResourceLoader::SetupNoProxySettings();
        credentials_prompt::install(mPrompt);
    }

    // Starts the proxy that answers CONNECT with the reply code (0: opens the way) and asks for
    // the credentials "user:password" (none: ""), and makes it every request's; false when it
    // did not start.
    bool startProxy(int reply, const char* wanted, const QString& user = QString(), const QString& password = QString()) {
        if (!mProxy.start("socks5", "relay", {QString::number(reply), QLatin1String(wanted)}))
            return false;
        mPort = mProxy.port();
        useProxy(mPort, user, password);
        return true;
    }
    static void useProxy(quint16 port, const QString& user = QString(), const QString& password = QString()) {
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), port, user, password));
    }
    // Whether the proxy was asked for the way to the server's name and the port.
    bool asked(quint16 port) { return mProxy.asked().contains(QStringLiteral("CONNECT origin.invalid %1").arg(port)); }
    // The text of the load's failure; "<no failure>" when it was answered.
    QString failureOf(const QUrl& url) {
        loader::Request request(url);
        request.setTimeout(20);
        const auto [catalogued, text] = failure([&] { load(std::move(request)); },
                                                exceptions::SYS::is_ResourceLoading_CommunicationError);
        EXPECT_TRUE(catalogued) << text.toStdString();
        return text;
    }
    QString proxyName() const { return QStringLiteral("127.0.0.1:%1").arg(mPort); }
    // Answers the proxy's call for credentials with these, counting the calls.
    void answerPrompt(const QString& user, const QString& password) {
        credentials_prompt::install([this, user, password](const QString& site, bool proxy, QString& u, QString& p) {
            mPrompted << site + (proxy ? QStringLiteral(" proxy") : QString());
            u = user;
            p = password;
            return !user.isEmpty();
        });
    }

    test::HostileProxy mProxy;
    quint16 mPort = 0;
    QStringList mPrompted;
    credentials_prompt::Prompt mPrompt = credentials_prompt::install({});
    // Each way through the proxy is opened anew: the server keeps no connection.
    LoopbackHttpServer mServer{
        [](const HttpExchange& e) { return HttpAnswer{200, {{"Connection", "close"}}, "through " + e.target}; }};
};

TEST_F(HttpSocks5Test, TheWayGoesToTheServersNameAndCarriesPlainAndTlsExchanges) {
    ASSERT_TRUE(startProxy(0, ""));
    loader::Request byName(QUrl(QStringLiteral("http://origin.invalid:%1/page").arg(mServer.serverPort())));
    byName.setTimeout(20);
    const loader::Response plain = load(std::move(byName));
    EXPECT_EQ(plain.statusCode(), 200);
    EXPECT_EQ(*plain.body(), QByteArray("through /page"));
    EXPECT_TRUE(asked(mServer.serverPort()));

    // The server's certificate is checked against the server's name, not the proxy's.
    const test::TlsIdentity identity = test::makeIdentity({"origin.invalid", "DNS:origin.invalid"});
    LoopbackHttpServer secure([](const HttpExchange&) { return HttpAnswer{200, {}, "secret"}; });
    secure.useTls(identity.qtCertificate(), identity.qtKey());
    ASSERT_TRUE(mActor.context().property().set(ContextProperty::Level::PerActorDefault,
                                                test::key(u"security.network.self_signed_certificate"),
                                                Primitive::True()));
    loader::Request overTls(QUrl(QStringLiteral("https://origin.invalid:%1/s").arg(secure.serverPort())));
    overTls.setTimeout(20);
    const loader::Response tls = load(std::move(overTls));
    EXPECT_EQ(tls.statusCode(), 200);
    EXPECT_EQ(*tls.body(), QByteArray("secret"));
    EXPECT_TRUE(asked(secure.serverPort()));
}

// The proxy's refusal to open the way is told in its own terms, whether the server is named by
// its name or its address.
TEST_F(HttpSocks5Test, ARefusalOfTheProxySaysWhatItAnswered) {
    struct Case {
        int reply;
        const char* host;
        QNetworkReply::NetworkError error;
        const char* words;
    };
    const Case cases[] = {
        {1, "origin.invalid", QNetworkReply::UnknownProxyError, "general SOCKS server failure (reply 1)"},
        {2, "origin.invalid", QNetworkReply::UnknownProxyError, "connection not allowed by ruleset (reply 2)"},
        {4, "192.0.2.1", QNetworkReply::UnknownNetworkError, "host unreachable (reply 4)"},
        {5, "origin.invalid", QNetworkReply::ConnectionRefusedError, "connection refused (reply 5)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(startProxy(c.reply, "")) << c.reply;
        const QString target = QStringLiteral("%1:%2").arg(QLatin1String(c.host)).arg(mServer.serverPort());
        const QString text = failureOf(QUrl(QStringLiteral("http://%1/").arg(target)));
        EXPECT_TRUE(text.contains(QStringLiteral("(http request failed [%1] the SOCKS5 proxy %2 did not connect to %3: %4)")
                                      .arg(int(c.error))
                                      .arg(proxyName(), target, QLatin1String(c.words))))
            << text.toStdString();
        mProxy.stop();
    }
    EXPECT_TRUE(mServer.received.empty());
}

// Credentials of the proxy's settings go first; refused, or missing, they are asked for, and the
// refusal says what the proxy answered when none are given.
TEST_F(HttpSocks5Test, TheProxysCredentialsAreAskedForWhenRefusedAndTheRefusalSaysSo) {
    ASSERT_TRUE(startProxy(0, "pu:pw", QStringLiteral("pu"), QStringLiteral("pw")));
    const QUrl page(QStringLiteral("http://origin.invalid:%1/page").arg(mServer.serverPort()));
    EXPECT_EQ(load(loader::Request(page)).statusCode(), 200);

    useProxy(mPort, QStringLiteral("pu"), QStringLiteral("wrong"));
    answerPrompt(QString(), QString());
    EXPECT_TRUE(failureOf(page).contains(
        QStringLiteral("(http request failed [%1] the SOCKS5 proxy %2 refused the user name and password (status 1))")
            .arg(int(QNetworkReply::ProxyAuthenticationRequiredError))
            .arg(proxyName())));
    useProxy(mPort);
    EXPECT_TRUE(failureOf(page).contains(
        QStringLiteral("(http request failed [%1] the SOCKS5 proxy %2 asks for a user name and password, and none was "
                       "given)")
            .arg(int(QNetworkReply::ProxyAuthenticationRequiredError))
            .arg(proxyName())));
    EXPECT_EQ(mPrompted, (QStringList{proxyName() + QStringLiteral(" proxy"), proxyName() + QStringLiteral(" proxy")}));

    // The user's answer opens the way; one the proxy refuses again stands refused.
    mPrompted.clear();
    answerPrompt(QStringLiteral("pu"), QStringLiteral("pw"));
    const loader::Response answered = load(loader::Request(page));
    EXPECT_EQ(answered.statusCode(), 200);
    EXPECT_EQ(*answered.body(), QByteArray("through /page"));
    EXPECT_EQ(mPrompted.size(), 1);
    useProxy(mPort, QStringLiteral("pu"), QStringLiteral("wrong"));
    answerPrompt(QStringLiteral("pu"), QStringLiteral("wrong"));
    EXPECT_TRUE(failureOf(page).contains(QStringLiteral("refused the user name and password (status 1))")));
}

// The login that the user gave a SOCKS5 proxy is offered first on every later way through it,
// by every actor of the process, until the proxy refuses it: then the user is asked again.
TEST_F(HttpSocks5Test, TheLoginTheUserGaveTheProxyGoesFirstUntilItIsRefused) {
    QTemporaryDir folder;
    QFile login(folder.filePath(QStringLiteral("login")));
    const auto wantLogin = [&login](const char* credentials) {
        ASSERT_TRUE(login.open(QIODevice::WriteOnly | QIODevice::Truncate));
        login.write(credentials);
        login.close();
    };
    wantLogin("pu:pw");
    ASSERT_TRUE(mProxy.start("socks5", "relay", {QStringLiteral("0"), QLatin1Char('@') + login.fileName()}));
    mPort = mProxy.port();
    useProxy(mPort);
    const QUrl page(QStringLiteral("http://origin.invalid:%1/page").arg(mServer.serverPort()));
    answerPrompt(QStringLiteral("pu"), QStringLiteral("pw"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(load(loader::Request(page)).statusCode(), 200) << i;
    {
        test::ShellActor other;
        ActorContextScope scope(other.context().enter());
        other.context().setup();
        EXPECT_EQ(other.context().resourceLoader().load(loader::Request(page)).statusCode(), 200);
        other.context().dispose();
    }
    EXPECT_EQ(mPrompted.size(), 1);

    wantLogin("pu:new");
    answerPrompt(QStringLiteral("pu"), QStringLiteral("new"));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(load(loader::Request(page)).statusCode(), 200) << i;
    EXPECT_EQ(mPrompted.size(), 2);
}

// A login is the proxy's that took it: another proxy that asks for the same is asked for it by
// the user, and each then gets its own first, whichever way went last.
TEST_F(HttpSocks5Test, ALoginGoesOnlyToTheProxyThatTookIt) {
    ASSERT_TRUE(startProxy(0, "pu:pw"));
    test::HostileProxy second;
    ASSERT_TRUE(second.start("socks5", "relay", {QStringLiteral("0"), QStringLiteral("pu:pw")}));
    const QUrl page(QStringLiteral("http://origin.invalid:%1/page").arg(mServer.serverPort()));
    answerPrompt(QStringLiteral("pu"), QStringLiteral("pw"));
    for (const quint16 port : {mPort, second.port(), mPort, second.port(), mPort}) {
        useProxy(port);
        EXPECT_EQ(load(loader::Request(page)).statusCode(), 200) << port;
    }
    EXPECT_EQ(mPrompted.size(), 2) << mPrompted.join(QLatin1Char('\n')).toStdString();
    // A proxy that is gone keeps the login it took: the way fails by its own words, and the one
    // that is there goes on taking its own.
    mProxy.stop();
    useProxy(mPort);
    const QString gone = failureOf(page);
    EXPECT_TRUE(gone.contains(QStringLiteral("%1 refused the connection").arg(proxyName()))) << gone.toStdString();
    useProxy(second.port());
    EXPECT_EQ(load(loader::Request(page)).statusCode(), 200);
    EXPECT_EQ(mPrompted.size(), 2);
}

TEST_F(HttpSocks5Test, AProxyThatIsNotThereIsNamed) {
    const test::RefusingPort refusing;
    mPort = refusing.port();
    useProxy(mPort);
    EXPECT_TRUE(failureOf(QUrl(QStringLiteral("http://origin.invalid:%1/").arg(mServer.serverPort())))
                    .contains(QStringLiteral("(http request failed [%1] the SOCKS5 proxy %2 refused the connection)")
                                  .arg(int(QNetworkReply::ProxyConnectionRefusedError))
                                  .arg(proxyName())));
}

} // namespace
} // namespace jex
