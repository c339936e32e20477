// How the loader's network source exchanges its requests: on one connection in turn, on a new
// one when the server closed the kept one or said it would, through an HTTP proxy and its call
// for credentials, along redirects that change the verb, carry cookies or loop, and with Digest
// credentials that the next request reuses.

#include "../net/src/http_access_manager.h"
#include "http_transport_fixture.h"
#include "support/log_capture.h"
#include "support/refusing_port.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/credentials_prompt.h>
#include <jexrt/runtime/http_fields.h>
#include <jexrt/runtime/loader_future.h>
#include <jexrt/runtime/loader_network_source.h>
#include <jexrt/runtime/open_failure.h>

#include <gtest/gtest.h>

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

namespace jex {
namespace {

using test::bytes;
using test::HttpAnswer;
using test::HttpExchange;
using test::HttpTransportTest;
using test::LoopbackHttpServer;
using test::sym;

class HttpExchangeTest : public HttpTransportTest {
protected:
    // A prompt that counts its questions and answers each with the credentials; gives the
    // prompt it replaced.
    static credentials_prompt::Prompt answerPrompt(int& asked, const QString& user, const QString& password) {
        return credentials_prompt::install([&asked, user, password](const QString&, bool, QString& u, QString& p) {
            ++asked;
            u = user;
            p = password;
            return true;
        });
    }

    // One parameter of the request's Digest "Authorization".
    static QByteArray digestParam(const HttpExchange& e, const char* name) {
        const QRegularExpression re(QStringLiteral("%1=\"?([^\",]*)").arg(QLatin1String(name)));
        return re.match(QString::fromLatin1(e.header("Authorization"))).captured(1).toLatin1();
    }
    // Whether the request's Digest "Authorization" is alice's (password s3cret) in the realm
    // ("vault" unless told), for its target and the nonce it names.
    static bool isAlicesDigest(const HttpExchange& e, const QByteArray& realm = "vault") {
        const auto md5 = [](const QByteArray& text) { return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex(); };
        const auto param = [&e](const char* name) { return digestParam(e, name); };
        const QByteArray secret = md5("alice:" + realm + ":s3cret");
        return e.header("Authorization").startsWith("Digest ") && param("realm") == realm && param("uri") == e.target &&
               param("response") == md5(secret + ':' + param("nonce") + ':' + param("nc") + ':' + param("cnonce") +
                                        ":auth:" + md5(e.method + ':' + param("uri")));
    }
};

TEST_F(HttpExchangeTest, RequestsInTurnShareAConnectionUntilTheServerClosesIt) {
    LoopbackHttpServer server;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(load(loader::Request(server.url())).statusCode(), 200) << i;
    EXPECT_EQ(server.connections, 1);

    // The server closes the kept connection; the client has not heard of it when it sends.
    server.closeConnections();
    ASSERT_EQ(load(loader::Request(server.url(QStringLiteral("/after-close")))).statusCode(), 200);
    EXPECT_EQ(server.connections, 2);
    EXPECT_EQ(server.received.back().target, QByteArray("/after-close"));

    // An answer that says the connection closes leaves it to no next request.
    LoopbackHttpServer closing([](const HttpExchange&) { return HttpAnswer{200, {{"Connection", "close"}}, "x"}; });
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(load(loader::Request(closing.url())).statusCode(), 200) << i;
    EXPECT_EQ(closing.connections, 2);
}

// The process-wide HTTP proxy gets the whole URL as the target; its call for credentials is
// answered with those of the proxy's setting.
TEST_F(HttpExchangeTest, AnHttpProxyGetsTheWholeUrlAndItsCredentials) {
    const QByteArray expected = "Basic " + QByteArray("pu:pw").toBase64();
    LoopbackHttpServer proxy([&expected](const HttpExchange& e) {
        if (e.header("Proxy-Authorization") != expected)
            return HttpAnswer{407, {{"Proxy-Authenticate", "Basic realm=\"proxy\""}}, "who are you"};
        return HttpAnswer{200, {}, "from the proxy"};
    });
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.serverPort(), QStringLiteral("pu"),
                      QStringLiteral("pw")));
    const loader::Response response = load(loader::Request(QUrl(QStringLiteral("http://origin.invalid:8080/page?q=1"))));
    ResourceLoader::SetupNoProxySettings();
    EXPECT_EQ(response.statusCode(), 200);
    EXPECT_EQ(*response.body(), QByteArray("from the proxy"));
    ASSERT_EQ(proxy.received.size(), 2u);
    for (const HttpExchange& e : proxy.received) {
        EXPECT_EQ(e.target, QByteArray("http://origin.invalid:8080/page?q=1"));
        EXPECT_EQ(e.header("Host"), QByteArray("origin.invalid:8080"));
    }
    EXPECT_FALSE(proxy.received.front().hasHeader("Proxy-Authorization"));
}

// An HTTP proxy that refuses the connection is named, for a plain request that it would take
// whole as for an https one that it would tunnel.
TEST_F(HttpExchangeTest, AnHttpProxyThatRefusesTheConnectionIsNamed) {
    const test::RefusingPort refusing;
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), refusing.port()));
    for (const char* scheme : {"http", "https"}) {
        loader::Request request(QUrl(QStringLiteral("%1://origin.invalid/page").arg(QLatin1String(scheme))));
        request.setTimeout(20);
        const auto [catalogued, text] = failure([&] { load(std::move(request)); },
                                                exceptions::SYS::is_ResourceLoading_CommunicationError);
        EXPECT_TRUE(catalogued) << scheme;
        EXPECT_TRUE(text.contains(QStringLiteral("(http request failed [%1] the HTTP proxy 127.0.0.1:%2 refused the "
                                                 "connection)")
                                      .arg(int(QNetworkReply::ProxyConnectionRefusedError))
                                      .arg(refusing.port())))
            << scheme << ": " << text.toStdString();
    }
    ResourceLoader::SetupNoProxySettings();
}

