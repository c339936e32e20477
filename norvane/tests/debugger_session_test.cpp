// A debugging session as the IDE holds it: a real launcher started to wait for the IDE on a
// free loopback port runs a script in a window actor, and the IDE's debug client logs in,
// stops at breakpoints, steps, reads variables, evaluates and watches.

#include "launcher_world.h"

#include <jexrt/runtime/debug_client.h>
#include <jexrt/runtime/debug_protocol.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QRegularExpression>
#include <QEventLoop>
#include <QFile>

#include <deque>

namespace {

constexpr int kWaitMs = 30000;

struct Event {
    QString name;
    QJsonObject params;
};

class DebuggerSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWorld.make());
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        mPort = probe.serverPort();
        QObject::connect(&mClient, &jex::DebugClient::fireEvent, &mClient,
                         [this](const jex::symbol_t& name, const QJsonObject& params) {
                             mEvents.push_back({name.str().q_str(), params});
                         });
    }
    void TearDown() override {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished(10000);
        }
    }

    // The launcher of the build, beside the class libraries, on the script of the test data.
    void start(const char* script) { startFile(QStringLiteral(DATA_FOLDER "/") + QLatin1String(script)); }
    // Its requests go through the proxy, a closed port unless given.
    void startFile(const QString& script, const QString& proxy = QStringLiteral("http://127.0.0.1:9/")) {
        mWorld.prepareProcess(mProcess);
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        mProcess.start(QStringLiteral(NORVANE_EXECUTABLE),
                       {QStringLiteral("-debug"), QString::number(mPort), QStringLiteral("-waitIDE"),
                        QStringLiteral("-proxy"), proxy, script});
        ASSERT_TRUE(mProcess.waitForStarted(kWaitMs));
    }

    // Connects as the IDE does, with the key of the process's token file.
    void connect(const QJsonObject& breakPoints) {
        // The process writes its token once it listens.
        QDeadlineTimer deadline(kWaitMs);
        jex::string_t key;
        while (key.empty() && !deadline.hasExpired() && mProcess.state() == QProcess::Running) {
            key = tokenOfProcess();
            if (key.empty())
                pump(50);
        }
        ASSERT_FALSE(key.empty()) << QString::fromUtf8(mProcess.readAll()).toStdString();
        mClient.setLoginKey(key);
        ASSERT_TRUE(mClient.connect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(mPort)), breakPoints));
    }

    jex::string_t tokenOfProcess() const {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mWorld.path(QStringLiteral("runtime"))));
        const QString path = jex::debugger::loginTokenPath(mPort);
        qunsetenv("XDG_RUNTIME_DIR");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return jex::string_t();
        return jex::string_t(QString::fromLatin1(file.readAll()));
    }

    void pump(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // The next event of the name, passing over others; an empty name when none comes in time.
    Event next(const QString& name) {
        QDeadlineTimer deadline(kWaitMs);
        for (;;) {
            while (!mEvents.empty()) {
                Event event = mEvents.front();
                mEvents.pop_front();
                mSeen << event.name + QLatin1Char('=') + QString::fromUtf8(QJsonDocument(event.params).toJson(QJsonDocument::Compact)).left(300);
                if (event.name == name)
                    return event;
            }
            if (deadline.hasExpired() || mProcess.state() == QProcess::NotRunning)
                return {};
            pump(20);
        }
    }

    // Runs this program's events (the client's socket among them) until the process ends.
    bool waitForExit(int withinMs = kWaitMs) {
        QDeadlineTimer deadline(withinMs);
        while (mProcess.state() != QProcess::NotRunning && !deadline.hasExpired())
            pump(20);
        return mProcess.state() == QProcess::NotRunning && mProcess.exitStatus() == QProcess::NormalExit;
    }

    static QJsonObject breakPointsAt(const QString& script, int line) {
        return {{QStringLiteral("breakPoints"),
                 QJsonArray{QJsonObject{{QStringLiteral("resourceId"),
                                         QUrl::fromLocalFile(QStringLiteral(DATA_FOLDER "/") + script).toString()},
                                        {QStringLiteral("lines"), QJsonArray{line}}}}}};
    }

    // Starts the script with a breakpoint on the (0-based) line and gives the stop there,
    // after the start's own pause, which the breakpoints end.
    Event runToBreakPoint(const char* script, int line) {
        start(script);
        if (::testing::Test::HasFatalFailure())
            return {};
        connect(breakPointsAt(QLatin1String(script), line));
        if (::testing::Test::HasFatalFailure())
            return {};
        EXPECT_FALSE(next(QStringLiteral("loginSucceeded")).name.isEmpty()) << context();
        const Event atStart = next(QStringLiteral("actorPaused"));
        EXPECT_EQ(atStart.params.value(QStringLiteral("line")), QJsonValue(-1)) << context();
        EXPECT_EQ(atStart.params.value(QStringLiteral("resourceId")), QJsonValue(QString()));
        return next(QStringLiteral("actorPaused"));
    }

    static jex::string_t innermostFrame(const Event& paused) {
        return jex::string_t(paused.params.value(QStringLiteral("stackTrace")).toArray().at(0).toObject().value(QStringLiteral("id")).toString());
    }

    void terminate() {
        mClient.terminate();
        EXPECT_TRUE(waitForExit()) << context();
    }

    QString variable(const Event& paused, const QString& name) {
        const QString frame = innermostFrame(paused).q_str();
        mClient.requestLocalVariables(jex::string_t(frame));
        const Event answer = next(QStringLiteral("localVariables"));
        EXPECT_EQ(answer.params.value(QStringLiteral("id")).toString(), frame);
        return answer.params.value(QStringLiteral("variables")).toObject().value(name).toObject().value(QStringLiteral("value")).toString();
    }

    std::string context() { return (mSeen.join(QLatin1Char(' ')) + QLatin1Char('\n') + QString::fromUtf8(mProcess.readAll())).toStdString(); }

    LauncherWorld mWorld;
    QProcess mProcess;
    quint16 mPort = 0;
    jex::DebugClient mClient;
    std::deque<Event> mEvents;
    QStringList mSeen;
};

