// The console examples as a user runs them: the launcher runs each examples/*.jex that has an
// .expected file as a console application, the lines it prints match that file, and it logs no
// warning or error. Also how such a run ends: at once without a script, and without waiting on
// anyone when a script fails. The runs use a copy of the launcher beside the core library alone:
// with the UI library beside it the launcher would run window actors.

#include "console_run.h"

#include "support/refusing_port.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <cctype>
#include <string>
#include <vector>

namespace {

QStringList expectedLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("<cannot read %1>").arg(path)};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::string shown(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')).toStdString();
}

std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    const QDir folder(QStringLiteral(EXAMPLES_FOLDER));
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.jex")}, QDir::Files, QDir::Name)) {
        if (folder.exists(file.completeBaseName() + QStringLiteral(".expected")))
            names.push_back(file.completeBaseName().toStdString());
    }
    return names;
}

class Example : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }
    LauncherWorld mWorld;
};

TEST_P(Example, PrintsItsExpectedLinesAndEnds) {
    const QString base = QDir(QStringLiteral(EXAMPLES_FOLDER)).filePath(QString::fromStdString(GetParam()));
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const Outcome run = runLauncher(mWorld, program, {base + QStringLiteral(".jex")});
    ASSERT_TRUE(run.finished) << "still running after " << kRunLimitMs << " ms:\n" << run.output.toStdString();
    EXPECT_FALSE(run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(shown(printedLines(run.output)), shown(expectedLines(base + QStringLiteral(".expected"))))
        << run.output.toStdString();
    // An example shows the language as it should be written: nothing in it is warned about.
    static const QRegularExpression complaint(QStringLiteral("^[0-9:.']+ [WEF] "),
                                              QRegularExpression::MultilineOption);
    EXPECT_FALSE(run.output.contains(complaint)) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Examples, Example, ::testing::ValuesIn(exampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// An application folder with a project file runs from its folder and, packed by the archiver,
// from its archive: the same lines either way, its import and data file read from the archive.
// Each file keeps one line ending, LF, as the rest of the tree does: an editor that meets both
// picks one and rewrites the other lines.
TEST(ExampleFiles, TheExpectedLinesEndWithLineFeedsOnly) {
    const QDir folder(QStringLiteral(EXAMPLES_FOLDER));
    QStringList mixed;
    for (const QString& name : folder.entryList({QStringLiteral("*.expected")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        if (file.readAll().contains('\r'))
            mixed << name;
    }
    EXPECT_EQ(mixed.join(QStringLiteral(", ")).toStdString(), "");
}

TEST(PackedExample, RunsFromItsFolderAndFromItsArchive) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString folder = QStringLiteral(EXAMPLES_FOLDER "/packed_app");
    const QString archive = world.path(QStringLiteral("packed_app.vesk"));
    QProcess vesk;
    vesk.start(QStringLiteral(VESK_EXECUTABLE), {QStringLiteral("-o"), archive, folder});
    ASSERT_TRUE(vesk.waitForFinished(kRunLimitMs)) << "vesk still running";
    ASSERT_EQ(vesk.exitCode(), 0) << vesk.readAllStandardError().toStdString();
    const QStringList expected = expectedLines(QStringLiteral(EXAMPLES_FOLDER "/packed_app.expected"));
    for (const QString& start : {folder + QStringLiteral("/main.jex"), archive}) {
        SCOPED_TRACE(start.toStdString());
        const Outcome run = runLauncher(world, consoleProgram(world), {start});
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_EQ(shown(printedLines(run.output)), shown(expected)) << run.output.toStdString();
    }
}

class ConsoleRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }

    QString writeScript(const char* name, const char* text) const {
        return mWorld.writeFile(QString::fromLatin1(name), text);
    }

    LauncherWorld mWorld;
};

TEST_F(ConsoleRun, WithoutAScriptEndsAtOnce) {
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const Outcome run = runLauncher(mWorld, program, {});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Scripts run as console applications"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("AppContext : Finished")));
    EXPECT_FALSE(run.output.contains(QStringLiteral("AppContext : Execute")));
}

// A script that fails is reported in the log; no message box waits for a user who is not there.
// Its actor stops, and the application ends when that last actor has gone.
TEST_F(ConsoleRun, AFailingScriptIsReportedAndTheRunEnds) {
    const struct {
        const char* file;
        const char* text;
        const char* reported;
    } cases[] = {
        {"syntax.jex", "print(\"before\");\nfunction f( { }\n", "Syntax_SyntaxError"},
        {"thrown.jex", "print(\"before\");\nthrow new Exception(\"App::Broken\", 3, 0, \"boom\");\n", "App::Broken-3:0"},
        {"missing.jex", nullptr, "ResourceLoading_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = c.text ? writeScript(c.file, c.text) : mWorld.path(QString::fromLatin1(c.file));
        const Outcome run = runLauncher(mWorld, consoleProgram(mWorld), {path});
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_FALSE(run.crashed) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("unhandled exception"))) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.reported))) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("AppContext : Execute"))) << run.output.toStdString();
        // Compiling fails before the first line runs.
        EXPECT_EQ(printedLines(run.output).isEmpty(), c.file != std::string("thrown.jex")) << run.output.toStdString();
    }
}

