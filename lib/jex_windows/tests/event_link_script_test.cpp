// The external event objects over the COM event link: a listener and a sender in one actor,
// and in two processes of the session (this program run again as the other one); the names'
// rules, the guard of a service and port, and the parameter's limit.

#include "windows_script_support.h"

#include <merrow/interfaces.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLibrary>
#include <QProcess>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

const char* const kChildScript = "JEX_EVENT_LINK_CHILD_SCRIPT";

// The session's runtime folder: the parent's temporary one, which a child is handed.
const QString& runtimeFolder() {
    static QTemporaryDir own;
    static const QString folder = [] {
        const QByteArray given = qgetenv("JEX_EVENT_LINK_RUNTIME");
        return given.isEmpty() ? own.path() : QString::fromLocal8Bit(given);
    }();
    return folder;
}

// The listener's class is created through its registration: the module registers itself for
// the test's private user.
class EventLinkScript : public WindowsScript {
protected:
    EventLinkScript() {
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder()).constData(), 1);
        QFile::setPermissions(runtimeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(install(true), merrow::S_OK);
    }

    static merrow::HRESULT install(bool on) {
        using Install = merrow::HRESULT (*)(bool, const char16_t*);
        QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/libmerrow64.so"));
        const auto entry = reinterpret_cast<Install>(module.resolve("DllInstall"));
        return entry ? entry(on, u"user") : merrow::E_FAIL;
    }

    // Runs the source in another process of this program; the lines it reported.
    std::vector<std::string> runElsewhere(const std::string& source) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildScript), QString::fromStdString(source));
        environment.insert(QStringLiteral("JEX_EVENT_LINK_RUNTIME"), runtimeFolder());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EventLinkChild.Run")});
        // This thread serves the listeners while the other process posts to them.
        QEventLoop loop;
        QObject::connect(&child, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        if (child.state() != QProcess::NotRunning)
            loop.exec();
        EXPECT_EQ(child.state(), QProcess::NotRunning);
        std::vector<std::string> reported;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("REPORTED "))
                reported.push_back(line.mid(9).toStdString());
        return reported;
    }
};

// A listener whose handler reports the event's name and parameter to "out".
const std::string kListener =
    "namespace T {\n"
    "  class L extends JEX::Option::Windows::EventListener {\n"
    "    property sink { get { return s; } set(v) { s = v; } var s = null; }\n"
    "    function OnPing(e) { sink.report(\"Ping\", e.param); }\n"
    "  }\n"
    "}\n"
    "T::L l;\n"
    "l.sink = out;\n";

TEST_F(EventLinkScript, APostInTheSameActorRunsTheHandlerBeforeItReturns) {
    EXPECT_EQ(run(kListener + "l.start(\"Sales\", \"Main\");\n"
                              "out.report(l.isListening, l.service, l.portId);\n"
                              "out.report(EventSender.postExternalEvent(\"Sales\", \"Main\", \"Ping\", \"x\"));\n"
                              "out.report(EventSender.postExternalEvent(\"sales\", \"Main\", \"Ping\", \"y\"));\n"
                              "out.report(EventSender.postExternalEvent(\"Sales\", \"*\", \"Ping\", \"z\"));\n"
                              "l.stop();\n"
                              "out.report(l.isListening, l.service == \"\");\n"
                              "out.report(EventSender.postExternalEvent(\"Sales\", \"*\", \"Ping\", \"w\"));"),
              (std::vector<std::string>{"true \"Sales\" \"Main\"", "\"Ping\" \"x\"", "true", "false",
                                        "\"Ping\" \"z\"", "true", "false true", "false"}));
}

TEST_F(EventLinkScript, APostFromAnotherProcessReturnsAfterTheHandlerRan) {
    ASSERT_EQ(run(kListener + "l.start(\"Sales\", \"Main\");"), std::vector<std::string>{});
    EXPECT_EQ(runElsewhere("out.report(EventSender.postExternalEvent(\"Sales\", \"Main\", \"Ping\", \"x\"));\n"
                           "out.report(EventSender.postExternalEvent(\"Sales\", \"Other\", \"Ping\", \"x\"));"),
              (std::vector<std::string>{"true", "false"}));
    // The handler ran in this process, while the other one waited.
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(lines, std::vector<std::string>{"\"Ping\" \"x\""});
    // The same pair cannot listen twice in the session.
    EXPECT_EQ(runElsewhere("var o = new JEX::Option::Windows::EventListener();\n"
                           "try { o.start(\"Sales\", \"Main\"); } catch (e) { out.report(e.message); }"),
              std::vector<std::string>{"\"ExternalEvent_ListenerAlreadyExists\""});
    lines.clear();
    EXPECT_EQ(run("l.stop();"), std::vector<std::string>{});
}

