// The HTML view behind the proxies a user names: with -proxy http:// (and the credentials named
// with it) and https:// (its self-signed certificate taken where the settings forgive it, refused
// where they do not), and with the environment's variables (socks5:// from all_proxy, refused
// with a user name and password, which the engine cannot give; a proxy for each scheme,
// no_proxy, a form not spoken here), its pages go through the proxy named for them or are
// refused with one W line naming it: never straight. The engine reads its proxies once, at its start: each
// case runs in a program of its own on an Xvfb display, with the proxies (Python's, in the
// runtime's test data) and the origin server its own. The origin has a name only the proxies
// know, which they take to this machine.

#include "hostile_proxy.h"
#include "loopback_http_server.h"
#include "tls_support.h"
#include "web_actor_support.h"

#include "support/log_capture.h"

#include <jex_ui_extra/objects/html_view_object.h>

#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/network_setup.h>
#include <jexrt/runtime/resource_loader.h>

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <string>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ApplicationWorld);

class WebProxyCase : public WebActorTest {
protected:
    void SetUp() override {
        WebActorTest::SetUp();
        if (IsSkipped())
            return;
        mPage.reset(new LoopbackHttpServer([](const HttpExchange& e) {
            // A proxy forwards the first request of a connection in the origin's form and the
            // next ones as they came, the whole URL their target.
            const QByteArray path = QUrl(QString::fromLatin1(e.target)).path().toLatin1();
            HttpAnswer answer;
            answer.headers = {{"Content-Type", "text/html"}};
            answer.body = path == "/socket" ? QByteArray(kSocketPage) : "<p>origin " + path + "</p>";
            return answer;
        }));
        mSecure.reset(new LoopbackHttpServer);
        const TlsIdentity identity = makeIdentity({"origin.invalid", "DNS:origin.invalid"});
        mSecure->useTls(identity.qtCertificate(), identity.qtKey());
        // A dialog that asks for credentials would wait for a person: it is counted and closed.
        QObject::connect(&mDialogs, &QTimer::timeout, [this] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                ++dialogs;
                dialog->close();
            }
        });
        mDialogs.start(20);
    }

    // The proxy of the process, handed over as the launcher hands it: made at the first network
    // use, which the view's start is.
    static void useProxy(const QString& given) {
        network_setup::defer([given] { ResourceLoader::SetupDefaultProxySettings(QUrl(given)); });
    }
    static void useEnvironment(const std::vector<std::pair<const char*, QString>>& variables) {
        for (const auto& [name, value] : variables)
            qputenv(name, value.toUtf8());
        network_setup::defer([] { ResourceLoader::SetupDefaultProxySettings(); });
    }
    void forgiveSelfSigned() {
        context().property().set(ContextProperty::Level::PerActorDefault,
                                 qname_t::fromString(string_t(u"security.network.self_signed_certificate")),
                                 Primitive::True());
    }

    void startView() {
        ASSERT_TRUE(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                        "  JEX::Common::UI::HtmlView h { x = 0; y = 0; width = 400; height = 300;\n"
                        "    function OnNavigateError(e) { root.out.report(\"error at\", e.url); }\n"
                        "  } }\n")
                        .empty());
    }
    objects::ui::HtmlViewObject& view() { return dynamic_cast<objects::ui::HtmlViewObject&>(*object("f.h")); }

    // The text of the page at the address once loaded: empty when it did not load.
    std::string pageText(const QString& url) {
        lines.clear();
        run("f.h.goUrl(\"" + url.toStdString() + "\");\n");
        if (!loaded(view().webView()))
            return "no load";
        if (std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("\"error at\"", 0) == 0; }))
            return std::string();
        const std::vector<std::string> text = run("out.report(f.h.execJavaScript(\"document.body.textContent\"));\n");
        return text.empty() ? "nothing" : text.front();
    }

    // The origin's address: over TLS, that of its own certificate, which the engine does not take
    // (it refuses the page at once).
    QString origin(const char* scheme, const char* path, const char* host = "origin.invalid") const {
        const bool tls = QLatin1String(scheme) == QLatin1String("https");
        return QStringLiteral("%1://%2:%3%4")
            .arg(QLatin1String(scheme), QLatin1String(host))
            .arg((tls ? mSecure : mPage)->serverPort())
            .arg(QLatin1String(path));
    }
    QString forwarded(const char* host = "origin.invalid") const {
        return QStringLiteral("FORWARD %1 %2").arg(QLatin1String(host)).arg(mPage->serverPort());
    }
    QString tunnel() const { return QStringLiteral("CONNECT origin.invalid %1").arg(mPage->serverPort()); }
    QString secureTunnel() const { return QStringLiteral("CONNECT origin.invalid %1").arg(mSecure->serverPort()); }
    // The ways a proxy was asked for, each once: the engine may ask again (for the page's icon).
    static QSet<QString> waysOf(HostileProxy& proxy) {
        const QStringList asked = proxy.asked();
        return QSet<QString>(asked.begin(), asked.end());
    }

    // A proxy over TLS, whose certificate is its own issuer's.
    void useTls(HostileProxy& proxy) {
        const TlsIdentity identity = makeIdentity({"proxy", "IP:127.0.0.1"});
        ASSERT_TRUE(identity.writePem(mFiles.filePath(QStringLiteral("proxy.pem"))));
        QFile key(mFiles.filePath(QStringLiteral("proxy.key")));
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(identity.qtKey().toPem());
        key.close();
        proxy.useTls(mFiles.filePath(QStringLiteral("proxy.pem")), mFiles.filePath(QStringLiteral("proxy.key")));
    }

    // The page that opens a WebSocket to the origin by wss:// and says, in its title, when that
    // ended.
    static constexpr const char* kSocketPage =
        "<script>var w = new WebSocket('wss://' + location.host + '/ws');"
        "w.onclose = function() { document.title = 'closed'; };</script><p>socket</p>";

    int dialogs = 0;
    LogRecorder log;

