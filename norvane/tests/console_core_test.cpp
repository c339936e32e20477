// Core classes that need the whole application, as scripts use them: the launcher runs each
// script as a console application. Functions run on worker actors and threads (results,
// errors, progress and result events), and programs waited for in the nested event loop.

#include "console_run.h"
#include "support/address_sanitizer.h"
#include "support/slow_python_peer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct TaskScript {
    const char* what;
    const char* source;
    QStringList expected;
};

void PrintTo(const TaskScript& c, std::ostream* os) { *os << c.what; }

class ConsoleRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }
    LauncherWorld mWorld;
};

class AsyncTaskScript : public ::testing::TestWithParam<TaskScript> {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }
    LauncherWorld mWorld;
};

TEST_P(AsyncTaskScript, PrintsWhatTheTaskGaveTheCaller) {
    const QString path = mWorld.writeFile(QStringLiteral("task.jex"), GetParam().source);
    ASSERT_FALSE(path.isEmpty());
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const Outcome run = runLauncher(mWorld, program, {path});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_FALSE(run.crashed) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), GetParam().expected) << run.output.toStdString();
}

const TaskScript kScripts[] = {
    {"a lambda joins its two arguments",
     "var t = AsyncTask.exec(lambda(a, b) { Application.sleep(0.3); return a + b; }, \"a\", \"b\");\n"
     "print(t.get(), \" \", t.isBusy, \" \", t.taskId.length);\n"
     "print(AsyncTask.exec(lambda() { return 1; }).taskId != t.taskId);\n"
     "_quit();\n",
     {"ab false 38", "true"}},
    {"a long task: a limit gives null at once, abort ends the wait with Task_Aborted",
     "var t = AsyncTask.exec(lambda() { Application.sleep(120); return 1; });\n"
     "var start = Application._getTickCount();\n"
     "print(t.get(0) == null, \" \", t.get(0.1) == null, \" \", t.get(-5 + 5) == null, \" \", t.isBusy);\n"
     "t.abort();\n"
     "try { t.get(); } catch (e) { print(e.category, \" \", e.code, \" \", e.subCode); }\n"
     "print(Application._getTickCount() - start < 2000);\n"
     "_quit();\n",
     {"true true true true", "SYS 120 1", "true"}},
    {"an exception of the function reaches the caller with its category, code, sub-code and message",
     "var t = AsyncTask.exec(lambda() { throw new Exception(\"User\", 1, 11, \"bad\"); });\n"
     "try { t.get(); } catch User-1:10 (e) { print(\"wrong\"); } catch User-1:11 (e) { print(\"caught \", e.message); }\n"
     "print(t.isBusy);\n"
     "_quit();\n",
     {"caught bad", "false"}},
    {"a subscriber receives each progress report and one result",
     "Object sub {\n"
     "  function OnTaskProgress(e) { print(\"progress \", e.progress); }\n"
     "  function OnTaskResult(e) { print(\"result \", e.result, \" \", e.exp == null); _quit(); }\n"
     "}\n"
     "AsyncTask.exec(sub, lambda(x, y) { Task.setProgress(1); Task.setProgress(2); return x * y; }, 6, 7);\n",
     {"progress 1", "progress 2", "result 42 true"}},
    {"a failing function gives the subscriber its exception",
     "Object sub {\n"
     "  function OnTaskResult(e) { print(e.result == null, \" \", e.exp.code, \" \", e.exp.subCode); _quit(); }\n"
     "}\n"
     "AsyncTask.exec(sub, lambda() { throw new Exception(\"User\", 3, 4); });\n",
     {"true 3 4"}},
    {"a function of the object tree, a missing function and direct instantiation are refused",
     "function f() { return 1; }\n"
     "try { AsyncTask.exec(f); } catch (e) { print(e.category, \" \", e.code, \" \", e.subCode); }\n"
     "try { AsyncTask.exec(null, 1); } catch (e) { print(e.code, \" \", e.subCode); }\n"
     "try { AsyncTask.exec(new Object()); } catch (e) { print(e.code, \" \", e.subCode); }\n"
     "try { new AsyncTask(); } catch (e) { print(e.code, \" \", e.subCode); }\n"
     "Task.setProgress(5);\n"
     "print(\"done\");\n"
     "_quit();\n",
     {"JEX::Common::Core::Task 1 1", "23 5", "23 4", "21 6", "done"}},
    {"two tasks are under way at once, each giving its own result",
     "var a = AsyncTask.exec(lambda(x) { Application.sleep(0.2); return x + 1; }, 1);\n"
     "var b = AsyncTask.exec(lambda(x) { Application.sleep(0.2); return x + 2; }, 10);\n"
     "print(a.isBusy, \" \", b.isBusy, \" \", a.taskId != b.taskId);\n"
     "print(b.get(), \" \", a.get());\n"
     "_quit();\n",
     {"true true true", "12 2"}},
    {"a record crosses to the worker as a copy, and a changed copy comes back",
     "var r = new Record(); r.useChange = true;\n"
     "var t = AsyncTask.exec(lambda(x) { x.useChange = !x.useChange; return x; }, r);\n"
     "var back = t.get();\n"
     "print(back.className, \" \", back.useChange, \" \", r.useChange, \" \", back == r);\n"
     "_quit();\n",
     {"JEX::Common::Core::Record false true false"}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, AsyncTaskScript, ::testing::ValuesIn(kScripts));

// The guide's first script and four tasks under way at once (each on an engine of its own) in an
// address space of one gigabyte, as `ulimit -v` gives it: each engine costs what its stacks
// reach, so they all run. (Before, each engine reserved 768 MiB as it started: the tasks' engines
// could not start, and the script waited for their results for ever.)
TEST_F(ConsoleRun, TheFirstScriptAndFourTasksRunInAnAddressSpaceOfOneGigabyte) {
    if (jex::test::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's shadow alone takes terabytes of address space";
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const QString path = mWorld.writeFile(QStringLiteral("limited.jex"), R"(# The first script.
var name = "world";
var tasks = [];
for (var i = 0; i < 4; i++)
    tasks.push(AsyncTask.exec(lambda(n) { Application.sleep(0.2); return n * n; }, i));
var sum = 0;
for (var i = 0; i < 4; i++)
    sum += tasks[i].get();
print("Hello, ", name, "! ", sum);
_quit();
)");
    ASSERT_FALSE(path.isEmpty());
    const Outcome run = runLauncher(mWorld, QStringLiteral("/usr/bin/prlimit"),
                                    {QStringLiteral("--as=1073741824"), program, path});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), QStringList{QStringLiteral("Hello, world! 14")}) << run.output.toStdString();
}

