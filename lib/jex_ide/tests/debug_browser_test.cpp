// The debug browser runs this very test program again as its child (it always starts the
// running executable): the child's environment tells it what to do, before any test runs.
// Tests read what the child got (its arguments, its login token), what it wrote (straight to
// this process's output), and how its end reaches the script ("Terminate" with its exit code,
// `isRunning` already false), without waiting on the GUI thread in `start` or `stop`.

#include "ui_script_support.h"

#include "actor_support.h"

#include "support/log_capture.h"

#include <jex_ide/objects/debug_browser_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/debug_protocol.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr char kRoleVariable[] = "JEX_IDE_TEST_CHILD";

void writeFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        std::_Exit(90);
    if (::write(fd, text.data(), text.size()) != ssize_t(text.size()))
        std::_Exit(91);
    ::close(fd);
}

// Until this process's stdin (a pipe from the parent) closes: the parent never writes, so
// the child lives until it is stopped, or until the parent is gone.
[[noreturn]] void waitForParent() {
    char byte;
    while (::read(0, &byte, 1) != 0) {
    }
    std::_Exit(0);
}

// "exit:N", "print:TEXT", "args:PATH" (the arguments, one a line), "wait:PATH" (the token and
// the process id, then wait), "stubborn:PATH" (the same, deaf to the request to close).
[[noreturn]] void runChild(const std::string& role) {
    const std::size_t colon = role.find(':');
    const std::string kind = role.substr(0, colon);
    const std::string value = colon == std::string::npos ? std::string() : role.substr(colon + 1);
    if (kind == "exit")
        std::_Exit(std::atoi(value.c_str()));
    if (kind == "print") {
        std::fputs((value + "\n").c_str(), stdout);
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (kind == "args") {
        std::string args;
        if (FILE* cmdline = std::fopen("/proc/self/cmdline", "rb")) {
            for (int c; (c = std::fgetc(cmdline)) != EOF;)
                args += c == 0 ? '\n' : char(c);
            std::fclose(cmdline);
        }
        writeFile(value.c_str(), args);
        std::_Exit(0);
    }
    if (kind == "stubborn")
        std::signal(SIGTERM, SIG_IGN);
    const char* token = std::getenv(jex::debugger::kTokenVariable);
    writeFile(value.c_str(), std::string(token ? token : "") + " " + std::to_string(::getpid()) + "\n");
    waitForParent();
}

const int kChildRole = [] {
    if (const char* role = std::getenv(kRoleVariable))
        runChild(role);
    return 0;
}();

} // namespace

namespace jex::test {
namespace {

using objects::ide::DebugBrowserObject;

const char kBrowser[] = "JEX::IDE::DebugBrowser browser {\n"
                        "    function OnTerminate(e) {\n"
                        "        root.out.report(\"Terminate\", e.exitCode, root.browser.isRunning);\n"
                        "        if (e.killed) root.out.report(\"killed\");\n"
                        "    }\n"
                        "}\n";

// The child's task holds only for the starts made while it is set.
class ChildRole {
public:
    explicit ChildRole(const QString& role) { qputenv(kRoleVariable, role.toUtf8()); }
    ~ChildRole() { qunsetenv(kRoleVariable); }
};

class DebugBrowser : public UiScript {
protected:
    DebugBrowser() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}) {}
    void SetUp() override { ASSERT_EQ(run(kBrowser), std::vector<std::string>{}); }
    void TearDown() override {
        // A child still there is asked to go, and the test waits for its end.
        if (browser() && browser()->isRunning()) {
            browser()->setStopGrace(std::chrono::milliseconds(0));
            browser()->browserStop();
            EXPECT_TRUE(pumpUntil([this] { return !browser()->isRunning(); }));
        }
    }

