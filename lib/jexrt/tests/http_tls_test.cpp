// The network source over TLS: which server certificates a request accepts, and the user's
// client certificates: their import, selection, and to which servers they are presented.

#include "context_support.h"
#include "hostile_proxy.h"
#include "loopback_http_server.h"
#include "support/log_capture.h"
#include "tls_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/client_certificates.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/loader_network_source.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QNetworkProxyFactory>
#include <QProcess>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>

#include <chrono>
#include <optional>

namespace jex {
namespace {

using test::CertificateSpec;
using test::ContextWorld;
using test::HttpExchange;
using test::LoopbackHttpServer;
using test::ShellActor;
using test::TlsIdentity;

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// Proxies as a system's settings for "https" alone give them: the requests for https URLs go
// through the proxy, every other connection straight.
class HttpsProxies final : public QNetworkProxyFactory {
public:
    explicit HttpsProxies(QNetworkProxy proxy) : mProxy(std::move(proxy)) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        if (query.queryType() == QNetworkProxyQuery::UrlRequest && query.protocolTag() == QLatin1String("https"))
            return {mProxy};
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    }

private:
    QNetworkProxy mProxy;
};

qname_t key(const char16_t* text) {
    return qname_t::fromString(string_t(text));
}

// The test CA, the client certificates it signed, and the user's certificate store holding
// them; the store is read once per process, before the first actor starts.
struct ClientCertificateWorld {
    TlsIdentity ca = test::makeIdentity({"Norvane Test Client CA", nullptr, nullptr, -1, 30, true});
    TlsIdentity otherCa = test::makeIdentity({"Unrelated CA", nullptr, nullptr, -1, 30, true});
    TlsIdentity alice = test::makeIdentity({"alice", nullptr, "clientAuth"}, &ca);
    TlsIdentity serverOnly = test::makeIdentity({"web", nullptr, "serverAuth"}, &ca);
    QTemporaryDir dir;

