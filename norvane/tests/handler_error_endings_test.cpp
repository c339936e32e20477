// A run whose event handler lets an error out, off screen as scripts run unattended: nobody
// could close a window there, and a script without a window has none to close, so once the
// error is reported and the actor's dump written the actor ends, and with it the run, with the
// status of a failed run. The launcher runs with the UI library beside it, as a user's does.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>

#include <ostream>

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

class HandlerErrorOffScreen : public ::testing::TestWithParam<HandlerError> {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }
    LauncherWorld mWorld;
};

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

} // namespace
