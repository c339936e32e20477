// The IDE's debug client against a receiver of this test's own (a WebSocket server on the
// loopback address that records every request) and against the process's own receiver.

#include "context_support.h"
#include "debug_peer_support.h"
#include "support/log_capture.h"
#include "support/refusing_port.h"

#include <jexrt/runtime/debug_client.h>
#include <jexrt/runtime/debug_output_queue.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/runtime/debug_server.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <functional>
#include <limits>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class DebugClientTest : public ::testing::Test {
protected:
    DebugClientTest() {
        QObject::connect(&mClient, &DebugClient::fireEvent, &mClient,
                         [this](const symbol_t& event, const QJsonObject&) { mEvents << event.str().q_str(); });
    }

    FakeReceiver mReceiver;
    DebugClient mClient;
    QStringList mEvents;
};

TEST_F(DebugClientTest, LogsInByItselfAndSendsTheBreakpointsWhenTheActorStarts) {
    const QJsonObject breakPoints{
        {QStringLiteral("breakPoints"),
         QJsonArray{QJsonObject{{QStringLiteral("resourceId"), QStringLiteral("r")}, {QStringLiteral("lines"), QJsonArray{2}}}}}};
    mClient.setLoginKey(string_t(u"our token"));
    ASSERT_TRUE(mClient.connect(mReceiver.url(), breakPoints));
    EXPECT_TRUE(mClient.isConnected());
    EXPECT_EQ(methodOf(mReceiver.next()), QStringLiteral("enable"));
    EXPECT_TRUE(mClient.connect(mReceiver.url(), QJsonObject())) << "connected already";

    const QUuid session = QUuid::createUuid();
    mReceiver.send("readyToLogin", {{QStringLiteral("key"), debugger::makeChallenge(session, string_t(u"our token"))}});
    const QJsonObject login = mReceiver.next();
    EXPECT_EQ(methodOf(login), QStringLiteral("login"));
    EXPECT_EQ(QUuid(paramsOf(login).value(QStringLiteral("key")).toString()), session);
    EXPECT_EQ(mEvents, QStringList{QStringLiteral("readyToLogin")}) << "handed on after the answer";

    mReceiver.send("actorStarted");
    EXPECT_EQ(mReceiver.next(), (QJsonObject{{QStringLiteral("method"), QStringLiteral("setBreakPoints")},
                                             {QStringLiteral("params"), breakPoints}}))
        << "the breakpoints of the first connect";
    mReceiver.send("actorStarted");
    EXPECT_EQ(paramsOf(mReceiver.next()), QJsonObject()) << "then an empty object";

    mClient.clearBreakPoints(symbol_t(string_t(u"r")));
    EXPECT_EQ(methodOf(mReceiver.next()), QStringLiteral("clearBreakPoint")) << "the wire name is singular";
    mClient.addBreakPoint(symbol_t(string_t(u"r")), 7);
    const QJsonObject added = paramsOf(mReceiver.next());
    EXPECT_EQ(added.value(QStringLiteral("line")), QJsonValue(7));
    EXPECT_EQ(added.value(QStringLiteral("resourceId")), QJsonValue(QStringLiteral("r")));

    mClient.close();
    for (int i = 0; i < 100 && !mEvents.contains(QStringLiteral("debuggingEnded")); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_TRUE(mEvents.contains(QStringLiteral("debuggingEnded")));
    EXPECT_FALSE(mClient.isConnected());
    mClient.eval(QStringLiteral("1")); // dropped without a connection
}

// Beyond its bound the queue leaves the oldest lines out and counts them, a line that stands
// for several as those several, and tells the count before the line that follows them.
TEST(DebugClientOutputQueue, ALineLeftOutCountsTheLinesItStoodFor) {
    DebugOutputQueue<int> queue(10);
    queue.push(1, 4);
    queue.push(2, 4, 500);
    queue.push(3, 4);
    queue.push(4, 4);
    std::vector<std::pair<int, int>> taken;
    while (const auto item = queue.take())
        taken.emplace_back(item->leftOut, item->line);
    EXPECT_EQ(taken, (std::vector<std::pair<int, int>>{{501, 0}, {0, 3}, {0, 4}}));

    // A count of no lines is the line itself; what waits when the queue is cleared counts too.
    queue.push(5, 4, 0);
    queue.push(6, 4, 7);
    EXPECT_EQ(queue.clear(), 8);
    EXPECT_TRUE(queue.empty());

    // The count stops at the largest int.
    queue.push(7, 6, std::numeric_limits<int>::max());
    queue.push(8, 6);
    queue.push(9, 6);
    EXPECT_EQ(queue.take()->leftOut, std::numeric_limits<int>::max());
    queue.push(10, 6, std::numeric_limits<int>::max());
    EXPECT_EQ(queue.clear(), std::numeric_limits<int>::max());
}

// What a peer says it left out is taken as a count only when it is a positive whole number.
TEST(DebugClientOutputQueue, APeersCountOfLinesLeftOutIsHeldToOneAndMore) {
    EXPECT_EQ(debugger::linesStoodFor(debugger::leftOutLine(12, QStringLiteral("why"))), 12);
    EXPECT_EQ(debugger::leftOutLine(12, QStringLiteral("why")).value(QStringLiteral("text")).toString(),
              QStringLiteral("(12 lines of output were left out: why)"));
    for (const QJsonValue& count : {QJsonValue(), QJsonValue(0), QJsonValue(-3), QJsonValue(1e12),
                                    QJsonValue(QStringLiteral("12")), QJsonValue(true)})
        EXPECT_EQ(debugger::linesStoodFor({{QStringLiteral("leftOut"), count}}), 1) << count.toVariant().toString().toStdString();
    // The same of the text, as a log line shows it.
    const std::pair<const char*, int> texts[] = {{"(12 lines of output were left out: why)", 12},
                                                 {"(2147483647 lines of output were left out: why)", 2147483647},
                                                 {"(2147483648 lines of output were left out: why)", 1},
                                                 {"(0 lines of output were left out: why)", 1},
                                                 {"(12 lines of output)", 1},
                                                 {" (12 lines of output were left out: why)", 1},
                                                 {"12", 1},
                                                 {"", 1}};
    for (const auto& [text, lines] : texts)
        EXPECT_EQ(debugger::linesStoodFor(QString::fromLatin1(text)), lines) << text;
}

// A receiver on a thread of its own, as the process under debugging is, that answers the
// first request of its first connection with a flood of output, as fast as the connection takes
// it, then an answer, and closes. With `leftOutRun`, of each run of that many lines it leaves
// the second half out itself, as a receiver whose IDE did not take them does, and sends their
// count in their place. (What it was sent it has read by then: a socket closed on
// unread data is reset, and its peer loses what it had not read yet.)
class FloodingReceiver {
public:
    FloodingReceiver(int lines, const QString& pad, int leftOutRun = 0) {
        std::promise<quint16> listening;
        std::future<quint16> port = listening.get_future();
        mThread.reset(QThread::create([lines, pad, leftOutRun, &listening] {
            QWebSocketServer server(QStringLiteral("flooding"), QWebSocketServer::NonSecureMode);
            listening.set_value(server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0);
            QEventLoop loop;
            QObject::connect(&server, &QWebSocketServer::newConnection, &loop, [&] {
                QWebSocket* peer = server.nextPendingConnection();
                QObject::connect(peer, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
                QObject::connect(peer, &QWebSocket::binaryMessageReceived, peer, [=] {
                    if (peer->state() != QAbstractSocket::ConnectedState)
                        return;
                    const auto send = [peer](const char* event, const QJsonObject& params) {
                        peer->sendBinaryMessage(debugger::encodeMessage(
                            {{QStringLiteral("event"), QString::fromLatin1(event)}, {QStringLiteral("params"), params}}));
                    };
                    for (int i = 0; i < lines; ++i) {
                        if (leftOutRun > 1 && i % leftOutRun == leftOutRun / 2) {
                            const int end = std::min(lines, i - i % leftOutRun + leftOutRun);
                            send("debugPrint", debugger::leftOutLine(end - i, QStringLiteral("not taken")));
                            i = end - 1;
                            continue;
                        }
                        send("debugPrint", {{QStringLiteral("text"), QString::number(i) + pad}});
                    }
                    send("debugPrint", {{QStringLiteral("text"), QStringLiteral("done printing")}});
                    send("evalSuccess", {{QStringLiteral("value"), QStringLiteral("42")}});
                    peer->close();
                });
            });
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
        }));
        mThread->start();
        mPort = port.get();
    }
    ~FloodingReceiver() { mThread->wait(); }

    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(mPort)); }

private:
    std::unique_ptr<QThread> mThread;
    quint16 mPort = 0;
};