TEST_F(DebuggerSession, StopsAtABreakpointStepsOverAndReadsTheVariable) {
    const Event paused = runToBreakPoint("count.jex", 1);
    ASSERT_FALSE(paused.name.isEmpty()) << context();
    EXPECT_EQ(paused.params.value(QStringLiteral("line")).toInt(), 1) << context();
    EXPECT_EQ(variable(paused, QStringLiteral("i")), QStringLiteral("3")) << context();

    // Each answer carries its request's id.
    mClient.eval(QStringLiteral("1+2"), 7);
    const Event sum = next(QStringLiteral("evalSuccess"));
    EXPECT_EQ(sum.params.value(QStringLiteral("value")).toString(), QStringLiteral("3"));
    EXPECT_EQ(sum.params.value(QStringLiteral("id")), QJsonValue(7));
    mClient.eval(QStringLiteral("1 +* 2"), 8);
    const Event failed = next(QStringLiteral("evalFailed"));
    EXPECT_EQ(failed.params.value(QStringLiteral("id")), QJsonValue(8));
    const QString failure = failed.params.value(QStringLiteral("message")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z:]+-\\d+:\\d+ ")).match(failure).hasMatch()) << failure.toStdString();

    mClient.requestWatchInfo(innermostFrame(paused), QJsonArray{QJsonArray{QStringLiteral("root"), QStringLiteral("n1")},
                                                              QJsonArray{QStringLiteral("i"), QStringLiteral("n2")},
                                                              QJsonArray{QStringLiteral("nothing"), QStringLiteral("n3")}});
    const QJsonArray rows = next(QStringLiteral("watchInfo")).params.value(QStringLiteral("listData")).toArray();
    ASSERT_EQ(rows.size(), 3) << context();
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("exists")), QJsonValue(true));
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("nodeId")).toString(), QStringLiteral("n1"));
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("value")).toString(), QStringLiteral("3"));
    EXPECT_EQ(rows[2].toObject().value(QStringLiteral("exists")), QJsonValue(false));

    // The object tree: at the script's top level, the root's children with nothing nested.
    for (const char* key : {"objects", "namespaceObjects", "globalObjects"})
        EXPECT_TRUE(paused.params.value(QLatin1String(key)).isObject()) << key << context();
    const QString root = paused.params.value(QStringLiteral("root")).toString();
    mClient.requestObjectList(jex::string_t(root), jex::string_t(u"t1"));
    const Event list = next(QStringLiteral("objectList"));
    EXPECT_EQ(list.params.value(QStringLiteral("nodeId")).toString(), QStringLiteral("t1")) << context();
    EXPECT_EQ(list.params.value(QStringLiteral("objects")), paused.params.value(QStringLiteral("objects")));
    mClient.requestProperties(jex::string_t(root), 7, jex::string_t(u"t2"));
    const Event properties = next(QStringLiteral("objectProperties"));
    EXPECT_EQ(properties.params.value(QStringLiteral("widgetId")), QJsonValue(7)) << context();
    EXPECT_EQ(properties.params.value(QStringLiteral("nodeId")).toString(), QStringLiteral("t2"));
    EXPECT_TRUE(properties.params.value(QStringLiteral("properties")).isArray());

    mClient.stepOver();
    EXPECT_FALSE(next(QStringLiteral("actorResumed")).name.isEmpty()) << context();
    const Event stepped = next(QStringLiteral("actorPaused"));
    ASSERT_FALSE(stepped.name.isEmpty()) << context();
    EXPECT_EQ(stepped.params.value(QStringLiteral("line")).toInt(), 2);
    EXPECT_EQ(variable(stepped, QStringLiteral("i")), QStringLiteral("4"));

    mClient.pauseOrResume();
    EXPECT_EQ(next(QStringLiteral("debugPrint")).params.value(QStringLiteral("text")).toString(), QStringLiteral("4"))
        << context();
    terminate();
}

