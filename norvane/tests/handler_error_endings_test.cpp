// A run whose event handler lets an error out, off screen as scripts run unattended: nobody
// could close a window there, and a script without a window has none to close, so once the
// error is reported and the actor's dump written the actor ends, and with it the run, with the
// status of a failed run; so does one whose onException raises its error again. The launcher
// runs with the UI library beside it, as a user's does.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <ostream>
#include <string>

namespace {

struct HandlerError {
    const char* what;
    const char* script;
    const char* handler; // the frame of the report's stack that names the handler
};

void PrintTo(const HandlerError& c, std::ostream* os) { *os << c.what; }

const HandlerError kHandlerErrors[] = {
    {"a windowless script's task subscriber",
     "namespace T { class Subscriber {\n"
     "  function OnTaskResult(e) { throw new Exception(\"T\", 1, 0, \"the handler failed\"); }\n"
     "} }\n"
     "T::Subscriber subscriber;\n"
     "AsyncTask.exec(subscriber, lambda() { return 1; });\n"
     "print(\"started\");\n",
     "root.subscriber.OnTaskResult()"},
    {"a form's timer",
     "Form form1 { width = 200; height = 100;\n"
     "  Label mark { width = 10; height = 10; }\n"
     "  function OnTimer(e) { throw new Exception(\"T\", 1, 0, \"the handler failed\"); }\n"
     "}\n"
     "form1.setTimer(0.05, true);\n"
     "print(\"started\");\n",
     "root.form1.OnTimer()"},
};

// Each case's run in a world of its own.
template <class Case>
class OffScreenRun : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }
    LauncherWorld mWorld;
};

class HandlerErrorOffScreen : public OffScreenRun<HandlerError> {};

TEST_P(HandlerErrorOffScreen, IsReportedDumpedAndEndsTheRunFailed) {
    const HandlerError& c = GetParam();
    const QString script = mWorld.writeFile(QStringLiteral("home/failing.jex"), c.script);
    ASSERT_FALSE(script.isEmpty());
    const Outcome run = runLauncher(mWorld, QStringLiteral(NORVANE_EXECUTABLE), {script});
    const QString stack = QStringLiteral("the handler failed\n") + QLatin1String(c.handler);
    ASSERT_NO_FATAL_FAILURE(expectEndedFailedReportedAndDumped(run, stack));
    EXPECT_EQ(printedLines(run.output), QStringList{QStringLiteral("started")}) << run.output.toStdString();
    // The dump is whole, and the error reported once.
    EXPECT_FALSE(run.output.contains(QStringLiteral("Dump : failed"))) << run.output.toStdString();
    EXPECT_GT(QFileInfo(mWorld.path(QStringLiteral("data/Kestrane/NorvaneKQ/coreDump/Norvane.core"))).size(), 0);
    EXPECT_EQ(run.output.count(QStringLiteral("unhandled exception[")), 1) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Handlers, HandlerErrorOffScreen, ::testing::ValuesIn(kHandlerErrors));

// A form whose list follows its message's height: once a handler makes the message 500 high the
// list's height would be below zero, and the binding fails. The root's onException makes it 400
// high, which fails the same way.
const char kFailingPage[] =
    "Form page { x = 0; y = 0; width = 400; height = 300;\n"
    "  Label message { x = 0; y = 0; width = 300; height = 20; }\n"
    "  ListBox recent { x = 0; y &= page.message.y + page.message.height; width = 300;\n"
    "    height &= 300 - page.message.height - 42; }\n"
    "  function onTimer(e) { page.message.height = 500; }\n"
    "}\n"
    "function onException(e) { print(\"onException: \" + e._toString(false)); page.message.height = 400; }\n";

struct RaisedAgain {
    const char* what;
    std::string script;
    const char* stack; // the innermost frame of the report's stack
    int printed;       // the lines onException printed before the error came again
};

void PrintTo(const RaisedAgain& c, std::ostream* os) { *os << c.what; }

// Fifty labels between the message and the list, each one higher than the last.
std::string chainedPage() {
    std::string labels;
    std::string last = "page.message";
    for (int i = 0; i < 50; ++i) {
        const std::string name = "l" + std::to_string(i);
        labels += "  Label " + name + " { width = 10; height &= " + last + ".height + 1; }\n";
        last = "page." + name;
    }
    return "Form page { x = 0; y = 0; width = 400; height = 300;\n"
           "  Label message { x = 0; y = 120; width = 300; height = 32; }\n" +
           labels + "  ListBox recent { width = 300; height &= 300 - page.message.y - " + last +
           ".height - 42; }\n"
           "  function onTimer(e) { root.show(500); }\n"
           "}\n"
           "function show(h) { page.message.height = h; }\n"
           "function onException(e) { print(\"onException: \" + e._toString(false)); return true; }\n"
           "page.setTimer(0.1, true);\n";
}