// A flood of output is handed out in turns, between which the thread runs its other events;
// an event after it goes ahead of what still waits; what cannot wait is counted in its place,
// the receiver's own count of what it left out among it, and the session's end comes after its
// last line.
TEST(DebugClientFlood, IsHandedOutInTurnsBehindTheEventsThatCameAfterIt) {
    constexpr int kLines = 4000;
    const QString pad(10000, QLatin1Char('p'));
    FloodingReceiver receiver(kLines, pad, 10);
    DebugClient client;
    QStringList texts;
    int answeredAfter = -1;
    int endedAfter = -1;
    QObject listening;
    // A pane that takes its time over each line, as one that lays the lines out does.
    QObject::connect(&client, &DebugClient::fireEvent, &listening,
                     [&](const symbol_t& event, const QJsonObject& params) {
                         if (event == symbol_t(string_t(u"debugPrint"))) {
                             texts << params.value(QStringLiteral("text")).toString();
                             const QByteArray line = texts.last().toUtf8();
                             for (int k = 0; k < 30; ++k)
                                 QCryptographicHash::hash(line, QCryptographicHash::Sha256);
                         } else if (event == symbol_t(string_t(u"evalSuccess"))) {
                             answeredAfter = texts.size();
                         } else if (event == symbol_t(string_t(u"debuggingEnded"))) {
                             endedAfter = texts.size();
                         }
                     });
    ASSERT_TRUE(client.connect(receiver.url(), QJsonObject()));
    // Work of this thread meanwhile runs while the output is still handed out.
    int handedMeanwhile = -1;
    ASSERT_TRUE(runUntil([&] { return !texts.isEmpty(); }));
    QMetaObject::invokeMethod(&listening, [&] { handedMeanwhile = texts.size(); }, Qt::QueuedConnection);
    ASSERT_TRUE(runUntil([&] { return endedAfter >= 0; })) << texts.size() << " lines handed out";

    EXPECT_GT(handedMeanwhile, 0);
    EXPECT_LT(handedMeanwhile, kLines) << "the other events waited for the whole flood";
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), QStringLiteral("done printing"));
    EXPECT_EQ(endedAfter, texts.size()) << "the end after the last line";
    ASSERT_GE(answeredAfter, 0);
    EXPECT_LT(answeredAfter, texts.size()) << "the answer went ahead of the output that waited";
    static const QRegularExpression note(QStringLiteral("^\\((\\d+) lines of output were left out"));
    int taken = 0;
    int leftOut = 0;
    for (const QString& text : texts) {
        if (const QRegularExpressionMatch counted = note.match(text); counted.hasMatch())
            leftOut += counted.captured(1).toInt();
        else if (text == QString::number(taken + leftOut) + pad)
            ++taken;
    }
    EXPECT_GT(leftOut, 0);
    EXPECT_EQ(taken + leftOut, kLines) << "each line handed out in its order or counted in its place";
}