    ClientCertificateWorld() {
        const QString store = client_certificates::storeFolder();
        QDir().mkpath(store);
        alice.writePkcs12(store + QStringLiteral("/alice.p12"), {&ca});
        serverOnly.writePkcs12(store + QStringLiteral("/server-only.pfx"));
        QFile broken(store + QStringLiteral("/broken.p12"));
        broken.open(QIODevice::WriteOnly);
        broken.write("not a certificate");
        broken.close();
        ca.writePem(dir.filePath(QStringLiteral("ca.pem")));
        otherCa.writePem(dir.filePath(QStringLiteral("other-ca.pem")));
    }
    static ClientCertificateWorld& get() {
        static ClientCertificateWorld world;
        return world;
    }
};

class HttpTlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ClientCertificateWorld::get();
        sImportLog = new test::LogRecorder;
        ResourceLoader::SetupDefaultClientCertificateAsync();
        ResourceLoader::SetupDefaultClientCertificateAsync();
    }
    static void TearDownTestSuite() {
        delete sImportLog;
        sImportLog = nullptr;
    }

    HttpTlsTest() {
        mScope.emplace(mActor.context().enter());
        mActor.context().setup();
    }
    ~HttpTlsTest() override {
        mActor.context().dispose();
        mScope.reset();
        QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
        ResourceLoader::SetupNoProxySettings();
    }

    ResourceLoader& loader() { return mActor.context().resourceLoader(); }
    void setSetting(const char16_t* name, bool on) {
        // Scripts may not touch security settings; the actor's defaults may.
        ASSERT_TRUE(mActor.context().property().set(ContextProperty::Level::PerActorDefault, key(name),
                                                    on ? Primitive::True() : Primitive::False()));
    }

    // The server's certificate and key as "server.pem" and "server.key" in the folder, for the
    // servers of other programs.
    static bool writeServerFiles(const TlsIdentity& identity, const QTemporaryDir& dir) {
        QFile key(dir.filePath(QStringLiteral("server.key")));
        return identity.writePem(dir.filePath(QStringLiteral("server.pem"))) && key.open(QIODevice::WriteOnly) &&
               key.write(identity.qtKey().toPem()) > 0;
    }

    // Python's own TLS server for 127.0.0.1 with a self-signed identity: `serve`, Python lines
    // that find the TLS context `ctx`, the listening socket `s` and `head(t)`, which reads a
    // request's head off a TLS connection, serves its connections. The server's port; 0 when it
    // did not start.
    static int startPythonTlsServer(QProcess& server, const QTemporaryDir& dir, const char* serve) {
        const TlsIdentity identity = test::makeIdentity({"loopback", "IP:127.0.0.1"});
        if (!writeServerFiles(identity, dir))
            return 0;
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import os, socket, ssl, sys\n"
                                     "ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
                                     "ctx.load_cert_chain(sys.argv[1], sys.argv[2])\n"
                                     "s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen(8)\n"
                                     "print(s.getsockname()[1], flush=True)\n"
                                     "def head(t):\n"
                                     "    request = b''\n"
                                     "    while b'\\r\\n\\r\\n' not in request:\n"
                                     "        request += t.recv(65536)\n"
                                     "    return request\n") +
                          QString::fromUtf8(serve),
                      dir.filePath(QStringLiteral("server.pem")), dir.filePath(QStringLiteral("server.key"))});
        if (!server.waitForReadyRead(20000))
            return 0;
        return server.readLine().trimmed().toInt();
    }

    // OpenSSL's own test server in the folder of its "server.pem" and "server.key": it asks for
    // a client certificate of the CA file's issuer, logs the one it verifies and answers with
    // the prepared response file its request names.
    struct OpenSslServer {
        QProcess process;
        QByteArray output;
        int port = 0;

        // `further`: more of s_server's options.
        OpenSslServer(const QTemporaryDir& dir, const QString& caFile, const QStringList& further = {}) {
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.setWorkingDirectory(dir.path());
            process.start(QStringLiteral("openssl"),
                          QStringList{QStringLiteral("s_server"), QStringLiteral("-accept"), QStringLiteral("127.0.0.1:0"),
                                      QStringLiteral("-cert"), dir.filePath(QStringLiteral("server.pem")),
                                      QStringLiteral("-key"), dir.filePath(QStringLiteral("server.key")),
                                      QStringLiteral("-verify"), QStringLiteral("1"), QStringLiteral("-CAfile"), caFile,
                                      QStringLiteral("-HTTP")} +
                              further);
            while (!output.contains("ACCEPT") || !output.endsWith('\n')) {
                if (!process.waitForReadyRead(10000))
                    return;
                output += process.readAll();
            }
            const QByteArray accept = output.mid(output.indexOf("ACCEPT"));
            port = accept.left(accept.indexOf('\n')).split(':').last().toInt();
        }
        // Ends the server; what it logged.
        const QByteArray& finish() {
            process.kill();
            process.waitForFinished();
            output += process.readAll();
            return output;
        }
    };

    static bool writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // The folder of an OpenSslServer with the identity's files and the response file "page",
    // which answers "ok".
    static bool writeOpenSslFolder(const TlsIdentity& identity, const QTemporaryDir& dir) {
        return writeServerFiles(identity, dir) &&
               writeFile(dir.filePath(QStringLiteral("page")),
                         "HTTP/1.0 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    }

    // Fills the folder of an OpenSslServer for origin.invalid, whose self-signed certificate the
    // settings forgive.
    bool prepareOrigin(const QTemporaryDir& dir) {
        setSetting(u"security.network.self_signed_certificate", true);
        return writeOpenSslFolder(test::makeIdentity({"origin.invalid", "DNS:origin.invalid"}), dir);
    }
    // Makes the proxy, with those credentials in its setting, the proxy of every https request.
    static void useForHttps(const test::HostileProxy& proxy, const QString& user = QString(),
                            const QString& password = QString()) {
        QNetworkProxy withCredentials = proxy.proxy();
        withCredentials.setUser(user);
        withCredentials.setPassword(password);
        QNetworkProxyFactory::setApplicationProxyFactory(new HttpsProxies(withCredentials));
    }
    // The body of the answer to a GET of the page of that port's server, named origin.invalid.
    QByteArray originPage(int port) {
        loader::Request request(QUrl(QStringLiteral("https://origin.invalid:%1/page").arg(port)));
        request.setTimeout(10);
        return *loader().load(std::move(request)).body();
    }

    static inline test::LogRecorder* sImportLog = nullptr;
    ShellActor mActor;
    std::optional<ActorContextScope> mScope;
};

TEST_F(HttpTlsTest, OnlyAValidSelfSignedCertificateIsAcceptedAndOnlyWhenTheSettingIsOn) {
    const TlsIdentity valid = test::makeIdentity({"loopback", "IP:127.0.0.1"});
    const TlsIdentity expired = test::makeIdentity({"loopback", "IP:127.0.0.1", nullptr, -10, -1});
    const TlsIdentity otherHost = test::makeIdentity({"other.example", "DNS:other.example"});
    struct Case {
        const char* name;
        const TlsIdentity* identity;
        const char16_t* settingKey; // null: setting off
        bool accepted;
        const char* words; // of a refusal: the faults that were not forgiven
    };
    const Case cases[] = {
        {"valid, setting off", &valid, nullptr, false, "SSL handshake failed: The certificate is self-signed, and untrusted)"},
        {"valid, setting on", &valid, u"security.network.self_signed_certificate", true, ""},
        {"valid, misspelt setting on", &valid, u"security.netwowk.self_signed_certificate", true, ""},
        {"expired, setting on", &expired, u"security.network.self_signed_certificate", false,
         "SSL handshake failed: The certificate has expired (forgiven: The certificate is self-signed, and untrusted))"},
        {"other host, setting on", &otherHost, u"security.network.self_signed_certificate", false,
         "SSL handshake failed: The host name did not match any of the valid hosts for this certificate (forgiven: "
         "The certificate is self-signed, and untrusted))"},
    };
    for (const Case& c : cases) {
        setSetting(u"security.network.self_signed_certificate", false);
        setSetting(u"security.netwowk.self_signed_certificate", false);
        if (c.settingKey)
            setSetting(c.settingKey, true);
        LoopbackHttpServer server;
        server.useTls(c.identity->qtCertificate(), c.identity->qtKey());
        try {
            const loader::Response response = loader().load(loader::Request(server.url()));
            EXPECT_TRUE(c.accepted) << c.name << ": answered " << response.statusCode();
            EXPECT_EQ(response.statusCode(), 200) << c.name;
        } catch (const jex_exception& e) {
            EXPECT_FALSE(c.accepted) << c.name << ": " << e.message().q_str().toStdString();
            EXPECT_TRUE(exceptions::SYS::is_ResourceLoading_CommunicationError(e)) << c.name;
            EXPECT_TRUE(e.message().q_str().endsWith(QLatin1String(c.words))) << c.name << ": " << e.message().q_str().toStdString();
            EXPECT_TRUE(server.received.empty()) << c.name;
        }
    }
}

TEST_F(HttpTlsTest, TheStoreYieldsItsClientCertificatesWithoutTrustingTheirCAs) {
    const ClientCertificateWorld& world = ClientCertificateWorld::get();
    const QList<SslClientCertificate> available = loader().network().availableSslClientCertificates();
    ASSERT_EQ(available.size(), 1);
    EXPECT_EQ(available.front().first, world.alice.qtCertificate());
    EXPECT_FALSE(available.front().second.isNull());
    EXPECT_EQ(loader().network().usingSslClientCertificate().first, world.alice.qtCertificate());
    // A CA that came in a certificate file is never trusted for servers.
    EXPECT_FALSE(QSslConfiguration::defaultConfiguration().caCertificates().contains(world.ca.qtCertificate()));

    EXPECT_TRUE(sImportLog->mentions(QStringLiteral("ResourceLoader : client certificate import skipped - server-only - no client certificate")));
    EXPECT_TRUE(sImportLog->mentions(QStringLiteral("ResourceLoader : client certificate import failed - broken - i:60:importPkcs12")));
    EXPECT_TRUE(sImportLog->mentions(QStringLiteral("ResourceLoader : client certificate imported - 'alice'")));

    const symbol_t digest = client_certificates::digest(world.alice.qtCertificate());
    EXPECT_EQ(digest.str().q_str().size(), 64);
    loader().network().setSslClientCertificate(symbol_t(string_t(digest.str().q_str().toLower())));
    EXPECT_EQ(loader().network().usingSslClientCertificateDigest(), digest);
    EXPECT_EQ(loader().network().availableSslClientCertificate(digest).first, world.alice.qtCertificate());

    loader().network().setSslClientCertificate(symbol_t(string_t(u"00")));
    EXPECT_TRUE(loader().network().usingSslClientCertificate().first.isNull());
    EXPECT_TRUE(loader().network().usingSslClientCertificateDigest().str().q_str().isEmpty());
    EXPECT_TRUE(loader().network().availableSslClientCertificate(symbol_t(string_t(u"00"))).first.isNull());
}

TEST_F(HttpTlsTest, AServerThatNamesNoIssuerSeesNoClientCertificate) {
    setSetting(u"security.network.self_signed_certificate", true);
    const TlsIdentity identity = test::makeIdentity({"loopback", "IP:127.0.0.1"});
    for (const auto mode : {QSslSocket::VerifyNone, QSslSocket::QueryPeer}) {
        LoopbackHttpServer server;
        server.useTls(identity.qtCertificate(), identity.qtKey(), mode);
        ASSERT_EQ(loader().load(loader::Request(server.url())).statusCode(), 200);
        ASSERT_FALSE(server.received.empty());
        EXPECT_TRUE(server.received.back().clientCertificate.isNull()) << int(mode);
    }
}

// A body that only the connection's end delimits is whole when the server ended the TLS
// connection with its close_notify; a connection that merely ended may have been cut by anyone
// on the way, as HTTP/1.1 holds. A body of a given length is whole either way. The server is
// Python's own TLS, which closes without close_notify unless told to.
TEST_F(HttpTlsTest, ABodyToTheCloseIsWholeOnlyAfterTheServersCloseNotify) {
    setSetting(u"security.network.self_signed_certificate", true);
    QTemporaryDir dir;
    QProcess server;
    const int port = startPythonTlsServer(server, dir,
                                          "while True:\n"
                                          "    c, _ = s.accept()\n"
                                          "    try:\n"
                                          "        t = ctx.wrap_socket(c, server_side=True)\n"
                                          "        path = head(t).split(b' ')[1]\n"
                                          "        length = b'Content-Length: 5\\r\\n' if b'length' in path else b''\n"
                                          "        t.sendall(b'HTTP/1.1 200 OK\\r\\nConnection: close\\r\\n' + length +\n"
                                          "                  b'\\r\\nhello')\n"
                                          "        if b'notify' in path:\n"
                                          "            t.unwrap().close()\n"
                                          "        else:\n"
                                          "            os.close(t.detach())\n"
                                          "    except (OSError, ValueError):\n"
                                          "        pass\n");
    ASSERT_GT(port, 0) << server.readAllStandardError().constData();
    const auto url = [port](const char* path) {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path)));
    };
    for (const char* path : {"/notify", "/length", "/length-notify"}) {
        loader::Request request(url(path));
        request.setTimeout(20);
        const loader::Response response = loader().load(std::move(request));
        EXPECT_EQ(response.statusCode(), 200) << path;
        EXPECT_EQ(*response.body(), QByteArray("hello")) << path;
    }
    loader::Request cut(url("/cut"));
    cut.setTimeout(20);
    try {
        loader().load(std::move(cut));
        ADD_FAILURE() << "a body cut at the close was taken as whole";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ResourceLoading_CommunicationError(e));
        EXPECT_TRUE(e.message().q_str().contains(
            QStringLiteral("(http request failed [2] the secure connection ended without the server's close_notify, "
                           "after 5 bytes of a body that only the connection's end delimits)")))
            << e.message().q_str().toStdString();
    }
    server.kill();
    server.waitForFinished();
}