// The root's exception handler takes the exception up and ends the application: nothing is
// reported as unhandled.
TEST_F(ConsoleRun, AnExceptionTheHandlerTakesUpAsItQuitsIsNotReported) {
    const QString script = writeScript("handled.jex",
                                       "function onException(e) { print(\"handled \", e.message); _quit(); return true; }\n"
                                       "throw new Exception(\"App::Broken\", 3, 0, \"boom\");\n");
    const Outcome run = runLauncher(mWorld, consoleProgram(mWorld), {script});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), QStringList{QStringLiteral("handled boom")}) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("unhandled exception"))) << run.output.toStdString();
}

// A script or an import that is not there: an error line names the URL that failed.
TEST_F(ConsoleRun, AFailedLoadNamesItsUrl) {
    const QString importing = writeScript("importing.jex", "import \"absent_part.jex\";\n_quit();\n");
    const struct {
        QString script;
        QString missing;
    } cases[] = {
        {mWorld.path(QStringLiteral("absent_start.jex")), QStringLiteral("absent_start.jex")},
        {importing, QStringLiteral("absent_part.jex")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing.toStdString());
        const Outcome run = runLauncher(mWorld, consoleProgram(mWorld), {c.script});
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        const QRegularExpression errorLine(QStringLiteral("^\\S+ E Rtm .*") +
                                           QRegularExpression::escape(QUrl::fromLocalFile(mWorld.path(c.missing)).toString()),
                                           QRegularExpression::MultilineOption);
        EXPECT_TRUE(errorLine.match(run.output).hasMatch()) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("ResourceLoading_CommunicationError"))) << run.output.toStdString();
    }
}

// The proxy and the client-certificate import wait for the first network use: a run that only
// quits makes neither, a run whose script reaches for the network makes them before its request.
TEST_F(ConsoleRun, TheNetworkIsSetUpAtItsFirstUseOnly) {
    // One port that refuses every connection is both the proxy and the server the script asks.
    const jex::test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const QString proxy = QStringLiteral("127.0.0.1:%1").arg(refusing.port());
    const QString setUp = QStringLiteral("ResourceLoader : network set up on first use");
    const QString proxySet = QStringLiteral("ResourceLoader : set proxy - ") + proxy;
    const QStringList options = {QStringLiteral("-proxy"), proxy, QStringLiteral("-logLevel"), QStringLiteral("v")};
    const QString quitting = writeScript("quitting.jex", "_quit();\n");
    const Outcome quit = runLauncher(mWorld, consoleProgram(mWorld), options + QStringList{quitting});
    ASSERT_TRUE(quit.finished) << quit.output.toStdString();
    EXPECT_EQ(quit.exitCode, 0) << quit.output.toStdString();
    EXPECT_TRUE(quit.output.contains(QStringLiteral("Load from file"))) << quit.output.toStdString();
    EXPECT_FALSE(quit.output.contains(setUp)) << quit.output.toStdString();
    EXPECT_FALSE(quit.output.contains(proxySet)) << quit.output.toStdString();

    const QString fetching = writeScript(
        "fetching.jex", ("import \"http://" + proxy + "/part.jex\";\n_quit();\n").toUtf8().constData());
    const Outcome fetch = runLauncher(mWorld, consoleProgram(mWorld), options + QStringList{fetching});
    ASSERT_TRUE(fetch.finished) << fetch.output.toStdString();
    EXPECT_TRUE(fetch.output.contains(QStringLiteral("Load from http"))) << fetch.output.toStdString();
    EXPECT_EQ(fetch.output.count(setUp), 1) << fetch.output.toStdString();
    const int setUpAt = fetch.output.indexOf(setUp);
    EXPECT_GE(setUpAt, 0) << fetch.output.toStdString();
    EXPECT_GT(fetch.output.indexOf(proxySet), setUpAt) << fetch.output.toStdString();
}

// A console that is not a terminal (here a pipe) gets the log lines without colour codes.
TEST_F(ConsoleRun, ARedirectedRunWritesNoColourCodes) {
    const QString script = writeScript("plain.jex", "print(\"plain\");\n_quit();\n");
    const Outcome run = runLauncher(mWorld, consoleProgram(mWorld), {script});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), QStringList{QStringLiteral("plain")}) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QLatin1Char('\x1b'))) << run.output.toStdString();
}

// With a log level the log file beside the program holds what print wrote, in its own line form.
TEST_F(ConsoleRun, PrintReachesTheLogFileWhenALogLevelIsGiven) {
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const QString script = writeScript("printing.jex", "print(\"to the \", \"file\", 1);\n_quit();\n");
    const Outcome run = runLauncher(mWorld, program, {QStringLiteral("-logLevel"), QStringLiteral("d"), script});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    const QStringList files =
        QDir(mWorld.path(QStringLiteral("bin/logs"))).entryList({QStringLiteral("*.log")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(mWorld.path(QStringLiteral("bin/logs/") + files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(printedLines(text), QStringList{QStringLiteral("to the file1")}) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\x1b')));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
