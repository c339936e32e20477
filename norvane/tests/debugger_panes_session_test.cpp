// The IDE's evaluation, event, network and profiling panes in a debugging session with a real
// launcher started to wait for the IDE on a free loopback port: its script posts an event and
// fetches from an HTTP server of the test (Python's), and the panes show what the process
// reports; an evaluated text comes back as a log entry of the IDE.

#include "context_support.h"
#include "launcher_world.h"
#include "pane_support.h"
#include "support/python_http_server.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/debug_client.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/copyable_tree_widget.h>
#include <jexrt/widgets/eval_pane.h>
#include <jexrt/widgets/event_pane.h>
#include <jexrt/widgets/filter_tree_widget.h>
#include <jexrt/widgets/network_pane.h>
#include <jexrt/widgets/profiling_pane.h>

#include <jex/logging/log.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTcpServer>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

constexpr int kWaitMs = 30000;

class DebuggerPanes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWorld.make());
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        mPort = probe.serverPort();
        QObject::connect(&client(), &DebugClient::fireEvent, &mListening,
                         [this](const symbol_t& name, const QJsonObject&) { mSeen << name.str().q_str(); });
    }
    void TearDown() override {
        if (client().isConnected()) {
            client().close();
            waitFor([this] { return !client().isConnected(); });
        }
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished(10000);
        }
    }

    static DebugClient& client() { return ContextWorld::app().debugClient(); }

    bool waitFor(const std::function<bool()>& condition) {
        const QDeadlineTimer deadline(kWaitMs);
        while (!condition() && !deadline.hasExpired() && mProcess.state() == QProcess::Running)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return condition();
    }

    // The launcher of the build (beside the class libraries) on the script, waiting for the IDE.
    void start(const QString& script) {
        mWorld.prepareProcess(mProcess);
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        mProcess.start(QStringLiteral(NORVANE_EXECUTABLE),
                       {QStringLiteral("-debug"), QString::number(mPort), QStringLiteral("-waitIDE"),
                        QStringLiteral("-proxy"), QStringLiteral("http://127.0.0.1:9/"), script});
        ASSERT_TRUE(mProcess.waitForStarted(kWaitMs));
    }

    // Connects as the IDE does, with the key of the process's token file, once it is written.
    void connect(const QJsonObject& breakPoints) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mWorld.path(QStringLiteral("runtime"))));
        const QString path = debugger::loginTokenPath(mPort);
        qunsetenv("XDG_RUNTIME_DIR");
        QFile token(path);
        ASSERT_TRUE(waitFor([&token] { return token.exists() && token.size() > 0; })) << output();
        ASSERT_TRUE(token.open(QIODevice::ReadOnly));
        client().setLoginKey(string_t(QString::fromLatin1(token.readAll())));
        ASSERT_TRUE(client().connect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(mPort)), breakPoints));
    }

    std::string output() { return (mSeen.join(QLatin1Char(' ')) + QLatin1Char('\n') + QString::fromUtf8(mProcess.readAll())).toStdString(); }

    LauncherWorld mWorld;
    QProcess mProcess;
    quint16 mPort = 0;
    QObject mListening;
    QStringList mSeen;
};