    DebugBrowserObject* browser() {
        const Reference::Local<IJEXObject> found = context().rootObject()->getChild(sym(u"browser"));
        return dynamic_cast<DebugBrowserObject*>(found.get());
    }
    // Starts the child with the role; the lines the script reported.
    std::vector<std::string> start(const QString& role, const char* parameters = "") {
        const ChildRole child(role);
        return run(std::string("browser.setParameter(") + parameters + ");\nout.report(browser.start());\n");
    }
    bool terminated() {
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("\"Terminate\" ", 0) == 0; });
    }
    bool waitForTerminate() {
        return pumpUntil([this] { return terminated(); });
    }
    // The first line of the file once the child has written it.
    QString childWrote(const QString& path) {
        QString text;
        pumpUntil([&] {
            QFile file(path);
            text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return text.endsWith(QLatin1Char('\n'));
        });
        return text.section(QLatin1Char('\n'), 0, 0);
    }

    QTemporaryDir dir;
};

struct ParameterCase {
    const char* arguments;
    QStringList expected;
};

class DebugBrowserParameters : public DebugBrowser, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(DebugBrowserParameters, TextsAndArraysMakeTheArgumentList) {
    ASSERT_NE(browser(), nullptr);
    browser()->setParameter(QStringList{QStringLiteral("old")});
    EXPECT_EQ(run(std::string("browser.setParameter(") + GetParam().arguments + ");"), std::vector<std::string>{});
    EXPECT_EQ(browser()->parameter(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DebugBrowserParameters,
    ::testing::Values(ParameterCase{"\"a\", [\"b\", \"c\"], \"d\"", {"a", "b", "c", "d"}},
                      ParameterCase{"", {}},
                      ParameterCase{"\"\", 12, true", {"", "12", "true"}},
                      ParameterCase{"[]", {}},
                      ParameterCase{"[[\"x\", \"y\"], \"z\"]", {"x,y", "z"}}));

TEST_F(DebugBrowser, AMapOrAnEmptyReferenceIsRefusedAndTheListStays) {
    ASSERT_NE(browser(), nullptr);
    for (const char* refused : {"\"a\", new Map()", "null", "new Map(), \"a\""}) {
        browser()->setParameter(QStringList{QStringLiteral("kept")});
        const std::vector<std::string> result = run(std::string("browser.setParameter(") + refused + ");");
        ASSERT_EQ(result.size(), 1u) << refused;
        EXPECT_NE(result.front().find("MethodAccess_InvalidArgs(JEX::IDE::DebugBrowser, setParameter)"),
                  std::string::npos)
            << result.front();
        EXPECT_EQ(browser()->parameter(), QStringList{QStringLiteral("kept")}) << refused;
    }
}

TEST_F(DebugBrowser, TheChildGetsExactlyTheArgumentsWithoutAShell) {
    const QString path = dir.filePath(QStringLiteral("args"));
    EXPECT_EQ(start(QStringLiteral("args:") + path, "\"a b\", [\"$HOME\", \"; exit 7\"], \"\""),
              std::vector<std::string>{"true"});
    ASSERT_TRUE(waitForTerminate());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList args = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    ASSERT_FALSE(args.isEmpty());
    EXPECT_EQ(QDir(args.takeFirst()).canonicalPath(), QDir(QCoreApplication::applicationFilePath()).canonicalPath());
    EXPECT_EQ(args, (QStringList{"a b", "$HOME", "; exit 7", "", ""})) << "the last entry ends the last line";
    EXPECT_EQ(lines.back(), "\"Terminate\" 0 false");
}

TEST_F(DebugBrowser, AChildEndingWithThreeIsToldWhileNoLongerRunning) {
    EXPECT_EQ(start(QStringLiteral("exit:3")), std::vector<std::string>{"true"});
    EXPECT_FALSE(browser()->isRunning()) << "starting is not running";
    ASSERT_TRUE(waitForTerminate());
    EXPECT_EQ(lines, (std::vector<std::string>{"true", "\"Terminate\" 3 false"}));
    // The argument list stays for the next start.
    EXPECT_EQ(start(QStringLiteral("exit:4")), std::vector<std::string>{"true"});
    EXPECT_TRUE(waitForTerminate());
    EXPECT_EQ(lines.back(), "\"Terminate\" 4 false");
}

// With the output collected here instead, the file would stay empty.
TEST_F(DebugBrowser, TheChildsOutputGoesStraightToThisProcesssOutput) {
    const QString path = dir.filePath(QStringLiteral("stdout"));
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 1);
    ::close(file);
    const std::vector<std::string> started = start(QStringLiteral("print:said by the child"));
    const bool ended = waitForTerminate();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    EXPECT_EQ(started, std::vector<std::string>{"true"});
    ASSERT_TRUE(ended);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("said by the child\n"));
}

