// The IDE's debug pane in a real session: a launcher started to wait for the IDE on a free
// loopback port runs a script, and the pane connects with a breakpoint, shows the stop with
// its stack and variables, steps over it with its tool bar and lets the script end. In the
// IDE's main window, a breakpoint toggled with F9 in a script document stops the script, and
// the stop line is marked in that document.

#include "actor_support.h"
#include "context_support.h"
#include "ide_core_probe.h"
#include "launcher_world.h"
#include "support/log_capture.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_client.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>
#include <jexrt/widgets/debug_pane.h>
#include <jexrt/widgets/ide_script_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/script_pane.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QProcess>
#include <QSplitter>
#include <QTabWidget>
#include <QTcpServer>
#include <QTreeWidget>
#include <QtTest/QTest>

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
        delete window.data();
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
    // Starts the launcher on the script, waiting for the IDE, and hands its token to the client.
    void startDebuggee(const QString& script) {
        world.prepareProcess(process);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(NORVANE_EXECUTABLE),
                      {QStringLiteral("-debug"), QString::number(port), QStringLiteral("-waitIDE"), QStringLiteral("-proxy"),
                       QStringLiteral("http://127.0.0.1:9/"), script});
        ASSERT_TRUE(process.waitForStarted(kWaitMs));
        string_t key;
        ASSERT_TRUE(until([&] { return !(key = tokenOfProcess()).empty() || process.state() != QProcess::Running; }));
        ASSERT_FALSE(key.empty()) << output();
        ContextWorld::app().debugClient().setLoginKey(key);
    }
    QUrl receiverUrl() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)); }

    LauncherWorld world;
    QProcess process;
    quint16 port = 0;
    std::unique_ptr<DebugPane> pane;
    QPointer<MainWindow> window;
};

TEST_F(DebugPaneSession, ConnectsStopsAtTheBreakpointStepsOverAndResumes) {
    const QString script = QStringLiteral(DATA_FOLDER "/count.jex");
    ASSERT_NO_FATAL_FAILURE(startDebuggee(script));

    const QMap<symbol_t, QList<int>> breakPoints{{symbol_t(string_t(QUrl::fromLocalFile(script).toString())), {1}}};
    ASSERT_TRUE(pane->debugConnect(receiverUrl(), breakPoints));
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

// Last in the program: a stopped core ends the application's event loops.
TEST_F(DebugPaneSession, AnF9BreakpointOfAScriptDocumentStopsTheScriptAndItsLineIsMarkedThere) {
    pane.reset(); // the main window's own debug pane serves this session
    IdeCoreProbe core({u"resourceId", u"line"});
    ASSERT_TRUE(core.start());
    const QString script = QStringLiteral(DATA_FOLDER "/count.jex");
    const symbol_t id(string_t(QUrl::fromLocalFile(script).toString()));
    window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
    auto* document = new IdeScriptWidget(ContextWorld::app(), nullptr);
    document->initialize();
    QFile source(script);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    document->newFile(id, QString(), QStringLiteral("project"), QStringLiteral("count.jex"),
                      QString::fromUtf8(source.readAll()));
    window->addTab(document, QString(), QIcon(), -1);
    window->show();

    ICodeEditor* editor = document->scriptPane()->editorView();
    QsciScintillaGlobalComplete* keys = static_cast<QCodeEditorScintilla*>(editor->widget())->editingWidget();
    editor->setPosition(editor->getPositionFromLineIndex(1, 0));
    QTest::keyClick(keys, Qt::Key_F9);
    ASSERT_EQ(document->breakPoints(), QList<int>{1});
    const unsigned breakPointOnly = keys->markersAtLine(1);

    ASSERT_NO_FATAL_FAILURE(startDebuggee(script));
    ASSERT_TRUE(window->debugConnect(receiverUrl()));
    DebugPane* debug = window->debugPane();
    auto shown = [debug] {
        const auto* stack = qobject_cast<QTreeWidget*>(
            static_cast<QSplitter*>(debug->findChild<QTabWidget*>()->widget(0))->widget(0));
        const QTreeWidgetItem* top = stack->topLevelItem(0);
        return top ? top->text(2) : QString();
    };
    ASSERT_TRUE(until([&shown] { return shown() == QLatin1String("2"); })) << output();

    // The IDE's core hears where the debugger stands and has the window mark it, as its
    // scripts do.
    const QString mark = QStringLiteral("markDebugLineOnScript %1 1").arg(id.str().q_str());
    ASSERT_TRUE(until([&core, &mark] { return core.messages.contains(mark); })) << core.messages.join('|').toStdString();
    window->markDebugLineOnScript(id, 1);
    EXPECT_NE(keys->markersAtLine(1), breakPointOnly) << "the stop line";
    EXPECT_EQ(keys->markersAtLine(0), 0u);

    for (QAction* a : debug->findChildren<QAction*>())
        if (a->text() == QLatin1String("Resume"))
            a->trigger();
    const QString unmark = QStringLiteral("unmarkDebugLineOnScript %1").arg(id.str().q_str());
    ASSERT_TRUE(until([&core, &unmark] { return core.messages.contains(unmark); })) << core.messages.join('|').toStdString();
    window->unmarkDebugLineOnScript(id);
    EXPECT_EQ(keys->markersAtLine(1), breakPointOnly);
    for (QAction* a : debug->findChildren<QAction*>())
        if (a->text() == QLatin1String("Stop"))
            a->trigger();
    EXPECT_TRUE(until([this] { return process.state() == QProcess::NotRunning; })) << output();
    core.stop();
}

} // namespace
} // namespace jex::test