TEST_F(HttpExchangeTest, RedirectsChangeTheVerbAsTheirStatusSaysCarryCookiesAndDoNotLoopForEver) {
    LoopbackHttpServer server([](const HttpExchange& e) {
        if (e.target == "/see-other")
            return HttpAnswer{303, {{"Location", "/done"}, {"Set-Cookie", "step=1; Path=/"}}, "moved"};
        if (e.target == "/temporary")
            return HttpAnswer{307, {{"Location", "/done"}}, ""};
        if (e.target == "/loop")
            return HttpAnswer{302, {{"Location", "/loop"}}, ""};
        return HttpAnswer{200, {}, "done"};
    });
    struct Case {
        const char* path;
        QByteArray method; // of the request that follows the redirect
        QByteArray body;
    };
    const Case cases[] = {{"/see-other", "GET", ""}, {"/temporary", "POST", "order=1"}};
    for (const Case& c : cases) {
        loader::Request post(server.url(QString::fromLatin1(c.path)));
        post.setVerb(loader::Verb::Post);
        post.setBody(bytes("order=1"));
        const std::size_t before = server.received.size();
        ASSERT_EQ(load(std::move(post)).statusCode(), 200) << c.path;
        ASSERT_EQ(server.received.size(), before + 2) << c.path;
        const HttpExchange& followed = server.received.back();
        EXPECT_EQ(followed.target, QByteArray("/done")) << c.path;
        EXPECT_EQ(followed.method, c.method) << c.path;
        EXPECT_EQ(followed.body, c.body) << c.path;
        EXPECT_EQ(followed.hasHeader("Content-Type"), !c.body.isEmpty()) << c.path;
    }
    // The cookie the redirect set went with the request it led to.
    EXPECT_EQ(server.received[1].header("Cookie"), QByteArray("step=1"));

    const auto [catalogued, text] = failure([&] { load(loader::Request(server.url(QStringLiteral("/loop")))); },
                                            exceptions::SYS::is_ResourceLoading_CommunicationError);
    EXPECT_TRUE(catalogued);
    EXPECT_TRUE(text.contains(QStringLiteral("(http request failed [%1] Too many redirects)")
                                  .arg(int(QNetworkReply::TooManyRedirectsError))))
        << text.toStdString();
}

// The credentials, cookies and Host a request carries of its own are its origin's: a redirect
// to another server, port or scheme leaves them behind (the hop's Host is its own); one to the
// same origin keeps them, and the request's other fields go on either way: a Proxy-Authorization
// of its own too, as curl sends it (docs/security.md says so).
TEST_F(HttpExchangeTest, TheRequestsOwnCredentialsStayWithItsOrigin) {
    LoopbackHttpServer other;
    LoopbackHttpServer origin([&other](const HttpExchange& e) {
        if (e.target == "/away")
            return HttpAnswer{302, {{"Location", other.url(QStringLiteral("/landed")).toEncoded()}}, ""};
        if (e.target == "/near")
            return HttpAnswer{302, {{"Location", "/landed"}}, ""};
        return HttpAnswer{200, {}, "here"};
    });
    const struct {
        const char* path;
        LoopbackHttpServer& landing;
        bool keeps;
    } cases[] = {{"/away", other, false}, {"/near", origin, true}};
    // The application's jar, which other tests filled, would answer for the request's cookie.
    loader().network().disableManageCookie();
    for (const auto& c : cases) {
        loader::Request request(origin.url(QString::fromLatin1(c.path)));
        request.setHeader(sym(u"Authorization"), bytes("Bearer t0ken"));
        request.setHeader(sym(u"Cookie"), bytes("sid=s3cret"));
        request.setHeader(sym(u"X-Trace"), bytes("7"));
        request.setHeader(sym(u"Proxy-Authorization"), bytes("Basic cHU6cHc="));
        request.setHeader(sym(u"Host"), bytes("intranet.example:18550"));
        ASSERT_EQ(load(std::move(request)).statusCode(), 200) << c.path;
        ASSERT_FALSE(c.landing.received.empty()) << c.path;
        const HttpExchange& landed = c.landing.received.back();
        EXPECT_EQ(landed.target, QByteArray("/landed")) << c.path;
        EXPECT_EQ(landed.hasHeader("Authorization"), c.keeps) << c.path;
        EXPECT_EQ(landed.hasHeader("Cookie"), c.keeps) << c.path;
        EXPECT_EQ(landed.header("X-Trace"), QByteArray("7")) << c.path;
        EXPECT_EQ(landed.header("Proxy-Authorization"), QByteArray("Basic cHU6cHc=")) << c.path;
        EXPECT_EQ(landed.header("Host"), c.keeps ? QByteArray("intranet.example:18550")
                                                 : "127.0.0.1:" + QByteArray::number(other.serverPort()))
            << c.path;
    }
}

