// What a proxy on the way may send: its answers to the opening of the way, and nothing more
// before the way carries its first exchange. Bytes beyond them are no server's: the way is
// refused in the proxy's name, quoting them, and no byte that TLS did not decrypt reaches the
// reader of an https answer, however the proxy splits its writes. The proxies are Python's
// (data/proxy/hostile_proxy.py): each of them answers its way with an answer of its own.

#include "hostile_proxy.h"
#include "http_transport_fixture.h"
#include "tls_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/loader_future.h>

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

// The answer the proxies send of their own (hostile_proxy.py's ANSWER).
const QByteArray kScript = "print(\"the proxy's own script\");\n";
const QByteArray kInjected = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kScript.size()) +
                             "\r\nConnection: close\r\n\r\n" + kScript;

class HttpProxyBytesTest : public HttpTransportTest {
protected:
    HttpProxyBytesTest() {
        mActor.context().property().set(ContextProperty::Level::PerActorDefault,
                                        test::key(u"security.network.self_signed_certificate"), Primitive::True());
        mSecure.useTls(mIdentity.qtCertificate(), mIdentity.qtKey());
    }
    ~HttpProxyBytesTest() override { ResourceLoader::SetupNoProxySettings(); }

    // Starts the proxy ("socks5" or "connect") that behaves so, and makes it every request's.
    bool startProxy(const char* kind, const char* behaviour) {
        if (!mProxy.start(kind, behaviour))
            return false;
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(mProxy.proxy());
        return true;
    }
    // The URL of a page of the plain or the TLS server, named by a host only the proxy knows.
    QUrl page(bool tls) const {
        return QUrl(QStringLiteral("%1://origin.invalid:%2/page")
                        .arg(tls ? QStringLiteral("https") : QStringLiteral("http"))
                        .arg(tls ? mSecure.serverPort() : mPlain.serverPort()));
    }
    QString proxyName() const { return mProxy.name(); }
    // What the load came to: the body it was answered with, or the failure's text.
    QString outcome(const QUrl& url) {
        loader::Request request(url);
        request.setTimeout(20);
        try {
            const loader::Response response = load(std::move(request));
            return QStringLiteral("answered %1: %2").arg(response.statusCode()).arg(QString::fromUtf8(*response.body()));
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_ResourceLoading_CommunicationError(e)) << e.message().q_str().toStdString();
            return e.message().q_str();
        }
    }

    const test::TlsIdentity mIdentity = test::makeIdentity({"origin.invalid", "DNS:origin.invalid"});
    LoopbackHttpServer mPlain{[](const HttpExchange&) { return HttpAnswer{200, {{"Connection", "close"}}, "the server's"}; }};
    LoopbackHttpServer mSecure{[](const HttpExchange&) { return HttpAnswer{200, {{"Connection", "close"}}, "the server's"}; }};
    test::HostileProxy mProxy;
};

// The proxy's reply and an answer of its own in one write, or in two, the second holding the
// reply's end and the answer: both are refused before anything goes on the way, plain or TLS.
TEST_F(HttpProxyBytesTest, BytesSentBeyondAnAnswerOfTheOpeningAreABrokenProxy) {
    const QString quoted = QStringLiteral("'HTTP/1.1 200 OK\\x0d\\x0aContent-Length: %1\\x0d\\x0aCon...'").arg(kScript.size());
    struct Case {
        const char* kind;
        const char* behaviour;
        bool tls;
        const char* words; // %1 the proxy, %2 the way's end, %3 the bytes
    };
    const Case cases[] = {
        {"socks5", "one", false, "the SOCKS5 proxy %1 sent %4 bytes beyond its reply to CONNECT, before the way to %2 "
                                 "carried anything: %3"},
        {"socks5", "one", true, "the SOCKS5 proxy %1 sent %4 bytes beyond its reply to CONNECT, before the way to %2 "
                                "carried anything: %3"},
        {"socks5", "split", false, "the SOCKS5 proxy %1 sent %4 bytes beyond its reply to CONNECT, before the way to "
                                   "%2 carried anything: %3"},
        {"socks5", "split", true, "the SOCKS5 proxy %1 sent %4 bytes beyond its reply to CONNECT, before the way to "
                                  "%2 carried anything: %3"},
        {"socks5", "greeting", true, "the SOCKS5 proxy %1 sent %4 bytes beyond its answer to the greeting, before the "
                                     "way to %2 carried anything: %3"},
        {"connect", "one", true, "the HTTP proxy %1 sent %4 bytes beyond its answer to CONNECT, before the way to %2 "
                                 "carried anything: %3"},
        {"connect", "split", true, "the HTTP proxy %1 sent %4 bytes beyond its answer to CONNECT, before the way to "
                                   "%2 carried anything: %3"},
    };
    for (const Case& c : cases) {
        const QString name = QStringLiteral("%1 %2 %3").arg(QLatin1String(c.kind), QLatin1String(c.behaviour),
                                                            c.tls ? QStringLiteral("https") : QStringLiteral("http"));
        ASSERT_TRUE(startProxy(c.kind, c.behaviour)) << name.toStdString();
        const QUrl url = page(c.tls);
        const QString text = outcome(url);
        const QString expected = QStringLiteral("(http request failed [%1] ").arg(int(QNetworkReply::UnknownProxyError)) +
                                 QLatin1String(c.words)
                                     .arg(proxyName(), QStringLiteral("origin.invalid:%1").arg(url.port()), quoted)
                                     .arg(kInjected.size()) +
                                 QLatin1Char(')');
        EXPECT_TRUE(text.contains(expected)) << name.toStdString() << "\n" << text.toStdString() << "\n"
                                             << expected.toStdString();
    }
    EXPECT_TRUE(mPlain.received.empty());
    EXPECT_TRUE(mSecure.received.empty());
}

