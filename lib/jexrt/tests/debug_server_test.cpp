// The debug receiver as an IDE sees it: WebSocket clients on the loopback address, driven by
// this program's own event loop. What must not arrive is checked against a later answer that
// must, since one connection keeps its order.

#include "actor_support.h"
#include "context_support.h"
#include "debug_address_support.h"
#include "support/log_capture.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/runtime/debug_server.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>

#include <jex/crypto/cipher.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QNetworkInterface>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace jex::test {
namespace {

// The widget application comes before the context world: the context makes widgets as it boots.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

constexpr int kWaitMs = 10000;

symbol_t sym(const char* text) {
    return symbol_t::fromString(string_t(QString::fromLatin1(text)));
}

// One IDE connection: every event it receives, in order.
class Ide {
public:
    explicit Ide(int port, const QHostAddress& host = QHostAddress::LocalHost)
        : mPort(port), mEvents(&mSocket, &QWebSocket::binaryMessageReceived),
          mDisconnected(&mSocket, &QWebSocket::disconnected) {
        QSignalSpy connected(&mSocket, &QWebSocket::connected);
        QUrl url;
        url.setScheme(QStringLiteral("ws"));
        url.setHost(host.toString());
        url.setPort(port);
        mSocket.open(url);
        mConnected = connected.wait(kWaitMs);
    }

    bool connected() const { return mConnected; }

    void send(const char* method, const QJsonObject& params = {}) {
        mSocket.sendBinaryMessage(debugger::encodeMessage(
            QJsonObject{{QStringLiteral("method"), QString::fromLatin1(method)}, {QStringLiteral("params"), params}}));
    }

    // The next event not read yet; an empty object when none comes in time.
    QJsonObject next() {
        if (mEvents.count() <= mRead && !mEvents.wait(kWaitMs))
            return {};
        if (mEvents.count() <= mRead)
            return {};
        return debugger::decodeMessage(mEvents.at(mRead++).at(0).toByteArray());
    }
    QString nextName() { return next().value(QStringLiteral("event")).toString(); }

    // "enable" and the challenge that answers it.
    QString enable() {
        send("enable");
        const QJsonObject event = next();
        EXPECT_EQ(event.value(QStringLiteral("event")).toString(), QStringLiteral("readyToLogin"));
        return event.value(QStringLiteral("params")).toObject().value(QStringLiteral("key")).toString();
    }

    // A full login as the IDE does it: the challenge deciphered under the key text, by default
    // the one the IDE finds for the port.
    QJsonObject login() { return login(debugger::loginKeyText(mPort)); }
    QJsonObject login(const string_t& keyText) {
        send("login", {{QStringLiteral("key"), decipher(enable(), keyText).toString()}});
        return next();
    }

    static QUuid decipher(const QString& challenge, const string_t& keyText) {
        binary_t plain;
        if (crypto::Cipher::decryptData(binary_t(QByteArray::fromBase64(challenge.toUtf8())), plain, keyText) !=
            crypto::DecryptStatus::Success)
            return QUuid();
        return QUuid::fromRfc4122(*plain);
    }

    bool waitDisconnected() { return mDisconnected.count() > 0 || mDisconnected.wait(kWaitMs); }
    void close() {
        mSocket.close();
        waitDisconnected();
    }
    QWebSocket& socket() { return mSocket; }

private:
    int mPort;
    QWebSocket mSocket;
    QSignalSpy mEvents;
    QSignalSpy mDisconnected;
    int mRead = 0;
    bool mConnected = false;
};

QString eventName(const QJsonObject& event) {
    return event.value(QStringLiteral("event")).toString();
}
QJsonObject paramsOf(const QJsonObject& event) {
    return event.value(QStringLiteral("params")).toObject();
}

class DebugServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mServer.listen(0)); }

    int port() const { return mServer.serverPort(); }

    DebugServer mServer;
};

TEST(DebugServerPort, IsZeroUntilListeningAndAfterAFailedListen) {
    DebugServer unused;
    EXPECT_EQ(unused.serverPort(), 0);

    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
    DebugServer refused;
    EXPECT_FALSE(refused.listen(taken.serverPort())) << "the port is in use";
    EXPECT_EQ(refused.serverPort(), 0);

    // A port beyond the TCP range must not be cut down to another one.
    for (int port : {-1, 65536, 65536 + 18888}) {
        DebugServer outOfRange;
        EXPECT_FALSE(outOfRange.listen(port)) << port;
        EXPECT_EQ(outOfRange.serverPort(), 0);
    }

    DebugServer listening;
    ASSERT_TRUE(listening.listen(0));
    EXPECT_GT(listening.serverPort(), 0);
    Ide ide(listening.serverPort());
    EXPECT_TRUE(ide.connected());
}