// With a client certificate in use, the probe that asks a server whether it wants one is part of
// the request's time: a time-out names the request's limit, and the probe takes only a share of
// it, so that a server whose first handshake stalls still answers the request in time.
TEST_F(HttpTlsTest, TheCertificateProbeKeepsWellInsideTheRequestsTime) {
    ASSERT_FALSE(loader().network().usingSslClientCertificate().first.isNull());
    setSetting(u"security.network.self_signed_certificate", true);
    using Clock = std::chrono::steady_clock;

    // A server that takes the connection and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    loader::Request unanswered(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort())));
    unanswered.setTimeout(3);
    const auto start = Clock::now();
    const loader::Response late = loader().load(std::move(unanswered));
    EXPECT_EQ(late.statusCode(), 408);
    EXPECT_EQ(late.waitedInVain(), 3);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2900));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));

    // A server that holds its first connection unanswered, then answers every other at once.
    QTemporaryDir dir;
    QProcess server;
    const int port = startPythonTlsServer(
        server, dir,
        "held = [s.accept()[0]]\n"
        "while True:\n"
        "    c, _ = s.accept()\n"
        "    try:\n"
        "        t = ctx.wrap_socket(c, server_side=True)\n"
        "        head(t)\n"
        "        t.sendall(b'HTTP/1.1 200 OK\\r\\nContent-Length: 2\\r\\nConnection: close\\r\\n\\r\\nok')\n"
        "        t.close()\n"
        "    except (OSError, ValueError):\n"
        "        pass\n");
    ASSERT_GT(port, 0) << server.readAllStandardError().constData();
    loader::Request request(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port)));
    request.setTimeout(3);
    const auto asked = Clock::now();
    const loader::Response answered = loader().load(std::move(request));
    EXPECT_EQ(answered.statusCode(), 200);
    EXPECT_EQ(*answered.body(), QByteArray("ok"));
    EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(2500));
    server.kill();
    server.waitForFinished();
}