// Runs under an address space of a few hundred megabytes to a gigabyte and more, as `ulimit -v`
// gives them: where memory runs out the script catches what it may, and the run goes on.
struct LimitedRun {
    const char* what;
    const char* limit; // bytes, as prlimit --as takes them
    const char* source;
    QStringList expected;
};

void PrintTo(const LimitedRun& c, std::ostream* os) { *os << c.what; }

class LimitedConsoleRun : public ::testing::TestWithParam<LimitedRun> {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }
    LauncherWorld mWorld;
};

TEST_P(LimitedConsoleRun, CatchesWhatRunsOutAndGoesOn) {
    if (jex::test::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's shadow alone takes terabytes of address space";
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const QString path = mWorld.writeFile(QStringLiteral("limited.jex"), GetParam().source);
    ASSERT_FALSE(path.isEmpty());
    const Outcome run = runLauncher(mWorld, QStringLiteral("/usr/bin/prlimit"),
                                    {QStringLiteral("--as=") + QLatin1String(GetParam().limit), program, path});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_FALSE(run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), GetParam().expected) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("first report stands"))) << run.output.toStdString();
}

// Each call's record, frame and place on the stack of frames are memory the recursion may run
// out of before its depth bound: the overflow is the script's to catch, at any of these depths.
// (Before, the process ended through std::terminate or an assertion of the evaluation stack.)
#define JEX_DEEP_RECURSION(depth)                                                                     \
    "function down(n) { if (n == 0) return 0; return down(n - 1) + 1; }\n"                            \
    "try { down(" depth "); print(\"ran\"); } catch (e) { print(\"caught \", e.code, \" \", e.subCode); }\n"