private:
    std::unique_ptr<LoopbackHttpServer> mPage;
    std::unique_ptr<LoopbackHttpServer> mSecure;
    QTemporaryDir mFiles;
    QTimer mDialogs;
};

TEST_F(WebProxyCase, AnHttpProxyCarriesThePagesWithTheCredentialsNamedForIt) {
    HostileProxy proxy;
    ASSERT_TRUE(proxy.start("connect", "relay", {QStringLiteral("0"), QStringLiteral("pu:pw")}));
    useProxy(QStringLiteral("http://pu:pw@") + proxy.name());
    startView();
    EXPECT_EQ(pageText(origin("http", "/page")), "\"origin /page\"");
    // An https page goes through the proxy's tunnel.
    pageText(origin("https", "/secure"));
    EXPECT_EQ(waysOf(proxy), (QSet<QString>{forwarded(), secureTunnel()}));
    EXPECT_EQ(dialogs, 0);
}

TEST_F(WebProxyCase, AnHttpsProxyWhoseCertificateTheSettingsForgiveCarriesThePagesOverTls) {
    HostileProxy proxy;
    useTls(proxy);
    ASSERT_TRUE(proxy.start("connect", "relay"));
    forgiveSelfSigned();
    useProxy(QStringLiteral("https://") + proxy.name());
    startView();
    EXPECT_EQ(pageText(origin("http", "/page")), "\"origin /page\"");
    pageText(origin("https", "/secure"));
    EXPECT_EQ(waysOf(proxy), (QSet<QString>{forwarded(), secureTunnel()}));
}

TEST_F(WebProxyCase, AnHttpsProxyWhoseCertificateTheSettingsRefuseRefusesThePages) {
    HostileProxy proxy;
    useTls(proxy);
    ASSERT_TRUE(proxy.start("connect", "relay"));
    useProxy(QStringLiteral("https://") + proxy.name());
    startView();
    EXPECT_EQ(pageText(origin("http", "/page")), "");
    EXPECT_EQ(pageText(origin("http", "/again")), "");
    EXPECT_TRUE(proxy.asked().isEmpty()) << proxy.asked().join(QLatin1Char(',')).toStdString();
    const QString words = QStringLiteral("HTTP proxy : SSL handshake failed with the HTTPS proxy %1: The certificate "
                                         "is self-signed, and untrusted: the connections of web pages through it are "
                                         "refused")
                              .arg(proxy.name());
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, words).size(), 1u) << log.texts().join('\n').toStdString();
}

TEST_F(WebProxyCase, ASocksProxyCarriesThePages) {
    HostileProxy proxy;
    ASSERT_TRUE(proxy.start("socks5", "relay"));
    useEnvironment({{"all_proxy", QStringLiteral("socks5h://") + proxy.name()}});
    startView();
    EXPECT_EQ(pageText(origin("http", "/page")), "\"origin /page\"");
    EXPECT_EQ(waysOf(proxy), QSet<QString>{tunnel()});
}