// A session ends as this side or the receiver's process asked, or is lost: then its end says
// why, and a warning is logged.
TEST(DebugClientEnding, ALostSessionIsToldWithItsReasonAndLogged) {
    struct Case {
        const char* how;
        std::function<void(FakeReceiver&, DebugClient&)> end;
        bool lost;
        const char* reason;
    };
    const Case cases[] = {
        {"closed by the IDE", [](FakeReceiver&, DebugClient& client) { client.close(); }, false, ""},
        {"closed by the receiver",
         [](FakeReceiver& receiver, DebugClient&) { receiver.peer()->close(QWebSocketProtocol::CloseCodeNormal); }, false,
         ""},
        {"the receiver going away",
         [](FakeReceiver& receiver, DebugClient&) {
             receiver.peer()->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("too slow"));
         },
         true, "too slow"},
        {"the connection cut", [](FakeReceiver& receiver, DebugClient&) { receiver.peer()->abort(); }, true,
         "The remote host closed the connection"},
    };
    for (const Case& c : cases) {
        FakeReceiver receiver;
        DebugClient client;
        std::optional<QJsonObject> ended;
        QObject listening;
        QObject::connect(&client, &DebugClient::fireEvent, &listening,
                         [&ended](const symbol_t& event, const QJsonObject& params) {
                             if (event == symbol_t(string_t(u"debuggingEnded")))
                                 ended = params;
                         });
        ASSERT_TRUE(client.connect(receiver.url(), QJsonObject())) << c.how;
        receiver.next();
        LogRecorder log;
        c.end(receiver, client);
        ASSERT_TRUE(runUntil([&ended] { return ended.has_value(); })) << c.how;
        EXPECT_EQ(ended->value(QStringLiteral("lost")).toBool(), c.lost) << c.how;
        EXPECT_EQ(ended->value(QStringLiteral("reason")).toString(), QLatin1String(c.reason)) << c.how;
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("was lost")).size(), c.lost ? 1u : 0u)
            << c.how;
    }
}