// A server that lists the issuers it accepts: OpenSSL's own test server, which logs the
// client certificate it verifies and answers with a prepared response file.
// A server that lists the issuers it accepts: OpenSSL's own test server.
TEST_F(HttpTlsTest, TheCertificateGoesOnlyToAServerThatAsksForItsIssuer) {
    const ClientCertificateWorld& world = ClientCertificateWorld::get();
    setSetting(u"security.network.self_signed_certificate", true);
    const TlsIdentity identity = test::makeIdentity({"loopback", "IP:127.0.0.1"});
    QTemporaryDir dir;
    ASSERT_TRUE(writeOpenSslFolder(identity, dir));
    struct Case {
        const char* name;
        QString caFile;
        bool presented;
    };
    const Case cases[] = {
        {"matching issuer", world.dir.filePath(QStringLiteral("ca.pem")), true},
        {"other issuer", world.dir.filePath(QStringLiteral("other-ca.pem")), false},
    };
    for (const Case& c : cases) {
        OpenSslServer server(dir, c.caFile);
        ASSERT_GT(server.port, 0) << c.name << ": " << server.output.constData();
        loader::Request request(QUrl(QStringLiteral("https://127.0.0.1:%1/page").arg(server.port)));
        request.setTimeout(10);
        const loader::Response response = loader().load(std::move(request));
        const QByteArray& output = server.finish();
        EXPECT_EQ(response.statusCode(), 200) << c.name << ": " << output.constData();
        EXPECT_EQ(*response.body(), QByteArray("ok")) << c.name;
        EXPECT_EQ(output.contains("CN = alice"), c.presented) << c.name << ": " << output.constData();
    }
}