const LimitedRun kLimitedRuns[] = {
    {"a recursion 999,990 deep under 1 GB", "1073741824",
     JEX_DEEP_RECURSION("999990") "print(down(1000));\n_quit();\n", {"caught 100 200", "1000"}},
    {"a recursion 1,000,000 deep under 1 GB", "1073741824",
     JEX_DEEP_RECURSION("1000000") "print(down(1000));\n_quit();\n", {"caught 100 200", "1000"}},
    // Each frame's clause takes the error before any call has ended, and the exception class is
    // built already: taking it has room, and the unwinding releases the records a few times, not
    // at each frame. (Before, the first clause ended the process, or the unwinding never ended.)
    {"a try and finally in each frame of a recursion under 1 GB", "1073741824",
     "try { throw new Exception(\"U\", 1, 0, \"first\"); } catch (e) { print(e.message); }\n"
     "function down(n) { try { if (n == 0) return 0; return down(n - 1) + 1; } finally { var z = n; } }\n"
     "try { down(1000000); print(\"ran\"); } catch (e) { print(\"caught \", e.code, \" \", e.subCode); }\n"
     "print(down(1000));\n_quit();\n",
     {"first", "caught 100 200", "1000"}},
    {"a catch that throws again in each frame of a recursion under 1 GB", "1073741824",
     "try { throw new Exception(\"U\", 1, 0, \"first\"); } catch (e) { print(e.message); }\n"
     "function down(n) { try { if (n == 0) return 0; return down(n - 1) + 1; } catch (e) { throw e; } }\n"
     "try { down(1000000); print(\"ran\"); } catch (e) { print(\"caught \", e.code, \" \", e.subCode); }\n"
     "print(down(1000));\n_quit();\n",
     {"first", "caught 100 200", "1000"}},
    // The catch deep in the stack recurses again as far: the reserve the first overflow gave
    // back is made again before the second needs it. (Before, the second ended the process.)
    {"a second overflow from a catch deep in the stack under 1 GB", "1073741824",
     "try { throw new Exception(\"U\", 1, 0, \"first\"); } catch (e) { print(e.message); }\n"
     "function down(n) { try { if (n == 0) return 0; return down(n - 1) + 1; } catch (e) { throw e; } }\n"
     "function deep(n) { if (n == 0) { try { down(1000000); } catch (e) { return down(1000000); } } return deep(n - 1); }\n"
     "try { print(deep(600000)); } catch (e) { print(\"caught \", e.code, \" \", e.subCode); }\n"
     "print(down(1000));\n_quit();\n",
     {"first", "caught 100 200", "1000"}},
    {"a catch that throws again in each frame of a recursion past the depth bound", "4294967296",
     "function down(n) { try { if (n == 0) return 0; return down(n - 1) + 1; } catch (e) { throw e; } }\n"
     "try { down(1000001); print(\"ran\"); } catch (e) { print(\"caught \", e.code, \" \", e.subCode); }\n"
     "print(down(1000));\n_quit();\n",
     {"caught 100 200", "1000"}},
    // Each task's worker needs a thread, its stack and its engine: those that cannot have them fail
    // alone, and the others give their results. (Before, the process ended: an assertion that the
    // worker's thread ran, or glibc's abort as a thread started.)
    {"64 tasks at once under 1 GB", "1073741824",
     "var tasks = [];\n"
     "for (var i = 0; i < 64; i++) tasks.push(AsyncTask.exec(lambda(n) { Application.sleep(0.2); return n; }, i));\n"
     "var given = 0, failed = 0;\n"
     "for (var i = 0; i < 64; i++) {\n"
     "  try { if (tasks[i].get() == i) given++; } catch (e) { failed++; }\n"
     "}\n"
     "print(given + failed, \" \", given > 0);\n"
     "_quit();\n",
     {"64 true"}},
    {"eight tasks after a deep recursion under 1 GB", "1073741824",
     JEX_DEEP_RECURSION("999990")
     "var tasks = [];\n"
     "for (var i = 0; i < 8; i++) tasks.push(AsyncTask.exec(lambda(n) { return n * 2; }, i));\n"
     "var sum = 0, failed = 0;\n"
     "for (var i = 0; i < 8; i++) { try { sum += tasks[i].get(); } catch (e) { failed++; } }\n"
     "print(failed > 0 || sum == 56);\n"
     "_quit();\n",
     {"caught 100 200", "true"}},
};
#undef JEX_DEEP_RECURSION