TEST_F(DebugServerTest, EnableSendsTheSessionUuidEncipheredAndAcceptsItsTextForms) {
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    QSignalSpy established(&mServer, &DebugServer::sessionEstablished);
    const QString challenge = ide.enable();
    EXPECT_EQ(established.count(), 0) << "asking to debug is no login";
    EXPECT_EQ(challenge.size(), 32) << "24 enciphered bytes in Base64";
    EXPECT_EQ(ide.enable(), challenge) << "one challenge for the whole connection";

    const QUuid uuid = Ide::decipher(challenge, debugger::loginKeyText(port()));
    ASSERT_FALSE(uuid.isNull());
    const QString braced = uuid.toString();
    const QString plain = braced.mid(1, 36);
    for (const QString& key : {braced, braced.toUpper(), plain, plain.toUpper()}) {
        ide.send("login", {{QStringLiteral("key"), key}});
        const QJsonObject answer = ide.next();
        EXPECT_EQ(eventName(answer), QStringLiteral("loginSucceeded")) << key.toStdString();
        // No main window, so no actor to attach.
        EXPECT_EQ(paramsOf(answer).value(QStringLiteral("actorStarted")), QJsonValue(false));
        EXPECT_EQ(paramsOf(answer).value(QStringLiteral("contextStatus")), QJsonValue(0));
    }
    EXPECT_FALSE(mServer.isAvailable()) << "logged in, but no actor attached";
    EXPECT_EQ(established.count(), 4) << "each login establishes the session";
    ide.close();

    // A key seen on one connection opens no other: each is challenged with a UUID of its own.
    Ide next(port());
    ASSERT_TRUE(next.connected());
    EXPECT_NE(Ide::decipher(next.enable(), debugger::loginKeyText(port())), uuid);
    next.send("login", {{QStringLiteral("key"), braced}});
    EXPECT_EQ(next.nextName(), QStringLiteral("loginFailed"));
}

// The key is no built-in text that every local user knows: a token of this start, in a file
// only the user can read, gone when the receiver ends.
TEST_F(DebugServerTest, TheKeyIsATokenOfThisStartInAFileOnlyTheUserReads) {
    const QString path = debugger::loginTokenPath(port());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/debug-%1.token").arg(port()))) << path.toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(status.st_uid, ::getuid());
    const string_t token = debugger::loginKeyText(port());
    EXPECT_EQ(token->size(), 64);

    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    const QString challenge = ide.enable();
    const QUuid key = Ide::decipher(challenge, token);
    EXPECT_FALSE(key.isNull());
    // A wrong key's plain text passes the padding check about once in 256 runs: what counts
    // is that it never gives the key.
    EXPECT_NE(Ide::decipher(challenge, string_t(u"Norvane Debug Receiver/1")), key);

    QString otherPath;
    {
        DebugServer other;
        ASSERT_TRUE(other.listen(0));
        otherPath = debugger::loginTokenPath(other.serverPort());
        EXPECT_NE(debugger::loginKeyText(other.serverPort()), token) << "every start has its own";
    }
    EXPECT_FALSE(QFile::exists(otherPath));
}