// Credentials come from the URL that was asked for, never from a Location: a redirect that
// carries user information is followed without it, and the log says so. A hop to the origin of
// the URL asked for goes with that URL's own credentials, whether its Location is relative or
// names the origin in full.
TEST_F(HttpExchangeTest, CredentialsNeverComeFromARedirectsLocation) {
    const auto gate = [](const char* userInfo, const HttpExchange& e) {
        if (e.header("Authorization") == "Basic " + QByteArray(userInfo).toBase64())
            return HttpAnswer{200, {}, "open"};
        return HttpAnswer{401, {{"WWW-Authenticate", "Basic realm=\"shop\""}}, "locked"};
    };
    LoopbackHttpServer other([&gate](const HttpExchange& e) { return gate("evil:pw", e); });
    LoopbackHttpServer* self = nullptr;
    LoopbackHttpServer origin([&](const HttpExchange& e) {
        const QByteArray port = QByteArray::number(self->serverPort());
        if (e.target == "/away")
            return HttpAnswer{302, {{"Location", "http://evil:pw@127.0.0.1:" + QByteArray::number(other.serverPort()) + "/landed"}}, ""};
        if (e.target == "/home")
            return HttpAnswer{302, {{"Location", "http://evil:pw@127.0.0.1:" + port + "/gate"}}, ""};
        if (e.target == "/near")
            return HttpAnswer{302, {{"Location", "/gate"}}, ""};
        return gate("u:p", e);
    });
    self = &origin;
    const struct {
        const char* path;
        const char* userInfo; // of the URL asked for
        LoopbackHttpServer& landing;
        int status;
    } cases[] = {
        {"/away", "", other, 401},
        {"/home", "u:p", origin, 200},
        {"/near", "u:p", origin, 200},
    };
    for (const auto& c : cases) {
        QUrl url = origin.url(QString::fromLatin1(c.path));
        url.setUserInfo(QString::fromLatin1(c.userInfo));
        test::LogRecorder log;
        const loader::Response response = load(loader::Request(url));
        EXPECT_EQ(response.statusCode(), c.status) << c.path;
        EXPECT_TRUE(response.answeredUrl().password().isEmpty() || response.answeredUrl().password() == "p")
            << c.path << ": " << response.answeredUrl().toString().toStdString();
        for (const HttpExchange& e : c.landing.received)
            EXPECT_NE(e.header("Authorization"), "Basic " + QByteArray("evil:pw").toBase64()) << c.path;
        EXPECT_EQ(log.mentions(QStringLiteral("carries user information, which is left out: credentials come only "
                                              "from the address asked for")),
                  c.path != QByteArray("/near"))
            << c.path;
        for (const auto& entry : log.entries())
            EXPECT_FALSE(entry.text.contains(QStringLiteral("evil"))) << entry.text.toStdString();
    }
}

// A Location that is no URL is refused, quoting it: followed, it would ask for a server without
// a name, or named by the pieces of the URL.
TEST_F(HttpExchangeTest, ARedirectToWhatIsNoUrlIsRefusedQuotingIt) {
    const struct {
        const char* location;
        const char* words;
    } cases[] = {
        {"http://exa mple.test/", "the server redirected to 'http://exa mple.test/', which is no URL"},
        {"http://[::1:18550/", "the server redirected to 'http://[::1:18550/', which is no URL"},
        {"http:///page", "the server redirected to 'http:///page', which names no server"},
    };
    for (const auto& c : cases) {
        LoopbackHttpServer server([&c](const HttpExchange&) { return HttpAnswer{302, {{"Location", c.location}}, ""}; });
        const auto [catalogued, text] = failure([&] { load(loader::Request(server.url())); },
                                                exceptions::SYS::is_ResourceLoading_CommunicationError);
        EXPECT_TRUE(catalogued) << c.location;
        EXPECT_TRUE(text.contains(
            QStringLiteral("(http request failed [%1] %2)").arg(int(QNetworkReply::ProtocolFailure)).arg(QLatin1String(c.words))))
            << text.toStdString();
        EXPECT_EQ(server.received.size(), 1u) << c.location;
    }
}

// A Location of another scheme is not followed, and the words quote it and name its scheme.
TEST_F(HttpExchangeTest, ARedirectToAnotherSchemeIsRefusedNamingTheLocationAndItsScheme) {
    for (const char* location : {"file:///etc/passwd", "data:text/plain,x", "jex://example.org/app.jex", "ftp://127.0.0.1/x"}) {
        LoopbackHttpServer server([location](const HttpExchange&) { return HttpAnswer{302, {{"Location", location}}, ""}; });
        const auto [catalogued, text] = failure([&] { load(loader::Request(server.url())); },
                                                exceptions::SYS::is_ResourceLoading_CommunicationError);
        EXPECT_TRUE(catalogued) << location;
        const QString scheme = QString::fromLatin1(location).section(QLatin1Char(':'), 0, 0);
        EXPECT_TRUE(text.contains(QStringLiteral("(http request failed [%1] the server redirected to '%2', whose scheme %3 "
                                                 "is not http or https: it is not followed)")
                                      .arg(int(QNetworkReply::ProtocolUnknownError))
                                      .arg(QLatin1String(location), scheme)))
            << text.toStdString();
        EXPECT_EQ(server.received.size(), 1u) << location;
    }
    // A start page sums the failure up by these words as the redirect it is.
    LoopbackHttpServer server([](const HttpExchange&) { return HttpAnswer{302, {{"Location", "ftp://127.0.0.1/x"}}, ""}; });
    try {
        load(loader::Request(server.url()));
        ADD_FAILURE() << "the redirect was followed";
    } catch (const jex_exception& e) {
        EXPECT_EQ(open_failure::words(e).toStdString(), "the server redirected it to an address that is not http or https");
    }
}

