// The script classes "JEX::Common::Net::WebSocket" and "JEX::Common::Net::WebSocketListener"
// against Qt WebSocket peers in the test: messages as lines and pieces, text and binary frames,
// waits that end with the connection, the certificate policy of wss and the listener's Accept.

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/web_socket_object.h>

#include "app_world_support.h"
#include "core_script_support.h"
#include "outside_address.h"
#include "private_home.h"
#include "registered_core_actor.h"
#include "resident_memory.h"
#include "support/address_sanitizer.h"
#include "support/log_capture.h"
#include "support/slow_python_peer.h"
#include "standin_resolver.h"
#include "tls_support.h"

#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// The waits run nested loops of the runtime's application object.
const auto* const kHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ApplicationWorld);

std::string codes(const jex_exception& e) { return std::to_string(e.code()) + " " + std::to_string(e.sub_code()); }

// A server on 127.0.0.1 (or the address and port given) that greets each client with the text
// "a\nb\nc" (or the text given) and the 5 bytes "12345", records what the client sends and the
// Host field it asked with, and closes a client that asks for /close after 200 ms without a
// word, and one of /bye right after its greeting; a client of /flood gets one message larger
// than a socket queues.
class GreetingServer {
public:
    explicit GreetingServer(QWebSocketServer::SslMode mode = QWebSocketServer::NonSecureMode,
                            const TlsIdentity* identity = nullptr,
                            const QHostAddress& address = QHostAddress(QHostAddress::LocalHost), quint16 port = 0,
                            const QString& greeting = QStringLiteral("a\nb\nc"))
        : mServer(QStringLiteral("test"), mode) {
        if (identity) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setLocalCertificate(identity->qtCertificate());
            tls.setPrivateKey(identity->qtKey());
            tls.setPeerVerifyMode(QSslSocket::VerifyNone);
            mServer.setSslConfiguration(tls);
        }
        listening = mServer.listen(address, port);
        QObject::connect(&mServer, &QWebSocketServer::newConnection, [this, greeting] {
            while (QWebSocket* client = mServer.nextPendingConnection()) {
                mClients.emplace_back(client);
                hosts.push_back(client->request().rawHeader("Host").toStdString());
                if (client->requestUrl().path() == QLatin1String("/close")) {
                    QTimer::singleShot(200, client, [client] { client->close(); });
                    continue;
                }
                if (client->requestUrl().path() == QLatin1String("/flood")) {
                    QObject::connect(client, &QWebSocket::disconnected,
                                     [this, client] { closeCodes.push_back(client->closeCode()); });
                    client->sendBinaryMessage(QByteArray(objects::net::WebSocketObject::kMaxQueuedBytes + 1, 'x'));
                    continue;
                }
                QObject::connect(client, &QWebSocket::textMessageReceived,
                                 [this](const QString& text) { received.push_back("text " + text.toStdString()); });
                QObject::connect(client, &QWebSocket::binaryMessageReceived, [this](const QByteArray& bytes) {
                    received.push_back("binary " + bytes.toHex().toStdString());
                });
                client->sendTextMessage(greeting);
                client->sendBinaryMessage(QByteArray("12345"));
                if (client->requestUrl().path() == QLatin1String("/bye"))
                    client->close();
            }
        });
    }

    std::string url(const char* scheme = "ws", const char* path = "/") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(mServer.serverPort()) + path;
    }
    quint16 port() const { return mServer.serverPort(); }

    bool listening = false;
    std::vector<std::string> received;
    std::vector<std::string> hosts; // the Host field of each client's opening
    std::vector<int> closeCodes; // of /flood clients

private:
    QWebSocketServer mServer;
    std::vector<std::unique_ptr<QWebSocket>> mClients;
};

// Scripts run on a registered actor, whose nested loops the waits use; they report through
// "out" as in the other script tests.
class WebSocketScript : public ::testing::Test {
protected:
    void SetUp() override {
        mActor = std::make_shared<CoreActor>(ApplicationWorld::app());
        ApplicationWorld::app().actorManager().startActor(mActor);
        mScope.emplace(context().enter());
        context().setup();
        appendReporter(context(), mSpecs, [this](std::vector<Variant>&& args) {
            lines.push_back(reportedLine(args));
            values.push_back(std::move(args));
            if (onReport)
                onReport();
        });
    }
    void TearDown() override {
        mScope.reset();
        const ActorAddress address = mActor->address();
        mActor.reset();
        ApplicationWorld::app().actorManager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
    }