TEST_F(DebugBrowser, EveryStartHandsTheChildAFreshTokenOfItsOwn) {
    const QString first = dir.filePath(QStringLiteral("first"));
    ASSERT_EQ(start(QStringLiteral("wait:") + first), std::vector<std::string>{"true"});
    const QString token = childWrote(first).section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(token.size(), 64) << token.toStdString();
    EXPECT_TRUE(qgetenv(debugger::kTokenVariable).isEmpty()) << "never put in this process's environment";
    EXPECT_EQ(run("out.report(browser.start());"), std::vector<std::string>{"false"}) << "one child at a time";
    browser()->browserStop();
    ASSERT_TRUE(waitForTerminate());
    lines.clear();
    const QString second = dir.filePath(QStringLiteral("second"));
    ASSERT_EQ(start(QStringLiteral("wait:") + second), std::vector<std::string>{"true"});
    const QString next = childWrote(second).section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(next.size(), 64);
    EXPECT_NE(next, token);
}

TEST_F(DebugBrowser, StopAnswersAtOnceAndTheEndFollowsAsAnEvent) {
    const QString ready = dir.filePath(QStringLiteral("ready"));
    ASSERT_EQ(start(QStringLiteral("wait:") + ready), std::vector<std::string>{"true"});
    ASSERT_TRUE(pumpUntil([this] { return browser()->isRunning(); }));
    childWrote(ready);
    EXPECT_EQ(run("out.report(browser.isRunning);"), std::vector<std::string>{"true"});
    LogRecorder log;
    EXPECT_EQ(run("browser.stop();\nout.report(browser.isRunning);"), std::vector<std::string>{"true"})
        << "stop returns before the child has gone";
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::ClsLib, QStringLiteral("DebugBrowser::stop terminate process")).size(),
              1u);
    ASSERT_TRUE(waitForTerminate());
    EXPECT_EQ(lines.back().rfind("\"Terminate\" ", 0), 0u);
    EXPECT_EQ(lines.back().substr(lines.back().size() - 6), " false");
    EXPECT_TRUE(log.find(LogLevel::Verbose, LogType::ClsLib, QStringLiteral("kill")).empty()) << "it closed when asked";
}

TEST_F(DebugBrowser, AStopRightAfterTheStartEndsTheChildStillStarting) {
    const ChildRole child(QStringLiteral("wait:") + dir.filePath(QStringLiteral("ready")));
    EXPECT_EQ(run("out.report(browser.start());\nbrowser.stop();"), std::vector<std::string>{"true"});
    ASSERT_TRUE(waitForTerminate());
    EXPECT_FALSE(browser()->isRunning());
}

TEST_F(DebugBrowser, AChildDeafToTheRequestToCloseIsKilledAfterTheGraceTime) {
    const QString ready = dir.filePath(QStringLiteral("ready"));
    browser()->setStopGrace(std::chrono::milliseconds(50));
    ASSERT_EQ(start(QStringLiteral("stubborn:") + ready), std::vector<std::string>{"true"});
    ASSERT_TRUE(pumpUntil([this] { return browser()->isRunning(); }));
    childWrote(ready); // deaf from here on
    LogRecorder log;
    EXPECT_EQ(run("browser.stop();"), std::vector<std::string>{});
    ASSERT_TRUE(waitForTerminate());
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib,
                       QStringLiteral("DebugBrowser::stop the program did not end within 50 ms: it is killed"))
                  .size(),
              1u);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "\"Terminate\" 9 false") << "ended by SIGKILL";
    EXPECT_EQ(lines.back(), "\"killed\"") << "and the script is told";
}

// Without a grace of its own, a program that cannot take the request is ended within two
// seconds of Stop.
TEST_F(DebugBrowser, AChildDeafToTheRequestToCloseIsEndedWithinTwoSeconds) {
    const QString ready = dir.filePath(QStringLiteral("ready"));
    ASSERT_EQ(start(QStringLiteral("stubborn:") + ready), std::vector<std::string>{"true"});
    ASSERT_TRUE(pumpUntil([this] { return browser()->isRunning(); }));
    childWrote(ready);
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(run("browser.stop();"), std::vector<std::string>{});
    ASSERT_TRUE(waitForTerminate());
    EXPECT_LT(took.elapsed(), 4000);
    EXPECT_EQ(lines.back(), "\"killed\"");
}

