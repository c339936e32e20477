// A process whose script waits sleeps until something arrives: across two seconds of a modal
// message box (on a display: off screen a box waits for nobody), or of a debuggee that waits
// paused for an IDE that never comes, it uses almost no processor time.

#include "launcher_world.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

namespace {

constexpr int kWaitMs = 30000;
constexpr int kMeasuredMs = 2000;
// An idle process wakes for its timers now and then; one that polls uses a whole processor.
constexpr double kIdleSeconds = 0.1;

struct WaitCase {
    const char* what;
    const char* script;
    bool debugged;
    // Written once the wait has begun.
    const char* waiting;
    bool onDisplay;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.what;
}

class IdleWait : public ::testing::TestWithParam<WaitCase> {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }
    void TearDown() override {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished(10000);
        }
    }

    LauncherWorld mWorld;
    QProcess mProcess;
    QString mOutput;
};

TEST_P(IdleWait, UsesAlmostNoProcessorTime) {
    const WaitCase& c = GetParam();
    const QString script = mWorld.writeFile(QStringLiteral("home/wait.jex"), c.script);
    ASSERT_FALSE(script.isEmpty());
    QStringList args{QStringLiteral("-logLevel"), QStringLiteral("i")};
    if (c.debugged) {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        args << QStringLiteral("-debug") << QString::number(probe.serverPort()) << QStringLiteral("-proxy")
             << QStringLiteral("http://127.0.0.1:9/");
    }
    mWorld.prepareProcess(mProcess);
    jex::test::XvfbDisplay display;
    if (c.onDisplay) {
        if (!display.start())
            GTEST_SKIP() << "Xvfb did not come up";
        mProcess.setProcessEnvironment(display.environment(mProcess.processEnvironment()));
    }
    mProcess.setProcessChannelMode(QProcess::MergedChannels);
    mProcess.start(QStringLiteral(NORVANE_EXECUTABLE), args << script);
    ASSERT_TRUE(mProcess.waitForStarted(kWaitMs));
    ASSERT_TRUE(waitForOutput(mProcess, mOutput, QString::fromLatin1(c.waiting), kWaitMs)) << mOutput.toStdString();

    const double used = processorSecondsOver(mProcess.processId(), kMeasuredMs);
    ASSERT_GE(used, 0.0);
    EXPECT_LT(used, kIdleSeconds) << "seconds of processor time in " << kMeasuredMs << " ms";
    EXPECT_EQ(mProcess.state(), QProcess::Running) << "still waiting\n" << mOutput.toStdString();
    mOutput += QString::fromUtf8(mProcess.readAll());
    EXPECT_FALSE(mOutput.contains(QStringLiteral("answered"))) << "the box was answered\n" << mOutput.toStdString();
}

const WaitCase kWaits[] = {
    {"a modal message box",
     "Form f { width = 100; height = 50; }\nprint(\"asking\");\nf.messageBox(\"hello\", \"t\", 0);\nprint(\"answered\");\n",
     false, "asking", true},
    {"a debuggee paused for its IDE", "Form f { width = 100; height = 50; }\nprint(\"ran\");\n", true,
     "DebugInterface : Paused at", false},
};
INSTANTIATE_TEST_SUITE_P(Waits, IdleWait, ::testing::ValuesIn(kWaits));

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