const RaisedAgain kRaisedAgain[] = {
    {"a repeating timer's", std::string(kFailingPage) + "page.setTimer(0.1, true);\n",
     "root.onException()", 1},
    {"a message's, two calls deep, and onException's own call",
     "Form page { x = 0; y = 0; width = 400; height = 300;\n"
     "  Label message { x = 0; y = 120; width = 300; height = 32; }\n"
     "  ListBox recent { x = 0; y &= page.message.y + page.message.height + 22; width = 300;\n"
     "    height &= 300 - page.message.y - page.message.height - 42; }\n"
     "}\n"
     "function fit(h) { var label = page.message; label.height = h; }\n"
     "function show(h) { var words = [h, h]; fit(h); }\n"
     "function onException(e) { print(\"onException: \" + e._toString(false)); show(400); return true; }\n"
     "function OnInterContextMessage(e) { if (str(e.param[\"command\"]) == \"failed\") show(500); }\n"
     "Application.postInterContextMessage(str(Application.getCurrentContextInfo().contextId),"
     " {command: \"failed\"});\n",
     "root.fit()", 1},
    {"a repeating timer's at the end of a binding chain fifty deep, again as onException starts", chainedPage(),
     "root.onException()", 0},
    {"a repeating timer's that onException throws again",
     "Form page { width = 200; height = 100;\n"
     "  function onTimer(e) { throw new Exception(\"T\", 1, 0, \"the handler failed\"); }\n"
     "}\n"
     "function onException(e) { print(\"onException: \" + e._toString(false)); throw e; }\n"
     "page.setTimer(0.1, true);\n",
     "root.page.onTimer()", 1},
};

class RaisedAgainOffScreen : public OffScreenRun<RaisedAgain> {};

// An error of a handler that the root's onException raises again, or lets out as it is: the
// onException ran once, and the error it let out is reported once, dumped, and ends the run.
// An error raised again by the bindings due as onException starts is onException's own.
TEST_P(RaisedAgainOffScreen, IsReportedOnceDumpedAndEndsTheRunFailed) {
    const RaisedAgain& c = GetParam();
    const QString script = mWorld.writeFile(QStringLiteral("home/failing.jex"), QByteArray::fromStdString(c.script));
    ASSERT_FALSE(script.isEmpty());
    const Outcome run = runLauncher(mWorld, QStringLiteral(NORVANE_EXECUTABLE), {script});
    ASSERT_NO_FATAL_FAILURE(expectEndedFailedReportedAndDumped(run, QLatin1String(c.stack)));
    EXPECT_EQ(run.output.count(QStringLiteral("unhandled exception[")), 1) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("assert("))) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output).filter(QStringLiteral("onException: ")).size(), c.printed)
        << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Handlers, RaisedAgainOffScreen, ::testing::ValuesIn(kRaisedAgain));

// Two actors whose handlers fail at once, their errors raised again by their onException:
// each is reported and dumped and ends, and the second to end ends the run. A third actor
// goes on meanwhile and ends when it wants to.
TEST(RaisedAgainInTwoActors, EachEndsItselfAndTheOthersGoOn) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString child = world.writeFile(QStringLiteral("home/child.jex"),
                                          QByteArray(kFailingPage) + "page.setTimer(0.1, true);\n");
    ASSERT_FALSE(child.isEmpty());
    const QByteArray login = "Application.login(\"" + QUrl::fromLocalFile(child).toString().toUtf8() +
                             "\", Application.TARGET_NEWTAB);\n";
    {
        SCOPED_TRACE("two failing");
        const QString script = world.writeFile(QStringLiteral("home/two.jex"),
                                               QByteArray(kFailingPage) + "page.setTimer(0.1, true);\n" + login);
        const Outcome run = runLauncher(world, QStringLiteral(NORVANE_EXECUTABLE), {script});
        ASSERT_NO_FATAL_FAILURE(expectEndedFailedReportedAndDumped(run, QStringLiteral("root.onException()")));
        EXPECT_EQ(run.output.count(QStringLiteral("unhandled exception[")), 2) << run.output.toStdString();
        EXPECT_EQ(run.output.count(QStringLiteral("Dump : coreDump start")), 2) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(QStringLiteral("assert("))) << run.output.toStdString();
    }
    {
        SCOPED_TRACE("one failing beside one going on");
        // The healthy form counts its timer's turns in a label's width; at the tenth it ends.
        const QString script = world.writeFile(
            QStringLiteral("home/healthy.jex"),
            "Form main { width = 200; height = 100; Label count { width = 1; height = 1; }\n"
            "  function OnTimer(e) {\n"
            "    main.count.width = main.count.width + 1;\n"
            "    if (main.count.width == 10) { print(\"still here\"); _quit(); }\n"
            "  }\n"
            "}\n" +
                login + "main.setTimer(0.1);\n");
        const Outcome run = runLauncher(world, QStringLiteral(NORVANE_EXECUTABLE), {script});
        ASSERT_NO_FATAL_FAILURE(expectEndedFailedReportedAndDumped(run, QStringLiteral("root.onException()")));
        EXPECT_EQ(run.output.count(QStringLiteral("unhandled exception[")), 1) << run.output.toStdString();
        const int reported = run.output.indexOf(QStringLiteral("unhandled exception["));
        EXPECT_GT(run.output.indexOf(QStringLiteral("still here")), reported)
            << "the other actor went on: " << run.output.toStdString();
    }
}

} // namespace