    ActorContext& context() { return mActor->context(); }

    std::vector<std::string> run(const std::string& source) {
        lines.clear();
        values.clear();
        loginScript(context(), source, lines);
        return lines;
    }

    void setSetting(const char16_t* key, bool value) {
        ASSERT_TRUE(context().property().set(ContextProperty::Level::PerActorDefault,
                                             qname_t::fromString(string_t(key)), Primitive::Boolean(value)));
    }

    std::vector<std::string> lines;
    std::vector<std::vector<Variant>> values;
    // Called after each report, on the script's own stack.
    std::function<void()> onReport;

private:
    std::shared_ptr<CoreActor> mActor;
    std::optional<ActorContextScope> mScope;
    std::deque<ClassSpec> mSpecs;
};

TEST_F(WebSocketScript, MessagesReadAsLinesAndPiecesAndValuesGoAsTheirFrames) {
    GreetingServer server;
    EXPECT_EQ(run("var w = new JEX::Common::Net::WebSocket();\n"
                  "out.report(w.open(\"" + server.url() + "\", 99999, 5), w.isConnected);\n"
                  "w.readTimeout = 5;\n"
                  "out.report(w.readLine(), w.readLine(), w.readLine(), w.readLine() == null);\n"
                  "var two = w.read(2); var rest = w.read();\n"
                  "out.report(two.length, rest.length);\n"
                  "w.write(\"hello\"); w.write(1);\n"
                  "w.close(5); out.report(w.isConnected);\n"
                  "try { w.read(); } catch (e) { out.report(e.code, e.subCode); }\n"),
              (std::vector<std::string>{"true true", "\"a\" \"b\" \"c\" true", "2 3", "false",
                                        codes(exceptions::Net::Socket::General_NotOpen())}));
    QElapsedTimer clock;
    clock.start();
    while (server.received.size() < 2 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(server.received, (std::vector<std::string>{"text hello", "binary 0100000000000000"}));
}

TEST_F(WebSocketScript, AWaitWithoutLimitEndsWhenThePeerCloses) {
    GreetingServer server;
    EXPECT_EQ(run("var w = new JEX::Common::Net::WebSocket();\n"
                  "out.report(w.open(\"" + server.url("ws", "/close") + "\"));\n"
                  "w.readTimeout = 0;\n"
                  "try { w.read(); out.report(\"read\"); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "try { w.open(\"" + server.url() + "\", 0, -2); } catch (e) { out.report(e.code, e.subCode); }\n"),
              (std::vector<std::string>{"true", codes(exceptions::Net::Socket::General_NotOpen()),
                                        codes(exceptions::SYS::MethodAccess_InvalidArgs())}));
}

// Ten MiB of text in one message, more than the system's buffers hold for a peer that does
// not read.
const char* const kTenMiB = "var m = \"0123456789abcdef\"; while (m.length < 1048576) m = m + m;\n"
                            "var s = m + m + m + m + m + m + m + m + m + m;\n";

// A write returns once the whole message has gone out, not at its first bytes: the Python
// peer reads only after 2 s and then has the message whole, although the socket closes at
// once afterwards.
TEST_F(WebSocketScript, AWriteReturnsOnceTheWholeMessageHasGoneOut) {
    SlowPythonPeer peer(SlowPythonPeer::Kind::WebSocket, 2);
    ASSERT_NE(peer.port, 0);
    EXPECT_EQ(run(std::string(kTenMiB) + "var w = new JEX::Common::Net::WebSocket();\n"
                  "out.report(w.open(\"ws://127.0.0.1:" + std::to_string(peer.port) + "/\", 0, 5));\n"
                  "var c = new Date().getTime(); w.write(s); var took = new Date().getTime() - c; w.close(0);\n"
                  "out.report(took >= 1500, took < 15000);\n"),
              (std::vector<std::string>{"true", "true true"}));
    EXPECT_EQ(peer.seen(20000),
              std::vector<std::string>{SlowPythonPeer::lineOf(QByteArray("0123456789abcdef").repeated(65536 * 10))});
}

// To a peer that does not read, a write fails within its time-out.
TEST_F(WebSocketScript, AWriteToAPeerThatDoesNotReadTimesOutWithinItsTimeOut) {
    SlowPythonPeer peer(SlowPythonPeer::Kind::WebSocket, -1);
    ASSERT_NE(peer.port, 0);
    EXPECT_EQ(run(std::string(kTenMiB) + "var w = new JEX::Common::Net::WebSocket();\n"
                  "out.report(w.open(\"ws://127.0.0.1:" + std::to_string(peer.port) + "/\", 0, 5)); w.writeTimeout = 1;\n"
                  "var c = new Date().getTime();\n"
                  "try { w.write(s); out.report(\"written\"); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "var took = new Date().getTime() - c; out.report(took >= 950, took < 1900);\n"),
              (std::vector<std::string>{"true", codes(exceptions::Net::Socket::General_OperationTimeOut()),
                                        "true true"}));
}

// The user's Stop ends a write that waits without a limit for a peer that does not read: the
// program goes then, where it waited for as long as the peer lived.
TEST_F(WebSocketScript, TheUsersStopEndsAWriteThatWaitsWithoutALimit) {
    std::optional<SlowPythonPeer> peer(std::in_place, SlowPythonPeer::Kind::WebSocket, -1);
    ASSERT_NE(peer->port, 0);
    const QObject scope; // ends the timers with the test
    // The stop comes as the first events run after the report: in the write's wait.
    onReport = [this, &scope] { QTimer::singleShot(0, &scope, [this] { context().engine().stop(); }); };
    // Were the stop not taken, the peer's end would end the wait.
    QTimer::singleShot(15000, &scope, [&peer] { peer.reset(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(std::string(kTenMiB) + "var w = new JEX::Common::Net::WebSocket();\n"
                  "out.report(w.open(\"ws://127.0.0.1:" + std::to_string(peer->port) + "/\", 0, 5));\n"
                  "w.write(s); out.report(\"written\");\n"),
              std::vector<std::string>{"true"});
    EXPECT_LT(clock.elapsed(), 8000);
    onReport = nullptr;
}

// Once the runtime has seen the server's close (the events ran meanwhile), the messages that
// came before it are still read, and the end shows after them.
TEST_F(WebSocketScript, MessagesThatCameBeforeTheServerClosedStayReadable) {
    GreetingServer server;
    // The close may come within open's own wait, which then finds the socket closed again.
    run("var w = new JEX::Common::Net::WebSocket(); w.open(\"" + server.url("ws", "/bye") + "\"); out.report(w);");
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    const Variant socket = values[0][0];
    const auto connected = [&] { return socket.object()->property(sym(u"isConnected"), -1).get().toBoolean(); };
    QElapsedTimer clock;
    clock.start();
    while (connected() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(connected());
    std::vector<std::string> read;
    for (int i = 0; i < 4; ++i)
        read.push_back(called(context(), socket, u"readLine"));
    read.push_back(called(context(), socket, u"read", {Variant(Primitive::Integer(2))}));
    read.push_back(called(context(), socket, u"read"));
    read.push_back(called(context(), socket, u"read"));
    read.push_back(called(context(), socket, u"readLine"));
    const std::string notOpen = shownException(exceptions::Net::Socket::General_NotOpen());
    // No value ("") marks the first message's end.
    EXPECT_EQ(read, (std::vector<std::string>{"\"a\"", "\"b\"", "\"c\"", "", "bin 12", "bin 345", notOpen,
                                              notOpen}));
}

TEST_F(WebSocketScript, APeerThatOverfillsTheQueueIsClosedWithMessageTooBig) {
    GreetingServer server;
    EXPECT_EQ(run("var w = new JEX::Common::Net::WebSocket();\n"
                  "out.report(w.open(\"" + server.url("ws", "/flood") + "\"));\n"
                  "w.readTimeout = 20;\n"
                  "try { w.read(); out.report(\"read\"); } catch (e) { out.report(e.code, e.subCode); }\n"),
              (std::vector<std::string>{"true", codes(exceptions::Net::Socket::General_NotOpen())}));
    QElapsedTimer clock;
    clock.start();
    while (server.closeCodes.empty() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(server.closeCodes, (std::vector<int>{QWebSocketProtocol::CloseCodeTooMuchData}));
}

TEST_F(WebSocketScript, SecureConnectionsAcceptASelfSignedCertificateOnlyWhenTheSettingSaysSo) {
    const TlsIdentity selfSigned = makeIdentity({"127.0.0.1", "IP:127.0.0.1"});
    const TlsIdentity expired = makeIdentity({"127.0.0.1", "IP:127.0.0.1", nullptr, -30, -1});
    GreetingServer valid(QWebSocketServer::SecureMode, &selfSigned);
    GreetingServer stale(QWebSocketServer::SecureMode, &expired);
    const std::string attempt = "out.report(new JEX::Common::Net::WebSocket().open(\"" + valid.url("wss") +
                                "\"), new JEX::Common::Net::WebSocket().open(\"" + stale.url("wss") + "\"));\n";
    const std::vector<std::string> refused = run(attempt);
    setSetting(u"security.netwowk.self_signed_certificate", true);
    const std::vector<std::string> accepted = run(attempt);
    EXPECT_EQ(refused, (std::vector<std::string>{"false false"}));
    EXPECT_EQ(accepted, (std::vector<std::string>{"true false"}));
}

// A refused certificate is told in the words of a request to the same server: the faults not
// forgiven, then those forgiven, never a forgiven fault alone.
TEST_F(WebSocketScript, ARefusedCertificateIsToldInTheWordsOfARequestToTheSameServer) {
    const TlsIdentity expired = makeIdentity({"127.0.0.1", "IP:127.0.0.1", nullptr, -30, -1});
    GreetingServer stale(QWebSocketServer::SecureMode, &expired);
    setSetting(u"security.network.self_signed_certificate", true);
    const std::string https = "https" + stale.url("wss").substr(3);
    run("var w = new JEX::Common::Net::WebSocket();\n"
        "out.report(w.open(\"" + stale.url("wss") + "\"));\n"
        "out.report(w.getError().message + \"\");\n"
        "var s = HttpSession.findSession(\"" + https + "\");\n"
        "out.report(s.get(s.createRequest(\"" + https + "\")).getError().message + \"\");\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "false");
    EXPECT_EQ(lines[1], lines[2]);
    EXPECT_NE(lines[1].find("SSL handshake failed: The certificate has expired (forgiven: The certificate is "
                            "self-signed, and untrusted)"),
              std::string::npos)
        << lines[1];
}

// A listener under the root named "srv" whose Accept handler reports the socket's name and
// the first line its client sends.
const std::string kListener = "namespace T {\n"
                              "  class Listener extends JEX::Common::Net::WebSocketListener {\n"
                              "    property sink { get { return s; } set(v) { s = v; } var s = null; }\n"
                              "    function OnAccept(e) { sink.report(e.socket.name, e.socket.isConnected); }\n"
                              "  }\n"
                              "}\n"
                              "T::Listener srv;\n"
                              "srv.sink = out;\n";

TEST_F(WebSocketScript, AListenerHandsEachClientToTheScriptAsAChild) {
    run(kListener + "out.report(srv.start(0), srv.isListening);\nout.report(srv.port);\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "true true");
    const quint16 port = static_cast<quint16>(values.back().front().toInteger());
    // Others reach it too: it listens on every local address.
    std::vector<QString> hosts{QStringLiteral("127.0.0.1")};
    if (!outsideAddress().isNull())
        hosts.push_back(outsideAddress().toString());
    std::vector<std::unique_ptr<QWebSocket>> clients;
    for (const QString& host : hosts) {
        clients.push_back(std::make_unique<QWebSocket>());
        clients.back()->open(QUrl(QStringLiteral("ws://%1:%2/").arg(host).arg(port)));
    }
    const std::size_t expected = 2 + hosts.size();
    QElapsedTimer clock;
    clock.start();
    while (lines.size() < expected && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(lines.size(), expected);
    for (std::size_t i = 2; i < expected; ++i) {
        EXPECT_EQ(lines[i].rfind("\"srv_socket_", 0), 0u) << lines[i];
        EXPECT_EQ(lines[i].substr(lines[i].size() - 5), " true") << lines[i];
    }
}

// A server in /usr/bin/python3 that tells who it is, at one port of 127.0.0.1 ("here") and of
// 127.0.0.2 ("elsewhere"): to a client's first line the word alone, to an HTTP request an answer
// of it. It prints its port first. (A TcpSocket's waits hold the actor's thread, so the peer
// runs apart.)
class WhoPeer {
public:
    WhoPeer() {
        mProcess.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import socket, threading\n"
                                       "def serve(listener, who):\n"
                                       "    while True:\n"
                                       "        c, _ = listener.accept()\n"
                                       "        threading.Thread(target=answer, args=(c, who), daemon=True).start()\n"
                                       "def answer(c, who):\n"
                                       "    seen = b''\n"
                                       "    while b'\\n' not in seen or (seen.startswith(b'GET ') and b'\\r\\n\\r\\n' not in seen):\n"
                                       "        more = c.recv(4096)\n"
                                       "        if not more: return\n"
                                       "        seen += more\n"
                                       "    if seen.startswith(b'GET '):\n"
                                       "        c.sendall(b'HTTP/1.1 200 OK\\r\\nContent-Length: %d\\r\\nConnection: close\\r\\n\\r\\n' % len(who) + who)\n"
                                       "        c.close()\n"
                                       "    else:\n"
                                       "        c.sendall(who)\n"
                                       "here = socket.socket(); here.bind(('127.0.0.1', 0)); here.listen(8)\n"
                                       "port = here.getsockname()[1]\n"
                                       "elsewhere = socket.socket(); elsewhere.bind(('127.0.0.2', port)); elsewhere.listen(8)\n"
                                       "threading.Thread(target=serve, args=(elsewhere, b'elsewhere'), daemon=True).start()\n"
                                       "print(port, flush=True)\n"
                                       "serve(here, b'here')\n")});
        if (mProcess.waitForReadyRead(10000))
            port = mProcess.readLine().trimmed().toInt();
    }
    ~WhoPeer() {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }
    int port = 0;

private:
    QProcess mProcess;
};

// A proxy that only counts who came to it.
struct CountingProxy {
    CountingProxy() {
        server.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        server.listen(QHostAddress::LocalHost, 0);
    }
    // Whether a connection came, taking it.
    bool reached() { return server.hasPendingConnections() || server.waitForNewConnection(0); }
    QTcpServer server;
};

// The names of this machine among those a resolver was asked, but "localhost" itself.
std::vector<std::string> namesOfThisMachine(const std::vector<std::string>& asked) {
    std::vector<std::string> names;
    for (const std::string& name : asked) {
        const QString lower = QString::fromStdString(name).toLower();
        if (lower != QLatin1String("localhost") &&
            (lower.endsWith(QLatin1String("localhost")) || lower.endsWith(QLatin1String("localhost."))))
            names.push_back(name);
    }
    return names;
}

// A name of this machine is reached here by every connection a script makes, whatever proxy
// the user named (the -proxy option's, the environment's) and whatever a resolver would make of
// it: behind the runtime, a stand-in resolver places each name below localhost on 127.0.0.2,
// whose servers answer "elsewhere". A TcpSocket (whose host stays the name asked for), a
// WebSocket (whose Host field names it), a wss one (whose certificate is checked against it)
// and an HTTP request reach the servers on 127.0.0.1; neither the proxy nor the resolver is
// asked for the name.
TEST_F(WebSocketScript, ANameOfThisMachineIsReachedHereByEveryConnectionAndNeverAskedOfAResolver) {
    ASSERT_TRUE(QHostInfo::fromName(QStringLiteral("standin.test")).addresses().contains(QHostAddress("127.0.0.2")))
        << "the stand-in resolver answers behind the runtime";
    const TlsIdentity identity = makeIdentity({"x.localhost", "DNS:x.localhost"});
    setSetting(u"security.network.self_signed_certificate", true);
    const QHostAddress here(QHostAddress::LocalHost);
    const QHostAddress elsewhere(QStringLiteral("127.0.0.2"));
    WhoPeer tcp;
    GreetingServer ws(QWebSocketServer::NonSecureMode, nullptr, here, 0, QStringLiteral("here"));
    GreetingServer wsElsewhere(QWebSocketServer::NonSecureMode, nullptr, elsewhere, ws.port(), QStringLiteral("elsewhere"));
    GreetingServer wss(QWebSocketServer::SecureMode, &identity, here, 0, QStringLiteral("here"));
    GreetingServer wssElsewhere(QWebSocketServer::SecureMode, &identity, elsewhere, wss.port(),
                                QStringLiteral("elsewhere"));
    ASSERT_NE(tcp.port, 0);
    ASSERT_TRUE(ws.listening && wsElsewhere.listening && wss.listening && wssElsewhere.listening);
    CountingProxy given;
    CountingProxy environment;
    const std::string ports[] = {std::to_string(tcp.port), std::to_string(ws.port()), std::to_string(wss.port())};
    standin_resolver::takeAsked();
    for (const bool byOption : {true, false}) {
        SCOPED_TRACE(byOption ? "-proxy" : "all_proxy");
        if (byOption) {
            ResourceLoader::SetupDefaultProxySettings(
                QUrl(QStringLiteral("http://127.0.0.1:%1").arg(given.server.serverPort())));
        } else {
            qputenv("all_proxy", "socks5h://127.0.0.1:" + QByteArray::number(environment.server.serverPort()));
            ResourceLoader::SetupDefaultProxySettings();
        }
        for (const std::string name : {"x.localhost", "a.b.localhost", "localhost.", "x.localhost."}) {
            SCOPED_TRACE(name);
            std::string script =
                "var t = new JEX::Common::Net::TcpSocket(); t.readTimeout = 5;\n"
                "out.report(t.open(\"" + name + "\", " + ports[0] + ", 5), t.host); t.write(\"who\\n\");\n"
                "out.report(t.readLine());\n"
                "var w = new JEX::Common::Net::WebSocket(); w.readTimeout = 5;\n"
                "out.report(w.open(\"ws://" + name + ":" + ports[1] + "/\", 0, 5), w.readLine());\n"
                "var s = HttpSession.findSession(\"http://" + name + ":" + ports[0] + "/\");\n"
                "out.report(s.get(\"http://" + name + ":" + ports[0] + "/\").readLine());\n";
            std::vector<std::string> expected{"true \"" + name + "\"", "\"here\"", "true \"here\"", "\"here\""};
            if (name == "x.localhost") {
                script += "var v = new JEX::Common::Net::WebSocket(); v.readTimeout = 5;\n"
                          "out.report(v.open(\"wss://x.localhost:" + ports[2] + "/\", 0, 5), v.readLine());\n";
                expected.push_back("true \"here\"");
            }
            EXPECT_EQ(run(script), expected);
            EXPECT_EQ(ws.hosts, std::vector<std::string>{name + ":" + ports[1]});
            ws.hosts.clear();
            EXPECT_EQ(namesOfThisMachine(standin_resolver::takeAsked()), std::vector<std::string>{});
        }
        qunsetenv("all_proxy");
        ResourceLoader::SetupNoProxySettings();
    }
    EXPECT_FALSE(given.reached());
    EXPECT_FALSE(environment.reached());
}

// 32 MiB of text in one message.
const char* const kThirtyTwoMiB = "var m = \"0123456789abcdef\"; while (m.length < 33554432) m = m + m;\n";

// A client in /usr/bin/python3 that opens a WebSocket to the port and then never reads.
QProcess* neverReadingClient(QObject& owner, quint16 port) {
    auto* client = new QProcess(&owner);
    client->start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import socket, sys, time\n"
                                  "c = socket.create_connection(('127.0.0.1', int(sys.argv[1])))\n"
                                  "c.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)\n"
                                  "c.sendall(b'GET / HTTP/1.1\\r\\nHost: 127.0.0.1\\r\\nUpgrade: websocket\\r\\n'\n"
                                  "          b'Connection: Upgrade\\r\\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\\r\\n'\n"
                                  "          b'Sec-WebSocket-Version: 13\\r\\n\\r\\n')\n"
                                  "time.sleep(3600)\n"),
                   QString::number(port)});
    return client;
}

// A message written to a peer that does not read is held once while it waits, as a TcpSocket
// holds it: its UTF-8 and a window of frames, for a client and for a connection a listener
// accepted. (QWebSocket's own send held it three times at its peak.) The memory is judged where
// the allocator is the system's.
TEST_F(WebSocketScript, AMessageThePeerDoesNotTakeIsHeldOnce) {
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "accepted by a listener" : "a client");
        std::optional<bench::PeakGrowth> growth;
        double held = -1;
        onReport = [&] {
            if (lines.back() == "\"writing\"")
                growth.emplace();
            else if (lines.back() == "\"held\"" && growth)
                held = growth->mib();
        };
        const std::string write = "  try { w.write(s); } catch (x) { out.report(x.code, x.subCode); }\n";
        const std::string timedOut = codes(exceptions::Net::Socket::General_OperationTimeOut());
        if (!accepted) {
            SlowPythonPeer peer(SlowPythonPeer::Kind::WebSocket, -1);
            ASSERT_NE(peer.port, 0);
            EXPECT_EQ(run(std::string(kThirtyTwoMiB) + "var s = m; var w = new JEX::Common::Net::WebSocket();\n"
                          "out.report(w.open(\"ws://127.0.0.1:" + std::to_string(peer.port) + "/\", 0, 5));\n"
                          "w.writeTimeout = 2; out.report(\"writing\");\n" + write + "out.report(\"held\");\n"),
                      (std::vector<std::string>{"true", "\"writing\"", timedOut, "\"held\""}));
        } else {
            run(std::string(kThirtyTwoMiB) +
                "namespace T {\n"
                "  class Keep { static property text { get { return t; } set(v) { t = v; } var t = null; } }\n"
                "  class Writer extends JEX::Common::Net::WebSocketListener {\n"
                "    property sink { get { return k; } set(v) { k = v; } var k = null; }\n"
                "    function OnAccept(e) {\n"
                "      var w = e.socket; var s = Keep.text; w.writeTimeout = 2; sink.report(\"writing\");\n"
                "      try { w.write(s); } catch (x) { sink.report(x.code, x.subCode); }\n"
                "      sink.report(\"held\");\n"
                "    }\n"
                "  }\n"
                "}\n"
                "T::Keep.text = m; T::Writer srv; srv.sink = out; out.report(srv.start(0)); out.report(srv.port);\n");
            ASSERT_EQ(lines.size(), 2u);
            const QObject scope;
            neverReadingClient(const_cast<QObject&>(scope), quint16(values.back().front().toInteger()));
            QElapsedTimer clock;
            clock.start();
            while (lines.size() < 5 && clock.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
                      (std::vector<std::string>{"\"writing\"", timedOut, "\"held\""}));
        }
        onReport = nullptr;
        if (!kAddressSanitizer) {
            EXPECT_GT(held, 0.0);
            EXPECT_LT(held, 48.0) << "MiB held for a message of 32 MiB";
        }
    }
}

// Both socket classes, as a script opens each to a peer on 127.0.0.1: what they share of
// sending is one implementation, tried on both.
struct SocketClass {
    const char* name;
    SlowPythonPeer::Kind peer;
    // Opens "w" to the peer's port, reporting whether it connected.
    std::string open(int port) const {
        const std::string to = std::to_string(port);
        return peer == SlowPythonPeer::Kind::Tcp
                   ? "var w = new JEX::Common::Net::TcpSocket(); out.report(w.open(\"127.0.0.1\", " + to + ", 5));\n"
                   : "var w = new JEX::Common::Net::WebSocket(); out.report(w.open(\"ws://127.0.0.1:" + to +
                         "/\", 0, 5));\n";
    }
};
void PrintTo(const SocketClass& c, std::ostream* os) { *os << c.name; }

class SocketSending : public WebSocketScript, public ::testing::WithParamInterface<SocketClass> {
protected:
    // The W lines that tell bytes of this class's socket, written to the peer, that were not
    // sent, for a reason that begins with `why`.
    std::vector<QString> toldUnsent(const LogRecorder& log, int port, const QString& why) const {
        const QRegularExpression told(QStringLiteral("^%1: [0-9]+ bytes that the script wrote to 127\\.0\\.0\\.1:%2 "
                                                     "were not sent: %3")
                                          .arg(QLatin1String(GetParam().name))
                                          .arg(port)
                                          .arg(QRegularExpression::escape(why)));
        std::vector<QString> lines = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral(" were not sent: "));
        lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const QString& line) { return !told.match(line).hasMatch(); }),
                    lines.end());
        return lines;
    }
};