// A watch only reads: paused in a handler, a watch on a property whose getter throws shows the
// exception's message in its row, the property list shows it in the property's row, and the
// handler then steps and runs to its end as it would have without them.
TEST_F(DebuggerSession, AWatchWhoseGetterThrowsShowsTheErrorAndChangesNothing) {
    const Event paused = runToBreakPoint("watch_throws.jex", 10);
    ASSERT_EQ(paused.params.value(QStringLiteral("line")).toInt(), 10) << context();
    const jex::string_t frame = innermostFrame(paused);
    mClient.requestWatchInfo(frame, QJsonArray{QJsonArray{QStringLiteral("box.broken"), QStringLiteral("w1")},
                                               QJsonArray{QStringLiteral("box.fine"), QStringLiteral("w2")},
                                               QJsonArray{QStringLiteral("box"), QStringLiteral("w3")}});
    const QJsonArray rows = next(QStringLiteral("watchInfo")).params.value(QStringLiteral("listData")).toArray();
    ASSERT_EQ(rows.size(), 3) << context();
    const QJsonObject broken = rows[0].toObject();
    EXPECT_EQ(broken.value(QStringLiteral("exists")), QJsonValue(true)) << context();
    EXPECT_EQ(broken.value(QStringLiteral("nodeId")).toString(), QStringLiteral("w1"));
    EXPECT_TRUE(broken.value(QStringLiteral("error")).toString().contains(QLatin1String("no value here")))
        << QJsonDocument(broken).toJson().toStdString();
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("value")).toString(), QStringLiteral("5")) << context();
    const QString box = rows[2].toObject().value(QStringLiteral("reference")).toString();
    ASSERT_FALSE(box.isEmpty()) << context();

    mClient.requestProperties(jex::string_t(box), 1, jex::string_t(u"p1"));
    bool listed = false;
    for (const QJsonValue& value : next(QStringLiteral("objectProperties")).params.value(QStringLiteral("properties")).toArray()) {
        const QJsonObject row = value.toObject();
        if (row.value(QStringLiteral("name")).toString() != QLatin1String("broken"))
            continue;
        listed = true;
        EXPECT_TRUE(row.value(QStringLiteral("error")).toString().contains(QLatin1String("no value here")))
            << QJsonDocument(row).toJson().toStdString();
        EXPECT_FALSE(row.contains(QStringLiteral("value")));
    }
    EXPECT_TRUE(listed) << context();

    mClient.stepOver();
    const Event stepped = next(QStringLiteral("actorPaused"));
    ASSERT_FALSE(stepped.name.isEmpty()) << context();
    EXPECT_EQ(stepped.params.value(QStringLiteral("line")).toInt(), 11) << context();
    mClient.pauseOrResume();
    Event printed;
    do
        printed = next(QStringLiteral("debugPrint"));
    while (!printed.name.isEmpty() && printed.params.value(QStringLiteral("text")).toString() == QLatin1String("top"));
    EXPECT_EQ(printed.params.value(QStringLiteral("text")).toString(), QStringLiteral("handled 2")) << context();
    ASSERT_FALSE(next(QStringLiteral("actorIdle")).name.isEmpty()) << context();
    EXPECT_TRUE(mSeen.filter(QRegularExpression(QStringLiteral("^(actorAborted|exceptionOccerred)="))).isEmpty())
        << context();
    terminate();
}