// A name below localhost, which no resolver here knows, is this machine's for the probe too:
// the probe reaches the server here, which asks for the certificate's issuer and gets it.
TEST_F(HttpTlsTest, TheProbeReachesANameBelowLocalhostHere) {
    setSetting(u"security.network.self_signed_certificate", true);
    QTemporaryDir dir;
    ASSERT_TRUE(writeOpenSslFolder(test::makeIdentity({"x.localhost", "DNS:x.localhost"}), dir));
    OpenSslServer server(dir, ClientCertificateWorld::get().dir.filePath(QStringLiteral("ca.pem")));
    ASSERT_GT(server.port, 0) << server.output.constData();
    loader::Request request(QUrl(QStringLiteral("https://x.localhost:%1/page").arg(server.port)));
    request.setTimeout(10);
    EXPECT_EQ(*loader().load(std::move(request)).body(), QByteArray("ok"));
    const QByteArray& output = server.finish();
    EXPECT_EQ(output.count("CN = alice"), 1) << output.constData();
}

// A redirect to another server is a server of its own: it gets the certificate only when it
// asks for one of its issuer, whatever the server that redirected asked for.
TEST_F(HttpTlsTest, EveryHopToAnotherServerChoosesTheCertificateAnew) {
    const ClientCertificateWorld& world = ClientCertificateWorld::get();
    setSetting(u"security.network.self_signed_certificate", true);
    const TlsIdentity identity = test::makeIdentity({"loopback", "IP:127.0.0.1"});
    QTemporaryDir dir;
    ASSERT_TRUE(writeOpenSslFolder(identity, dir));

    // The server that asks for alice's issuer sends the request on to one that names none.
    LoopbackHttpServer naming([](const HttpExchange&) { return test::HttpAnswer{200, {}, "landed"}; });
    naming.useTls(identity.qtCertificate(), identity.qtKey(), QSslSocket::QueryPeer);
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("away")),
                          "HTTP/1.0 302 Found\r\nLocation: " + naming.url(QStringLiteral("/landed")).toEncoded() +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    {
        OpenSslServer asking(dir, world.dir.filePath(QStringLiteral("ca.pem")));
        ASSERT_GT(asking.port, 0) << asking.output.constData();
        loader::Request request(QUrl(QStringLiteral("https://127.0.0.1:%1/away").arg(asking.port)));
        request.setTimeout(10);
        const loader::Response response = loader().load(std::move(request));
        const QByteArray& output = asking.finish();
        EXPECT_EQ(*response.body(), QByteArray("landed")) << output.constData();
        EXPECT_TRUE(output.contains("CN = alice")) << output.constData();
        ASSERT_EQ(naming.received.size(), 1u);
        EXPECT_TRUE(naming.received.back().clientCertificate.isNull());
    }

    // A server that asks for none sends it on to one that asks for alice's issuer.
    OpenSslServer asking(dir, world.dir.filePath(QStringLiteral("ca.pem")));
    ASSERT_GT(asking.port, 0) << asking.output.constData();
    LoopbackHttpServer silent([&asking](const HttpExchange&) {
        return test::HttpAnswer{
            302, {{"Location", QStringLiteral("https://127.0.0.1:%1/page").arg(asking.port).toLatin1()}}, ""};
    });
    silent.useTls(identity.qtCertificate(), identity.qtKey());
    loader::Request request(silent.url(QStringLiteral("/start")));
    request.setTimeout(10);
    const loader::Response response = loader().load(std::move(request));
    const QByteArray& output = asking.finish();
    EXPECT_EQ(*response.body(), QByteArray("ok")) << output.constData();
    EXPECT_TRUE(output.contains("CN = alice")) << output.constData();
}