// TLS to a server that speaks plain HTTP never ends, as the server waits for a request's line:
// the time-out names the handshake, for a request and for a redirect's hop.
TEST_F(HttpExchangeTest, AnHttpsHopToAPlainServerNamesTheHandshakeThatNeverEnded) {
    QByteArray port;
    LoopbackHttpServer plain([&port](const HttpExchange&) {
        return HttpAnswer{302, {{"Location", "https://127.0.0.1:" + port + "/x"}}, ""};
    });
    port = QByteArray::number(plain.serverPort());
    for (const QUrl& url : {QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(plain.serverPort())),
                            plain.url(QStringLiteral("/hop"))}) {
        loader::Request request(url);
        request.setTimeout(1);
        const loader::Response response = load(std::move(request));
        EXPECT_EQ(response.statusCode(), 408) << url.toString().toStdString();
        const auto [catalogued, text] = failure([&] { loader::checkStatus(response, {200}); },
                                                exceptions::SYS::is_ResourceLoading_CommunicationError);
        EXPECT_TRUE(catalogued);
        EXPECT_TRUE(text.contains(QStringLiteral("the server 127.0.0.1:%1 did not finish its TLS handshake within 1 s")
                                      .arg(plain.serverPort())))
            << url.toString().toStdString() << ": " << text.toStdString();
    }
}

// A field whose name or value could end its line goes out in no form: it would start a field,
// or a request, of its own. The request goes without it, and the log says which it was.
TEST_F(HttpExchangeTest, AFieldThatWouldBreakItsLineIsLeftOut) {
    LoopbackHttpServer server;
    loader::Request request(server.url(QStringLiteral("/asked")));
    request.setHeader(sym(u"X-Split"), bytes("1\r\nX-Injected: yes"));
    request.setHeader(sym(u"X-Smuggle"), bytes("1\r\n\r\nGET /smuggled HTTP/1.1\r\nHost: x"));
    request.setHeader(sym(u"X-Bad: Name"), bytes("v"));
    request.setHeader(sym(u"X-Ok"), bytes("fine\tand tabbed"));
    test::LogRecorder log;
    ASSERT_EQ(load(std::move(request)).statusCode(), 200);
    ASSERT_EQ(server.received.size(), 1u);
    const HttpExchange& sent = server.received.front();
    EXPECT_EQ(sent.target, QByteArray("/asked"));
    EXPECT_EQ(sent.header("X-Ok"), QByteArray("fine\tand tabbed"));
    for (const char* name : {"X-Split", "X-Injected", "X-Smuggle", "X-Bad"})
        EXPECT_FALSE(sent.hasHeader(name)) << name;
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("is left out")).size(), 3u);
    EXPECT_TRUE(log.mentions(QStringLiteral("field 'X-Split' is left out")));
}

// A Host field of the script's own that no field may hold is left out as any other is, and the
// URL's own Host goes in its place: HTTP/1.1 asks for one in every request (RFC 9112 3.2).
TEST_F(HttpExchangeTest, AHostFieldThatIsLeftOutLeavesTheUrlsHost) {
    LoopbackHttpServer server;
    const QByteArray own = server.url().host().toLatin1() + ':' + QByteArray::number(server.url().port());
    for (const QByteArray& refused : {QByteArray("evil\r\nX-Injected: 1"), QByteArray("evil\nX-Injected: 1"),
                                      QByteArray("evil\0x", 6)}) {
        SCOPED_TRACE(http_fields::quoted(refused).toStdString());
        loader::Request request(server.url(QStringLiteral("/asked")));
        request.setHeader(sym(u"Host"), binary_t(refused));
        test::LogRecorder log;
        ASSERT_EQ(load(std::move(request)).statusCode(), 200);
        const HttpExchange& sent = server.received.back();
        EXPECT_EQ(sent.header("Host"), own);
        EXPECT_FALSE(sent.hasHeader("X-Injected"));
        EXPECT_TRUE(log.mentions(QStringLiteral("field 'Host' is left out")));
    }
}

// A server that takes Digest credentials: the prompt is asked once; the next request to its
// realm answers with what the server accepted, and the prompt is not asked again.
TEST_F(HttpExchangeTest, DigestCredentialsFromThePromptServeTheRealmsNextRequestsToo) {
    const QByteArray nonce = "4f1c8e0a";
    const auto accepted = [&nonce](const HttpExchange& e) { return isAlicesDigest(e) && digestParam(e, "nonce") == nonce; };
    LoopbackHttpServer server([&](const HttpExchange& e) {
        if (!accepted(e))
            return HttpAnswer{401, {{"WWW-Authenticate", "Digest realm=\"vault\", qop=\"auth\", nonce=\"" + nonce + "\""}},
                              "locked"};
        return HttpAnswer{200, {}, "open"};
    });
    int asked = 0;
    const auto previous = answerPrompt(asked, QStringLiteral("alice"), QStringLiteral("s3cret"));
    const loader::Response first = load(loader::Request(server.url(QStringLiteral("/a"))));
    const loader::Response second = load(loader::Request(server.url(QStringLiteral("/b"))));
    credentials_prompt::install(previous);
    EXPECT_EQ(first.statusCode(), 200);
    EXPECT_EQ(*first.body(), QByteArray("open"));
    EXPECT_EQ(second.statusCode(), 200);
    EXPECT_EQ(asked, 1);
}

