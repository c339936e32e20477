// A process started to wait for the IDE, as the IDE meets it: the start waits until an IDE
// has logged in with the token the process keeps for it, goes on to run, and ends when the
// logged-in IDE asks it to. A debugged process not told to wait runs its window actor, which
// waits paused before its script until the IDE's breakpoints come.

#include "launcher_world.h"

#include <jexrt/runtime/debug_protocol.h>

#include <jex/crypto/cipher.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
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

    // Started to wait for the IDE; or, with a script, to run it once the IDE is there, by the
    // launcher beside the UI library, whose window actor waits paused.
    void start(const QString& script = QString()) {
        mWorld.prepareProcess(mProcess);
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{QStringLiteral("-debug"), QString::number(mPort), QStringLiteral("-proxy"),
                         QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("-logLevel"), QStringLiteral("i")};
        if (script.isEmpty())
            args.prepend(QStringLiteral("-waitIDE"));
        else
            args << script;
        mProcess.start(script.isEmpty() ? program() : QStringLiteral(NORVANE_EXECUTABLE), args);
        ASSERT_TRUE(mProcess.waitForStarted(kWaitMs));
    }

    // Connects as the IDE does and asks to log in; the receiver's challenge.
    QJsonObject askToLogIn(QWebSocket& ide, QSignalSpy& events) {
        QSignalSpy connected(&ide, &QWebSocket::connected);
        ide.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(mPort)));
        if (!connected.wait(kWaitMs))
            return {};
        send(ide, "enable");
        const QJsonObject ready = next(events);
        EXPECT_EQ(ready.value(QStringLiteral("event")).toString(), QStringLiteral("readyToLogin"));
        return ready;
    }

    // Answers the challenge with the key of the process's token file; the login's answer.
    QJsonObject logIn(QWebSocket& ide, QSignalSpy& events) { return answer(ide, events, askToLogIn(ide, events)); }

    QJsonObject answer(QWebSocket& ide, QSignalSpy& events, const QJsonObject& ready) {
        QFile token(tokenFile());
        if (!token.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << tokenFile().toStdString();
            return {};
        }
        const jex::string_t key(QString::fromLatin1(token.readAll()));
        jex::binary_t plain;
        const QString challenge = ready.value(QStringLiteral("params")).toObject().value(QStringLiteral("key")).toString();
        if (jex::crypto::Cipher::decryptData(jex::binary_t(QByteArray::fromBase64(challenge.toUtf8())), plain, key) !=
            jex::crypto::DecryptStatus::Success)
            return {};
        send(ide, "login", {{QStringLiteral("key"), QUuid::fromRfc4122(*plain).toString()}});
        return next(events);
    }

    // The process's token file in the user's runtime folder, where the IDE finds it.
    QString tokenFile() const {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mWorld.path(QStringLiteral("runtime"))));
        const QString path = jex::debugger::loginTokenPath(mPort);
        qunsetenv("XDG_RUNTIME_DIR");
        return path;
    }

    // Runs this program's events until the process has printed the text, at most `waitMs`.
    bool waitForOutput(const QString& text, int waitMs = kWaitMs) {
        return ::waitForOutput(mProcess, mOutput, text, waitMs);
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
    QSignalSpy events(&ide, &QWebSocket::binaryMessageReceived);
    const QJsonObject ready = askToLogIn(ide, events);
    EXPECT_FALSE(waitForOutput(QStringLiteral("Debug session is established"), 1000)) << "asking is no login";
    const QJsonObject login = answer(ide, events, ready);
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
    EXPECT_FALSE(QFile::exists(tokenFile())) << "the token ends with its process";
}