TEST_F(DebuggerSession, StepOverFromDepthThreeStopsAtDepthThreeOrLess) {
    // `var m = inner();` in middle, called by outer, called by the script.
    const Event paused = runToBreakPoint("depth.jex", 4);
    ASSERT_EQ(paused.params.value(QStringLiteral("line")).toInt(), 4) << context();
    ASSERT_EQ(paused.params.value(QStringLiteral("stackTrace")).toArray().size(), 3) << context();

    mClient.stepOver();
    const Event stepped = next(QStringLiteral("actorPaused"));
    EXPECT_EQ(stepped.params.value(QStringLiteral("line")).toInt(), 5) << "not inside inner: " << context();
    EXPECT_EQ(stepped.params.value(QStringLiteral("stackTrace")).toArray().size(), 3);
    mClient.stepOver();
    const Event back = next(QStringLiteral("actorPaused"));
    EXPECT_EQ(back.params.value(QStringLiteral("line")).toInt(), 9) << "return o in outer: " << context();
    EXPECT_EQ(back.params.value(QStringLiteral("stackTrace")).toArray().size(), 2);
    terminate();
}

TEST_F(DebuggerSession, AFailedAssignmentIsAnExceptionAndAnIdleActorPausesAtOnce) {
    // At `print("x");`, with b holding a T::Box.
    const Event paused = runToBreakPoint("typed.jex", 2);
    ASSERT_EQ(paused.params.value(QStringLiteral("line")).toInt(), 2) << context();
    mClient.setLocalVariable(innermostFrame(paused), jex::string_t(u"b"), jex::string_t(u"not a box"));
    const Event exception = next(QStringLiteral("exceptionOccerred"));
    ASSERT_FALSE(exception.name.isEmpty()) << context();
    EXPECT_FALSE(exception.params.value(QStringLiteral("category")).toString().isEmpty());
    EXPECT_TRUE(exception.params.value(QStringLiteral("message")).toString().startsWith(
        exception.params.value(QStringLiteral("category")).toString() + QLatin1Char('-')));

    mClient.pauseOrResume();
    // The script's output goes out as it is printed, before the run's end ("actorIdle").
    EXPECT_EQ(next(QStringLiteral("debugPrint")).params.value(QStringLiteral("text")).toString(), QStringLiteral("x"));
    EXPECT_TRUE(mSeen.filter(QRegularExpression(QStringLiteral("^actorIdle="))).isEmpty()) << context();
    EXPECT_FALSE(next(QStringLiteral("actorIdle")).name.isEmpty()) << context();

    mClient.pauseOrResume();
    const Event idle = next(QStringLiteral("actorPaused"));
    ASSERT_FALSE(idle.name.isEmpty()) << context();
    EXPECT_EQ(idle.params.value(QStringLiteral("resourceId")), QJsonValue(QString()));
    EXPECT_EQ(idle.params.value(QStringLiteral("line")), QJsonValue(-1));
    EXPECT_EQ(idle.params.value(QStringLiteral("column")), QJsonValue(-1));
    mClient.pauseOrResume();
    EXPECT_EQ(next(QStringLiteral("actorResumed")).params.value(QStringLiteral("resourceId")), QJsonValue(QString()));
    terminate();
}

