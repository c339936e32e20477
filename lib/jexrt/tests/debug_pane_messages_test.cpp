// What the debug pane tells the IDE's core: the current line of a script of the IDE's own is
// marked and unmarked there, while a source that the debuggee reported is marked in the pane;
// a remote session's start is announced, and so is a begun connection once it is taken; a
// session lost is told with its reason.

#include "debug_pane_support.h"
#include "ide_core_probe.h"

#include <QComboBox>
#include <QInputDialog>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// One core for all the tests: a stopped core stays registered until it is gone.
class DebugPaneMessages : public DebugPaneFixture {
protected:
    static void SetUpTestSuite() {
        sCore = new IdeCoreProbe({u"resourceId", u"line", u"reason"});
        ASSERT_TRUE(sCore->start());
    }
    static void TearDownTestSuite() {
        sCore->stop();
        delete sCore;
    }
    void SetUp() override {
        DebugPaneFixture::SetUp();
        core.messages.clear();
    }

    static inline IdeCoreProbe* sCore = nullptr;
    IdeCoreProbe& core = *sCore;
};

TEST_F(DebugPaneMessages, TheIdesOwnScriptsAreMarkedByTheCoreAndReportedSourcesByThePane) {
    connectAndLogIn();
    QJsonObject frame = stackFrame("f", 4, "9");
    pauseAt(QJsonArray{frame}, {{QStringLiteral("resourceId"), QStringLiteral("res")}, {QStringLiteral("line"), 4}});
    EXPECT_EQ(core.received(3), (QStringList{"unmarkDebugLineOnScript ", "markDebugLineOnScript res 4",
                                             "markDebugLineOnScript res 4"}))
        << "no frame was marked before: an empty id; then the frame's line and the stop's";
    expectRequests({R"(requestLocalVariables {"id":"9"})", R"(requestWatchInfo {"id":"9","symbols":[]})"});
    resume(QStringLiteral("res"));
    EXPECT_EQ(core.received(4).value(3), QStringLiteral("unmarkDebugLineOnScript res"));

    const QString url = QStringLiteral("http://example.com/lib.jex");
    receiver.send("urlChanged", {{QStringLiteral("url"), url}, {QStringLiteral("code"), QStringLiteral("a\nb\nc")}});
    pauseAt(QJsonArray{}, {{QStringLiteral("resourceId"), url}, {QStringLiteral("line"), 2}});
    resume(url);
    expectRequests({});
    EXPECT_EQ(core.messages.size(), 4) << "the pane marks what it shows itself";
    EXPECT_EQ(pane->findChild<QComboBox*>()->currentText(), url);
}

TEST_F(DebugPaneMessages, ASuccessfulRemoteConnectionIsAnnounced) {
    ModalAnswers answers({[this](QDialog& dialog) {
                              static_cast<QInputDialog&>(dialog).setTextValue(
                                  QStringLiteral("127.0.0.1:%1").arg(receiver.url().port()));
                              dialog.accept();
                          },
                          [](QDialog& dialog) { dialog.accept(); }});
    pane->remoteDebug();
    EXPECT_EQ(answers.answered(), 2);
    EXPECT_TRUE(client().isConnected());
    EXPECT_EQ(core.received(1), QStringList{"startRemoteDebugging"});
}

// The core learns of a session that was lost, which ends the program it started for it;
// one that ends as the IDE asked is no news.
TEST_F(DebugPaneMessages, ALostSessionIsToldToTheCoreWithItsReason) {
    connectAndLogIn();
    receiver.peer()->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("too slow"));
    EXPECT_EQ(core.received(1), QStringList{"debugSessionLost too slow"});
    EXPECT_TRUE(until([this] { return !action(QStringLiteral("Stop"))->isEnabled(); }));

    connectAndLogIn();
    bool ended = false;
    QObject listening;
    QObject::connect(&client(), &DebugClient::fireEvent, &listening, [&ended](const symbol_t& event, const QJsonObject&) {
        ended = ended || event == symbol_t(string_t(u"debuggingEnded"));
    });
    pane->debugDisconnect();
    ASSERT_TRUE(until([&ended] { return ended; }));
    EXPECT_EQ(core.received(1), QStringList{"debugSessionLost too slow"}) << "nothing more";
}

// A connection begun for a program that is still starting is announced once the program
// answers, with the breakpoints set meanwhile going out at the start; one given up (Stop, the
// program's end) is no news, and nothing connects after it.
TEST_F(DebugPaneMessages, ABegunConnectionIsAnnouncedOnceTakenAndOneGivenUpIsNoNews) {
    HeldReceiver starting;
    const symbol_t script(string_t(u"file:///s.jex"));
    pane->beginDebugConnect(starting.url(), {{script, {2}}});
    EXPECT_TRUE(client().isConnecting());
    pane->debugDisconnect();
    EXPECT_FALSE(client().isConnecting());

    pane->beginDebugConnect(starting.url(), {{script, {2}}});
    pane->addBreakPoint(script, 7);
    pane->removeBreakPoint(script, 2);
    starting.answer();
    EXPECT_EQ(core.received(1), QStringList{"debugConnected"}) << "the one given up said nothing";
    ASSERT_TRUE(until([this] { return client().isConnected(); }));
    ASSERT_TRUE(until([&starting] { return !starting.requests().isEmpty(); }));
    bool actorStarted = false;
    QObject listening;
    QObject::connect(&client(), &DebugClient::fireEvent, &listening, [&actorStarted](const symbol_t& event, const QJsonObject&) {
        actorStarted = actorStarted || event == symbol_t(string_t(u"actorStarted"));
    });
    starting.send("actorStarted");
    ASSERT_TRUE(until([&actorStarted] { return actorStarted; }));
    client().eval(QStringLiteral("fence"));
    const QList<QJsonObject> start = starting.requestsBefore(QStringLiteral("setBreakPoints"), QStringLiteral("eval"));
    ASSERT_EQ(start.size(), 1);
    EXPECT_EQ(QJsonDocument(paramsOf(start.front())).toJson(QJsonDocument::Compact),
              QByteArray(R"({"breakPoints":[{"lines":[7],"resourceId":"file:///s.jex"}]})"));
    EXPECT_EQ(starting.requestsBefore(QStringLiteral("enable"), QStringLiteral("eval")).size(), 1)
        << "one session: the attempts given up made none";
    EXPECT_EQ(core.received(1), QStringList{"debugConnected"});
}

// A program started while the debugger is connected elsewhere (the local debugger, a remote
// session) would wait for ever: the core hears that the debugger is in use.
TEST_F(DebugPaneMessages, ABegunConnectionWhileConnectedElsewhereFailsAtOnce) {
    connectAndLogIn();
    HeldReceiver starting;
    pane->beginDebugConnect(starting.url(), {});
    EXPECT_EQ(core.received(1), QStringList{"debugConnectFailed the debugger is in use"});
    EXPECT_TRUE(client().isConnected()) << "the session in use goes on";
}

} // namespace
} // namespace jex::test