INSTANTIATE_TEST_SUITE_P(Limits, LimitedConsoleRun, ::testing::ValuesIn(kLimitedRuns));

// A script that ran and printed, then stopped with an error nothing caught at its last line, is
// said to have stopped with an error, where the line said it had done so "at its start".
TEST_F(ConsoleRun, AnErrorAtTheLastLineIsSaidToHaveStoppedTheScriptThatRan) {
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const QString path = mWorld.writeFile(QStringLiteral("late.jex"),
                                          "print(\"ran\");\nthrow new Exception(\"Late\", 1, 0, \"at the end\");\n");
    ASSERT_FALSE(path.isEmpty());
    const Outcome run = runLauncher(mWorld, program, {path});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), QStringList{QStringLiteral("ran")}) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(path + QStringLiteral(": its script stopped with an error. Late-1:0 at the end")))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("at its start"))) << run.output.toStdString();
}

// A waited-for program runs in the actor's nested event loop, which needs the application.
// The settings file beside the launcher lets programs start without the question.
TEST_F(ConsoleRun, SyncExecReturnsTheExitCodeOrTimesOutAndKills) {
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    QFile settings(mWorld.path(QStringLiteral("bin/settings.jexconf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("security.file.level = 0\n");
    settings.close();
    const QString path = mWorld.path(QStringLiteral("sync.jex"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("print(Runtime.syncExec(\"/bin/sh\", \"-c 'exit 7'\", 1, -1));\n"
               "var start = Application._getTickCount();\n"
               "try { Runtime.syncExec(\"sleep\", \"5\", 1, 0); } catch (e) { print(e.code, \" \", e.subCode); }\n"
               "print(Application._getTickCount() - start < 3000);\n"
               "_quit();\n");
    file.close();
    const Outcome run = runLauncher(mWorld, program, {path});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), (QStringList{QStringLiteral("7"), QStringLiteral("1 6"), QStringLiteral("true")}))
        << run.output.toStdString();
}

// An import archive of the command line that is no archive (random bytes, one cut short)
// stops the actor before its login: the script never runs, and the log says why.
TEST_F(ConsoleRun, AnImportArchiveThatIsNoArchiveStopsTheStartBeforeTheScript) {
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const QString script = mWorld.writeFile(QStringLiteral("start.jex"), "print(\"ran\");\n_quit();\n");
    const QString junk = mWorld.writeFile(QStringLiteral("junk.vesk"), QByteArray(4096, '\x5a'));
    ASSERT_FALSE(script.isEmpty());
    ASSERT_FALSE(junk.isEmpty());
    const Outcome run = runLauncher(mWorld, program, {QStringLiteral("-import"), junk, script});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_FALSE(run.crashed) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), QStringList()) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("junk.vesk is no intact archive"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("SYS-50:3"))) << run.output.toStdString();
}

// A relative import archive is read from the folder the launcher started in, as a relative
// start address is, not from beside a start script that lives elsewhere: the archive found
// there (no intact one) stops the start, where one looked for beside the script is missing.
TEST_F(ConsoleRun, ARelativeImportArchiveIsReadFromTheWorkingFolder) {
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    ASSERT_TRUE(QDir().mkpath(mWorld.path(QStringLiteral("work/libs"))));
    ASSERT_TRUE(QDir().mkpath(mWorld.path(QStringLiteral("app"))));
    const QString script = mWorld.writeFile(QStringLiteral("app/start.jex"), "print(\"ran\");\n_quit();\n");
    const QString junk = mWorld.writeFile(QStringLiteral("work/libs/junk.vesk"), QByteArray(4096, '\x5a'));
    ASSERT_FALSE(script.isEmpty());
    ASSERT_FALSE(junk.isEmpty());
    const Outcome run = runLauncher(mWorld, program, {QStringLiteral("-import"), QStringLiteral("libs/junk.vesk"), script},
                                    {}, mWorld.path(QStringLiteral("work")));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), QStringList()) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(junk + QStringLiteral(" is no intact archive"))) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
}