// A handler that stops its own listener: the sender in the other process still learns that
// the event arrived, and the listener is stopped afterwards.
TEST_F(EventLinkScript, AHandlerThatStopsItsListenerStillAnswersTheSender) {
    ASSERT_EQ(run("namespace T {\n"
                  "  class S extends JEX::Option::Windows::EventListener {\n"
                  "    property sink { get { return s; } set(v) { s = v; } var s = null; }\n"
                  "    function OnStopOnly(e) { stop(); sink.report(\"StopOnly\", isListening); }\n"
                  "  }\n"
                  "}\n"
                  "T::S lis;\n"
                  "lis.sink = out;\n"
                  "lis.start(\"Shop\", \"Main\");"),
              std::vector<std::string>{});
    EXPECT_EQ(runElsewhere("out.report(EventSender.postExternalEvent(\"Shop\", \"Main\", \"StopOnly\", \"\"));\n"
                           "out.report(EventSender.postExternalEvent(\"Shop\", \"Main\", \"StopOnly\", \"\"));"),
              (std::vector<std::string>{"true", "false"}));
    EXPECT_EQ(lines, std::vector<std::string>{"\"StopOnly\" false"});
    lines.clear();
    EXPECT_EQ(run("out.report(lis.isListening);"), std::vector<std::string>{"false"});
}

TEST_F(EventLinkScript, NamesAndTheParameterAreChecked) {
    const ScriptCase cases[] = {
        {"thirty units", "out.report(EventSender.postExternalEvent(\"abcdefghijklmnopqrstuvwxyzabcd\", \"*\", \"P\", \"\"));",
         {"false"}},
        {"thirty-one units",
         "EventSender.postExternalEvent(\"abcdefghijklmnopqrstuvwxyzabcde\", \"*\", \"P\", \"\");",
         {"! JEX::Option::Windows-3:1 ExternalEvent_ServiceNameInvalid"}},
        {"digit first", "EventSender.postExternalEvent(\"Sales\", \"1abc\", \"P\", \"\");",
         {"! JEX::Option::Windows-3:2 ExternalEvent_PortIdInvalid"}},
        {"event name", "EventSender.postExternalEvent(\"Sales\", \"*\", \"a-b\", \"\");",
         {"! JEX::Option::Windows-3:3 ExternalEvent_EventNameInvalid"}},
        {"4096 units", "out.report(EventSender.postExternalEvent(\"Sales\", \"*\", \"P\", \"" + std::string(4096, 'x') + "\"));",
         {"false"}},
        {"4097 units", "EventSender.postExternalEvent(\"Sales\", \"*\", \"P\", \"" + std::string(4097, 'x') + "\");",
         {"! JEX::Option::Windows-3:4 ExternalEvent_ParameterTooLong"}},
        {"listener's service", "var o = new JEX::Option::Windows::EventListener(); o.start(\"1abc\", \"Main\");",
         {"! JEX::Option::Windows-3:1 ExternalEvent_ServiceNameInvalid"}},
        {"started twice",
         "var o = new JEX::Option::Windows::EventListener(); o.start(\"Twice\", \"Main\"); "
         "try { o.start(\"Twice\", \"Main\"); } catch (e) { out.report(e.message); } o.stop(); o.stop();",
         {"\"ExternalEvent_ListenerAlreadyStarted\""}},
    };
    for (const ScriptCase& c : cases)
        EXPECT_EQ(run(c.source), c.expected) << c.what;
}

TEST_F(EventLinkScript, AListenerNeedsTheRegisteredModule) {
    ASSERT_EQ(install(false), merrow::S_OK);
    EXPECT_EQ(run("var o = new JEX::Option::Windows::EventListener(); o.start(\"Sales\", \"Main\");"),
              std::vector<std::string>{"! JEX::Option::Windows-1:1 General_WindowsError(the event link module is not "
                                       "registered: the event listener works in an installation of Norvane KQ (see "
                                       "the installer))"});
    EXPECT_EQ(run("var o = new JEX::Option::Windows::EventListener(); out.report(o.isListening, o.service == \"\");"),
              std::vector<std::string>{"false true"});
}

// The other process: runs the script it is handed and prints what it reported.
class EventLinkChild : public WindowsScript {
public:
    void TestBody() override {
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder()).constData(), 1);
        for (const std::string& line : run(std::getenv(kChildScript)))
            std::cout << "REPORTED " << line << std::endl;
    }
};

[[maybe_unused]] const bool kChildRegistered = [] {
    if (std::getenv(kChildScript))
        ::testing::RegisterTest("EventLinkChild", "Run", nullptr, nullptr, __FILE__, __LINE__,
                                []() -> WindowsScript* { return new EventLinkChild; });
    return true;
}();

} // namespace
} // namespace jex::test
