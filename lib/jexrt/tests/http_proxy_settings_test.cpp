// The proxies a user names, by -proxy or by the environment's variables, as every request takes
// them: an "https://" proxy is spoken to over TLS, its certificate checked as a server's before
// any credential goes (plain requests go to it whole, https ones through its tunnel, TLS inside
// TLS); all_proxy, https_proxy and no_proxy count as curl reads them; a form that is not spoken
// here refuses the requests it is for, with one W line, and never lets them go around it; and
// Qt's own connections (a script's TcpSocket and WebSocket) are told the same routes.

#include "context_support.h"
#include "hostile_proxy.h"
#include "loopback_http_server.h"
#include "support/log_capture.h"
#include "tls_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/loader_future.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <ostream>
#include <optional>
#include <string>

// QString in gtest's words: its text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace jex {
namespace {

using test::ContextWorld;
using test::HttpAnswer;
using test::HttpExchange;
using test::LoopbackHttpServer;
using test::ShellActor;
using test::TlsIdentity;

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

const char* const kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                       "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

class ProxySettingsTest : public ::testing::Test {
protected:
    ProxySettingsTest() {
        for (const char* name : kProxyVariables) {
            if (qEnvironmentVariableIsSet(name))
                mSaved[name] = qgetenv(name);
            qunsetenv(name);
        }
        boot(mActor);
        mProxyIdentity.writePem(mDir.filePath(QStringLiteral("proxy.pem")));
        QFile key(mDir.filePath(QStringLiteral("proxy.key")));
        key.open(QIODevice::WriteOnly);
        key.write(mProxyIdentity.qtKey().toPem());
        key.close();
        mTlsProxy.useTls(mDir.filePath(QStringLiteral("proxy.pem")), mDir.filePath(QStringLiteral("proxy.key")));
        mServer.useTls(mServerIdentity.qtCertificate(), mServerIdentity.qtKey());
    }
    ~ProxySettingsTest() override {
        end(mActor);
        for (const char* name : kProxyVariables)
            qunsetenv(name);
        for (const auto& [name, value] : mSaved)
            qputenv(name.c_str(), value);
        ResourceLoader::SetupNoProxySettings();
    }

    // The environment's proxies, as a start without -proxy takes them.
    void useEnvironment(const std::map<std::string, QString>& variables) {
        for (const auto& [name, value] : variables)
            qputenv(name.c_str(), value.toUtf8());
        ResourceLoader::SetupDefaultProxySettings();
    }

    // The actor's context set up, the proxies' and the servers' certificates forgiven (each is
    // its own issuer) unless `forgiving` is false.
    static void boot(ShellActor& actor, bool forgiving = true) {
        ActorContextScope scope(actor.context().enter());
        actor.context().setup();
        actor.context().property().set(ContextProperty::Level::PerActorDefault,
                                       qname_t::fromString(string_t(u"security.network.self_signed_certificate")),
                                       forgiving ? Primitive::True() : Primitive::False());
    }
    static void end(ShellActor& actor) {
        ActorContextScope scope(actor.context().enter());
        actor.context().dispose();
    }

    // The body of the answer to a GET, or the words of the failure ("[code] words").
    QString outcome(const QString& url) { return outcome(mActor, url); }
    static QString outcome(ShellActor& actor, const QString& url) {
        ActorContextScope scope(actor.context().enter());
        loader::Request request{QUrl(url)};
        request.setTimeout(10);
        try {
            const loader::Response response = actor.context().resourceLoader().load(std::move(request));
            if (response.statusCode() != 200)
                return QStringLiteral("status %1").arg(response.statusCode());
            return QString::fromUtf8(*response.body());
        } catch (const jex_exception& e) {
            if (!exceptions::SYS::is_ResourceLoading_CommunicationError(e))
                return QStringLiteral("not a communication error: ") + e.message().q_str();
            // "...(http request failed [N] words)"
            const QString text = e.message().q_str();
            return text.mid(text.indexOf(QLatin1String("failed [")) + 7).chopped(1);
        }
    }
    QString proxyUrl(const char* scheme, quint16 port, const char* userInfo = "") const {
        return QLatin1String(scheme) + QLatin1String("://") + QLatin1String(userInfo) + QLatin1String("127.0.0.1:") +
               QString::number(port);
    }
    // The https server's address, by a name only the proxies know.
    QString origin(const char* path = "/page") const {
        return QStringLiteral("https://origin.invalid:%1%2").arg(mServer.serverPort()).arg(QLatin1String(path));
    }