// The probe that asks a server whether it wants a certificate takes the request's way: where
// only the proxy reaches the server, so does the probe, and the network beside the proxy learns
// nothing of the user. The server's name is known to the proxy alone.
TEST_F(HttpTlsTest, TheCertificateProbeTakesTheRequestsWay) {
    QTemporaryDir dir;
    ASSERT_TRUE(prepareOrigin(dir));
    for (const char* kind : {"socks5", "connect"}) {
        test::HostileProxy proxy;
        ASSERT_TRUE(proxy.start(kind, "relay")) << kind;
        QNetworkProxyFactory::setApplicationProxyFactory(new HttpsProxies(proxy.proxy()));
        OpenSslServer server(dir, ClientCertificateWorld::get().dir.filePath(QStringLiteral("ca.pem")));
        ASSERT_GT(server.port, 0) << kind << ": " << server.output.constData();
        loader::Request request(QUrl(QStringLiteral("https://origin.invalid:%1/page").arg(server.port)));
        request.setTimeout(10);
        const loader::Response response = loader().load(std::move(request));
        const QByteArray& output = server.finish();
        EXPECT_EQ(*response.body(), QByteArray("ok")) << kind << ": " << output.constData();
        EXPECT_TRUE(output.contains("CN = alice")) << kind << ": " << output.constData();
        const QString way = QStringLiteral("CONNECT origin.invalid %1").arg(server.port);
        EXPECT_EQ(proxy.asked(), (QStringList{way, way})) << kind;
    }
}

