// The script classes "JEX::Common::Net::TcpSocket" and "JEX::Common::Net::TcpSocketListener"
// with the socket bases' argument rules and errors: against a Python TCP echo server, and a
// listener that Qt clients connect to over both loopback addresses and the host's own address.

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/socket_listener_object.h>
#include <jex_core/objects/socket_object.h>
#include <jex_core/objects/tcp_socket_listener_object.h>
#include <jex_core/objects/tcp_socket_object.h>

#include "converter_peer.h"
#include "core_script_support.h"
#include "outside_address.h"
#include "support/slow_python_peer.h"
#include "support/log_capture.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::net::SocketListenerObject;
using objects::net::SocketObject;

std::string codes(const jex_exception& e) { return std::to_string(e.code()) + " " + std::to_string(e.sub_code()); }

// A TCP server in /usr/bin/python3 on 127.0.0.1 whose handler serves each connection
// (self.request, the connected socket); it prints its port, then serves until the test ends.
class PythonTcpPeer {
public:
    explicit PythonTcpPeer(const char* handle) {
        mProcess.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QStringLiteral("import socketserver, sys\n"
                                                             "class Peer(socketserver.BaseRequestHandler):\n"
                                                             "    def handle(self):\n"
                                                             "%1"
                                                             "server = socketserver.ThreadingTCPServer(('127.0.0.1', 0), Peer)\n"
                                                             "print(server.server_address[1], flush=True)\n"
                                                             "server.serve_forever()\n")
                                                  .arg(QString::fromUtf8(handle))});
        if (mProcess.waitForReadyRead(10000))
            port = mProcess.readLine().trimmed().toInt();
    }
    ~PythonTcpPeer() {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }
    int port = 0;

private:
    QProcess mProcess;
};

// Echoes each connection's bytes until the peer closes.
const char* const kEcho = "        while True:\n"
                          "            data = self.request.recv(65536)\n"
                          "            if not data: return\n"
                          "            self.request.sendall(data)\n";

TEST(SocketDeclarations, BasesAreAbstractWithTheirEvents) {
    EXPECT_EQ(SocketObject::spec().features(), ClassFeature::Abstract);
    EXPECT_EQ(SocketListenerObject::spec().features(), ClassFeature::Abstract);
    EXPECT_EQ(SocketObject::spec().events().front().name(), sym(u"Receive"));
    EXPECT_EQ(SocketListenerObject::spec().events().front().name(), sym(u"Accept"));
    EXPECT_EQ(SocketObject::spec().properties(false).size(), 6u);
    EXPECT_EQ(SocketObject::spec().methods(false).size(), 6u);
}

class TcpScript : public CoreScript {};

// As declared, Receive is posted: the notification of arrived data only queues it, and its
// handler runs from the engine's queue.
TEST_F(TcpScript, ReceiveIsQueuedByTheDataNotificationAsDeclared) {
    EXPECT_EQ(SocketObject::spec().events().front().model(), EventModel::Post);
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    run("namespace T {\n"
        "  class Socket extends JEX::Common::Net::TcpSocket {\n"
        "    property sink { get { return s; } set(v) { s = v; } var s = null; }\n"
        "    function OnReceive(e) { sink.report(\"received\", this.readLine()); }\n"
        "  }\n"
        "}\n"
        "T::Socket t;\n"
        "t.sink = out;\n"
        "out.report(t.open(\"127.0.0.1\", " + std::to_string(server.serverPort()) + ", 5));\n");
    ASSERT_EQ(lines, std::vector<std::string>{"true"});
    ASSERT_TRUE(server.hasPendingConnections() || server.waitForNewConnection(10000));
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_NE(peer, nullptr);
    peer->write("x\r\n");
    ASSERT_TRUE(peer->waitForBytesWritten(10000));
    bool heardInsideTheNotification = false;
    QElapsedTimer clock;
    clock.start();
    while (lines.size() < 2 && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        heardInsideTheNotification = heardInsideTheNotification || lines.size() > 1;
        while (context().engine().executePostedEvent()) {
        }
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "\"received\" \"x\r\n\"");
    EXPECT_FALSE(heardInsideTheNotification);
}