INSTANTIATE_TEST_SUITE_P(BothClasses, SocketSending,
                         ::testing::Values(SocketClass{"TcpSocket", SlowPythonPeer::Kind::Tcp},
                                           SocketClass{"WebSocket", SlowPythonPeer::Kind::WebSocket}),
                         [](const auto& info) { return std::string(info.param.name); });

// A socket whose write timed out, holding what a peer that does not read never took, goes with
// its actor: nothing of its queue runs after it (a WebSocket's queue went on being fed from its
// connection's last close, and the run ended in the fatal report), and one W line tells what it
// dropped.
TEST_P(SocketSending, ASocketWhoseWriteTimedOutGoesWithItsActorAndTellsWhatItDropped) {
    SlowPythonPeer peer(GetParam().peer, -1);
    ASSERT_NE(peer.port, 0);
    EXPECT_EQ(run(std::string(kThirtyTwoMiB) + "var s = m;\n" + GetParam().open(peer.port) +
                  "w.writeTimeout = 1; try { w.write(s); } catch (e) { out.report(e.code, e.subCode); }\n"),
              (std::vector<std::string>{"true", codes(exceptions::Net::Socket::General_OperationTimeOut())}));
    LogRecorder log;
    context().dispose();
    EXPECT_EQ(toldUnsent(log, peer.port, QString()).size(), 1u) << log.texts().join(QLatin1Char('\n')).toStdString();
}