    std::map<std::string, QByteArray> mSaved;
    ShellActor mActor;
    QTemporaryDir mDir;
    const TlsIdentity mProxyIdentity = test::makeIdentity({"proxy", "IP:127.0.0.1"});
    const TlsIdentity mServerIdentity = test::makeIdentity({"origin.invalid", "DNS:origin.invalid"});
    test::HostileProxy mTlsProxy;
    test::HostileProxy mSocksProxy;
    test::HostileProxy mConnectProxy;
    LoopbackHttpServer mServer{[](const HttpExchange& e) {
        HttpAnswer answer;
        answer.body = "server " + e.target;
        if (e.target == "/large")
            answer.streamedBytes = 3 * 1024 * 1024;
        return answer;
    }};
};

// A plain request goes whole to an https:// proxy, over TLS: the proxy reads it, and its call
// for credentials is answered with those of the proxy's address, never sent in the clear.
TEST_F(ProxySettingsTest, APlainRequestGoesOverTlsToAnHttpsProxy) {
    LoopbackHttpServer proxy([](const HttpExchange& e) {
        if (e.header("Proxy-Authorization") != "Basic " + QByteArray("pu:pw").toBase64())
            return HttpAnswer{407, {{"Proxy-Authenticate", "Basic realm=\"proxy\""}}, "who are you"};
        return HttpAnswer{200, {}, "the proxy's answer"};
    });
    proxy.useTls(mProxyIdentity.qtCertificate(), mProxyIdentity.qtKey());
    ResourceLoader::SetupDefaultProxySettings(QUrl(proxyUrl("https", proxy.serverPort(), "pu:pw@")));
    EXPECT_EQ(outcome(QStringLiteral("http://origin.invalid/page")), QStringLiteral("the proxy's answer"));
    ASSERT_EQ(proxy.received.size(), 2u);
    EXPECT_EQ(proxy.received.front().target, QByteArray("http://origin.invalid/page"));
    EXPECT_FALSE(proxy.received.front().hasHeader("Proxy-Authorization"));
    EXPECT_EQ(proxy.received.back().target, QByteArray("http://origin.invalid/page"));
}

// An https request goes through the tunnel of an https:// proxy: TLS to the server inside TLS to
// the proxy. A body of megabytes comes whole, and the way is kept for the next request.
TEST_F(ProxySettingsTest, AnHttpsRequestGoesThroughTheTunnelOfAnHttpsProxyTlsInsideTls) {
    ASSERT_TRUE(mTlsProxy.start("connect", "relay", {QStringLiteral("0"), QStringLiteral("pu:pw")}));
    ResourceLoader::SetupDefaultProxySettings(QUrl(proxyUrl("https", mTlsProxy.port(), "pu:pw@")));
    EXPECT_EQ(outcome(origin()), QStringLiteral("server /page"));
    const QString large = outcome(origin("/large"));
    EXPECT_EQ(large.size(), 3 * 1024 * 1024 + 13);
    EXPECT_TRUE(large.startsWith(QLatin1String("server /large"))) << large.left(20).toStdString();
    EXPECT_EQ(mServer.connections, 1);
    EXPECT_EQ(mTlsProxy.asked(), QStringList{QStringLiteral("CONNECT origin.invalid %1").arg(mServer.serverPort())});
}

// The proxy's certificate is checked as a server's, by the same rule, before anything is sent to
// it: one that the settings do not forgive refuses the way, and no CONNECT (nor any credential,
// nor a plain request) went. The words name the proxy on both roads.
TEST_F(ProxySettingsTest, TheProxysCertificateIsCheckedBeforeAnyCredentialGoes) {
    ShellActor strict;
    boot(strict, false);
    ASSERT_TRUE(mTlsProxy.start("connect", "relay"));
    ResourceLoader::SetupDefaultProxySettings(QUrl(proxyUrl("https", mTlsProxy.port(), "pu:pw@")));
    for (const QString& url : {origin(), QStringLiteral("http://origin.invalid/page")}) {
        const QString words = outcome(strict, url);
        EXPECT_TRUE(words.startsWith(QStringLiteral("[6] SSL handshake failed with the HTTPS proxy 127.0.0.1:%1: The "
                                                    "certificate is self-signed, and untrusted")
                                         .arg(mTlsProxy.port())))
            << url.toStdString() << ": " << words.toStdString();
    }
    end(strict);
    EXPECT_TRUE(mTlsProxy.asked().isEmpty());
}

// An https:// proxy that never finishes its handshake is named with it when the time runs out,
// for a request through its tunnel and for a plain one it would carry: a proxy that takes TLS
// for no TLS (a plain one named https://) stalls there.
TEST_F(ProxySettingsTest, AnHttpsProxyThatStallsInItsHandshakeIsNamedWithIt) {
    ASSERT_TRUE(mConnectProxy.start("connect", "relay"));
    ResourceLoader::SetupDefaultProxySettings(QUrl(proxyUrl("https", mConnectProxy.port())));
    ActorContextScope scope(mActor.context().enter());
    const std::pair<QString, int> rows[] = {{origin(), mServer.serverPort()},
                                            {QStringLiteral("http://origin.invalid/page"), 80}};
    for (const auto& [url, port] : rows) {
        loader::Request request{QUrl(url)};
        request.setTimeout(1);
        const loader::Response response = mActor.context().resourceLoader().load(std::move(request));
        EXPECT_EQ(response.statusCode(), 408) << url.toStdString();
        try {
            loader::checkStatus(response, {200});
            ADD_FAILURE() << url.toStdString() << ": no failure";
        } catch (const jex_exception& e) {
            const QString words = QStringLiteral("the HTTPS proxy 127.0.0.1:%1 did not finish its TLS handshake on the "
                                                 "way to origin.invalid:%2 within 1 s")
                                      .arg(mConnectProxy.port())
                                      .arg(port);
            EXPECT_TRUE(e.message().q_str().contains(words)) << url.toStdString() << ": " << e.message().q_str().toStdString();
        }
    }
}

// The environment's variables, as curl reads them: all_proxy serves every scheme without its
// own; https_proxy may name an https:// proxy; no_proxy holds names below a domain (and networks
// of addresses: see QtsOwnConnectionsTakeTheSameRoutesOrNone); HTTP_PROXY (which a CGI program
// gets from a request's field) is never read; an https request without https_proxy takes
// http_proxy, as it did. Each row: the variables, the
// request, its answer (empty: no server of that name, reached straight), and which proxy it went
// through.
TEST_F(ProxySettingsTest, TheEnvironmentsProxiesAreTakenAsCurlTakesThem) {
    ASSERT_TRUE(mTlsProxy.start("connect", "relay"));
    ASSERT_TRUE(mSocksProxy.start("socks5", "relay"));
    ASSERT_TRUE(mConnectProxy.start("connect", "relay"));
    LoopbackHttpServer plain([](const HttpExchange& e) { return HttpAnswer{200, {}, "plain " + e.target}; });
    const QString tls = proxyUrl("https", mTlsProxy.port());
    const QString socks = proxyUrl("socks5h", mSocksProxy.port());
    const QString http = proxyUrl("http", mConnectProxy.port());
    const QString plainOrigin = QStringLiteral("http://origin.invalid:%1/x").arg(plain.serverPort());
    const QString plainLoopback = QStringLiteral("http://127.0.0.1:%1/x").arg(plain.serverPort());
    enum class Via { None, Tls, Socks, Connect };
    struct Row {
        std::map<std::string, QString> variables;
        QString url;
        QString answer;
        Via via;
    };
    const Row rows[] = {
        {{{"all_proxy", socks}}, plainOrigin, QStringLiteral("plain /x"), Via::Socks},
        {{{"ALL_PROXY", socks}}, origin(), QStringLiteral("server /page"), Via::Socks},
        {{{"https_proxy", tls}, {"all_proxy", socks}}, origin(), QStringLiteral("server /page"), Via::Tls},
        {{{"HTTPS_PROXY", tls}}, origin(), QStringLiteral("server /page"), Via::Tls},
        {{{"http_proxy", http}}, origin(), QStringLiteral("server /page"), Via::Connect},
        {{{"all_proxy", socks}, {"no_proxy", QStringLiteral("example.org .invalid")}}, plainOrigin, QString(), Via::None},
        {{{"all_proxy", socks}, {"NO_PROXY", QStringLiteral("*")}}, plainOrigin, QString(), Via::None},
        {{{"all_proxy", socks}, {"no_proxy", QStringLiteral("other.invalid,")}}, plainOrigin, QStringLiteral("plain /x"),
         Via::Socks},
        // This machine is reached straight, as Qt's own connections reach it.
        {{{"all_proxy", socks}}, plainLoopback, QStringLiteral("plain /x"), Via::None},
        {{{"HTTP_PROXY", socks}}, plainOrigin, QString(), Via::None},
    };
    // What each proxy was asked, in the rows' order.
    std::map<Via, QStringList> asked;
    for (const Row& row : rows) {
        for (const char* name : kProxyVariables)
            qunsetenv(name);
        useEnvironment(row.variables);
        std::string named;
        for (const auto& [name, value] : row.variables)
            named += name + "=" + value.toStdString() + " ";
        // An actor of its own: no connection of another row is kept for it.
        ShellActor actor;
        boot(actor);
        const QString got = outcome(actor, row.url);
        end(actor);
        if (row.answer.isEmpty())
            EXPECT_TRUE(got.startsWith(QLatin1String("[3] Host origin.invalid not found"))) << named << got.toStdString();
        else
            EXPECT_EQ(got, row.answer) << named;
        if (row.via != Via::None)
            asked[row.via] << QStringLiteral("CONNECT origin.invalid %1").arg(QUrl(row.url).port());
    }
    EXPECT_EQ(mTlsProxy.asked(), asked[Via::Tls]);
    EXPECT_EQ(mSocksProxy.asked(), asked[Via::Socks]);
    EXPECT_EQ(mConnectProxy.asked(), asked[Via::Connect]);
}

// This machine is "localhost", the names below it and the loopback addresses, and nothing else:
// a name that only begins with "localhost." is another machine's, and goes through the proxy as
// any other, on every hop of a redirect too; a name below "localhost" is reached here, never
// where a resolver would place it (none knows these names here). The same holds for the -proxy
// option's proxy and the environment's, and for Qt's own connections. Each row: the host (or a
// path of origin.invalid that redirects), and the hosts the proxy was asked for.
TEST_F(ProxySettingsTest, ThisMachineIsLocalhostTheNamesBelowItAndTheLoopbackAddresses) {
    ASSERT_TRUE(mSocksProxy.start("socks5", "relay"));
    ASSERT_TRUE(mConnectProxy.start("connect", "relay"));
    quint16 port = 0;
    LoopbackHttpServer plain([&port](const HttpExchange& e) {
        if (e.target == "/hop")
            return HttpAnswer{302, {{"Location", "http://localhost.anything.example:" + QByteArray::number(port) + "/x"}}, {}};
        return HttpAnswer{200, {}, "plain " + e.target};
    });
    port = plain.serverPort();
    const QString answer = QStringLiteral("plain /x");
    struct Row {
        const char* host;
        const char* path;
        QStringList proxied;
    };
    const Row rows[] = {
        {"localhost", "/x", {}},
        {"a.localhost", "/x", {}},
        {"LocalHost.", "/x", {}},
        {"a.b.localhost.", "/x", {}},
        {"127.0.0.1", "/x", {}},
        {"localhost.review.test", "/x", {QStringLiteral("localhost.review.test")}},
        {"mylocalhost", "/x", {QStringLiteral("mylocalhost")}},
        {"a.localhost.example", "/x", {QStringLiteral("a.localhost.example")}},
        {"origin.invalid", "/hop", {QStringLiteral("origin.invalid"), QStringLiteral("localhost.anything.example")}},
    };
    NetworkServices* const services = network_services::get();
    ASSERT_NE(services, nullptr);
    struct Setting {
        const char* name;
        bool given; // by the -proxy option, else by the environment
        test::HostileProxy& proxy;
        const char* word; // the proxy's line for each host it was asked for
    };
    const Setting settings[] = {{"all_proxy", false, mSocksProxy, "CONNECT"}, {"-proxy", true, mConnectProxy, "FORWARD"}};
    for (const Setting& setting : settings) {
        if (!setting.given)
            useEnvironment({{"all_proxy", proxyUrl("socks5h", mSocksProxy.port())}});
        else
            ResourceLoader::SetupDefaultProxySettings(QUrl(proxyUrl("http", mConnectProxy.port())));
        QStringList asked;
        for (const Row& row : rows) {
            const QString url = QStringLiteral("http://%1:%2%3").arg(QLatin1String(row.host)).arg(port).arg(QLatin1String(row.path));
            // An actor of its own: no connection of another row is kept for it.
            ShellActor actor;
            boot(actor);
            EXPECT_EQ(outcome(actor, url), answer) << setting.name << " " << row.host;
            end(actor);
            for (const QString& host : row.proxied)
                asked << QStringLiteral("%1 %2 %3").arg(QLatin1String(setting.word), host).arg(port);
            const QNetworkProxy::ProxyType socket =
                services->connectionProxy(QNetworkProxyQuery(QLatin1String(row.host), port)).type();
            EXPECT_EQ(socket == QNetworkProxy::NoProxy, row.proxied.isEmpty()) << setting.name << " " << row.host;
        }
        EXPECT_EQ(setting.proxy.asked(), asked) << setting.name;
    }
}

// A proxy of a form not spoken here (SOCKS4, or no proxy's address at all) refuses the requests
// it is for, in words that name the variable, and says so once in the log: it is never gone
// around.
TEST_F(ProxySettingsTest, AProxyOfAFormNotSpokenHereRefusesTheRequestsItIsFor) {
    test::LogRecorder log;
    useEnvironment({{"https_proxy", QStringLiteral("socks4://user:secret@127.0.0.1:1080")}});
    const QString refusal = QStringLiteral("[199] https_proxy names the proxy socks4://127.0.0.1:1080, a form this "
                                           "runtime does not speak (it speaks http://, https://, socks5:// and "
                                           "socks5h://): the connections it is for are refused");
    EXPECT_EQ(outcome(origin()), refusal);
    EXPECT_EQ(outcome(origin("/again")), refusal);
    EXPECT_TRUE(mServer.received.empty());
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("HTTP proxy : https_proxy names")).size(), 1u);
    for (const QString& text : log.texts())
        EXPECT_FALSE(text.contains(QLatin1String("secret"))) << text.toStdString();

    useEnvironment({{"https_proxy", QString()}, {"all_proxy", QStringLiteral("ftp://[")}});
    EXPECT_TRUE(outcome(origin()).startsWith(QStringLiteral("[199] all_proxy names no proxy's address")));

    // A port that is none is said, the proxy's credentials left out.
    const struct {
        const char* value;
        const char* named;
    } ports[] = {
        {"http://user:secret@127.0.0.1:70000", "the proxy http://127.0.0.1:70000, whose port 70000"},
        {"socks5h://[::1]:65536/", "the proxy socks5h://[::1]:65536, whose port 65536"},
        {"proxy.example:3128x", "the proxy http://proxy.example:3128x, whose port 3128x"},
    };
    for (const auto& port : ports) {
        useEnvironment({{"all_proxy", QLatin1String(port.value)}});
        EXPECT_EQ(outcome(origin()), QStringLiteral("[199] all_proxy names %1 is not a number from 0 to 65535: the "
                                                    "connections it is for are refused")
                                         .arg(QLatin1String(port.named)))
            << port.value;
    }
    for (const QString& text : log.texts())
        EXPECT_FALSE(text.contains(QLatin1String("secret"))) << text.toStdString();
}