TEST_F(TcpScript, ArgumentsAndStatesAreCheckedBeforeAnythingHappens) {
    const std::string notOpen = codes(exceptions::Net::Socket::General_NotOpen());
    const std::string invalid = codes(exceptions::SYS::MethodAccess_InvalidArgs());
    EXPECT_EQ(run("var t = new JEX::Common::Net::TcpSocket();\n"
                  "out.report(t.isConnected, t.port, t.host, t.getError().code == -1);\n"
                  "try { t.read(); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "try { t.readLine(); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "try { t.write(1); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "try { t.close(); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "try { t.open(\"127.0.0.1\", 65536); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "try { t.open(\"127.0.0.1\", -1); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "try { t.open(\"127.0.0.1\", 1, -2); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "t.readTimeout = 0; t.readTimeout = 86400; out.report(t.readTimeout, t.isConnected);\n"
                  "try { t.readTimeout = 86401; } catch (e) { out.report(e.code, e.subCode); }\n"
                  "try { t.writeTimeout = -1; } catch (e) { out.report(e.code, e.subCode); }\n"),
              (std::vector<std::string>{"false 0 \"\" true", notOpen, notOpen, notOpen, notOpen, invalid, invalid, invalid,
                                        "86400 false",
                                        codes(exceptions::SYS::PropertyAccess_OutOfRange(qn(u"x"), sym(u"x"))),
                                        codes(exceptions::SYS::PropertyAccess_OutOfRange(qn(u"x"), sym(u"x")))}));
}

TEST_F(TcpScript, ReadsLinesFromAnEchoPeerAndTimesOut) {
    PythonTcpPeer echo(kEcho);
    ASSERT_NE(echo.port, 0);
    const std::string port = std::to_string(echo.port);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run("var t = new JEX::Common::Net::TcpSocket();\n"
                  "out.report(t.open(\"127.0.0.1\", " + port + ", 5), t.isConnected, t.host, t.port == " + port + ");\n"
                  "try { t.open(\"127.0.0.1\", " + port + "); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "t.readTimeout = 2; t.write(\"ab\\r\\ncd\");\n"
                  "out.report(t.readLine(), t.readLine());\n"
                  "t.readTimeout = 0; out.report(t.readLine() == null);\n"
                  "t.readTimeout = 2;\n"
                  "try { t.readLine(); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "t.close(); out.report(t.isConnected);\n"
                  "out.report(t.open(\"127.0.0.1\", " + port + ", 5));\n"),
              (std::vector<std::string>{"true true \"127.0.0.1\" true",
                                        codes(exceptions::Net::Socket::General_AlreadyOpened()), "\"ab\r\n\" \"cd\"",
                                        "true", codes(exceptions::Net::Socket::General_OperationTimeOut()), "false",
                                        "true"}));
    EXPECT_GE(clock.elapsed(), 1900);
}

// Sends each client 27 bytes in three lines, the last without a line end, and closes.
const char* const kTeller = "        self.request.sendall(b'one\\r\\ntwo\\nthree and the end.')\n";

// Once the runtime has seen the peer's close (the events of a wait ran meanwhile), what it
// sent is still read whole, as Python's own client reads it, and the end shows after it; a
// socket opened again reads only what the new connection brings.
TEST_F(TcpScript, WhatAPeerSentBeforeItClosedStaysReadable) {
    PythonTcpPeer teller(kTeller);
    ASSERT_NE(teller.port, 0);
    const std::string port = std::to_string(teller.port);
    const QByteArray python = pythonBytes(("(lambda s: b''.join(iter(lambda: s.recv(4096), b'')))"
                                           "(__import__('socket').create_connection(('127.0.0.1', " + port + ")))")
                                              .c_str());
    ASSERT_EQ(python.size(), 27);
    const std::string notOpen = shownException(exceptions::Net::Socket::General_NotOpen());
    run("var t = new JEX::Common::Net::TcpSocket(); out.report(t);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    const Variant socket = values[0][0];
    // Opens the socket and runs the events until the runtime has seen the peer's close.
    const auto openUntilClosed = [&] {
        if (called(context(), socket, u"open", {Variant(Primitive::String(string_t(u"127.0.0.1"))),
                                                Variant(Primitive::Integer(teller.port)),
                                                Variant(Primitive::Integer(5))}) != "true")
            return false;
        QElapsedTimer clock;
        clock.start();
        const auto connected = [&] { return socket.object()->property(sym(u"isConnected"), -1).get().toBoolean(); };
        while (connected() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !connected();
    };
    ASSERT_TRUE(openUntilClosed());
    std::vector<std::string> read;
    for (int i = 0; i < 4; ++i)
        read.push_back(called(context(), socket, u"readLine"));
    EXPECT_EQ(read, (std::vector<std::string>{"\"one\r\n\"", "\"two\n\"", "\"three and the end.\"", notOpen}));

    ASSERT_TRUE(openUntilClosed());
    const std::string piece = called(context(), socket, u"read", {Variant(Primitive::Integer(4))});
    EXPECT_EQ(piece + called(context(), socket, u"read").substr(4), "bin " + python.toStdString());
    EXPECT_EQ(called(context(), socket, u"read"), notOpen);
    EXPECT_EQ(called(context(), socket, u"readLine"), notOpen);

    ASSERT_TRUE(openUntilClosed());
    EXPECT_EQ(called(context(), socket, u"readLine"), "\"one\r\n\"");
    ASSERT_TRUE(openUntilClosed());
    EXPECT_EQ(called(context(), socket, u"readLine"), "\"one\r\n\"");
}

// Ten MiB of text, more than the system's buffers hold for a peer that does not read: the
// script's variable s and the bytes it writes.
const char* const kTenMiB = "var m = \"0123456789abcdef\"; while (m.length < 1048576) m = m + m;\n"
                            "var s = m + m + m + m + m + m + m + m + m + m;\n";
const QByteArray kTenMiBBytes = QByteArray("0123456789abcdef").repeated(65536 * 10);

// A write with a time-out returns once every byte has gone out: the peer reads only after
// 2 s, and what it then reads is all of it, although the socket closes at once afterwards
// without waiting.
TEST_F(TcpScript, AWriteWithATimeOutReturnsOnceEveryByteHasGoneOut) {
    SlowPythonPeer peer(SlowPythonPeer::Kind::Tcp, 2);
    ASSERT_NE(peer.port, 0);
    const std::vector<std::string> reported =
        run(std::string(kTenMiB) + "var t = new JEX::Common::Net::TcpSocket(); t.open(\"127.0.0.1\", " +
            std::to_string(peer.port) + ", 5); t.writeTimeout = 20;\n"
            "var c = new Date().getTime(); t.write(s); var took = new Date().getTime() - c; t.close(0);\n"
            "out.report(took >= 1500, took < 15000);\n");
    EXPECT_EQ(reported, std::vector<std::string>{"true true"});
    EXPECT_EQ(peer.seen(20000), std::vector<std::string>{SlowPythonPeer::lineOf(kTenMiBBytes)});
}

// To a peer that does not read, each write fails within its time-out, however much the
// socket already holds.
TEST_F(TcpScript, AWriteToAPeerThatDoesNotReadTimesOutWithinItsTimeOut) {
    SlowPythonPeer peer(SlowPythonPeer::Kind::Tcp, -1);
    ASSERT_NE(peer.port, 0);
    EXPECT_EQ(run(std::string(kTenMiB) + "var t = new JEX::Common::Net::TcpSocket(); t.open(\"127.0.0.1\", " +
                  std::to_string(peer.port) + ", 5); t.writeTimeout = 1;\n"
                  "for (var i = 0; i < 2; i++) {\n"
                  "  var c = new Date().getTime();\n"
                  "  try { t.write(s); out.report(\"written\"); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "  var took = new Date().getTime() - c; out.report(took >= 950, took < 1900);\n"
                  "}\n"),
              (std::vector<std::string>{codes(exceptions::Net::Socket::General_OperationTimeOut()), "true true",
                                        codes(exceptions::Net::Socket::General_OperationTimeOut()), "true true"}));
}

// A socket that goes (its actor ends) sends what is still waiting first: the script wrote
// without a time-out, so the write returned at once.
TEST_F(TcpScript, ASocketThatGoesSendsWhatItsScriptWroteFirst) {
    SlowPythonPeer peer(SlowPythonPeer::Kind::Tcp, 2);
    ASSERT_NE(peer.port, 0);
    EXPECT_EQ(run(std::string(kTenMiB) + "var t = new JEX::Common::Net::TcpSocket(); t.open(\"127.0.0.1\", " +
                  std::to_string(peer.port) + ", 5);\n"
                  "var c = new Date().getTime(); t.write(s); out.report(new Date().getTime() - c < 1000);\n"),
              std::vector<std::string>{"true"});
    context().dispose();
    EXPECT_EQ(peer.seen(20000), std::vector<std::string>{SlowPythonPeer::lineOf(kTenMiBBytes)});
}

// A program the user stops goes at once: what its socket still held for a peer that does not
// read is dropped, and one W line says so, where the socket waited out its 30 s first.
TEST_F(TcpScript, AStoppedProgramsSocketGoesAtOnceAndTellsWhatItDropped) {
    SlowPythonPeer peer(SlowPythonPeer::Kind::Tcp, -1);
    ASSERT_NE(peer.port, 0);
    EXPECT_EQ(run(std::string(kTenMiB) + "var t = new JEX::Common::Net::TcpSocket(); t.open(\"127.0.0.1\", " +
                  std::to_string(peer.port) + ", 5); t.write(s); out.report(t.isConnected);\n"),
              std::vector<std::string>{"true"});
    LogRecorder log;
    context().engine().stop();
    QElapsedTimer clock;
    clock.start();
    context().dispose();
    EXPECT_LT(clock.elapsed(), 5000);
    const std::vector<QString> told =
        log.find(LogLevel::Warning, LogType::ClsLib,
                 QStringLiteral("bytes that the script wrote to 127.0.0.1:%1 were not sent: the program was stopped")
                     .arg(peer.port));
    EXPECT_EQ(told.size(), 1u) << log.texts().join(QLatin1Char('\n')).toStdString();
}

// A listener under the root named "srv" whose Accept handler reports the socket it received.
const std::string kListener = "namespace T {\n"
                              "  class Listener extends JEX::Common::Net::TcpSocketListener {\n"
                              "    property sink { get { return s; } set(v) { s = v; } var s = null; }\n"
                              "    function OnAccept(e) { sink.report(e.socket.name, e.socket.isConnected); }\n"
                              "  }\n"
                              "}\n"
                              "T::Listener srv;\n"
                              "srv.sink = out;\n";

TEST_F(TcpScript, AListenerOnEveryAddressHandsEachConnectionToTheScriptAsAChild) {
    LogRecorder log;
    run(kListener + "out.report(srv.start(0), srv.isListening, srv.port > 0, srv.start(0));\n"
                    "out.report(srv.port);\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "true true true false");
    const quint16 port = static_cast<quint16>(values.back().front().toInteger());
    EXPECT_EQ(log.find(LogLevel::Info, LogType::ClsLib, QStringLiteral("SocketListener : srv listens on ")).size(), 1u)
        << log.texts().join(QLatin1Char('\n')).toStdString();
    std::vector<QHostAddress> addresses{QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)};
    if (!outsideAddress().isNull())
        addresses.push_back(outsideAddress());
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (const QHostAddress& address : addresses) {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost(address, port);
    }
    const std::size_t expected = 2 + addresses.size();
    QElapsedTimer clock;
    clock.start();
    while (lines.size() < expected && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(lines.size(), expected);
    for (std::size_t i = 2; i < expected; ++i) {
        EXPECT_EQ(lines[i].rfind("\"srv_socket_", 0), 0u) << lines[i];
        EXPECT_EQ(lines[i].substr(lines[i].size() - 5), " true") << lines[i];
    }
    EXPECT_NE(lines[2], lines[3]);
}

// Behind the environment's SOCKS5 proxy a socket goes through it, and a listener still listens
// here: Qt's own reading of the system's settings, which would carry the listener through the
// proxy, is never taken.
TEST_F(TcpScript, ASocketGoesThroughTheProxyNamedForItAndAListenerListensHere) {
    QTcpServer proxy;
    proxy.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost, 0));
    qputenv("all_proxy", QByteArray("socks5://127.0.0.1:") + QByteArray::number(proxy.serverPort()));
    ResourceLoader::SetupDefaultProxySettings();
    run(kListener + "out.report(srv.start(0));\n"
                    "var t = new JEX::Common::Net::TcpSocket(); t.open(\"origin.invalid\", 25, 0.2);\n");
    qunsetenv("all_proxy");
    ResourceLoader::SetupNoProxySettings();
    EXPECT_EQ(lines, std::vector<std::string>{"true"});
    EXPECT_TRUE(proxy.hasPendingConnections() || proxy.waitForNewConnection(5000));
}

} // namespace
} // namespace jex::test