// Stop while the IDE connects to a program that is still starting, given while `connect` waits:
// the attempts are given up at once, and nothing connects once the program answers.
TEST(DebugClientConnecting, ACloseWhileConnectingGivesTheAttemptsUpAndNoSessionFollows) {
    HeldReceiver receiver;
    DebugClient client;
    QTimer::singleShot(0, &client, [&client, &receiver] {
        client.close();
        receiver.answer();
    });
    EXPECT_FALSE(client.connect(receiver.url(), QJsonObject()));
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(client.isConnecting());
    // The one session the receiver ever has is the one asked for now.
    ASSERT_TRUE(client.connect(receiver.url(), QJsonObject()));
    client.eval(QStringLiteral("fence"));
    EXPECT_EQ(receiver.requestsBefore(QStringLiteral("enable"), QStringLiteral("eval")).size(), 1);
}

// `open` returns at once; `connectEnded` says how its attempts ended: given up by `close`, or
// connected once the receiver answers, the breakpoints then going out when the actor starts
// (as they were last given while connecting).
TEST(DebugClientConnecting, OpenReturnsAtOnceAndTellsHowItsAttemptsEnded) {
    using Outcome = DebugConnection::ConnectOutcome;
    HeldReceiver receiver;
    DebugClient client;
    std::vector<Outcome> outcomes;
    bool actorStarted = false;
    QObject listening;
    QObject::connect(&client, &DebugClient::connectEnded, &listening,
                     [&outcomes](Outcome outcome, const QString&) { outcomes.push_back(outcome); });
    QObject::connect(&client, &DebugClient::fireEvent, &listening, [&actorStarted](const symbol_t& event, const QJsonObject&) {
        actorStarted = actorStarted || event == symbol_t(string_t(u"actorStarted"));
    });
    client.open(receiver.url(), QJsonObject(), DebugConnection::Patience::UntilClosed);
    EXPECT_TRUE(client.isConnecting());
    EXPECT_TRUE(outcomes.empty());
    client.close();
    EXPECT_FALSE(client.isConnecting());
    EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::GivenUp});

    const QJsonObject breakPoints{{QStringLiteral("breakPoints"), QJsonArray{QJsonObject{
                                       {QStringLiteral("resourceId"), QStringLiteral("r")},
                                       {QStringLiteral("lines"), QJsonArray{4}}}}}};
    client.open(receiver.url(), QJsonObject(), DebugConnection::Patience::UntilClosed);
    client.setStartBreakPoints(breakPoints);
    receiver.answer();
    ASSERT_TRUE(runUntil([&outcomes] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes.back(), Outcome::Connected);
    EXPECT_TRUE(client.isConnected());
    ASSERT_TRUE(runUntil([&receiver] { return !receiver.requests().isEmpty(); }));
    receiver.send("actorStarted");
    ASSERT_TRUE(runUntil([&actorStarted] { return actorStarted; }));
    client.eval(QStringLiteral("fence"));
    const QList<QJsonObject> sent = receiver.requestsBefore(QStringLiteral("setBreakPoints"), QStringLiteral("eval"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(paramsOf(sent.front()), breakPoints);
    EXPECT_EQ(receiver.requestsBefore(QStringLiteral("enable"), QStringLiteral("eval")).size(), 1)
        << "one session: the attempts given up made none";
    client.close();
}

// With the patience of a time-out the attempts end when it has passed, also while one hangs on
// a receiver that never answers; told to keep trying, they go on past it until given up.
TEST(DebugClientConnecting, TheTimeOutEndsEvenAHangingAttemptUnlessTheAttemptsGoOnUntilClosed) {
    using Outcome = DebugConnection::ConnectOutcome;
    std::optional<std::pair<Outcome, QString>> ended;
    DebugClient client;
    QObject listening;
    QObject::connect(&client, &DebugClient::connectEnded, &listening,
                     [&ended](Outcome outcome, const QString& failure) { ended.emplace(outcome, failure); });
    client.setConnectTimeout(std::chrono::milliseconds(100));

    HeldReceiver silent;
    client.open(silent.url(), QJsonObject());
    ASSERT_TRUE(runUntil([&ended] { return ended.has_value(); }));
    EXPECT_EQ(ended->first, Outcome::Failed);
    EXPECT_EQ(ended->second, QStringLiteral("no answer within 0.1 s"));

    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const QUrl refused(QStringLiteral("ws://127.0.0.1:%1").arg(refusing.port()));
    ended.reset();
    client.open(refused, QJsonObject());
    ASSERT_TRUE(runUntil([&ended] { return ended.has_value(); }));
    EXPECT_EQ(ended->first, Outcome::Failed);
    EXPECT_EQ(ended->second, QStringLiteral("no answer within 0.1 s (Connection refused)"));

    ended.reset();
    LogRecorder log;
    client.open(refused, QJsonObject(), DebugConnection::Patience::UntilClosed);
    // Three attempts, each after a pause of its own, are longer than the time-out.
    ASSERT_TRUE(runUntil([&log] {
        return log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("connect retrying")).size() >= 3;
    }));
    EXPECT_TRUE(client.isConnecting());
    EXPECT_FALSE(ended.has_value());
    client.close();
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->first, Outcome::GivenUp);
}

