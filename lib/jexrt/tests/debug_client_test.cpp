// The IDE's debug client against a receiver of this test's own (a WebSocket server on the
// loopback address that records every request) and against the process's own receiver.

#include "context_support.h"
#include "debug_peer_support.h"

#include <jexrt/runtime/debug_client.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/runtime/debug_server.h>

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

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
    for (int i = 0; i < 100 && !events.contains(QStringLiteral("loginSucceeded")); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_TRUE(events.contains(QStringLiteral("loginSucceeded"))) << events.join(' ').toStdString();
    client.close();
    server.setContext(nullptr);
}

} // namespace
} // namespace jex::test