// A program started for the IDE lives for the IDE's session: once the logged-in session closes,
// by the IDE's own close or cut without a word (the IDE ended by a signal or killed), the
// program ends as the IDE's stop ends it, with status 0. Before, it ran on with no one to see it.
TEST_F(DebuggedStart, StartedForTheIdeItEndsWhenItsSessionCloses) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "closed");
        mOutput.clear();
        mRead = 0;
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(waitForOutput(QStringLiteral(">>> Debug Receiver: Wait for connection <<<"))) << mOutput.toStdString();
        QWebSocket ide;
        QSignalSpy events(&ide, &QWebSocket::binaryMessageReceived);
        ASSERT_EQ(logIn(ide, events).value(QStringLiteral("event")).toString(), QStringLiteral("loginSucceeded"))
            << mOutput.toStdString();
        ASSERT_TRUE(waitForOutput(QStringLiteral("AppContext : Execute"))) << mOutput.toStdString();
        qRegisterMetaType<QProcess::ExitStatus>();
        QSignalSpy finished(&mProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
        if (cut)
            ide.abort();
        else
            ide.close();
        ASSERT_TRUE(finished.count() > 0 || finished.wait(kWaitMs)) << mOutput.toStdString();
        EXPECT_EQ(mProcess.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(mProcess.exitCode(), 0);
        mOutput += QString::fromUtf8(mProcess.readAll());
        EXPECT_TRUE(mOutput.contains(QStringLiteral("the program ends with its debug session"))) << mOutput.toStdString();
    }
}

// A run given a debug port by its user is no IDE's: a session that closes leaves it running,
// for the next IDE to log in to.
TEST_F(DebuggedStart, ARunDebuggedByChoiceOutlivesItsSession) {
    const QString script = mWorld.writeFile(QStringLiteral("home/hello.jex"), "print(\"script-ran\");\n");
    ASSERT_FALSE(script.isEmpty());
    ASSERT_NO_FATAL_FAILURE(start(script));
    ASSERT_TRUE(waitForOutput(QStringLiteral("DebugInterface : Paused at"))) << mOutput.toStdString();
    {
        QWebSocket first;
        QSignalSpy events(&first, &QWebSocket::binaryMessageReceived);
        ASSERT_EQ(logIn(first, events).value(QStringLiteral("event")).toString(), QStringLiteral("loginSucceeded"));
        first.abort();
    }
    ASSERT_TRUE(waitForOutput(QStringLiteral("Debug session ended"))) << mOutput.toStdString();
    mRead = 0;
    QWebSocket second;
    QSignalSpy events(&second, &QWebSocket::binaryMessageReceived);
    EXPECT_EQ(logIn(second, events).value(QStringLiteral("event")).toString(), QStringLiteral("loginSucceeded"))
        << mOutput.toStdString();
    EXPECT_EQ(mProcess.state(), QProcess::Running);
}

// Without the wait for the IDE the start goes on, and the window actor waits paused before
// its script for the IDE's breakpoints: nothing runs while no IDE comes; the IDE's breakpoints
// let the script run.
TEST_F(DebuggedStart, WithoutTheWaitTheScriptWaitsPausedForTheIdesBreakpoints) {
    const QString script = mWorld.writeFile(QStringLiteral("home/hello.jex"), "print(\"script-ran\");\n");
    ASSERT_FALSE(script.isEmpty());
    ASSERT_NO_FATAL_FAILURE(start(script));
    ASSERT_TRUE(waitForOutput(QStringLiteral("DebugInterface : Paused at"))) << mOutput.toStdString();
    EXPECT_FALSE(waitForOutput(QStringLiteral("script-ran"), 1000)) << "no script runs before the IDE's breakpoints";

    QWebSocket ide;
    QSignalSpy events(&ide, &QWebSocket::binaryMessageReceived);
    const QJsonObject login = logIn(ide, events);
    ASSERT_EQ(login.value(QStringLiteral("event")).toString(), QStringLiteral("loginSucceeded")) << mOutput.toStdString();
    EXPECT_EQ(login.value(QStringLiteral("params")).toObject().value(QStringLiteral("actorStarted")), QJsonValue(true));
    send(ide, "setBreakPoints", {{QStringLiteral("breakPoints"), QJsonArray()}});
    EXPECT_TRUE(waitForOutput(QStringLiteral("script-ran"))) << mOutput.toStdString();
}