// A challenge under another key cannot be answered: the login fails, the process goes on.
TEST_F(DebugClientTest, AChallengeThatDoesNotDecipherIsAnsweredWithNoKey) {
    mClient.setLoginKey(string_t(u"our token"));
    ASSERT_TRUE(mClient.connect(mReceiver.url(), QJsonObject()));
    mReceiver.next();
    const QUuid session = QUuid::createUuid();
    mReceiver.send("readyToLogin", {{QStringLiteral("key"), debugger::makeChallenge(session, string_t(u"other token"))}});
    const QJsonObject login = mReceiver.next();
    EXPECT_EQ(methodOf(login), QStringLiteral("login"));
    EXPECT_NE(QUuid(paramsOf(login).value(QStringLiteral("key")).toString()), session);
    mReceiver.send("readyToLogin", {{QStringLiteral("key"), QStringLiteral("not base64 at all!")}});
    EXPECT_EQ(methodOf(mReceiver.next()), QStringLiteral("login")) << "damaged data is no crash";
}

// A level in a peer's event names one of the log's levels that a peer may write, whatever number
// came: never the fatal or silent level, which would end this process.
TEST(DebugPeerInput, ALogLevelIsHeldToTheLevelsThatExist) {
    const std::pair<QJsonValue, LogLevel> cases[] = {
        {QJsonValue(5), LogLevel::Error},     {QJsonValue(1), LogLevel::Verbose},  {QJsonValue(7), LogLevel::Error},
        {QJsonValue(6), LogLevel::Error},     {QJsonValue(0), LogLevel::Verbose},  {QJsonValue(-3), LogLevel::Verbose},
        {QJsonValue(8), LogLevel::Error},     {QJsonValue(1e300), LogLevel::Error}, {QJsonValue(4.7), LogLevel::Warning},
        {QJsonValue(QStringLiteral("5")), LogLevel::Verbose}, {QJsonValue(), LogLevel::Verbose},
    };
    for (const auto& [level, expected] : cases)
        EXPECT_EQ(debugger::logLevelOf(level), expected) << level.toVariant().toString().toStdString();
}

// The local debugger logs in to the receiver of its own process with that receiver's token.
TEST(DebugClientLocal, TheLocalDebuggerUsesItsOwnReceiversToken) {
    qputenv(debugger::kTokenVariable, "only this process knows it");
    DebugServer server;
    ASSERT_TRUE(server.listen(0));
    server.setContext(&ContextWorld::app());
    DebugClient& client = ContextWorld::app().debugClient();
    EXPECT_EQ(&client, &ContextWorld::app().debugClient()) << "one client for the process";
    QStringList events;
    QObject listening;
    QObject::connect(&client, &DebugClient::fireEvent, &listening,
                     [&events](const symbol_t& event, const QJsonObject&) { events << event.str().q_str(); });
    ASSERT_TRUE(client.connect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())), QJsonObject()));
    // The receiver answers from its own thread; the client reads on this one.
    QSignalSpy fired(&client, &DebugClient::fireEvent);
    while (!events.contains(QStringLiteral("loginSucceeded")) && fired.wait(10000)) {
    }
    EXPECT_TRUE(events.contains(QStringLiteral("loginSucceeded"))) << events.join(' ').toStdString();
    client.close();
    server.setContext(nullptr);
}

} // namespace
} // namespace jex::test
