// How a console run of the launcher ends, as a shell or a script calling it sees it: a run that
// failed (an error no script caught, also one that an event handler let out, a syntax error, a
// start that could not be loaded, a folder or archive with no start script) ends with status 1,
// one that succeeded with 0; an application folder runs the start script its project file
// names; the silent log level shows nothing at all.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <ostream>
#include <utility>

namespace {

struct Ending {
    const char* what;
    const char* start;    // the address given, relative to the world
    int status;           // the run's exit status
    const char* printed;  // what the run prints, lines joined by "\n"
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.what; }

const Ending kEndings[] = {
    {"a script that quits", "quits.jex", 0, "done"},
    {"an error the script catches", "caught.jex", 0, "caught boom"},
    {"an error no script catches", "throws.jex", 1, "before"},
    {"an error an event handler lets out", "handler.jex", 1, "started"},
    {"a syntax error", "syntax.jex", 1, ""},
    {"a file that is not there", "missing.jex", 1, ""},
    {"an application folder", "app folder", 0, "from the folder"},
    {"a folder without a project file", "bare folder", 1, ""},
    {"a folder whose project names no start script", "no start", 1, ""},
    {"an archive whose project names no start script", "no-start.vesk", 1, ""},
};

class RunEnding : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWorld.make());
        for (const char* folder : {"app folder/lib", "bare folder", "no start"})
            ASSERT_TRUE(QDir().mkpath(mWorld.path(QString::fromLatin1(folder))));
        const struct {
            const char* file;
            const char* text;
        } files[] = {
            {"quits.jex", "print(\"done\");\n_quit();\n"},
            {"caught.jex", "try { throw new Exception(\"Shop\", 1, 0, \"boom\"); } catch (e) { print(\"caught \", e.message); }\n_quit();\n"},
            {"throws.jex", "print(\"before\");\nthrow new Exception(\"Shop\", 1, 0, \"boom\");\n"},
            {"handler.jex", "namespace T { class S { function OnTaskResult(e) { throw new Exception(\"Shop\", 1, 0, \"boom\"); } } }\n"
                            "T::S s;\nAsyncTask.exec(s, lambda() { return 1; });\nprint(\"started\");\n"},
            {"syntax.jex", "var x = ;\n"},
            {"app folder/project.xml", "<project><startup src=\"lib/start.jex\"/></project>\n"},
            {"app folder/lib/start.jex", "print(\"from the folder\");\n_quit();\n"},
            {"no start/project.xml", "<project/>\n"},
            {"no start/main.jex", "print(\"never\");\n_quit();\n"},
        };
        for (const auto& f : files)
            ASSERT_FALSE(mWorld.writeFile(QString::fromLatin1(f.file), f.text).isEmpty()) << f.file;
        // An archive of the folder without a start script, as the archiver packs it.
        ASSERT_FALSE(mWorld.writeFile(QStringLiteral("no-start.vesk"), archiveOf(mWorld.path(QStringLiteral("no start"))))
                         .isEmpty());
    }

    // The archiver's archive of a folder; empty when it did not pack it.
    QByteArray archiveOf(const QString& folder) const {
        const QString target = mWorld.path(QStringLiteral("packed.vesk"));
        QProcess vesk;
        vesk.start(QStringLiteral(VESK_EXECUTABLE), {QStringLiteral("-o"), target, folder});
        if (!vesk.waitForFinished(kRunLimitMs) || vesk.exitCode() != 0)
            return QByteArray();
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    LauncherWorld mWorld;
};

TEST_P(RunEnding, EndsWithTheStatusOfWhatHappened) {
    const Ending& ending = GetParam();
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const Outcome run = runLauncher(mWorld, program, {mWorld.path(QString::fromLatin1(ending.start))});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_FALSE(run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, ending.status) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output).join(QLatin1Char('\n')), QString::fromLatin1(ending.printed))
        << run.output.toStdString();
    // A failed run says why.
    EXPECT_EQ(run.output.contains(QStringLiteral("unhandled exception")), ending.status != 0)
        << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Runs, RunEnding, ::testing::ValuesIn(kEndings));

// A window run off screen whose script shows nothing and fails: every line on the terminal is
// the log's (the error's report with its trace), none a bare line of the toolkit's.
TEST(OffscreenRun, AnErrorOfAScriptThatShowsNothingWritesOnlyLogLines) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString throws = world.writeFile(QStringLiteral("throws.jex"), "print(\"before\");\nthrow new Exception(\"Shop\", 1, 0, \"boom\");\n");
    const Outcome run = runLauncher(world, QStringLiteral(NORVANE_EXECUTABLE), {throws});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    const QRegularExpression logLine(QStringLiteral("^\\d{2,}:\\d{2}\\.\\d{3}'\\d{3} [VDIWEF] "));
    for (const QString& line : run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(logLine.match(line).hasMatch() || line.startsWith(QStringLiteral("file:///")))
            << line.toStdString() << "\n" << run.output.toStdString();
}

// A for-in loop over a string, a number or null: the loop's error, and a warning that says what
// such a loop goes over, never the member it asks a collection for, in its warning and in the
// error it ends with.
TEST(ConsoleRun, AForInOverAValueThatIsNoCollectionSaysWhatTheLoopTakes) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString program = consoleProgram(world);
    ASSERT_FALSE(program.isEmpty());
    const QString script = world.writeFile(
        QStringLiteral("loops.jex"),
        "var values = [\"abc\", 5, null];\n"
        "for (var k = 0; k < 3; k++) {\n"
        "    try { for (var c in values[k]) print(c); } catch SYS-23 (e) { print(e.message); }\n"
        "}\n_quit();\n");
    const Outcome run = runLauncher(world, program, {script});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QString takes = QStringLiteral(" is no collection: for ... in goes over the positions of an array, the keys "
                                         "of a map or the members of another collection");
    // The error the loop ends with names the rule too, not the member "<iterator>".
    QStringList refused;
    for (const char* value : {"a value of the class JEX::Common::Core::String", "a value of the class "
                              "JEX::Common::Core::Number", "null"})
        refused << QStringLiteral("MethodAccess_MethodNotFound(") + QLatin1String(value) + takes + QLatin1Char(')');
    EXPECT_EQ(printedLines(run.output), refused) << run.output.toStdString();
    EXPECT_EQ(run.output.count(takes), 6) << "three warnings, three errors\n" << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("a value of the class JEX::Common::Core::String") + takes))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("null") + takes)) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("'<iterator>' is not found"))) << run.output.toStdString();
}

// "-logLevel s" and its short form "-d s": no start-up line, no print line, nothing at all, on a
// run that succeeds and on one that fails (whose status still tells).
TEST(SilentRun, ShowsNothingAndStillEndsWithItsStatus) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString program = consoleProgram(world);
    ASSERT_FALSE(program.isEmpty());
    const QString quits = world.writeFile(QStringLiteral("quits.jex"), "print(\"done\");\n_quit();\n");
    const QString throws = world.writeFile(QStringLiteral("throws.jex"), "print(\"before\");\nthrow new Exception(\"Shop\", 1, 0, \"boom\");\n");
    for (const char* option : {"-logLevel", "-d"}) {
        for (const auto& [script, status] : {std::pair{quits, 0}, std::pair{throws, 1}}) {
            const Outcome run = runLauncher(world, program, {QString::fromLatin1(option), QStringLiteral("s"), script});
            ASSERT_TRUE(run.finished) << option;
            EXPECT_EQ(run.exitCode, status) << option << " " << script.toStdString();
            EXPECT_EQ(run.output, QString()) << option << " " << script.toStdString();
        }
    }
}

} // namespace