// A call for credentials answered as a dialog answers it, with an event loop of its own that
// runs until the server has closed the connection of its refusal: the request goes on with
// the answer once there is one; a reply aborted meanwhile sends nothing more.
TEST_F(HttpExchangeTest, WhatTheConnectionDoesWhileCredentialsAreAskedForWaitsForTheAnswer) {
    LoopbackHttpServer server([](const HttpExchange& e) {
        if (e.header("Authorization") == "Basic " + QByteArray("alice:s3cret").toBase64())
            return HttpAnswer{200, {}, "open"};
        HttpAnswer refusal;
        refusal.raw = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\nContent-Length: 6\r\n\r\nlocked";
        return refusal;
    });
    for (const bool aborts : {false, true}) {
        loader::HttpAccessManager manager;
        QNetworkReply* reply = manager.get(QNetworkRequest(server.url()));
        QObject::connect(&manager, &QNetworkAccessManager::authenticationRequired, &manager,
                         [&](QNetworkReply*, QAuthenticator* authenticator) {
                             QTcpSocket* socket = manager.findChild<QTcpSocket*>();
                             ASSERT_NE(socket, nullptr);
                             QEventLoop dialog;
                             QObject::connect(socket, &QTcpSocket::disconnected, &dialog, &QEventLoop::quit);
                             QTimer::singleShot(10000, &dialog, &QEventLoop::quit);
                             if (socket->state() != QAbstractSocket::UnconnectedState)
                                 dialog.exec();
                             if (aborts) {
                                 reply->abort();
                                 return;
                             }
                             authenticator->setUser(QStringLiteral("alice"));
                             authenticator->setPassword(QStringLiteral("s3cret"));
                         });
        int finishes = 0;
        QEventLoop waiting;
        QObject::connect(reply, &QNetworkReply::finished, &waiting, [&] {
            ++finishes;
            waiting.quit();
        });
        QTimer::singleShot(10000, &waiting, &QEventLoop::quit);
        waiting.exec();
        ASSERT_TRUE(reply->isFinished()) << aborts;
        EXPECT_EQ(finishes, 1) << aborts;
        if (aborts) {
            EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
            for (const QTcpSocket* socket : manager.findChildren<QTcpSocket*>())
                EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
        } else {
            EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            EXPECT_EQ(reply->readAll(), QByteArray("open"));
        }
    }
}