// A program that prints far faster than its IDE takes the lines, while the IDE reads nothing:
// the session stays, the IDE's question is answered ahead of the output that waits, and the
// last line comes after the count of the lines left out, each line taken or counted.
TEST_F(DebuggedStart, AFloodOfPrintsKeepsTheSessionItsAnswersItsCountAndItsLastLine) {
    constexpr int kLines = 200000;
    const QString script = mWorld.writeFile(
        QStringLiteral("home/flood.jex"),
        QByteArrayLiteral("Form page { x = 0; y = 0; width = 300; height = 200; }\n"
                          "var pad = \"\";\nfor (var k = 0; k < 100; k++) pad = pad + \"p\";\n"
                          "for (var i = 0; i < 200000; i++) print(\"line \", i, \" \", pad);\n"
                          "print(\"done printing\");\n"));
    ASSERT_FALSE(script.isEmpty());
    ASSERT_NO_FATAL_FAILURE(start(script));
    ASSERT_TRUE(waitForOutput(QStringLiteral("DebugInterface : Paused at"))) << mOutput.toStdString();
    QWebSocket ide;
    QSignalSpy events(&ide, &QWebSocket::binaryMessageReceived);
    const QJsonObject login = logIn(ide, events);
    ASSERT_EQ(login.value(QStringLiteral("event")).toString(), QStringLiteral("loginSucceeded")) << mOutput.toStdString();
    send(ide, "setBreakPoints", {{QStringLiteral("breakPoints"), QJsonArray()}});
    ide.flush();

    // This program runs no events until the program has printed its last line: its
    // connection takes nothing meanwhile. The process's own output says when.
    QDeadlineTimer deadline(4 * kWaitMs);
    QByteArray tail;
    while (!tail.contains("done printing") && !deadline.hasExpired() && mProcess.state() == QProcess::Running) {
        mProcess.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        tail = tail.right(64) + mProcess.readAll();
    }
    ASSERT_TRUE(tail.contains("done printing")) << "the program did not print its last line";
    send(ide, "eval", {{QStringLiteral("script"), QStringLiteral("6 * 7")}, {QStringLiteral("id"), 1}});
    ide.flush();

    int taken = 0;
    int leftOut = 0;
    int answeredAfter = -1;
    QString answer;
    bool done = false;
    const QString line = QStringLiteral("line %1 ") + QString(100, QLatin1Char('p'));
    static const QRegularExpression note(QStringLiteral("^\\((\\d+) lines of output were left out"));
    while (!done || answeredAfter < 0) {
        const QJsonObject event = next(events);
        if (event.isEmpty())
            break;
        const QString name = event.value(QStringLiteral("event")).toString();
        const QJsonObject params = event.value(QStringLiteral("params")).toObject();
        if (name == QStringLiteral("evalSuccess")) {
            answeredAfter = taken + leftOut;
            answer = params.value(QStringLiteral("value")).toString();
        } else if (name == QStringLiteral("debugPrint")) {
            const QString text = params.value(QStringLiteral("text")).toString();
            if (const QRegularExpressionMatch counted = note.match(text); counted.hasMatch())
                leftOut += counted.captured(1).toInt();
            else if (text == line.arg(taken + leftOut))
                ++taken;
            done = done || text == QStringLiteral("done printing");
        }
    }
    ASSERT_TRUE(done) << "the last line arrives; taken " << taken << ", left out " << leftOut;
    EXPECT_GT(leftOut, 0);
    EXPECT_EQ(taken + leftOut, kLines) << "every line is taken in its order or counted in its place";
    EXPECT_EQ(answer, QStringLiteral("42"));
    EXPECT_GE(answeredAfter, 0) << "the question is answered";
    EXPECT_LT(answeredAfter, kLines) << "ahead of the output that waited";
    EXPECT_EQ(ide.state(), QAbstractSocket::ConnectedState) << "the session stays";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