// A whole number that the settings file writes as a number is the integer it is, as a script's
// 5.0 is: taken without a word.
TEST_F(ConsoleRun, AWholeNumberWrittenAsANumberIsTheSettingsInteger) {
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    QFile settings(mWorld.path(QStringLiteral("bin/settings.jexconf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("app.http.timeout = 5.0;\napp.settings.max_load_size = 1e6;\n");
    settings.close();
    const QString script = mWorld.writeFile(
        QStringLiteral("start.jex"),
        "print(\"timeout=\", Application.getProperty(\"app.http.timeout\"), \" size=\",\n"
        "      Application.getProperty(\"app.settings.max_load_size\"));\n_quit();\n");
    ASSERT_FALSE(script.isEmpty());
    const Outcome run = runLauncher(mWorld, program, {script});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), QStringList{QStringLiteral("timeout=5 size=1000000")}) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("is not an integer"))) << run.output.toStdString();
}

// Formats as a script builds them reach the terminal whole: a NUL shows by its sign and the
// line goes on, a character of two units is one, and a format of 200,000 characters is quoted
// by its first hundred and formatted at once.
TEST_F(ConsoleRun, FormatsReachTheTerminalWhole) {
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const QString script = mWorld.writeFile(QStringLiteral("formats.jex"),
                                            "var nul = String.fromCharCode(0);\n"
                                            "var smile = String.fromCharCode(0xD83D, 0xDE00);\n"
                                            "print((12).toString(\"99\" + nul + \"kg\"), \" end\");\n"
                                            "print((5).toString(\"9\" + smile + \"9\"), \" end\");\n"
                                            "var text = \"9\";\n"
                                            "while (text.length < 200000) text += text;\n"
                                            "print((5).toString(text.substring(0, 199999) + \"#\"), \" end\");\n"
                                            "_quit();\n");
    ASSERT_FALSE(script.isEmpty());
    const Outcome run = runLauncher(mWorld, program, {script});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QString nul(QChar(0x2400));
    const QString smile = QString::fromUtf16(u"\U0001F600");
    EXPECT_EQ(printedLines(run.output),
              (QStringList{QStringLiteral("12") + nul + QStringLiteral("?k?g? end"),
                           QStringLiteral("5") + smile + QStringLiteral("? end"), QStringLiteral("5#? end")}))
        << run.output.toStdString();
    const QString held = QStringLiteral(", which is no character of the number format language; ");
    for (const QString& warned :
         {QStringLiteral("the format \"99") + nul + QStringLiteral("kg\" holds U+0000 at position 3") + held,
          QStringLiteral("the format \"9") + smile + QStringLiteral("9\" holds \"") + smile +
              QStringLiteral("\" at position 2") + held + QStringLiteral("it is written as \"") + smile +
              QStringLiteral("?\""),
          QStringLiteral("the format \"") + QString(100, QLatin1Char('9')) +
              QStringLiteral("...\" holds \"#\" at position 200000") + held})
        EXPECT_TRUE(run.output.contains(warned)) << warned.toStdString() << "\n" << run.output.toStdString();
    EXPECT_LT(run.output.size(), 10000) << "the long format is quoted in part";
}

// Ten MiB of text, more than the system's buffers hold for a peer that does not read.
using jex::test::SlowPythonPeer;