// A script that never leaves its loop holds the main thread, where the IDE's requests are
// served: Pause breaks into the loop all the same, at one of its places (its head, its body's
// statements or its closing brace, where a turn jumps back to the head), with its variable;
// Resume lets it run on and the next Pause breaks in further on. Stop ends it where it stands,
// and a second Stop changes nothing. (A Pause that reaches the script before its loop, as one
// may on a loaded machine, stops at its first statement, line 0: the first Pause waits for the
// print on that line, after which only the loop is left. The print may reach the IDE ahead of
// the end of the start's pause. The loop says how far it is every 262,144 turns: the second
// Pause waits until it has said so past the first one's count, not for a time, in which a loaded
// machine may not have run it at all.)
TEST_F(DebuggerSession, PauseBreaksIntoABusyLoopAndStopEndsIt) {
    start("busy.jex");
    connect(QJsonObject{{QStringLiteral("breakPoints"), QJsonArray()}});
    ASSERT_FALSE(next(QStringLiteral("loginSucceeded")).name.isEmpty()) << context();
    ASSERT_EQ(next(QStringLiteral("debugPrint")).params.value(QStringLiteral("text")).toString(), QStringLiteral("looping"))
        << "the start's pause ended and the loop is left" << context();

    QStringList counts;
    for (int round = 0; round < 2; ++round) {
        if (round > 0) {
            // The loop's word that it went on past the count at the first Pause.
            long long said = 0;
            while (said <= counts.back().toLongLong()) {
                const Event turn = next(QStringLiteral("debugPrint"));
                ASSERT_FALSE(turn.name.isEmpty()) << "the loop did not go on: " << context();
                const QString text = turn.params.value(QStringLiteral("text")).toString();
                if (text.startsWith(QStringLiteral("turn ")))
                    said = text.mid(5).toLongLong();
            }
        }
        mClient.pauseOrResume();
        const Event paused = next(QStringLiteral("actorPaused"));
        ASSERT_FALSE(paused.name.isEmpty()) << "round " << round << ": " << context();
        EXPECT_GE(paused.params.value(QStringLiteral("line")).toInt(), 1) << context();
        EXPECT_LE(paused.params.value(QStringLiteral("line")).toInt(), 4) << context();
        EXPECT_TRUE(paused.params.value(QStringLiteral("resourceId")).toString().endsWith(QStringLiteral("busy.jex")))
            << context();
        counts << variable(paused, QStringLiteral("j"));
        mClient.pauseOrResume();
        ASSERT_FALSE(next(QStringLiteral("actorResumed")).name.isEmpty()) << context();
    }
    EXPECT_GT(counts[1].toLongLong(), counts[0].toLongLong()) << counts.join(' ').toStdString();

    mClient.terminate();
    mClient.terminate();
    EXPECT_TRUE(waitForExit()) << context();
}

// The loop runs in a handler of a posted event: Pause breaks into the handler, Stop ends it.
TEST_F(DebuggerSession, PauseAndStopReachALoopInAHandler) {
    start("busy_handler.jex");
    connect(QJsonObject{{QStringLiteral("breakPoints"), QJsonArray()}});
    ASSERT_FALSE(next(QStringLiteral("loginSucceeded")).name.isEmpty()) << context();
    ASSERT_EQ(next(QStringLiteral("debugPrint")).params.value(QStringLiteral("text")).toString(), QStringLiteral("posted"))
        << context();
    mClient.pauseOrResume();
    const Event paused = next(QStringLiteral("actorPaused"));
    ASSERT_FALSE(paused.name.isEmpty()) << context();
    EXPECT_EQ(paused.params.value(QStringLiteral("line")).toInt(), 4) << context();
    const QJsonArray stack = paused.params.value(QStringLiteral("stackTrace")).toArray();
    ASSERT_FALSE(stack.isEmpty()) << context();
    EXPECT_TRUE(stack.at(0).toObject().value(QStringLiteral("name")).toString().contains(QStringLiteral("OnPing")))
        << context();
    mClient.pauseOrResume();
    ASSERT_FALSE(next(QStringLiteral("actorResumed")).name.isEmpty()) << context();

    // Stopped while it runs, not while paused.
    mClient.terminate();
    EXPECT_TRUE(waitForExit()) << context();
}