// A prompt that gives the credentials the server just refused is not asked for ever: the
// refusal is the answer.
TEST_F(HttpExchangeTest, CredentialsRefusedAgainEndInTheServersRefusal) {
    LoopbackHttpServer server([](const HttpExchange&) {
        return HttpAnswer{401, {{"WWW-Authenticate", "Basic realm=\"never\""}}, "no"};
    });
    int asked = 0;
    const auto previous = answerPrompt(asked, QStringLiteral("bob"), QStringLiteral("wrong"));
    const loader::Response response = load(loader::Request(server.url()));
    credentials_prompt::install(previous);
    EXPECT_EQ(response.statusCode(), 401);
    EXPECT_EQ(*response.body(), QByteArray("no"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(server.received.size(), 2u);
}

// Credentials that the URL names are the ones used: refused, they get the refusal (or, with a
// box to ask, the box), never credentials remembered for the same realm.
TEST_F(HttpExchangeTest, CredentialsInTheUrlThatTheServerRefusesGetItsRefusal) {
    const QByteArray accepted = "Basic " + QByteArray("u:p").toBase64();
    LoopbackHttpServer server([&accepted](const HttpExchange& e) {
        if (e.header("Authorization") == accepted)
            return HttpAnswer{200, {}, "open"};
        return HttpAnswer{401, {{"WWW-Authenticate", "Basic realm=\"shop\""}}, "locked"};
    });
    const auto named = [&server](const char* userInfo) {
        QUrl url = server.url(QStringLiteral("/shop/page"));
        url.setUserInfo(QString::fromLatin1(userInfo));
        return url;
    };
    ASSERT_EQ(load(loader::Request(named("u:p"))).statusCode(), 200);
    const loader::Response refused = load(loader::Request(named("u:wrong")));
    EXPECT_EQ(refused.statusCode(), 401);
    EXPECT_EQ(*refused.body(), QByteArray("locked"));
    // Its words name the address without its user.
    EXPECT_EQ(refused.errorMessage().q_str(), QStringLiteral("Error transferring %1 - server replied: Status")
                                                  .arg(server.url(QStringLiteral("/shop/page")).toString()));
    int asked = 0;
    const auto previous = answerPrompt(asked, QStringLiteral("u"), QStringLiteral("p"));
    const int afterAsking = load(loader::Request(named("u:wrong"))).statusCode();
    credentials_prompt::install(previous);
    EXPECT_EQ(afterAsking, 200);
    EXPECT_EQ(asked, 1);
    // A request that names none goes with those the server accepted.
    EXPECT_EQ(load(loader::Request(server.url(QStringLiteral("/shop/other")))).statusCode(), 200);
}

// Credentials go as UTF-8 when a character of theirs is outside Latin-1, which cannot write
// them, or when the server asks for UTF-8; others as Latin-1, as servers long took them.
TEST_F(HttpExchangeTest, CredentialsThatLatin1CannotWriteGoAsUtf8) {
    const struct {
        const char* name;
        QString user;
        QString password;
        const char* challenge;
        QByteArray sent; // before Base64
    } cases[] = {
        {"Cyrillic", QStringLiteral("j\u00fcrgen"), QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c"),
         "Basic realm=\"shop\"", QStringLiteral("j\u00fcrgen:\u043f\u0430\u0440\u043e\u043b\u044c").toUtf8()},
        {"outside the BMP", QStringLiteral("u"), QStringLiteral("p\U0001F511"), "Basic realm=\"shop\"",
         QStringLiteral("u:p\U0001F511").toUtf8()},
        {"Latin-1", QStringLiteral("j\u00fcrgen"), QStringLiteral("s\u00e9same"), "Basic realm=\"shop\"",
         QStringLiteral("j\u00fcrgen:s\u00e9same").toLatin1()},
        {"Latin-1, UTF-8 asked for", QStringLiteral("j\u00fcrgen"), QStringLiteral("s\u00e9same"),
         "Basic realm=\"shop\", charset=\"UTF-8\"", QStringLiteral("j\u00fcrgen:s\u00e9same").toUtf8()},
    };
    for (const auto& c : cases) {
        const QByteArray accepted = "Basic " + c.sent.toBase64();
        LoopbackHttpServer server([&](const HttpExchange& e) {
            if (e.header("Authorization") == accepted)
                return HttpAnswer{200, {}, "open"};
            return HttpAnswer{401, {{"WWW-Authenticate", c.challenge}}, "locked"};
        });
        QUrl url = server.url(QStringLiteral("/shop"));
        url.setUserName(c.user);
        url.setPassword(c.password);
        EXPECT_EQ(load(loader::Request(url)).statusCode(), 200) << c.name;
        ASSERT_FALSE(server.received.empty()) << c.name;
        EXPECT_EQ(server.received.back().header("Authorization"), accepted) << c.name;
    }
}

// Credentials the server accepted go with the first request into the space they protect (a
// Digest realm without a domain: the whole server; Basic: the folder asked for), each Digest
// answer counting on the nonce, and a new nonce of the server is answered without asking; a
// refusal or a redirect with a short body leaves its connection to the request that follows.
TEST_F(HttpExchangeTest, KnownCredentialsGoWithTheFirstRequestOnTheConnectionOfAShortRefusal) {
    QByteArray nonce = "4f1c8e0a";
    std::vector<QByteArray> counts; // of the answers the server accepted
    LoopbackHttpServer digest([&](const HttpExchange& e) {
        const bool right = isAlicesDigest(e);
        if (right && digestParam(e, "nonce") == nonce) {
            counts.push_back(digestParam(e, "nc"));
            return HttpAnswer{200, {}, "open"};
        }
        const QByteArray stale = right ? ", stale=true" : "";
        return HttpAnswer{401, {{"WWW-Authenticate", "Digest realm=\"vault\", qop=\"auth\", nonce=\"" + nonce + "\"" + stale}},
                          "locked"};
    });
    int asked = 0;
    const auto previous = answerPrompt(asked, QStringLiteral("alice"), QStringLiteral("s3cret"));
    for (const char* path : {"/a", "/b/c", "/d"})
        EXPECT_EQ(load(loader::Request(digest.url(QString::fromLatin1(path)))).statusCode(), 200) << path;
    EXPECT_EQ(digest.received.size(), 4u);
    EXPECT_EQ(digest.connections, 1);
    EXPECT_EQ(counts, (std::vector<QByteArray>{"00000001", "00000002", "00000003"}));
    nonce = "77e0aa31";
    EXPECT_EQ(load(loader::Request(digest.url(QStringLiteral("/e")))).statusCode(), 200);
    credentials_prompt::install(previous);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(digest.received.size(), 6u);
    EXPECT_EQ(digest.connections, 1);

    const QByteArray accepted = "Basic " + QByteArray("bob:pw").toBase64();
    LoopbackHttpServer basic([&accepted](const HttpExchange& e) {
        if (e.target == "/moved")
            return HttpAnswer{302, {{"Location", "/dir/x"}}, "moved"};
        if (e.header("Authorization") != accepted)
            return HttpAnswer{401, {{"WWW-Authenticate", "Basic realm=\"r\""}}, "locked"};
        return HttpAnswer{200, {}, "open"};
    });
    const auto bob = [&basic](const char* path) {
        QUrl url = basic.url(QString::fromLatin1(path));
        url.setUserInfo(QStringLiteral("bob:pw"));
        return url;
    };
    const struct {
        const char* path;
        bool named;         // the URL names the credentials
        std::size_t exchanges;
    } steps[] = {
        {"/dir/a", true, 2},   // refused, then answered
        {"/dir/b", false, 1},  // in the folder: known from the start
        {"/dir/sub/c", true, 1},
        {"/elsewhere", false, 2}, // outside it: refused, then answered with the realm's
        {"/moved", false, 2},  // the redirect's body is read; its target is in the folder
    };
    for (const auto& step : steps) {
        const std::size_t before = basic.received.size();
        EXPECT_EQ(load(loader::Request(step.named ? bob(step.path) : basic.url(QString::fromLatin1(step.path)))).statusCode(),
                  200)
            << step.path;
        EXPECT_EQ(basic.received.size() - before, step.exchanges) << step.path;
    }
    EXPECT_EQ(basic.connections, 1);
}

// A Digest server that forgot the nonce it gave (it restarted: a fresh challenge, not said to be
// stale) is answered once more with the credentials that answered the remembered one, the
// URL's or those the prompt gave, which is not asked again; its fresh challenge then serves
// the next requests. Only a refusal of that answer stands, and one that names the nonce it was
// answered to stands at once.
TEST_F(HttpExchangeTest, ADigestServerThatForgotItsNonceIsAnsweredOnceMoreWithTheSameCredentials) {
    for (const bool named : {true, false}) {
        QByteArray nonce = "4f1c8e0a";
        bool takesAlice = true;
        LoopbackHttpServer server([&](const HttpExchange& e) {
            if (takesAlice && isAlicesDigest(e) && digestParam(e, "nonce") == nonce)
                return HttpAnswer{200, {}, "open"};
            return HttpAnswer{401, {{"WWW-Authenticate", "Digest realm=\"vault\", qop=\"auth\", nonce=\"" + nonce + "\""}},
                              "locked"};
        });
        int asked = 0;
        QString user = QStringLiteral("alice");
        const auto previous = credentials_prompt::install([&](const QString&, bool, QString& u, QString& p) {
            ++asked;
            u = user;
            p = user.isEmpty() ? QString() : QStringLiteral("s3cret");
            return !user.isEmpty();
        });
        QUrl url = server.url(QStringLiteral("/dg/auth"));
        if (named)
            url.setUserInfo(QStringLiteral("alice:s3cret"));
        // The status of each request, and the exchanges it took.
        const auto step = [&] {
            const std::size_t before = server.received.size();
            const int status = load(loader::Request(url)).statusCode();
            return std::make_pair(status, server.received.size() - before);
        };
        const std::pair<int, std::size_t> answered{200, 1};
        const std::pair<int, std::size_t> answeredAgain{200, 2};
        EXPECT_EQ(step(), answeredAgain) << named;
        EXPECT_EQ(step(), answered) << named;
        nonce = "77e0aa31"; // the server restarts
        EXPECT_EQ(step(), answeredAgain) << named;
        EXPECT_EQ(step(), answered) << named;
        EXPECT_EQ(asked, named ? 0 : 1);
        // Then it takes alice no more: her answer to its fresh challenge is refused, and nobody
        // answers the prompt.
        takesAlice = false;
        nonce = "9b21c7d4";
        user.clear();
        EXPECT_EQ(step(), std::make_pair(401, std::size_t(2))) << named;
        EXPECT_EQ(asked, named ? 1 : 2);
        // A refusal that names the nonce it was answered to stands at once.
        nonce = "77e0aa31";
        EXPECT_EQ(step(), std::make_pair(401, std::size_t(1))) << named;
        credentials_prompt::install(previous);
        EXPECT_EQ(asked, named ? 2 : 3);
    }
}

// A refusal whose body is long, runs to the close or stalls is not read to its end: the request
// goes on a new connection.
TEST_F(HttpExchangeTest, ARefusalWithALongBodyLeavesItsConnection) {
    const QByteArray accepted = "Basic " + QByteArray("u:p").toBase64();
    const QByteArray challenge = "WWW-Authenticate: Basic realm=\"r\"\r\n";
    const struct {
        const char* name;
        HttpAnswer refusal;
    } cases[] = {
        {"a long body", HttpAnswer{401, {{"WWW-Authenticate", "Basic realm=\"r\""}}, QByteArray(200 * 1024, 'x')}},
        {"a body to the close", HttpAnswer{0, {}, {}, 0, false, 0, "HTTP/1.1 401 No\r\n" + challenge + "\r\nlocked", true}},
        {"a body that stalls",
         HttpAnswer{0, {}, {}, 0, false, 0, "HTTP/1.1 401 No\r\n" + challenge + "Content-Length: 100\r\n\r\nlocked", true}},
    };
    for (const auto& c : cases) {
        LoopbackHttpServer server([&](const HttpExchange& e) {
            return e.header("Authorization") == accepted ? HttpAnswer{200, {}, "open"} : c.refusal;
        });
        QUrl url = server.url(QStringLiteral("/x"));
        url.setUserInfo(QStringLiteral("u:p"));
        loader::Request request(url);
        request.setTimeout(20); // a wait for the stalled body ends the test, not the hour's limit
        const loader::Response response = load(std::move(request));
        EXPECT_EQ(response.statusCode(), 200) << c.name;
        EXPECT_EQ(*response.body(), QByteArray("open")) << c.name;
        EXPECT_EQ(server.connections, 2) << c.name;
    }
}

// Only NTLM or Negotiate, or Digest with a qop or an algorithm not spoken here, on offer: the
// refusal stands, nobody is asked, and it says why.
TEST_F(HttpExchangeTest, AServerThatTakesOnlySchemesNotSpokenHereIsToldSo) {
    const struct {
        QList<QPair<QByteArray, QByteArray>> fields;
        const char* note; // empty: an ordinary refusal
    } cases[] = {
        {{{"WWW-Authenticate", "NTLM"}}, "the server takes credentials only by NTLM, which this runtime does not speak"},
        {{{"WWW-Authenticate", "Negotiate"}, {"WWW-Authenticate", "NTLM"}},
         "the server takes credentials only by Negotiate or NTLM, which this runtime does not speak"},
        {{{"WWW-Authenticate", "Negotiate YIIBhwYGKwYBBQUC"}},
         "the server takes credentials only by Negotiate, which this runtime does not speak"},
        {{{"WWW-Authenticate", "NTLM, Basic realm=\"r\""}}, ""},
        {{{"WWW-Authenticate", "Digest realm=\"d\", nonce=\"n\", qop=\"auth-int\""}},
         "the server takes credentials only by Digest with the qop auth-int, which this runtime does not speak"},
        {{{"WWW-Authenticate", "Negotiate"}, {"WWW-Authenticate", "Digest realm=\"d\", nonce=\"n\", algorithm=SHA-512-256"}},
         "the server takes credentials only by Negotiate or Digest with the algorithm SHA-512-256, which this runtime "
         "does not speak"},
        {{{"WWW-Authenticate", "Digest realm=\"d\", nonce=\"n\", qop=\"auth-int\", algorithm=SHA-512-256"}},
         "the server takes credentials only by Digest with the algorithm SHA-512-256 and the qop auth-int, which this "
         "runtime does not speak"},
        {{{"WWW-Authenticate", "Digest realm=\"d\", nonce=\"n\", qop=\"auth-int\", Basic realm=\"b\""}}, ""},
    };
    for (const auto& c : cases) {
        LoopbackHttpServer server([&c](const HttpExchange&) { return HttpAnswer{401, c.fields, "no"}; });
        int asked = 0;
        const auto previous = answerPrompt(asked, QString(), QString());
        loader::Future future = loader().loadAsync(loader::Request(server.url()));
        const auto [catalogued, text] = failure([&] { future.get({200}); }, exceptions::SYS::is_ResourceLoading_CommunicationError);
        credentials_prompt::install(previous);
        const QString note = QString::fromLatin1(c.note);
        EXPECT_TRUE(catalogued) << c.note;
        EXPECT_EQ(asked, note.isEmpty() ? 1 : 0) << c.note;
        EXPECT_TRUE(text.contains(QStringLiteral("http status failed [401]") + (note.isEmpty() ? QString() : QLatin1Char(' ') + note)))
            << text.toStdString();
        const loader::Response response = load(loader::Request(server.url()));
        EXPECT_EQ(response.statusCode(), 401) << c.note;
        EXPECT_EQ(response.refusalNote().q_str(), note) << c.note;
        if (!note.isEmpty()) {
            EXPECT_EQ(response.errorMessage().q_str(), note);
        }
    }
}

// The URL's credentials answer each realm of the server once, whichever realm they answered
// before: two realms under one folder, each asked in turn, both open, as curl --digest has it.
TEST_F(HttpExchangeTest, TheUrlsCredentialsAnswerEveryRealmTheyWereNotYetTriedOn) {
    LoopbackHttpServer server([](const HttpExchange& e) {
        const QByteArray realm = e.target.mid(3); // of "/d/one", "/d/two"
        const QByteArray nonce = "n-" + realm;
        if (isAlicesDigest(e, realm) && digestParam(e, "nonce") == nonce)
            return HttpAnswer{200, {}, realm};
        return HttpAnswer{
            401, {{"WWW-Authenticate", "Digest realm=\"" + realm + "\", qop=\"auth\", nonce=\"" + nonce + "\""}}, "locked"};
    });
    int asked = 0;
    const auto previous = answerPrompt(asked, QString(), QString());
    for (const char* path : {"/d/one", "/d/two", "/d/one", "/d/two"}) {
        QUrl url = server.url(QString::fromLatin1(path));
        url.setUserInfo(QStringLiteral("alice:s3cret"));
        const loader::Response response = load(loader::Request(url));
        EXPECT_EQ(response.statusCode(), 200) << path;
        EXPECT_EQ(*response.body(), QByteArray(path + 3)) << path;
    }
    credentials_prompt::install(previous);
    EXPECT_EQ(asked, 0);
}

// A server that names a new realm at every refusal gets the URL's credentials for one of them,
// then the user is asked, and the refusal stands: its realms never lead the request on for ever.
TEST_F(HttpExchangeTest, AServerOfEverNewRealmsGetsTheUrlsCredentialsOnce) {
    int refused = 0;
    LoopbackHttpServer server([&refused](const HttpExchange&) {
        const QByteArray realm = "r" + QByteArray::number(refused++);
        return HttpAnswer{
            401, {{"WWW-Authenticate", "Digest realm=\"" + realm + "\", qop=\"auth\", nonce=\"n-" + realm + "\""}}, "locked"};
    });
    int asked = 0;
    const auto previous = answerPrompt(asked, QString(), QString());
    QUrl url = server.url(QStringLiteral("/d/one"));
    url.setUserInfo(QStringLiteral("alice:s3cret"));
    loader::Request request(url);
    request.setTimeout(20); // a loop ends the test, not the hour's limit
    const loader::Response response = load(std::move(request));
    credentials_prompt::install(previous);
    EXPECT_EQ(response.statusCode(), 401);
    EXPECT_EQ(server.received.size(), 2u);
    EXPECT_EQ(asked, 1);
}

// A nonce in use keeps its count however many others came since: its answers go on counting up,
// as a strict server wants them to (RFC 7616 3.4), the nonces let go being those answered
// least recently.
TEST_F(HttpExchangeTest, ANonceInUseKeepsCountingPastHundredsOfOthers) {
    std::vector<QByteArray> keptCounts; // of the answers to the nonce of "/keep"
    LoopbackHttpServer server([&keptCounts](const HttpExchange& e) {
        // Each path has its own nonce, and a repeated count of the kept one is refused.
        const QByteArray nonce = e.target == "/keep" ? QByteArray("kept") : "n" + e.target.mid(1);
        if (isAlicesDigest(e) && digestParam(e, "nonce") == nonce) {
            if (nonce == "kept") {
                if (!keptCounts.empty() && digestParam(e, "nc") <= keptCounts.back())
                    return HttpAnswer{400, {}, "count repeated"};
                keptCounts.push_back(digestParam(e, "nc"));
            }
            return HttpAnswer{200, {}, "open"};
        }
        const QByteArray stale = isAlicesDigest(e) ? ", stale=true" : "";
        return HttpAnswer{
            401, {{"WWW-Authenticate", "Digest realm=\"vault\", qop=\"auth\", nonce=\"" + nonce + "\"" + stale}}, "locked"};
    });
    const auto get = [&server](const QString& path) {
        QUrl url = server.url(path);
        url.setUserInfo(QStringLiteral("alice:s3cret"));
        return loader::Request(url);
    };
    int other = 0;
    for (const int others : {200, 100, 0}) {
        EXPECT_EQ(load(get(QStringLiteral("/keep"))).statusCode(), 200);
        for (int i = 0; i < others; ++i, ++other)
            ASSERT_EQ(load(get(QStringLiteral("/%1").arg(other))).statusCode(), 200) << other;
    }
    // Between its answers, the next request went first with it, counting too.
    EXPECT_EQ(keptCounts, (std::vector<QByteArray>{"00000001", "00000003", "00000005"}));
}

} // namespace
} // namespace jex