// The engine speaks SOCKS5 without a user name and password only: it never goes without them.
TEST_F(WebProxyCase, ASocksProxyWithCredentialsRefusesThePages) {
    HostileProxy proxy;
    ASSERT_TRUE(proxy.start("socks5", "relay", {QStringLiteral("0"), QStringLiteral("pu:pw")}));
    useEnvironment({{"all_proxy", QStringLiteral("socks5://pu:pw@") + proxy.name()}});
    startView();
    EXPECT_EQ(pageText(origin("http", "/page")), "");
    EXPECT_EQ(pageText(origin("http", "/again")), "");
    EXPECT_TRUE(proxy.asked().isEmpty()) << proxy.asked().join(QLatin1Char(',')).toStdString();
    const QString words = QStringLiteral("HTTP proxy : the web engine cannot give the SOCKS5 proxy %1 a user name "
                                         "and password: the connections of web pages that it is for are refused")
                              .arg(proxy.name());
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, words).size(), 1u) << log.texts().join('\n').toStdString();
    for (const QString& text : log.texts())
        EXPECT_FALSE(text.contains(QLatin1String("pu:pw"))) << text.toStdString();
}

// http_proxy serves http:// (and ws://), https_proxy https:// (and wss://, which a page opens
// past the engine's loads): a form not spoken here refuses what it is for, once said; what
// no_proxy holds goes past the proxies.
TEST_F(WebProxyCase, TheEnvironmentsProxiesServeTheirSchemes) {
    HostileProxy http;
    HostileProxy socks4;
    ASSERT_TRUE(http.start("connect", "relay"));
    ASSERT_TRUE(socks4.start("socks4", "relay"));
    useEnvironment({{"http_proxy", QStringLiteral("http://") + http.name()},
                    {"https_proxy", QStringLiteral("socks4://") + socks4.name()},
                    {"no_proxy", QStringLiteral("straight.invalid")}});
    startView();
    EXPECT_EQ(pageText(origin("http", "/page")), "\"origin /page\"");
    EXPECT_EQ(pageText(origin("https", "/secure")), "");
    EXPECT_EQ(pageText(origin("https", "/again")), "");
    EXPECT_EQ(pageText(origin("http", "/straight", "straight.invalid")), "");
    EXPECT_EQ(pageText(origin("http", "/socket")), "\"socket\"");
    EXPECT_TRUE(eventually([&] { return view().webView()->title() == QStringLiteral("closed"); }));
    EXPECT_EQ(waysOf(http), QSet<QString>{forwarded()});
    EXPECT_TRUE(socks4.asked().isEmpty()) << socks4.asked().join(QLatin1Char(',')).toStdString();
    const QString words = QStringLiteral("HTTP proxy : https_proxy names the proxy socks4://%1, a form this runtime "
                                         "does not speak")
                              .arg(socks4.name());
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, words).size(), 1u) << log.texts().join('\n').toStdString();
}

// Only this machine goes past the proxy: a name below "localhost" is reached here; one that
// only begins with "localhost." is another machine's, which the proxy carries.
TEST_F(WebProxyCase, OnlyThisMachineGoesPastTheProxy) {
    HostileProxy proxy;
    ASSERT_TRUE(proxy.start("connect", "relay"));
    useProxy(QStringLiteral("http://") + proxy.name());
    startView();
    EXPECT_EQ(pageText(origin("http", "/near", "localhost.review.test")), "\"origin /near\"");
    EXPECT_EQ(pageText(origin("http", "/here", "a.localhost")), "\"origin /here\"");
    EXPECT_EQ(waysOf(proxy), QSet<QString>{forwarded("localhost.review.test")});
}

// Each case in a program of its own, as each process starts its engine once.
class WebProxyOnScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(WebProxyOnScreen, RunsOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the case";
    runOnXvfb(QStringLiteral("WebProxyCase.") + QLatin1String(GetParam()), 1, webEngineVariables());
}

INSTANTIATE_TEST_SUITE_P(Cases, WebProxyOnScreen,
                         ::testing::Values("AnHttpProxyCarriesThePagesWithTheCredentialsNamedForIt",
                                           "AnHttpsProxyWhoseCertificateTheSettingsForgiveCarriesThePagesOverTls",
                                           "AnHttpsProxyWhoseCertificateTheSettingsRefuseRefusesThePages",
                                           "ASocksProxyCarriesThePages", "ASocksProxyWithCredentialsRefusesThePages",
                                           "TheEnvironmentsProxiesServeTheirSchemes", "OnlyThisMachineGoesPastTheProxy"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace jex::test