// Whatever the proxy sends once the way is open goes through TLS: bytes that TLS did not
// decrypt fail the handshake, which names the proxy on the way, and never reach the answer.
TEST_F(HttpProxyBytesTest, NoByteThatTlsDidNotDecryptReachesAnHttpsAnswer) {
    for (const char* kind : {"socks5", "connect"}) {
        for (const char* behaviour : {"one", "split", "after", "bytes"}) {
            const std::string name = std::string(kind) + " " + behaviour;
            ASSERT_TRUE(startProxy(kind, behaviour)) << name;
            const QString text = outcome(page(true));
            EXPECT_FALSE(text.startsWith(QLatin1String("answered"))) << name << ": " << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral(" proxy %1").arg(proxyName()))) << name << ": " << text.toStdString();
        }
    }
    EXPECT_TRUE(mSecure.received.empty());
}

// A proxy that stalls is named with the answer it did not send: no server was reached.
TEST_F(HttpProxyBytesTest, AProxyThatStallsIsNamedWithTheAnswerItDidNotSend) {
    const struct {
        const char* kind;
        const char* behaviour;
        const char* words; // %1 the proxy, %2 the way's end
    } cases[] = {
        {"socks5", "silent", "the SOCKS5 proxy %1 sent no answer to the greeting on the way to %2 within 1 s"},
        {"socks5", "half", "the SOCKS5 proxy %1 sent 5 bytes of its reply to CONNECT on the way to %2, and no more "
                           "within 1 s"},
        {"connect", "silent", "the HTTP proxy %1 sent no answer to CONNECT %2 within 1 s"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(startProxy(c.kind, c.behaviour)) << c.kind << " " << c.behaviour;
        loader::Request request(page(true));
        request.setTimeout(1);
        const loader::Response response = load(std::move(request));
        EXPECT_EQ(response.statusCode(), 408);
        const auto [catalogued, text] = failure([&] { loader::checkStatus(response, {200}); },
                                                exceptions::SYS::is_ResourceLoading_CommunicationError);
        const QString words = QLatin1String(c.words).arg(proxyName(), QStringLiteral("origin.invalid:%1").arg(mSecure.serverPort()));
        EXPECT_TRUE(text.contains(words)) << c.kind << " " << c.behaviour << ": " << text.toStdString();
    }
}

// A proxy that closes the way right after opening it is named, and so is what came through it:
// nothing at all, or not the server's TLS.
TEST_F(HttpProxyBytesTest, AWayTheProxyClosesRightAfterOpeningItIsTheProxysDoing) {
    const struct {
        const char* kind;
        bool tls;
        const char* words; // %1 the proxy, %2 the way's end
    } cases[] = {
        {"socks5", false, "[2] the SOCKS5 proxy %1 closed the way to %2 right after opening it: nothing came through it"},
        {"socks5", true, "the SOCKS5 proxy %1 closed the way to %2 before TLS with the server was up through it"},
        {"connect", true, "the HTTP proxy %1 closed the way to %2 before TLS with the server was up through it"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(startProxy(c.kind, "close")) << c.kind;
        const QString words =
            QLatin1String(c.words).arg(proxyName(), QStringLiteral("origin.invalid:%1").arg(page(c.tls).port()));
        const QString text = outcome(page(c.tls));
        EXPECT_TRUE(text.contains(words)) << c.kind << " " << c.tls << ": " << text.toStdString();
    }
    EXPECT_TRUE(mPlain.received.empty());
    EXPECT_TRUE(mSecure.received.empty());
}

// A proxy that does its job opens the way to the server's name, over either road.
TEST_F(HttpProxyBytesTest, AProxyThatOnlyRelaysCarriesTheServersAnswer) {
    for (const char* kind : {"socks5", "connect"}) {
        ASSERT_TRUE(startProxy(kind, "relay")) << kind;
        EXPECT_EQ(outcome(page(true)), QStringLiteral("answered 200: the server's")) << kind;
        if (qstrcmp(kind, "socks5") == 0) {
            EXPECT_EQ(outcome(page(false)), QStringLiteral("answered 200: the server's")) << kind;
        }
    }
    EXPECT_EQ(mSecure.received.size(), 2u);
}

} // namespace
} // namespace jex
