// A process started to wait for the IDE, as the IDE meets it: the start waits until an IDE
// has logged in with the token the process keeps for it, goes on to run, and ends when the
// logged-in IDE asks it to.

#include "launcher_world.h"

#include <jexrt/runtime/debug_protocol.h>

#include <jex/crypto/cipher.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUrl>
#include <QUuid>
#include <QWebSocket>

#include <algorithm>

namespace {

constexpr int kWaitMs = 30000;

class DebuggedStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWorld.make());
        ASSERT_TRUE(QFile::copy(QStringLiteral(NORVANE_EXECUTABLE), program()));
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        mPort = probe.serverPort();
    }
    void TearDown() override {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished(10000);
        }
    }

    QString program() const { return mWorld.path(QStringLiteral("bin/norvane")); }

    void start() {
        mWorld.prepareProcess(mProcess);
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        mProcess.start(program(), {QStringLiteral("-waitIDE"), QStringLiteral("-debug"), QString::number(mPort),
                                   QStringLiteral("-proxy"), QStringLiteral("http://127.0.0.1:9/"),
                                   QStringLiteral("-logLevel"), QStringLiteral("i")});
        ASSERT_TRUE(mProcess.waitForStarted(kWaitMs));
    }

    // Runs this program's events until the process has printed the text, at most `waitMs`.
    bool waitForOutput(const QString& text, int waitMs = kWaitMs) {
        QDeadlineTimer deadline(waitMs);
        for (;;) {
            mOutput += QString::fromUtf8(mProcess.readAll());
            if (mOutput.contains(text))
                return true;
            QSignalSpy output(&mProcess, &QProcess::readyRead);
            if (deadline.hasExpired() || !output.wait(int(std::max<qint64>(deadline.remainingTime(), 1))))
                return false;
        }
    }

    void send(QWebSocket& ide, const char* method, const QJsonObject& params = {}) {
        ide.sendBinaryMessage(jex::debugger::encodeMessage(
            QJsonObject{{QStringLiteral("method"), QString::fromLatin1(method)}, {QStringLiteral("params"), params}}));
    }

    QJsonObject next(QSignalSpy& events) {
        if (events.count() <= mRead && !events.wait(kWaitMs))
            return {};
        return jex::debugger::decodeMessage(events.at(mRead++).at(0).toByteArray());
    }

    LauncherWorld mWorld;
    QProcess mProcess;
    QString mOutput;
    quint16 mPort = 0;
    int mRead = 0;
};

TEST_F(DebuggedStart, WaitsForTheIdeAndEndsOnItsRequest) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForOutput(QStringLiteral(">>> Debug Receiver: Listening on port %1 <<<").arg(mPort))) << mOutput.toStdString();
    ASSERT_TRUE(waitForOutput(QStringLiteral(">>> Debug Receiver: Wait for connection <<<")));
    EXPECT_FALSE(mOutput.contains(QStringLiteral("AppContext : Execute"))) << "the start waits";

    QWebSocket ide;
    QSignalSpy connected(&ide, &QWebSocket::connected);
    QSignalSpy events(&ide, &QWebSocket::binaryMessageReceived);
    ide.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(mPort)));
    ASSERT_TRUE(connected.wait(kWaitMs));

    send(ide, "enable");
    const QJsonObject ready = next(events);
    ASSERT_EQ(ready.value(QStringLiteral("event")).toString(), QStringLiteral("readyToLogin"));
    EXPECT_FALSE(waitForOutput(QStringLiteral("Debug session is established"), 1000)) << "asking is no login";

    // The IDE finds the key in the process's token file of the user's runtime folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mWorld.path(QStringLiteral("runtime"))));
    const QString tokenFile = jex::debugger::loginTokenPath(mPort);
    qunsetenv("XDG_RUNTIME_DIR");
    QFile token(tokenFile);
    ASSERT_TRUE(token.open(QIODevice::ReadOnly)) << tokenFile.toStdString();
    const jex::string_t key(QString::fromLatin1(token.readAll()));
    ASSERT_FALSE(key.empty());
    jex::binary_t plain;
    const QString challenge = ready.value(QStringLiteral("params")).toObject().value(QStringLiteral("key")).toString();
    ASSERT_EQ(jex::crypto::Cipher::decryptData(jex::binary_t(QByteArray::fromBase64(challenge.toUtf8())), plain, key),
              jex::crypto::DecryptStatus::Success);
    send(ide, "login", {{QStringLiteral("key"), QUuid::fromRfc4122(*plain).toString()}});
    const QJsonObject login = next(events);
    EXPECT_EQ(login.value(QStringLiteral("event")).toString(), QStringLiteral("loginSucceeded"));
    EXPECT_EQ(login.value(QStringLiteral("params")).toObject().value(QStringLiteral("actorStarted")), QJsonValue(false))
        << "a debugged start runs no actor until the IDE starts one";
    ASSERT_TRUE(waitForOutput(QStringLiteral(">>> Debug Receiver: Debug session is established <<<")));
    ASSERT_TRUE(waitForOutput(QStringLiteral("AppContext : Execute"))) << mOutput.toStdString();

    qRegisterMetaType<QProcess::ExitStatus>();
    QSignalSpy finished(&mProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    send(ide, "terminate");
    ASSERT_TRUE(finished.count() > 0 || finished.wait(kWaitMs)) << mOutput.toStdString();
    EXPECT_EQ(mProcess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(mProcess.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(tokenFile)) << "the token ends with its process";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