// Closing after a write that timed out waits once for the time-out, not once for what was
// queued and again for the close. A WebSocket's messages that are still queued then can never
// go (nothing follows the closing frame): one W line says so. (A TcpSocket's close hands them
// to its connection, which sends them as long as it lives.)
TEST_P(SocketSending, ACloseAfterAWriteThatTimedOutWaitsItsTimeOutOnce) {
    SlowPythonPeer peer(GetParam().peer, -1);
    ASSERT_NE(peer.port, 0);
    LogRecorder log;
    EXPECT_EQ(run(std::string(kThirtyTwoMiB) + "var s = m;\n" + GetParam().open(peer.port) +
                  "w.writeTimeout = 1; try { w.write(s); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "var c = new Date().getTime(); w.close(2); var took = new Date().getTime() - c;\n"
                  "out.report(took >= 1900, took < 3500);\n"),
              (std::vector<std::string>{"true", codes(exceptions::Net::Socket::General_OperationTimeOut()),
                                        "true true"}));
    if (GetParam().peer == SlowPythonPeer::Kind::WebSocket) {
        EXPECT_EQ(toldUnsent(log, peer.port, QStringLiteral("the socket closed before the peer took them")).size(), 1u)
            << log.texts().join(QLatin1Char('\n')).toStdString();
    }
}

// A peer that closes the connection in the middle of a write ends it in General_NotOpen, and
// one W line tells what was not sent.
TEST_P(SocketSending, APeerThatClosesMidWriteLeavesAWordOfWhatWasNotSent) {
    SlowPythonPeer peer(GetParam().peer, 0.5, SlowPythonPeer::Then::Close);
    ASSERT_NE(peer.port, 0);
    LogRecorder log;
    EXPECT_EQ(run(std::string(kThirtyTwoMiB) + "var s = m;\n" + GetParam().open(peer.port) +
                  "w.writeTimeout = 20; try { w.write(s); } catch (e) { out.report(e.code, e.subCode); }\n"),
              (std::vector<std::string>{"true", codes(exceptions::Net::Socket::General_NotOpen())}));
    EXPECT_EQ(toldUnsent(log, peer.port, QStringLiteral("the connection ended (")).size(), 1u)
        << log.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace jex::test
