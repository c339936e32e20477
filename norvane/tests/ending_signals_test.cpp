// A signal that asks the launcher to end ends it even while its script keeps the main thread
// busy, as the signal would without a handler, and the process leaves none of its files: the
// messenger's socket, the process table's shared memory and lock, the debug login token.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>

#include <csignal>

namespace {

constexpr int kWaitMs = 30000;

struct EndingCase {
    const char* what;
    int signal;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.what;
}

class EndingSignal : public ::testing::TestWithParam<EndingCase> {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }
    void TearDown() override {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished(10000);
        }
    }

    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    LauncherWorld mWorld;
    QProcess mProcess;
    QString mOutput;
};

TEST_P(EndingSignal, EndsABusyScriptAndLeavesNoFile) {
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const QString script = mWorld.writeFile(QStringLiteral("home/busy.jex"), "print(\"spinning now\");\nwhile (true) { }\n");
    ASSERT_FALSE(script.isEmpty());
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    mWorld.prepareProcess(mProcess);
    mProcess.setProcessChannelMode(QProcess::MergedChannels);
    mProcess.start(program, {QStringLiteral("-debug"), QString::number(port), QStringLiteral("-proxy"),
                             QStringLiteral("http://127.0.0.1:9/"), script});
    ASSERT_TRUE(mProcess.waitForStarted(kWaitMs));
    ASSERT_TRUE(waitForOutput(mProcess, mOutput, QStringLiteral("spinning now"), kWaitMs)) << mOutput.toStdString();
    const QString token = mWorld.path(QStringLiteral("runtime/debug-%1.token").arg(port));
    EXPECT_TRUE(QFile::exists(token)) << "the receiver published its login token";
    EXPECT_FALSE(entries(mWorld.tempPath()).isEmpty()) << "the messenger's files are there";

    ::kill(pid_t(mProcess.processId()), GetParam().signal);
    ASSERT_TRUE(mProcess.waitForFinished(kWaitMs)) << mOutput.toStdString();
    EXPECT_EQ(mProcess.exitStatus(), QProcess::CrashExit) << "ended by the signal, as without a handler";
    EXPECT_EQ(mProcess.exitCode(), GetParam().signal);
    EXPECT_EQ(entries(mWorld.tempPath()), QStringList());
    EXPECT_FALSE(QFile::exists(token));
}

const EndingCase kSignals[] = {
    {"SIGTERM", SIGTERM},
    {"SIGINT", SIGINT},
    {"SIGHUP", SIGHUP},
};
INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::ValuesIn(kSignals));

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