// A peer that does not log in must not hold the only connection.
TEST_F(DebugServerTest, AConnectionThatDoesNotLogInInTimeIsClosed) {
    mServer.setLoginTimeout(std::chrono::milliseconds(200));
    QSignalSpy established(&mServer, &DebugServer::sessionEstablished);
    Ide idle(port());
    ASSERT_TRUE(idle.connected());
    idle.enable();
    ASSERT_TRUE(idle.waitDisconnected());
    EXPECT_EQ(idle.socket().closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_EQ(established.count(), 0);

    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    ASSERT_EQ(eventName(ide.login()), QStringLiteral("loginSucceeded"));
    QSignalSpy closed(&ide.socket(), &QWebSocket::disconnected);
    EXPECT_FALSE(closed.wait(600)) << "a logged-in IDE stays";
}

// Idle peers that queue up behind the served one: each is closed a login time-out after it
// came, not one time-out after the other, so the IDE behind them is not kept out for long.
TEST_F(DebugServerTest, EveryWaitingConnectionHasTheLoginTimeoutFromItsArrival) {
    constexpr auto kTimeout = std::chrono::milliseconds(1000);
    mServer.setLoginTimeout(kTimeout);
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Ide>> idle;
    for (int i = 0; i < 5; ++i) {
        idle.push_back(std::make_unique<Ide>(port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    for (const auto& peer : idle) {
        ASSERT_TRUE(peer->waitDisconnected());
        EXPECT_EQ(peer->socket().closeReason(), QStringLiteral("login timed out"));
    }
    // Served in turn, the fifth would end after five time-outs.
    EXPECT_LT(clock.elapsed(), 3 * kTimeout.count());

    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    EXPECT_EQ(eventName(ide.login()), QStringLiteral("loginSucceeded"));
}

// An IDE that connects behind an idle connection says "enable" once, as the product's client
// does: the frame is kept while it waits and answered when it is served, and its login
// time-out starts then. It outlives a silent connection that came after it.
TEST_F(DebugServerTest, AWaitingConnectionsFramesAreKeptAndItsTimeoutStartsWhenServed) {
    mServer.setLoginTimeout(std::chrono::milliseconds(2000));
    Ide idle(port());
    ASSERT_TRUE(idle.connected());
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    ide.send("enable");
    Ide silent(port());
    ASSERT_TRUE(silent.connected());

    const QJsonObject challenge = ide.next();
    ASSERT_EQ(eventName(challenge), QStringLiteral("readyToLogin"));
    ASSERT_TRUE(idle.waitDisconnected());
    EXPECT_EQ(idle.socket().closeReason(), QStringLiteral("login timed out"));
    // The silent one's time-out from its arrival ends after the one the IDE had from its own.
    ASSERT_TRUE(silent.waitDisconnected());
    EXPECT_EQ(silent.socket().closeReason(), QStringLiteral("login timed out"));
    ASSERT_EQ(ide.socket().state(), QAbstractSocket::ConnectedState);
    const QUuid key =
        Ide::decipher(paramsOf(challenge).value(QStringLiteral("key")).toString(), debugger::loginKeyText(port()));
    ide.send("login", {{QStringLiteral("key"), key.toString()}});
    EXPECT_EQ(ide.nextName(), QStringLiteral("loginSucceeded"));
}

// Connections beyond the bound are closed at once, with a log line; those that wait stay.
TEST_F(DebugServerTest, ConnectionsBeyondTheWaitingBoundAreClosed) {
    LogRecorder log;
    Ide served(port());
    ASSERT_TRUE(served.connected());
    std::vector<std::unique_ptr<Ide>> waiting;
    for (std::size_t i = 0; i < DebugServer::kMaxWaiting; ++i) {
        waiting.push_back(std::make_unique<Ide>(port()));
        ASSERT_TRUE(waiting.back()->connected());
    }
    Ide beyond(port());
    ASSERT_TRUE(beyond.connected());
    ASSERT_TRUE(beyond.waitDisconnected());
    EXPECT_EQ(beyond.socket().closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_EQ(beyond.socket().closeReason(), QStringLiteral("too many connections"));
    EXPECT_FALSE(log.find(LogLevel::Warning, LogType::App, QStringLiteral("connections wait already")).empty());

    // The oldest waiting one still comes next.
    served.close();
    EXPECT_EQ(eventName(waiting.front()->login()), QStringLiteral("loginSucceeded"));
    for (std::size_t i = 1; i < waiting.size(); ++i)
        EXPECT_TRUE(waiting[i]->waitDisconnected()) << "the session is in use now";
}

// Neither the served connection nor one that waits makes the receiver hold a huge message:
// the one that sends it is closed (the peer may see the close frame or only the connection end).
TEST_F(DebugServerTest, AFrameOrMessageAbove16MegabytesEndsItsConnection) {
    constexpr int kLimit = 16 << 20;
    Ide served(port());
    ASSERT_TRUE(served.connected());
    Ide waiting(port());
    ASSERT_TRUE(waiting.connected());
    Ide oneFrame(port());
    ASSERT_TRUE(oneFrame.connected());

    waiting.socket().sendBinaryMessage(QByteArray(kLimit + 1, 'x'));
    EXPECT_TRUE(waiting.waitDisconnected());
    oneFrame.socket().setOutgoingFrameSize(quint64(kLimit) + 1);
    oneFrame.socket().sendBinaryMessage(QByteArray(kLimit + 1, 'x'));
    EXPECT_TRUE(oneFrame.waitDisconnected());

    served.socket().sendBinaryMessage(QByteArray(kLimit, 'x'));
    EXPECT_FALSE(served.enable().isEmpty()) << "a message at the limit is taken (and dropped as no request)";
    served.socket().sendBinaryMessage(QByteArray(kLimit + 1, 'x'));
    EXPECT_TRUE(served.waitDisconnected());
}

TEST_F(DebugServerTest, MethodNamesIgnoreAsciiCase) {
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    ide.send("ENABLE");
    EXPECT_EQ(ide.nextName(), QStringLiteral("readyToLogin"));
}

TEST_F(DebugServerTest, AWrongKeyFailsTheLoginAndClosesTheConnection) {
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    ide.enable();
    ide.send("login", {{QStringLiteral("key"), QUuid::createUuid().toString()}});
    EXPECT_EQ(ide.nextName(), QStringLiteral("loginFailed"));
    ASSERT_TRUE(ide.waitDisconnected());
    EXPECT_EQ(ide.socket().closeCode(), QWebSocketProtocol::CloseCodeNormal);

    // The next IDE is served as if nothing had happened.
    Ide next(port());
    ASSERT_TRUE(next.connected());
    EXPECT_EQ(eventName(next.login()), QStringLiteral("loginSucceeded"));
}

// An IDE that starts the process hands it the token in the environment: no file is written,
// and no process started from this one inherits the token.
TEST(DebugServerToken, TheTokenOfTheStartingIdeComesThroughTheEnvironment) {
    qputenv(debugger::kTokenVariable, "handed down by the IDE");
    DebugServer server;
    ASSERT_TRUE(server.listen(0));
    EXPECT_FALSE(qEnvironmentVariableIsSet(debugger::kTokenVariable));
    EXPECT_FALSE(QFile::exists(debugger::loginTokenPath(server.serverPort())));

    Ide ide(server.serverPort());
    ASSERT_TRUE(ide.connected());
    EXPECT_EQ(eventName(ide.login(string_t(u"handed down by the IDE"))), QStringLiteral("loginSucceeded"));
}

TEST_F(DebugServerTest, RequestsBeforeTheLoginAreDropped) {
    mServer.setContext(&ContextWorld::app());
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    // "terminate" before the login must not end the application.
    for (const char* method : {"terminate", "pauseOrResume", "eval", "noSuchMethod"})
        ide.send(method);
    // Invalid payloads and text messages are no requests either.
    ide.socket().sendBinaryMessage(QByteArray("not binary json"));
    ide.socket().sendTextMessage(QStringLiteral("{\"method\":\"enable\"}"));
    ide.send("login", {{QStringLiteral("key"), QStringLiteral("not a uuid")}});
    EXPECT_EQ(ide.nextName(), QStringLiteral("loginFailed")) << "the first answer is the failed login's";
    EXPECT_FALSE(ContextWorld::app().isQuitting());
    mServer.setContext(nullptr);
}

TEST_F(DebugServerTest, EventsBeforeTheLoginAreOnlyTheHandshakeAndActorStarted) {
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    const QUuid holder = QUuid::createUuid();
    mServer.postEvent(sym("actorPaused"), {}, QUuid());
    mServer.postEvent(sym("debugPrint"), {{QStringLiteral("text"), QStringLiteral("early")}}, QUuid());
    mServer.postEvent(sym("actorStarted"), {}, holder);
    EXPECT_EQ(ide.nextName(), QStringLiteral("actorStarted"));

    ASSERT_EQ(eventName(ide.login()), QStringLiteral("loginSucceeded"));
    mServer.postEvent(sym("actorPaused"), {{QStringLiteral("line"), 3}}, holder);
    const QJsonObject paused = ide.next();
    EXPECT_EQ(eventName(paused), QStringLiteral("actorPaused"));
    EXPECT_EQ(paramsOf(paused).value(QStringLiteral("line")), QJsonValue(3));
}

// Debug interfaces post on their actors' threads: the event reaches the socket on the
// receiver's thread.
TEST_F(DebugServerTest, PostsFromOtherThreadsReachTheIde) {
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    ASSERT_EQ(eventName(ide.login()), QStringLiteral("loginSucceeded"));
    std::thread poster([this] {
        mServer.postEvent(sym("actorIdle"), {{QStringLiteral("from"), QStringLiteral("worker")}}, QUuid());
    });
    poster.join();
    const QJsonObject event = ide.next();
    EXPECT_EQ(eventName(event), QStringLiteral("actorIdle"));
    EXPECT_EQ(paramsOf(event).value(QStringLiteral("from")), QJsonValue(QStringLiteral("worker")));
}

// The receiver as a log sink: while the application debugs, the scripts' output and runtime
// warnings go to the logged-in IDE.
class DebugServerLogTest : public DebugServerTest {
protected:
    void SetUp() override {
        DebugServerTest::SetUp();
        Log::setLogLevel(LogLevel::Verbose);
        ContextWorld::app().addDefaultOptions(ContextOptions::DebuggingEnabled);
        mServer.setContext(&ContextWorld::app());
        Log::addLogger(&mServer);
    }
    void TearDown() override {
        Log::removeLogger(&mServer);
        mServer.setContext(nullptr);
        ContextWorld::app().removeDefaultOptions(ContextOptions::DebuggingEnabled);
    }

    // Waits until the receiver's thread has taken what the sink handed to it.
    void deliver() { QMetaObject::invokeMethod(&mServer, [] {}, Qt::BlockingQueuedConnection); }
};

TEST_F(DebugServerLogTest, WritesOnlyScriptOutputAndRuntimeEntriesWhileDebugging) {
    struct Case {
        LogLevel level;
        LogType type;
        bool writable;
    };
    for (const Case& c : {Case{LogLevel::Verbose, LogType::DbgLog, true}, Case{LogLevel::Info, LogType::Runtime, true},
                          Case{LogLevel::Error, LogType::App, false}, Case{LogLevel::Error, LogType::Event, false}})
        EXPECT_EQ(mServer.isWritable(c.level, c.type), c.writable) << int(c.type);
    ContextWorld::app().removeDefaultOptions(ContextOptions::DebuggingEnabled);
    EXPECT_FALSE(mServer.isWritable(LogLevel::Error, LogType::Runtime)) << "not debugging";
    EXPECT_FALSE(mServer.canOutputCriticalLog());
}

TEST_F(DebugServerLogTest, ScriptOutputAndRuntimeErrorsReachTheLoggedInIde) {
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    Log::d(LogType::DbgLog, u"before the login");
    Log::e(LogType::Runtime, u"error before the login");
    deliver();
    ASSERT_EQ(eventName(ide.login()), QStringLiteral("loginSucceeded")) << "nothing went out before it";

    Log::i(LogType::Runtime, u"only information");
    Log::d(LogType::DbgLog, u"printed");
    Log::e(LogType::Runtime, u"went wrong");
    Log::e(LogType::App, u"not the runtime's");
    std::thread worker([] { Log::w(LogType::Runtime, u"from a worker"); });
    worker.join();

    const QJsonObject print = ide.next();
    EXPECT_EQ(eventName(print), QStringLiteral("debugPrint"));
    EXPECT_EQ(paramsOf(print).value(QStringLiteral("text")), QJsonValue(QStringLiteral("printed")));
    const QJsonObject error = ide.next();
    EXPECT_EQ(eventName(error), QStringLiteral("errorMessage"));
    EXPECT_EQ(paramsOf(error).value(QStringLiteral("level")), QJsonValue(5));
    EXPECT_EQ(paramsOf(error).value(QStringLiteral("message")), QJsonValue(QStringLiteral("went wrong")));
    const QJsonObject warning = ide.next();
    EXPECT_EQ(paramsOf(warning).value(QStringLiteral("level")), QJsonValue(4));
    EXPECT_EQ(paramsOf(warning).value(QStringLiteral("message")), QJsonValue(QStringLiteral("from a worker")));
}

TEST_F(DebugServerLogTest, APrintReachesTheIdeWhileTheReceiversThreadRunsOn) {
    // The IDE on a thread of its own, as the IDE's own process is: this thread, the receiver's,
    // prints and then runs on without returning to its events, as a script's long loop does.
    std::promise<void> loggedIn;
    std::promise<QJsonObject> printed;
    // A thread of Qt's own, whose sockets have an event dispatcher to wait with.
    const std::unique_ptr<QThread> ide(QThread::create([this, &loggedIn, &printed] {
        Ide client(port());
        const bool in = client.connected() && eventName(client.login()) == QStringLiteral("loginSucceeded");
        loggedIn.set_value();
        printed.set_value(in ? client.next() : QJsonObject());
    }));
    ide->start();
    std::future<void> in = loggedIn.get_future();
    EXPECT_TRUE(pumpUntil([&in] { return in.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    Log::d(LogType::DbgLog, u"printed before a long run");
    // The IDE's own wait for the line bounds this one.
    std::future<QJsonObject> received = printed.get_future();
    received.wait_for(std::chrono::milliseconds(2 * kWaitMs));
    // Only now do this thread's events run again, which lets the connection end; the IDE's
    // thread ends within its own waits.
    pumpUntil([&ide] { return ide->isFinished(); });
    ASSERT_TRUE(ide->wait(5 * kWaitMs));
    const QJsonObject event = received.get();
    EXPECT_EQ(eventName(event).toStdString(), "debugPrint") << "the line waited for the receiver's thread to run its events";
    EXPECT_EQ(paramsOf(event).value(QStringLiteral("text")).toString().toStdString(), "printed before a long run");
}

TEST_F(DebugServerLogTest, OutputTheIdeHasNotTakenIsBoundedAndTheLeftOutLinesAreCounted) {
    // While this thread runs no events the IDE takes nothing: lines of this thread and of
    // another fill the connection and then wait on the receiver's thread, which sends them. Each
    // case has a connection of its own: one that has been read from holds more (the system
    // grows its buffers as the IDE reads), and a loaded receiver's thread that keeps up with
    // the lines would have left none out.
    const QString wide(4096, QLatin1Char('x'));
    const int direct = int(3 * DebugServer::kMaxQueuedLogBytes / wide.size());
    const int posted = int(6 * DebugServer::kMaxQueuedLogBytes / 512);
    const QString middle(512 - 100, QLatin1Char('m'));
    struct Case {
        const char* from;
        const QString& line;
        int lines;
        bool onThisThread;
    };
    for (const Case& c : {Case{"this thread", wide, direct, true}, Case{"another thread", middle, posted, false}}) {
        Ide ide(port());
        ASSERT_TRUE(ide.connected()) << c.from;
        ASSERT_EQ(eventName(ide.login()), QStringLiteral("loginSucceeded")) << c.from;
        const auto print = [&c] {
            for (int i = 0; i < c.lines; ++i)
                Log::d(LogType::DbgLog, string_t(c.line));
        };
        if (c.onThisThread) {
            print();
        } else {
            std::thread worker(print);
            worker.join();
        }
        // A numbered closing line, again and again until one reaches the IDE: it goes out once
        // the IDE has taken what waited, after the count of what was left out.
        const QString closing = QStringLiteral("closing %1 ").arg(QLatin1String(c.from));
        int closings = 0;
        QTimer again;
        QObject::connect(&again, &QTimer::timeout,
                         [&] { Log::d(LogType::DbgLog, string_t(closing + QString::number(++closings))); });
        again.start(20);
        int taken = 0;
        int leftOut = 0;
        int arrived = 0;
        static const QRegularExpression note(QStringLiteral("^\\((\\d+) lines of output were left out"));
        for (QJsonObject event = ide.next(); !event.isEmpty() && !arrived; event = ide.next()) {
            const QString text = paramsOf(event).value(QStringLiteral("text")).toString();
            const QRegularExpressionMatch counted = note.match(text);
            if (counted.hasMatch())
                leftOut += counted.captured(1).toInt();
            else if (text == c.line)
                ++taken;
            else if (text.startsWith(closing))
                arrived = text.mid(closing.size()).toInt();
        }
        again.stop();
        ASSERT_GT(arrived, 0) << c.from;
        EXPECT_GT(leftOut, 0) << c.from;
        EXPECT_EQ(taken + leftOut, c.lines + arrived - 1) << c.from << ": every line is taken or counted";
    }
}

// A flood that ends: with nothing printed after it, its last line and the count of the lines
// left out still reach the IDE, and an event posted after the flood (an answer, a pause) goes
// out before the output that waits.
TEST_F(DebugServerLogTest, AFloodKeepsItsLastLineAndItsCountAndOtherEventsOvertakeIt) {
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    ASSERT_EQ(eventName(ide.login()), QStringLiteral("loginSucceeded"));
    const QString wide(4096, QLatin1Char('x'));
    const int lines = int(3 * DebugServer::kMaxQueuedLogBytes / wide.size());
    for (int i = 0; i < lines; ++i)
        Log::d(LogType::DbgLog, string_t(wide));
    Log::d(LogType::DbgLog, u"done printing");
    mServer.postEvent(sym("evalSuccess"), {{QStringLiteral("value"), QStringLiteral("42")}}, QUuid());

    static const QRegularExpression note(QStringLiteral("^\\((\\d+) lines of output were left out"));
    int taken = 0;
    int leftOut = 0;
    int answeredAfter = -1;
    bool done = false;
    while (!done) {
        const QJsonObject event = ide.next();
        if (event.isEmpty())
            break;
        if (eventName(event) == QStringLiteral("evalSuccess")) {
            answeredAfter = taken + leftOut;
            continue;
        }
        const QString text = paramsOf(event).value(QStringLiteral("text")).toString();
        const QRegularExpressionMatch counted = note.match(text);
        if (counted.hasMatch())
            leftOut += counted.captured(1).toInt();
        else if (text == wide)
            ++taken;
        done = text == QStringLiteral("done printing");
    }
    ASSERT_TRUE(done) << "the last line arrives; taken " << taken << ", left out " << leftOut;
    EXPECT_GT(leftOut, 0);
    EXPECT_EQ(taken + leftOut, lines) << "every line is taken or counted, before the last one";
    ASSERT_GE(answeredAfter, 0) << "the answer arrives";
    EXPECT_LT(answeredAfter, taken + leftOut) << "the answer waited for none of the output that waited";
}

// An actor on the main thread shown in a tab of a main window, as a window actor is.
class TabActor : public ProbeActor {
public:
    TabActor() : ProbeActor(AppContext::mainLooper(), std::make_shared<Journal>()) {}
    Shell& shell() override { return mShell; }
    const Shell& shell() const override { return mShell; }

private:
    Shell mShell{ActorAddress::create()};
};

// Attaching follows the current tab of the last active main window and colours that tab.
class DebugServerActorTest : public DebugServerLogTest {
protected:
    void SetUp() override {
        DebugServerLogTest::SetUp();
        // Started once and kept: an empty actor registry would quit the application.
        // The registry owns it; it ends with the application context.
        static TabActor* const actor = [] {
            auto made = std::make_shared<TabActor>();
            ContextWorld::app().actorManager().startActor(made);
            return made.get();
        }();
        mActor = actor;
        mWindow = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal);
        ContextWorld::app().windowManager().updateLastActivatedMainWindow(mWindow);
        mTab = mWindow->addTab(QStringLiteral("actor"), QIcon());
        mTab->setActorAddress(mActor->address());
        mActor->shell().setup(mActor->context(), mTab);
    }
    void TearDown() override {
        delete mWindow.data();
        DebugServerLogTest::TearDown();
    }

    // The next `count` events: the warnings that a request logs go out after the answers to
    // later requests of the same batch, so the order is not fixed.
    QStringList nextEvents(Ide& ide, int count) {
        QStringList events;
        for (int i = 0; i < count; ++i) {
            const QJsonObject event = ide.next();
            const QJsonObject params = paramsOf(event);
            events << eventName(event) + QLatin1Char(' ') + params.value(QStringLiteral("message")).toString();
        }
        events.sort();
        return events;
    }

    // The server sees a connection end a little after its client does.
    bool serverLetGo() {
        return pumpUntil([this] { return !mServer.isAvailable(); });
    }

    QColor tabColour() const { return mWindow->findChild<QTabWidget*>()->tabBar()->tabTextColor(0); }

    TabActor* mActor = nullptr;
    QPointer<MainWindow> mWindow;
    BaseWidget* mTab = nullptr;
};

TEST_F(DebugServerActorTest, LoginAttachesTheCurrentActorUntilTheIdeDisconnects) {
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    const QJsonObject answer = ide.login();
    ASSERT_EQ(eventName(answer), QStringLiteral("loginSucceeded"));
    EXPECT_EQ(paramsOf(answer).value(QStringLiteral("actorStarted")), QJsonValue(true));
    EXPECT_EQ(paramsOf(answer).value(QStringLiteral("contextStatus")), QJsonValue(0));
    EXPECT_TRUE(mServer.isAvailable());
    EXPECT_EQ(tabColour(), QColor(255, 30, 30, 255));

    // Only the attached actor's events and those without a holder go out.
    mServer.postEvent(sym("actorPaused"), {{QStringLiteral("who"), QStringLiteral("other")}}, QUuid::createUuid());
    mServer.postEvent(sym("actorPaused"), {{QStringLiteral("who"), QStringLiteral("attached")}}, mTab->holderId());
    mServer.postEvent(sym("actorIdle"), {{QStringLiteral("who"), QStringLiteral("nobody")}}, QUuid());
    EXPECT_EQ(paramsOf(ide.next()).value(QStringLiteral("who")), QJsonValue(QStringLiteral("attached")));
    EXPECT_EQ(paramsOf(ide.next()).value(QStringLiteral("who")), QJsonValue(QStringLiteral("nobody")));

    ide.close();
    ASSERT_TRUE(serverLetGo());
    EXPECT_EQ(tabColour(), QColor(Qt::black));
}

// Requests reach the attached actor's debug interface: a running actor answers no inspection.
TEST_F(DebugServerActorTest, RequestsReachTheActorWhichAnswersNoInspectionWhileRunning) {
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    ASSERT_EQ(eventName(ide.login()), QStringLiteral("loginSucceeded"));
    ide.send("stepOver");
    ide.send("setBreakPoints", {{QStringLiteral("breakPoints"), QJsonArray()}});
    ide.send("requestObjectList");
    ide.send("clearBreakPoints"); // the wire name is singular: this one is unknown
    ide.send("enable");
    // The answer to "enable" is the first event: the object list was not answered.
    const QStringList events = nextEvents(ide, 1);
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("readyToLogin"))) << events.join('|').toStdString();
    ide.close();
}

TEST_F(DebugServerActorTest, TheFirstActorRequestAttachesWhenTheLoginFoundNone) {
    mTab->setActorAddress(ActorAddress());
    Ide ide(port());
    ASSERT_TRUE(ide.connected());
    const QJsonObject answer = ide.login();
    EXPECT_EQ(paramsOf(answer).value(QStringLiteral("actorStarted")), QJsonValue(false));
    EXPECT_FALSE(mServer.isAvailable());

    mTab->setActorAddress(mActor->address());
    ide.send("requestObjectList");
    ide.send("enable");
    EXPECT_EQ(nextEvents(ide, 1).first().section(QLatin1Char(' '), 0, 0), QStringLiteral("readyToLogin"));
    EXPECT_TRUE(mServer.isAvailable());
    ide.close();
}

// One IDE debugs at a time. A connection that comes while the served one has not logged in
// waits and is served as soon as that one ends (one that gave up meanwhile is passed over);
// one that comes while an IDE is logged in is told at once that the session is in use.
TEST_F(DebugServerActorTest, OneIdeIsServedAtATime) {
    auto first = std::make_unique<Ide>(port());
    ASSERT_TRUE(first->connected());
    auto gaveUp = std::make_unique<Ide>(port());
    ASSERT_TRUE(gaveUp->connected());
    Ide waiting(port());
    ASSERT_TRUE(waiting.connected()) << "the handshake comes from the listening server";
    gaveUp->close();

    first->close();
    first.reset();
    // The oldest open waiting connection is served without another one arriving.
    ASSERT_EQ(eventName(waiting.login()), QStringLiteral("loginSucceeded"));

    Ide refused(port());
    ASSERT_TRUE(refused.connected());
    ASSERT_TRUE(refused.waitDisconnected());
    EXPECT_EQ(refused.socket().closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_EQ(refused.socket().closeReason(), QStringLiteral("session already in use"));
    waiting.send("enable");
    EXPECT_EQ(waiting.nextName(), QStringLiteral("readyToLogin")) << "the logged-in IDE goes on";
    waiting.close();
    ASSERT_TRUE(serverLetGo());

    Ide after(port());
    ASSERT_TRUE(after.connected());
    EXPECT_EQ(eventName(after.login()), QStringLiteral("loginSucceeded"));
}

// Only this machine reaches the receiver unless the user opens it on purpose
// (debug_server_remote_test).
TEST(DebugServerAddress, ListensOnTheLoopbackUnlessRemoteDebuggingIsAllowed) {
    DebugServer local;
    ASSERT_TRUE(local.listen(0));
    EXPECT_TRUE(reaches(QHostAddress::LocalHost, local.serverPort()));
    if (QNetworkInterface::allAddresses().contains(QHostAddress::LocalHostIPv6)) {
        EXPECT_TRUE(reaches(QHostAddress::LocalHostIPv6, local.serverPort()));
    }
    const QHostAddress external = externalAddress();
    if (external.isNull())
        GTEST_SKIP() << "this machine has no other address to connect from";
    EXPECT_FALSE(reaches(external, local.serverPort()));
}

} // namespace
} // namespace jex::test