class ConsoleSend : public ConsoleRun {
protected:
    // Runs the script in the launcher after its start: a ten MiB text "s", more than the
    // system's buffers hold for a peer that does not read, and a TcpSocket "t" (or a WebSocket)
    // open to the peer. The run must end with status 0 and print `printed`; its terminal text.
    QString send(const SlowPythonPeer& peer, const QByteArray& then, const QStringList& printed,
                 SlowPythonPeer::Kind kind = SlowPythonPeer::Kind::Tcp) {
        const QString program = consoleProgram(mWorld);
        EXPECT_FALSE(program.isEmpty());
        const QByteArray port = QByteArray::number(peer.port);
        const QByteArray open = kind == SlowPythonPeer::Kind::Tcp
                                    ? "var t = new JEX::Common::Net::TcpSocket(); t.open(\"127.0.0.1\", " + port + ", 5);\n"
                                    : "var t = new JEX::Common::Net::WebSocket(); t.open(\"ws://127.0.0.1:" + port +
                                          "/\", 0, 5);\n";
        const QString script = mWorld.writeFile(
            QStringLiteral("send.jex"),
            QByteArray("var m = \"0123456789abcdef\"; while (m.length < 1048576) m = m + m;\n"
                       "var s = m + m + m + m + m + m + m + m + m + m;\n") +
                open + then + "_quit();\n");
        const Outcome run = runLauncher(mWorld, program, {script});
        EXPECT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_EQ(printedLines(run.output), printed) << run.output.toStdString();
        return run.output;
    }
};

// An application that ends sends what its script wrote: the write returned at once (no
// time-out), the script quit, and the Python peer, which reads only after 2 s, has it all.
TEST_F(ConsoleSend, AnApplicationThatEndsSendsWhatItsScriptWrote) {
    SlowPythonPeer peer(SlowPythonPeer::Kind::Tcp, 2);
    ASSERT_NE(peer.port, 0);
    send(peer, "var c = Application._getTickCount(); t.write(s); print(Application._getTickCount() - c < 1000);\n",
         {QStringLiteral("true")});
    EXPECT_EQ(peer.seen(20000),
              std::vector<std::string>{SlowPythonPeer::lineOf(QByteArray("0123456789abcdef").repeated(655360))});
}

// What a peer that does not read never takes is told in one W line as the application ends,
// after the socket's write time-out (a TcpSocket's, which sends what it can until then) or at
// once (a WebSocket's); nothing of the socket's queue runs after it, and the run ends well.
TEST_F(ConsoleSend, WhatAPeerDidNotTakeIsToldAsTheApplicationEnds) {
    const struct {
        SlowPythonPeer::Kind kind;
        const char* written; // of "s"
        const char* told;
    } cases[] = {{SlowPythonPeer::Kind::Tcp, "s",
                  "TcpSocket: [0-9]+ bytes that the script wrote to 127\\.0\\.0\\.1:%1 "
                  "were not sent: the peer took no more within 1 s"},
                 // Forty MiB, as the queue of a WebSocket left one crash in every run.
                 {SlowPythonPeer::Kind::WebSocket, "s + s + s + s",
                  "WebSocket: [0-9]+ bytes that the script wrote to 127\\.0\\.0\\.1:%1 "
                  "were not sent: the peer took no more before the socket went"}};
    for (const auto& c : cases) {
        SlowPythonPeer peer(c.kind, -1);
        ASSERT_NE(peer.port, 0);
        const QString output = send(peer,
                                    QByteArray("t.writeTimeout = 1; try { t.write(") + c.written +
                                        "); } catch (e) { print(e.message); }\n",
                                    {QStringLiteral("General_OperationTimeOut")}, c.kind);
        const QRegularExpression told(QStringLiteral(" W .*") + QString::fromLatin1(c.told).arg(peer.port));
        EXPECT_EQ(output.count(told), 1) << output.toStdString();
    }
}

// A socket let go while its peer closes the connection unread: the W line of what the peer
// never took names the peer the script wrote to, where it named ":0", the socket having
// forgotten it as the connection ended.
TEST_F(ConsoleSend, WhatAPeerThatClosedDidNotTakeNamesThePeer) {
    SlowPythonPeer peer(SlowPythonPeer::Kind::Tcp, 0.5, SlowPythonPeer::Then::Close);
    ASSERT_NE(peer.port, 0);
    const QString output = send(peer, "t.write(s); print(\"written\");\n", {QStringLiteral("written")});
    const QRegularExpression told(
        QStringLiteral(" W .*TcpSocket: [0-9]+ bytes that the script wrote to 127\\.0\\.0\\.1:%1 were not sent: ")
            .arg(peer.port));
    EXPECT_EQ(output.count(told), 1) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral(":0 were not sent"))) << output.toStdString();
}

} // namespace