// Qt's own connections, a script's TcpSocket and WebSocket, are given the same routes as far as
// Qt speaks them: one that Qt cannot speak (TLS to the proxy) refuses them, with a W line, rather
// than speak to the proxy in the clear or go around it.
TEST_F(ProxySettingsTest, QtsOwnConnectionsTakeTheSameRoutesOrNone) {
    useEnvironment({{"all_proxy", proxyUrl("socks5", 1081)}, {"no_proxy", QStringLiteral("*.example.net,10.0.0.0/8,[::2]")}});
    NetworkServices* const services = network_services::get();
    ASSERT_NE(services, nullptr);
    const auto proxyOf = [services](const QNetworkProxyQuery& query) { return services->connectionProxy(query); };
    EXPECT_EQ(proxyOf(QNetworkProxyQuery(QStringLiteral("example.org"), 25)).type(), QNetworkProxy::Socks5Proxy);
    EXPECT_EQ(proxyOf(QNetworkProxyQuery(QStringLiteral("example.org"), 25)).port(), 1081);
    for (const char* straight : {"www.example.net", "example.net", "10.1.2.3", "::2"})
        EXPECT_EQ(proxyOf(QNetworkProxyQuery(QLatin1String(straight), 25)).type(), QNetworkProxy::NoProxy) << straight;
    for (const char* proxied : {"example.network", "11.1.2.3", "::3"})
        EXPECT_EQ(proxyOf(QNetworkProxyQuery(QLatin1String(proxied), 25)).type(), QNetworkProxy::Socks5Proxy) << proxied;
    EXPECT_EQ(proxyOf(QNetworkProxyQuery(QUrl(QStringLiteral("wss://example.org/")))).type(),
              QNetworkProxy::Socks5Proxy);
    // A script's listener listens here, and a datagram goes straight.
    EXPECT_EQ(proxyOf(QNetworkProxyQuery(8080, QString(), QNetworkProxyQuery::TcpServer)).type(), QNetworkProxy::NoProxy);
    EXPECT_EQ(proxyOf(QNetworkProxyQuery(QStringLiteral("example.org"), 53, QString(), QNetworkProxyQuery::UdpSocket))
                  .type(),
              QNetworkProxy::NoProxy);

    test::LogRecorder log;
    ResourceLoader::SetupDefaultProxySettings(QUrl(proxyUrl("https", 3128, "pu:pw@")));
    QTcpSocket socket;
    socket.setProxy(proxyOf(QNetworkProxyQuery(QStringLiteral("origin.invalid"), 25)));
    QEventLoop loop;
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QAbstractSocket::connected, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    socket.connectToHost(QStringLiteral("origin.invalid"), 25);
    if (socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    EXPECT_EQ(socket.error(), QAbstractSocket::UnsupportedSocketOperationError);
    EXPECT_TRUE(log.mentions(QStringLiteral("HTTP proxy : the HTTPS proxy 127.0.0.1:3128 is spoken to over TLS by "
                                            "HTTP requests; TcpSocket and WebSocket connections cannot speak TLS to a "
                                            "proxy, and those it is for are refused")));
}

// A script's listener listens here whatever proxy is named: none carries a listener.
TEST_F(ProxySettingsTest, AListenerListensOnEveryAddressWhateverProxyIsNamed) {
    for (const QString& given : {proxyUrl("http", 3128), proxyUrl("https", 3128)}) {
        ResourceLoader::SetupDefaultProxySettings(QUrl(given));
        QTcpServer listener;
        EXPECT_TRUE(listener.listen(QHostAddress::Any, 0)) << given.toStdString() << ": "
                                                            << listener.errorString().toStdString();
    }
}

// The web engine is told the same routes in Chromium's words: one proxy for every scheme from
// -proxy (never with its credentials), one for each from the environment, with what no_proxy
// holds as Chromium reads it (an entry that holds no host here is left out) and this machine as
// the exchange reaches it; a proxy the engine cannot take becomes a port of this machine that
// refuses every connection.
TEST_F(ProxySettingsTest, TheWebEngineIsToldTheSameRoutes) {
    NetworkServices* const services = network_services::get();
    ASSERT_NE(services, nullptr);
    const QString here =
        QStringLiteral("--proxy-bypass-list=<-loopback>;localhost;localhost.;*.localhost;*.localhost.;127.0.0.0/8;[::1]");
    ResourceLoader::SetupDefaultProxySettings(QUrl(proxyUrl("http", 3128, "pu:secret@")));
    EXPECT_EQ(services->webEngineSwitches(nullptr),
              (QStringList{QStringLiteral("--proxy-server=http://127.0.0.1:3128"), here}));
    useEnvironment({{"http_proxy", QStringLiteral("http://proxy.example:1")},
                    {"https_proxy", QStringLiteral("socks5h://[::1]:2")},
                    {"no_proxy", QStringLiteral("example.org, .example.net *.x.org 10.0.0.0/8 [::2] fd00::/8 "
                                                "host:8080 a*b")}});
    EXPECT_EQ(services->webEngineSwitches(nullptr),
              (QStringList{QStringLiteral("--proxy-server=http=http://proxy.example:1;https=socks5://[::1]:2;"
                                          "ftp=http://proxy.example:1"),
                           here + QStringLiteral(";example.org;*.example.org;example.net;*.example.net;x.org;*.x.org;"
                                                 "10.0.0.0/8;[::2];fd00::/8")}));
    for (const auto& variables : {std::map<std::string, QString>{{"no_proxy", QStringLiteral("*")},
                                                                 {"all_proxy", QStringLiteral("socks5://h:1")}},
                                  std::map<std::string, QString>{}}) {
        for (const char* name : kProxyVariables)
            qunsetenv(name);
        useEnvironment(variables);
        EXPECT_EQ(services->webEngineSwitches(nullptr), QStringList{QStringLiteral("--no-proxy-server")});
    }
    ResourceLoader::SetupNoProxySettings();
    EXPECT_TRUE(services->webEngineSwitches(nullptr).isEmpty());

    useEnvironment({{"https_proxy", QStringLiteral("socks4://127.0.0.1:1080")}});
    const QStringList refusing = services->webEngineSwitches(nullptr);
    ASSERT_FALSE(refusing.isEmpty());
    const QString prefix = QStringLiteral("--proxy-server=http=direct://;https=http://127.0.0.1:");
    ASSERT_TRUE(refusing.front().startsWith(prefix)) << refusing.front().toStdString();
    ASSERT_TRUE(refusing.front().endsWith(QLatin1String(";ftp=direct://"))) << refusing.front().toStdString();
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    socket.connectToHost(QHostAddress::LocalHost, quint16(refusing.front().mid(prefix.size()).section(QLatin1Char(';'), 0, 0).toUInt()));
    EXPECT_FALSE(socket.waitForConnected(5000));
    EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
    EXPECT_FALSE(services->webEngineRefusal(QUrl(origin())).isEmpty());
    EXPECT_TRUE(services->webEngineRefusal(QUrl(QStringLiteral("http://origin.invalid/"))).isEmpty());
}

} // namespace
} // namespace jex