// A proxy that asks for credentials before it opens the probe's way gets them with the
// request's next CONNECT: the server is asked then, and the first request presents the
// certificate it asks for.
TEST_F(HttpTlsTest, TheProbeGoesAgainWithTheCredentialsTheProxyAskedFor) {
    QTemporaryDir dir;
    ASSERT_TRUE(prepareOrigin(dir));
    test::HostileProxy proxy;
    ASSERT_TRUE(proxy.start("connect", "relay", {QStringLiteral("0"), QStringLiteral("pu:pw")}));
    useForHttps(proxy, QStringLiteral("pu"), QStringLiteral("pw"));
    OpenSslServer server(dir, ClientCertificateWorld::get().dir.filePath(QStringLiteral("ca.pem")));
    ASSERT_GT(server.port, 0) << server.output.constData();
    EXPECT_EQ(originPage(server.port), QByteArray("ok"));
    const QByteArray& output = server.finish();
    EXPECT_EQ(output.count("CN = alice"), 1) << output.constData();
}

// Every Digest answer to the proxy's nonce takes the next count, whichever connection makes it:
// the probe's CONNECT and the request's own never give the same, so a proxy that refuses a
// count it was given before (as RFC 7616 lets it) opens both ways, for every request.
TEST_F(HttpTlsTest, EveryDigestAnswerToTheProxysNonceTakesTheNextCount) {
    QTemporaryDir dir;
    ASSERT_TRUE(prepareOrigin(dir));
    test::HostileProxy proxy;
    ASSERT_TRUE(proxy.start("connect", "relay", {QStringLiteral("0"), QStringLiteral("digest:pu:pw")}));
    useForHttps(proxy, QStringLiteral("pu"), QStringLiteral("pw"));
    OpenSslServer server(dir, ClientCertificateWorld::get().dir.filePath(QStringLiteral("ca.pem")));
    ASSERT_GT(server.port, 0) << server.output.constData();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(originPage(server.port), QByteArray("ok")) << i;
    const QByteArray& output = server.finish();
    EXPECT_EQ(output.count("CN = alice"), 3) << output.constData();
    QStringList counts;
    for (const QString& line : proxy.asked())
        if (line.startsWith(QLatin1String("NC ")))
            counts << line.mid(3);
    // The probe's answer, then each request's.
    EXPECT_EQ(counts, (QStringList{"00000001", "00000002", "00000003", "00000004"}));
}

