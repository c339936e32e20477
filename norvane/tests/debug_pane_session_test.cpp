// The IDE's debug pane in a real session: a launcher started to wait for the IDE on a free
// loopback port runs a script, and the pane connects with a breakpoint, shows the stop with
// its stack and variables, steps over it with its tool bar and lets the script end.

#include "actor_support.h"
#include "context_support.h"
#include "launcher_world.h"
#include "support/log_capture.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_client.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/widgets/debug_pane.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSplitter>
#include <QTabWidget>
#include <QTcpServer>
#include <QTreeWidget>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

constexpr int kWaitMs = 30000;

class DebugPaneSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.make());
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
        probe.close();
        pane = std::make_unique<DebugPane>(ContextWorld::app(), QStringLiteral("Debug"));
    }
    void TearDown() override {
        DebugClient& client = ContextWorld::app().debugClient();
        client.close();
        until([&client] { return !client.isConnected(); });
        client.setLoginKey(string_t());
        pane.reset();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    // Runs the event loop until the condition holds (some seconds at most).
    static bool until(const std::function<bool()>& condition) { return pumpUntil(condition); }

    string_t tokenOfProcess() const {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(world.path(QStringLiteral("runtime"))));
        const QString path = debugger::loginTokenPath(port);
        qunsetenv("XDG_RUNTIME_DIR");
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? string_t(QString::fromLatin1(file.readAll())) : string_t();
    }

    QAction* action(const char* text) const {
        for (QAction* a : pane->findChildren<QAction*>())
            if (a->text() == QLatin1String(text))
                return a;
        return nullptr;
    }
    QTreeWidget* tab(int index, int view) const {
        return qobject_cast<QTreeWidget*>(
            static_cast<QSplitter*>(pane->findChild<QTabWidget*>()->widget(index))->widget(view));
    }
    // The top frame's line as shown; empty without frames.
    QString shownLine() const {
        const QTreeWidgetItem* top = tab(0, 0)->topLevelItem(0);
        return top ? top->text(2) : QString();
    }
    QString variable(const char* name) const {
        const QList<QTreeWidgetItem*> found = tab(0, 1)->findItems(QLatin1String(name), Qt::MatchExactly);
        return found.isEmpty() ? QString() : found.first()->text(1);
    }
    std::string output() { return QString::fromUtf8(process.readAll()).toStdString(); }

    LauncherWorld world;
    QProcess process;
    quint16 port = 0;
    std::unique_ptr<DebugPane> pane;
};

TEST_F(DebugPaneSession, ConnectsStopsAtTheBreakpointStepsOverAndResumes) {
    world.prepareProcess(process);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString script = QStringLiteral(DATA_FOLDER "/count.jex");
    process.start(QStringLiteral(NORVANE_EXECUTABLE),
                  {QStringLiteral("-debug"), QString::number(port), QStringLiteral("-waitIDE"), QStringLiteral("-proxy"),
                   QStringLiteral("http://127.0.0.1:9/"), script});
    ASSERT_TRUE(process.waitForStarted(kWaitMs));
    string_t key;
    ASSERT_TRUE(until([&] { return !(key = tokenOfProcess()).empty() || process.state() != QProcess::Running; }));
    ASSERT_FALSE(key.empty()) << output();
    ContextWorld::app().debugClient().setLoginKey(key);

    const QMap<symbol_t, QList<int>> breakPoints{{symbol_t(string_t(QUrl::fromLocalFile(script).toString())), {1}}};
    ASSERT_TRUE(pane->debugConnect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)), breakPoints));
    ASSERT_TRUE(until([this] { return shownLine() == QLatin1String("2"); })) << output();
    EXPECT_NE(action("Resume"), nullptr);
    EXPECT_TRUE(action("Stop")->isEnabled());
    EXPECT_EQ(tab(0, 0)->topLevelItem(0)->text(0), QStringLiteral("(global scope)"));
    EXPECT_TRUE(until([this] { return variable("i") == QLatin1String("3"); })) << "asked for by the stop";
    EXPECT_EQ(tab(1, 0)->topLevelItem(0)->text(0), QStringLiteral("//"));

    action("Step Over")->trigger();
    ASSERT_TRUE(until([this] { return shownLine() == QLatin1String("3"); })) << output();
    EXPECT_TRUE(until([this] { return variable("i") == QLatin1String("4"); }));

    LogRecorder log;
    action("Resume")->trigger();
    EXPECT_TRUE(until([this] { return action("Pause") != nullptr && !action("Step Over")->isEnabled(); }));
    EXPECT_TRUE(until([&log] { return !log.find(LogLevel::Debug, LogType::DbgLog, QStringLiteral("4")).empty(); }))
        << "the script's output";
    action("Stop")->trigger();
    EXPECT_TRUE(until([this] { return process.state() == QProcess::NotRunning; })) << output();
    EXPECT_TRUE(until([this] { return !action("Stop")->isEnabled(); })) << "the session ended";
}

} // namespace
} // namespace jex::test