// A question of the Eval pane that fails at run time is answered with its error, and the
// program goes on where it was: at its breakpoint, from which it steps on, and then idle,
// where its handlers still answer. A name that nothing holds is said to be unknown.
TEST_F(DebuggerSession, AFailedEvalIsReportedAndTheProgramGoesOnWhereItWas) {
    const Event paused = runToBreakPoint("eval.jex", 4);
    ASSERT_EQ(paused.params.value(QStringLiteral("line")).toInt(), 4) << context();
    struct Case {
        const char* question;
        const char* said;
    };
    const auto fails = [this](const Case& c, int id) {
        mClient.eval(QString::fromLatin1(c.question), id);
        const Event answer = next(QStringLiteral("evalFailed"));
        EXPECT_EQ(answer.params.value(QStringLiteral("id")), QJsonValue(id)) << c.question << context();
        EXPECT_TRUE(answer.params.value(QStringLiteral("message")).toString().contains(QLatin1String(c.said)))
            << c.question << ": " << answer.params.value(QStringLiteral("message")).toString().toStdString();
    };
    const Case atTheBreakpoint[] = {{"throw new Exception(\"Q\", 1, 0, \"asked\")", "asked"},
                                    {"pinger.nosuchMethod(1)", "nosuchMethod"},
                                    {"nosuch * 3", "nosuch"}};
    int id = 1;
    for (const Case& c : atTheBreakpoint)
        fails(c, id++);
    // A question that does not fail is answered as ever.
    mClient.eval(QStringLiteral("6 * 7"), id++);
    EXPECT_EQ(next(QStringLiteral("evalSuccess")).params.value(QStringLiteral("value")).toString(), QStringLiteral("42"))
        << context();

    mClient.stepOver();
    const Event stepped = next(QStringLiteral("actorPaused"));
    ASSERT_EQ(stepped.params.value(QStringLiteral("line")).toInt(), 5) << context();
    EXPECT_EQ(variable(stepped, QStringLiteral("i")), QStringLiteral("4"));
    mClient.pauseOrResume();
    EXPECT_EQ(next(QStringLiteral("debugPrint")).params.value(QStringLiteral("text")).toString(), QStringLiteral("4"))
        << context();
    ASSERT_FALSE(next(QStringLiteral("actorIdle")).name.isEmpty()) << context();

    fails({"throw new Exception(\"Q\", 2, 0, \"idle\")", "idle"}, id++);
    fails({"pinger.nosuchMethod(1)", "nosuchMethod"}, id++);
    mClient.eval(QStringLiteral("pinger.postEvent(new JEX::Common::Core::Event(\"Ping\"))"), id++);
    EXPECT_EQ(next(QStringLiteral("debugPrint")).params.value(QStringLiteral("text")).toString(), QStringLiteral("pong"))
        << "the handlers answer: " << context();
    EXPECT_TRUE(mSeen.filter(QRegularExpression(QStringLiteral("^actorAborted="))).isEmpty()) << context();
    terminate();
}

// A timer of a millisecond whose handler starts it again and loops: Pause breaks into the
// handler, and while the program is paused its timer reaches no handler, however fast it comes:
// the handler does not run again inside the pause, its variable is read and Eval answers.
// Resumed, it loops on where it was; Stop ends it.
TEST_F(DebuggerSession, APausedProgramsFastTimerRunsNoHandlerAndEvalAnswers) {
    start("fast_timer.jex");
    connect(QJsonObject{{QStringLiteral("breakPoints"), QJsonArray()}});
    ASSERT_FALSE(next(QStringLiteral("loginSucceeded")).name.isEmpty()) << context();
    ASSERT_EQ(next(QStringLiteral("debugPrint")).params.value(QStringLiteral("text")).toString(), QStringLiteral("tick"))
        << context();
    mClient.pauseOrResume();
    const Event paused = next(QStringLiteral("actorPaused"));
    ASSERT_FALSE(paused.name.isEmpty()) << context();
    const int ticks = mSeen.filter(QRegularExpression(QStringLiteral("^debugPrint="))).size();
    const QJsonArray stack = paused.params.value(QStringLiteral("stackTrace")).toArray();
    ASSERT_FALSE(stack.isEmpty()) << context();
    EXPECT_TRUE(stack.at(0).toObject().value(QStringLiteral("name")).toString().contains(QStringLiteral("OnTimer")))
        << context();
    mClient.eval(QStringLiteral("6 * 7"), 1);
    EXPECT_EQ(next(QStringLiteral("evalSuccess")).params.value(QStringLiteral("value")).toString(), QStringLiteral("42"))
        << context();
    EXPECT_FALSE(variable(paused, QStringLiteral("k")).isEmpty()) << context();
    mClient.eval(QStringLiteral("6 * 8"), 2);
    EXPECT_EQ(next(QStringLiteral("evalSuccess")).params.value(QStringLiteral("value")).toString(), QStringLiteral("48"))
        << context();
    EXPECT_EQ(mSeen.filter(QRegularExpression(QStringLiteral("^debugPrint="))).size(), ticks)
        << "the handler ran again while paused: " << context();
    mClient.pauseOrResume();
    ASSERT_FALSE(next(QStringLiteral("actorResumed")).name.isEmpty()) << context();
    terminate();
}