// Behind an https:// proxy the probe speaks TLS to the proxy as the request does, the proxy's
// certificate judged by the same rule, and asks the server inside it: the first request presents
// the certificate the server asks for.
TEST_F(HttpTlsTest, TheProbeSpeaksTlsToAnHttpsProxyAsTheRequestDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(prepareOrigin(dir));
    QTemporaryDir proxyDir;
    ASSERT_TRUE(writeServerFiles(test::makeIdentity({"proxy", "IP:127.0.0.1"}), proxyDir));
    test::HostileProxy proxy;
    proxy.useTls(proxyDir.filePath(QStringLiteral("server.pem")), proxyDir.filePath(QStringLiteral("server.key")));
    ASSERT_TRUE(proxy.start("connect", "relay", {QStringLiteral("0"), QStringLiteral("pu:pw")}));
    ResourceLoader::SetupDefaultProxySettings(QUrl(QStringLiteral("https://pu:pw@127.0.0.1:%1").arg(proxy.port())));
    OpenSslServer server(dir, ClientCertificateWorld::get().dir.filePath(QStringLiteral("ca.pem")));
    ASSERT_GT(server.port, 0) << server.output.constData();
    EXPECT_EQ(originPage(server.port), QByteArray("ok"));
    const QByteArray& output = server.finish();
    EXPECT_EQ(output.count("CN = alice"), 1) << output.constData();
    const QString way = QStringLiteral("CONNECT origin.invalid %1").arg(server.port);
    EXPECT_EQ(proxy.asked(), (QStringList{way, way}));
}

// The probe names the server as the request does, by the ASCII form of its name: a server that
// refuses any other name answers the probe as the request.
TEST_F(HttpTlsTest, TheProbeNamesAServerWhoseNameIsNoAsciiAsTheRequestDoes) {
    setSetting(u"security.network.self_signed_certificate", true);
    const TlsIdentity identity = test::makeIdentity({"xn--bcher-kva.de", "DNS:xn--bcher-kva.de"});
    QTemporaryDir dir;
    ASSERT_TRUE(writeOpenSslFolder(identity, dir));
    test::HostileProxy proxy;
    ASSERT_TRUE(proxy.start("socks5", "relay"));
    QNetworkProxyFactory::setApplicationProxyFactory(new HttpsProxies(proxy.proxy()));
    OpenSslServer server(dir, ClientCertificateWorld::get().dir.filePath(QStringLiteral("ca.pem")),
                         {QStringLiteral("-servername"), QStringLiteral("xn--bcher-kva.de"),
                          QStringLiteral("-servername_fatal"), QStringLiteral("-cert2"),
                          dir.filePath(QStringLiteral("server.pem")), QStringLiteral("-key2"),
                          dir.filePath(QStringLiteral("server.key"))});
    ASSERT_GT(server.port, 0) << server.output.constData();
    loader::Request request(QUrl(QStringLiteral("https://b\u00fccher.de:%1/page").arg(server.port)));
    request.setTimeout(10);
    EXPECT_EQ(*loader().load(std::move(request)).body(), QByteArray("ok"));
    const QByteArray& output = server.finish();
    EXPECT_EQ(output.count("CN = alice"), 1) << output.constData();
}

// A probe that got no answer in time leaves nothing to remember: the server is asked again with
// the next request, and only what it said is kept. The proxy holds the first connection, the
// probe's, unanswered.
TEST_F(HttpTlsTest, AServerThatDidNotAnswerTheProbeIsAskedAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(prepareOrigin(dir));
    test::HostileProxy proxy;
    ASSERT_TRUE(proxy.start("socks5", "first"));
    QNetworkProxyFactory::setApplicationProxyFactory(new HttpsProxies(proxy.proxy()));
    OpenSslServer server(dir, ClientCertificateWorld::get().dir.filePath(QStringLiteral("ca.pem")));
    ASSERT_GT(server.port, 0) << server.output.constData();
    const QUrl url(QStringLiteral("https://origin.invalid:%1/page").arg(server.port));
    for (int i = 0; i < 2; ++i) {
        loader::Request request(url);
        request.setTimeout(3);
        EXPECT_EQ(*loader().load(std::move(request)).body(), QByteArray("ok")) << i;
    }
    const QByteArray& output = server.finish();
    // The first request went without, once its probe ran out of time; the second was asked.
    EXPECT_EQ(output.count("CN = alice"), 1) << output.constData();
    EXPECT_EQ(proxy.asked().size(), 3) << proxy.asked().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace jex
