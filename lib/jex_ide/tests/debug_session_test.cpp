// A whole debug session of the IDE: the debug browser starts the runtime (this test program
// hands the start on to the built launcher) waiting for the IDE on a free loopback port; the
// IDE window connects with the breakpoint of its script document, and the stop there shows
// i = 3, one step over i = 4; resumed, the script ends with exit code 0. The fresh token the
// browser handed down is what lets the window in: a receiver started without it refuses it.

#include "ui_script_support.h"

#include "actor_support.h"

#include "modal_answers.h"

#include <jex_ide/objects/debug_browser_object.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_client.h>
#include <jexrt/widgets/debug_pane.h>
#include <jexrt/widgets/ide_script_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/script_pane.h>

#include <QAction>
#include <QFile>
#include <QHostAddress>
#include <QMessageBox>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kExecVariable[] = "JEX_IDE_TEST_EXEC_LAUNCHER";
// A named pipe that the child reads before it becomes the launcher: its start is held, before
// it listens for the IDE, until the test writes to the pipe.
constexpr char kHoldVariable[] = "JEX_IDE_TEST_HOLD_START";

// Started as the browser's child: becomes the launcher, with the same arguments and environment.
const int kLauncherChild = [] {
    if (!std::getenv(kExecVariable))
        return 0;
    if (const char* hold = std::getenv(kHoldVariable)) {
        const int pipe = ::open(hold, O_RDONLY);
        if (pipe >= 0)
            ::close(pipe);
        ::unsetenv(kHoldVariable);
    }
    std::vector<std::string> args;
    if (FILE* cmdline = std::fopen("/proc/self/cmdline", "rb")) {
        std::string arg;
        for (int c; (c = std::fgetc(cmdline)) != EOF;) {
            if (c == 0) {
                args.push_back(arg);
                arg.clear();
            } else {
                arg += char(c);
            }
        }
        std::fclose(cmdline);
    }
    ::unsetenv(kExecVariable);
    std::vector<char*> argv{const_cast<char*>(NORVANE_EXECUTABLE)};
    for (std::size_t i = 1; i < args.size(); ++i)
        argv.push_back(args[i].data());
    argv.push_back(nullptr);
    ::execv(NORVANE_EXECUTABLE, argv.data());
    std::_Exit(127);
}();

} // namespace

namespace jex::test {
namespace {

using objects::ide::DebugBrowserObject;

const QString kScript = QStringLiteral(DEBUG_DATA "/count.jex");

quint16 freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// The launcher's folders of this test's own, set only while a child starts.
class LauncherEnvironment {
public:
    explicit LauncherEnvironment(const QTemporaryDir& dir) {
        set("JEX_IDE_TEST_EXEC_LAUNCHER", QStringLiteral("1"));
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            set(name, dir.path() + QLatin1Char('/') + QLatin1String(name));
    }
    ~LauncherEnvironment() {
        for (const auto& [name, value] : mSaved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

private:
    void set(const char* name, const QString& value) {
        mSaved.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        QDir().mkpath(value);
        qputenv(name, value.toUtf8());
    }
    std::vector<std::pair<const char*, QByteArray>> mSaved;
};

class DebugSession : public UiScript {
protected:
    DebugSession() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}) {}
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
        ASSERT_EQ(run("JEX::IDE::DebugBrowser browser {\n"
                      "    function OnTerminate(e) { root.out.report(\"Terminate\", e.exitCode); }\n"
                      "}\n"),
                  std::vector<std::string>{});
    }
    void TearDown() override {
        DebugClient& client = ContextWorld::app().debugClient();
        client.close();
        pumpUntil([&client] { return !client.isConnected(); });
        client.setLoginKey(string_t());
        delete window.data();
        if (DebugBrowserObject* browser = this->browser(); browser && browser->isRunning()) {
            browser->setStopGrace(std::chrono::milliseconds(0));
            browser->browserStop();
            EXPECT_TRUE(pumpUntil([browser] { return !browser->isRunning(); }));
        }
    }
    DebugBrowserObject* browser() {
        return dynamic_cast<DebugBrowserObject*>(context().rootObject()->getChild(sym(u"browser")).get());
    }
    // The launcher under debug, waiting for the IDE on the port.
    std::vector<std::string> startDebuggee(quint16 port) {
        const LauncherEnvironment environment(dir);
        return run(QStringLiteral("browser.setParameter([\"--debug\", \"%1\", \"--waitIDE\"], \"-proxy\", "
                                  "\"http://127.0.0.1:9/\", \"%2\");\nout.report(browser.start());\n")
                       .arg(port)
                       .arg(kScript)
                       .toStdString());
    }
    QAction* action(const char* text) const {
        for (QAction* a : window->debugPane()->findChildren<QAction*>())
            if (a->text() == QLatin1String(text))
                return a;
        return nullptr;
    }
    bool valueOfI(const char* value) {
        return pumpUntil([this, value] {
            return window->getValueFromDebugger(sym(u"i")).startsWith(QLatin1String(value) + QLatin1Char(' '));
        });
    }