// A program paused while its 50 ms timer comes runs no handler of it, neither as the pause
// begins nor around the answers of Eval, whether the handler prints or throws for the root's
// onException to take up; Eval answers, and runs nothing but the expression, also one that lets
// the thread's events in (a sleep, which the timer's events come through). Resumed, the timer's
// handler runs again.
class PausedTimer : public DebuggerSession, public ::testing::WithParamInterface<const char*> {};

TEST_P(PausedTimer, RunsNoHandlerWhateverEvalAsks) {
    start(GetParam());
    connect(QJsonObject{{QStringLiteral("breakPoints"), QJsonArray()}});
    ASSERT_FALSE(next(QStringLiteral("loginSucceeded")).name.isEmpty()) << context();
    // The handler's line, among what else the program prints.
    const auto nextTick = [&] {
        for (Event line = next(QStringLiteral("debugPrint")); !line.name.isEmpty(); line = next(QStringLiteral("debugPrint")))
            if (line.params.value(QStringLiteral("text")).toString() == QLatin1String("tick"))
                return true;
        return false;
    };
    ASSERT_TRUE(nextTick()) << context();
    mClient.pauseOrResume();
    ASSERT_FALSE(next(QStringLiteral("actorPaused")).name.isEmpty()) << context();
    const int seenAtPause = mSeen.size();
    const auto printed = [&] {
        int count = mSeen.filter(QRegularExpression(QStringLiteral("^debugPrint="))).size();
        for (const Event& waiting : mEvents)
            count += waiting.name == QLatin1String("debugPrint");
        return count;
    };
    const int before = printed();
    // The handler counts its runs in the width of the form.
    const auto ticks = [&](int id) {
        mClient.eval(QStringLiteral("form1.width"), id);
        return next(QStringLiteral("evalSuccess")).params.value(QStringLiteral("value")).toString();
    };
    const QString counted = ticks(10);
    // Time for a few of the timer's periods around each answer.
    for (int ask = 0; ask < 3; ++ask) {
        pump(200);
        mClient.eval(QStringLiteral("6 * %1").arg(7 + ask), ask + 1);
        EXPECT_EQ(next(QStringLiteral("evalSuccess")).params.value(QStringLiteral("value")).toString(),
                  QString::number(6 * (7 + ask)))
            << context();
        pump(200);
    }
    mClient.eval(QStringLiteral("Application.sleep(0.3); 5"), 4);
    EXPECT_EQ(next(QStringLiteral("evalSuccess")).params.value(QStringLiteral("value")).toString(), QStringLiteral("5"))
        << context();
    pump(200);
    EXPECT_EQ(ticks(11), counted) << "the handler ran while the program was paused: " << context();
    EXPECT_EQ(printed(), before) << "a handler ran while the program was paused: " << context();
    // What ran meanwhile, as the IDE is told: the six evaluations, each alone.
    EXPECT_EQ(mSeen.mid(seenAtPause).filter(QRegularExpression(QStringLiteral("^actorExecute="))).size(), 6)
        << context();
    mClient.pauseOrResume();
    ASSERT_FALSE(next(QStringLiteral("actorResumed")).name.isEmpty()) << context();
    EXPECT_TRUE(nextTick()) << context();
    terminate();
}