TEST_F(DebuggerPanes, ThePanesShowTheEventsRequestsAndProfileOfTheDebuggee) {
    const QString site = mWorld.path(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(site));
    ASSERT_FALSE(mWorld.writeFile(QStringLiteral("site/ok.txt"), "fine").isEmpty());
    PythonHttpServer http(site);
    ASSERT_GT(http.port(), 0);
    const QString base = http.url(QString());
    const QString script = mWorld.writeFile(
        QStringLiteral("panes.jex"),
        QStringLiteral("JEX::Common::Core::Object button;\n"
                       "function twice(v) { return v * 2; }\n"
                       "var i = 1;\n"
                       "i = twice(i);\n"
                       "button.postEvent(new JEX::Common::Core::Event(\"Ping\"));\n"
                       "var s = JEX::Common::Net::HttpSession.getSession();\n"
                       "var r = s.createRequest(\"%1ok.txt\"); r.setHeader(\"Authorization\", \"Basic c2VjcmV0\");\n"
                       "print(s.get(r).status, s.get(\"%1missing\").status);\n")
            .arg(base)
            .toUtf8());
    ASSERT_FALSE(script.isEmpty());

    AppLog log;
    EvalPane eval(ContextWorld::app(), QStringLiteral("Eval"));
    EventPane events(ContextWorld::app(), QStringLiteral("Event"));
    NetworkPane network(ContextWorld::app(), QStringLiteral("Network Logs"));
    ProfilingPane profiling(ContextWorld::app(), QStringLiteral("Profiling"));
    // Released before the session: the start and the login send the buttons' state.
    toolAction(events, QStringLiteral("Pause"))->setChecked(false);
    toolAction(profiling, QStringLiteral("Pause"))->setChecked(false);

    start(script);
    ASSERT_FALSE(HasFatalFailure());
    // A stop on the line that calls twice: the panes' requests are served while it holds.
    connect({{QStringLiteral("breakPoints"),
              QJsonArray{QJsonObject{{QStringLiteral("resourceId"), QUrl::fromLocalFile(script).toString()},
                                     {QStringLiteral("lines"), QJsonArray{3}}}}}});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([this] { return mSeen.count(QStringLiteral("actorPaused")) == 2; })) << output();
    client().pauseOrResume();
    ASSERT_TRUE(waitFor([this] { return mSeen.contains(QStringLiteral("actorIdle")); })) << output();

    auto* eventList = events.findChild<QFilterTreeWidget*>();
    const auto pingRow = [eventList]() -> const QFilterTreeWidgetItem* {
        for (int i = 0; i < eventList->topLevelItemCount(); ++i) {
            if (eventList->topLevelItem(i)->text(2) == QLatin1String("Ping"))
                return eventList->topLevelItem(i);
        }
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&pingRow] { return pingRow() != nullptr; })) << output();
    const QFilterTreeWidgetItem* ping = pingRow();
    EXPECT_EQ(ping->text(0), QStringLiteral("S")) << "a script's postEvent is handled at once: sent";
    EXPECT_TRUE(ping->text(5).endsWith(QStringLiteral("button"))) << ping->text(5).toStdString();

    auto* requests = network.findChild<QCopyableTreeWidget*>();
    ASSERT_TRUE(waitFor([requests] {
        return requests->topLevelItemCount() >= 2 && !requests->topLevelItem(requests->topLevelItemCount() - 1)->text(3).isEmpty();
    })) << output();
    QStringList rows;
    for (int i = 0; i < requests->topLevelItemCount(); ++i) {
        const QFilterTreeWidgetItem* row = requests->topLevelItem(i);
        if (row->text(2).startsWith(base))
            rows << row->text(1) + QLatin1Char(' ') + row->text(2).mid(base.size()) + QLatin1Char(' ') + row->text(3) +
                        (row->foreground(3).color() == QColor(0xff, 0, 0) ? QStringLiteral(" red") : QString());
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("GET ok.txt 200"), QStringLiteral("GET missing 404 red")})) << output();
    // The secret the script sent shows as the process logged it, redacted.
    for (int i = 0; i < requests->topLevelItemCount(); ++i) {
        if (requests->topLevelItem(i)->text(2) == base + QLatin1String("ok.txt"))
            requests->setCurrentItem(requests->topLevelItem(i));
    }
    const QTreeWidget* sent = network.findChild<QTabWidget*>()->widget(0)->findChild<QTreeWidget*>();
    const QList<QTreeWidgetItem*> authorization = sent->findItems(QStringLiteral("Authorization"), Qt::MatchFixedString);
    ASSERT_EQ(authorization.size(), 1) << output();
    EXPECT_EQ(authorization.first()->text(1), QStringLiteral("***"));
    EXPECT_TRUE(requests->topLevelItem(0)->text(6).endsWith(QLatin1String("ms")) ||
                requests->topLevelItem(0)->text(6).endsWith(QLatin1Char('s')));

    // The idle actor evaluates; the answer shows below the question, and is the IDE's log entry.
    QAction* evalScript = toolAction(eval, QStringLiteral("Eval script"));
    ASSERT_TRUE(evalScript->isEnabled());
    eval.findChild<QCodeEditorScintilla*>()->setPlainText(QStringLiteral("6 * 7"));
    evalScript->trigger();
    ASSERT_TRUE(waitFor([this] { return mSeen.contains(QStringLiteral("evalSuccess")); })) << output();
    EXPECT_TRUE(log.lines().contains(QStringLiteral("4 42"))) << log.lines().join(QLatin1Char('|')).toStdString();
    const QListWidget* asked = eval.findChild<QListWidget*>();
    ASSERT_EQ(asked->count(), 1);
    EXPECT_EQ(asked->item(0)->text().toStdString(), "6 * 7\n= 42");

    // Pausing the profile ends it, and the process sends what it measured.
    toolAction(profiling, QStringLiteral("Pause"))->setChecked(true);
    ASSERT_TRUE(waitFor([this] { return mSeen.contains(QStringLiteral("profiling")); })) << output();
    auto* instances = qobject_cast<QCopyableTreeWidget*>(profiling.findChild<QTabWidget*>()->widget(0));
    QStringList calls;
    for (int i = 0; i < instances->topLevelItemCount(); ++i) {
        if (instances->topLevelItem(i)->text(0).contains(QLatin1String("twice")))
            calls << instances->topLevelItem(i)->text(1);
    }
    EXPECT_EQ(calls, QStringList{QStringLiteral("1")}) << output();

    client().terminate();
    EXPECT_TRUE(waitFor([this] { return mProcess.state() == QProcess::NotRunning; }));
}

} // namespace
} // namespace jex::test