    QTemporaryDir dir;
    QPointer<MainWindow> window;
};

TEST_F(DebugSession, TheBrowsersDebuggeeStopsAtTheWindowsBreakpointStepsAndEnds) {
    const quint16 port = freePort();
    ASSERT_NE(port, 0);
    const symbol_t id(string_t(QUrl::fromLocalFile(kScript).toString()));
    auto* document = new IdeScriptWidget(ContextWorld::app(), nullptr);
    document->initialize();
    QFile source(kScript);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    document->newFile(id, QString(), QStringLiteral("project"), QStringLiteral("count.jex"),
                      QString::fromUtf8(source.readAll()));
    document->scriptPane()->setBreakPoints({1}); // i = i + 1
    window->addTab(document, QString(), QIcon(), -1);

    ASSERT_EQ(startDebuggee(port), std::vector<std::string>{"true"});
    ASSERT_TRUE(window->debugConnect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port))));
    ASSERT_TRUE(valueOfI("3")) << window->getValueFromDebugger(sym(u"i")).toStdString();
    EXPECT_TRUE(browser()->isRunning());
    action("Step Over")->trigger();
    ASSERT_TRUE(valueOfI("4")) << window->getValueFromDebugger(sym(u"i")).toStdString();
    action("Resume")->trigger();
    // Its script done, the debuggee waits for the IDE to end the session.
    ASSERT_TRUE(pumpUntil([this] { return action("Pause") != nullptr && !action("Step Over")->isEnabled(); }));
    action("Stop")->trigger();
    EXPECT_TRUE(pumpUntil([this] { return !lines.empty() && lines.back() == "\"Terminate\" 0"; }))
        << (lines.empty() ? std::string() : lines.back());
}

TEST_F(DebugSession, AReceiverStartedWithoutTheBrowsersTokenRefusesTheWindow) {
    // The browser's start gives the debug client its fresh token...
    const quint16 first = freePort();
    ASSERT_EQ(startDebuggee(first), std::vector<std::string>{"true"});
    browser()->browserStop(); // still starting: ended all the same
    ASSERT_TRUE(pumpUntil([this] { return !lines.empty() && lines.back().rfind("\"Terminate\"", 0) == 0; }));
    // ...which a launcher started by hand, with a token of its own, does not take.
    QProcess alone;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    // What the launcher keeps in the temporary folder stays in the test's when it is killed.
    environment.insert(QStringLiteral("TMPDIR"), dir.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    alone.setProcessEnvironment(environment);
    const quint16 port = freePort();
    alone.start(QStringLiteral(NORVANE_EXECUTABLE),
                {QStringLiteral("-debug"), QString::number(port), QStringLiteral("-waitIDE"), QStringLiteral("-proxy"),
                 QStringLiteral("http://127.0.0.1:9/"), kScript});
    ASSERT_TRUE(alone.waitForStarted(30000));
    QString refusal;
    ModalAnswers answers({[&refusal](QDialog& box) {
        refusal = static_cast<QMessageBox&>(box).text();
        box.accept();
    }});
    window->debugConnect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    EXPECT_TRUE(pumpUntil([&answers] { return answers.answered() == 1; }));
    EXPECT_EQ(refusal, QStringLiteral("Debug session authentication failed"));
    alone.kill();
    alone.waitForFinished(10000);
}

// Stop while the window connects to a program that is still starting ends the program by its
// id at once and gives the connection up; the window is ready for the next start.
TEST_F(DebugSession, StopWhileTheWindowConnectsEndsTheStartingProgramAndGivesTheConnectionUp) {
    const QByteArray hold = QFile::encodeName(dir.filePath(QStringLiteral("hold")));
    ASSERT_EQ(::mkfifo(hold.constData(), 0600), 0);
    qputenv(kHoldVariable, hold);
    const quint16 port = freePort();
    const std::vector<std::string> started = startDebuggee(port);
    qunsetenv(kHoldVariable);
    ASSERT_EQ(started, std::vector<std::string>{"true"});
    DebugClient& client = ContextWorld::app().debugClient();
    ASSERT_TRUE(window->beginDebugConnect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port))));
    EXPECT_TRUE(client.isConnecting()) << "the program cannot listen yet";

    // Stop as the shell gives it: the program, then the connection.
    browser()->setStopGrace(std::chrono::milliseconds(0));
    browser()->browserStop();
    window->debugDisconnect();
    EXPECT_FALSE(client.isConnecting());
    EXPECT_TRUE(pumpUntil([this] { return !lines.empty() && lines.back().rfind("\"Terminate\"", 0) == 0; }))
        << (lines.empty() ? std::string() : lines.back());
    EXPECT_FALSE(client.isConnected());
    // The pipe's reader is gone with the program: nothing waits on it.
    const int pipe = ::open(hold.constData(), O_WRONLY | O_NONBLOCK);
    EXPECT_LT(pipe, 0);
    if (pipe >= 0)
        ::close(pipe);

    // The next start connects as before.
    const quint16 next = freePort();
    ASSERT_EQ(startDebuggee(next), std::vector<std::string>{"true"});
    EXPECT_TRUE(window->debugConnect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(next))));
}

} // namespace
} // namespace jex::test