INSTANTIATE_TEST_SUITE_P(Handlers, PausedTimer, ::testing::Values("timer_prints.jex", "timer_throws.jex"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find("throws") != std::string::npos ? "ThatThrows"
                                                                                                 : "ThatPrints";
                         });

// What a program waits on, natively, when it is stopped: a sleep of a minute and a half, a get
// of a server that takes the connection and never answers.
struct NativeWait {
    const char* name;
    bool asks; // the wait is a get of the silent server, whose port the script takes
};

void PrintTo(const NativeWait& wait, std::ostream* out) { *out << wait.name; }

class DebuggerSessionWaits : public DebuggerSession, public ::testing::WithParamInterface<NativeWait> {
protected:
    void SetUp() override {
        DebuggerSession::SetUp();
        ASSERT_TRUE(mSilent.listen(QHostAddress::LocalHost));
        QObject::connect(&mSilent, &QTcpServer::newConnection, &mSilent, [this] {
            while (QTcpSocket* socket = mSilent.nextPendingConnection())
                socket->setParent(&mSilent);
        });
    }

    // Starts the script and waits until it is inside its wait.
    void startWaiting() {
        // The server is the program's proxy: every request reaches it.
        const QByteArray wait = GetParam().asks ? QByteArray("print(s.get(\"http://example.org/never\").status);\n")
                                                : QByteArray("Application.sleep(90);\n");
        startFile(mWorld.writeFile(QStringLiteral("waits.jex"),
                                   "var s = JEX::Common::Net::HttpSession.getSession();\nprint(\"waiting\");\n" +
                                       wait + "print(\"after\");\n"),
                  QStringLiteral("http://127.0.0.1:%1/").arg(mSilent.serverPort()));
        connect(QJsonObject{{QStringLiteral("breakPoints"), QJsonArray()}});
        ASSERT_FALSE(next(QStringLiteral("loginSucceeded")).name.isEmpty()) << context();
        ASSERT_EQ(next(QStringLiteral("debugPrint")).params.value(QStringLiteral("text")).toString(),
                  QStringLiteral("waiting"))
            << context();
        QDeadlineTimer asked(kWaitMs);
        while (GetParam().asks && mSilent.findChildren<QTcpSocket*>().isEmpty() && !asked.hasExpired())
            pump(20);
    }

    QTcpServer mSilent;
};

// Stop ends the program within a second or two: nothing of the script runs after the wait, and
// the stop is no error of the script's.
TEST_P(DebuggerSessionWaits, StopEndsTheProgramWithinASecondOrTwo) {
    startWaiting();
    ASSERT_FALSE(HasFatalFailure());
    mClient.terminate();
    EXPECT_TRUE(waitForExit(5000)) << context();
    EXPECT_TRUE(mSeen.filter(QRegularExpression(QStringLiteral("^debugPrint=.*after"))).isEmpty()) << context();
    EXPECT_TRUE(mSeen.filter(QRegularExpression(QStringLiteral("^(actorAborted|errorMessage)="))).isEmpty())
        << context();
}

// Pause reaches the program in its wait at once, at the line of the wait; Stop then ends it.
TEST_P(DebuggerSessionWaits, PauseBreaksIntoTheWaitAndStopEndsIt) {
    startWaiting();
    ASSERT_FALSE(HasFatalFailure());
    mClient.pauseOrResume();
    const Event paused = next(QStringLiteral("actorPaused"));
    ASSERT_FALSE(paused.name.isEmpty()) << context();
    const QJsonArray stack = paused.params.value(QStringLiteral("stackTrace")).toArray();
    ASSERT_FALSE(stack.isEmpty()) << context();
    EXPECT_EQ(stack.at(0).toObject().value(QStringLiteral("line")).toInt(), 2) << context();
    mClient.terminate();
    EXPECT_TRUE(waitForExit(5000)) << context();
    EXPECT_TRUE(mSeen.filter(QRegularExpression(QStringLiteral("^debugPrint=.*after"))).isEmpty()) << context();
}

INSTANTIATE_TEST_SUITE_P(Waits, DebuggerSessionWaits,
                         ::testing::Values(NativeWait{"ASleep", false}, NativeWait{"AGetThatNoAnswerEnds", true}),
                         [](const ::testing::TestParamInfo<NativeWait>& info) { return info.param.name; });

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