TEST_F(DebugBrowser, DestroyedWhileItsChildRunsItEndsTheChild) {
    const Class* cls = context().classManager().find(DebugBrowserObject::spec());
    ASSERT_NE(cls, nullptr);
    Reference::Local<IJEXObject> made = cls->allocate(sym(u"another"), symbol_t());
    auto* another = dynamic_cast<DebugBrowserObject*>(made.get());
    ASSERT_NE(another, nullptr);
    const QString ready = dir.filePath(QStringLiteral("ready"));
    {
        const ChildRole child(QStringLiteral("wait:") + ready);
        ASSERT_TRUE(another->browserStart());
    }
    ASSERT_TRUE(pumpUntil([another] { return another->isRunning(); }));
    const int pid = childWrote(ready).section(QLatin1Char(' '), 1, 1).toInt();
    ASSERT_GT(pid, 0);
    LogRecorder log;
    made.reset();
    context().referenceManager().fullGC(false);
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::ClsLib, QStringLiteral("DebugBrowser::stop terminate process")).size(),
              1u)
        << "destroyed";
    EXPECT_TRUE(pumpUntil([pid] { return ::kill(pid, 0) != 0; })) << "ended and reaped";
}

TEST_F(DebugBrowser, ACloneTakesTheArgumentsButNotTheChild) {
    const QString ready = dir.filePath(QStringLiteral("ready"));
    ASSERT_EQ(start(QStringLiteral("wait:") + ready, "\"p\", \"q\""), std::vector<std::string>{"true"});
    ASSERT_TRUE(pumpUntil([this] { return browser()->isRunning(); }));
    const Reference::Local<IJEXObject> copy = browser()->clone();
    auto* clone = dynamic_cast<DebugBrowserObject*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parameter(), (QStringList{"p", "q"}));
    EXPECT_FALSE(clone->isRunning());
    EXPECT_TRUE(browser()->isRunning());
}

TEST_F(DebugBrowser, StopWithoutAChildDoesNothing) {
    LogRecorder log;
    EXPECT_EQ(run("browser.stop();\nout.report(browser.isRunning);"), std::vector<std::string>{"false"});
    EXPECT_TRUE(log.find(LogLevel::Verbose, LogType::ClsLib, QStringLiteral("DebugBrowser")).empty());
    EXPECT_FALSE(terminated());
}

TEST_F(DebugBrowser, TheStartIsLoggedWithProgramAndArguments) {
    LogRecorder log;
    ASSERT_EQ(start(QStringLiteral("exit:0"), "\"x\", \"y\""), std::vector<std::string>{"true"});
    ASSERT_TRUE(waitForTerminate());
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::ClsLib,
                       QStringLiteral("DebugBrowser::start program=") + QCoreApplication::applicationFilePath() +
                           QStringLiteral(", parameter=x y"))
                  .size(),
              1u);
}

TEST_F(DebugBrowser, TheClassIsHiddenAndDerivesFromTheCoreObject) {
    const ClassSpec& spec = DebugBrowserObject::spec();
    EXPECT_EQ(str(spec.name().str()), "JEX::IDE::DebugBrowser");
    EXPECT_EQ(str(spec.super().str()), "JEX::Common::Core::Object");
    EXPECT_EQ(spec.apiInfo(), ApiInfo::hidden(ApiVersion(1)));
}

class DebugBrowserInConsole : public CoreScript {
protected:
    DebugBrowserInConsole()
        : CoreScript(ContextOptions::None, ApiVersion(8), {string_t(u"jex_core"), string_t(u"jex_ide")}) {}
};

TEST_F(DebugBrowserInConsole, IsNoClassThere) {
    const std::vector<std::string> result = run("new JEX::IDE::DebugBrowser();");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.front().rfind("! ", 0), 0u) << result.front();
}

} // namespace
} // namespace jex::test
