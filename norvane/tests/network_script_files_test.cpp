// A script that a web server serves (Python's own file server on 127.0.0.1) reads none of the
// user's files through the loader: its import of a local script, its Application.cache of a
// local file and its start of a local application are refused alike, whether the file is
// there or not, and the refusal quotes nothing of it; a local script keeps its local imports.

#include "console_run.h"
#include "site_server.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QUrl>

#include <string>

namespace {

std::string printed(const Outcome& run) { return printedLines(run.output).join(QLatin1Char('\n')).toStdString(); }

class NetworkScriptFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWorld.make());
        mProgram = consoleProgram(mWorld);
        ASSERT_FALSE(mProgram.isEmpty());
        ASSERT_TRUE(QDir().mkpath(mWorld.path(QStringLiteral("site"))));
        // The user's own: a script whose value is a secret, and a password file.
        ASSERT_FALSE(mWorld.writeFile(QStringLiteral("home/secret.jex"),
                                      "namespace Secret { class S { static function value() { return \"hunter2\"; } } }\n")
                         .isEmpty());
        ASSERT_FALSE(mWorld.writeFile(QStringLiteral("home/pw.txt"), "password=hunter2\n").isEmpty());
        ASSERT_TRUE(mServer.start(mWorld.path(QStringLiteral("site")))) << mServer.failure.toStdString();
    }

    QByteArray local(const char* name) const {
        return QUrl::fromLocalFile(mWorld.path(QStringLiteral("home/") + QLatin1String(name))).toEncoded();
    }
    // Each road in a try of its own; what each ended with, one line each.
    QByteArray probes() const {
        QByteArray text;
        const struct {
            const char* label;
            QByteArray statement;
        } roads[] = {
            {"import", "import \"" + local("secret.jex") + "\"; print(\"import ran \" + Secret::S.value());"},
            {"import missing", "import \"" + local("none.jex") + "\";"},
            {"cache", "Application.cache(\"" + local("pw.txt") + "\");"},
            {"cache missing", "Application.cache(\"" + local("none.txt") + "\");"},
            {"login", "Application.login(\"" + local("secret.jex") + "\", 0);"},
        };
        for (const auto& road : roads)
            text += "try { " + road.statement + " print(\"" + road.label + " done\"); } catch (e) { print(\"" +
                    road.label + ": \" + e.category + \"-\" + str(e.code) + \":\" + str(e.subcode) + \" \" + e.message); }\n";
        return text + "_quit();\n";
    }

    LauncherWorld mWorld;
    QString mProgram;
    SiteServer mServer;
};

TEST_F(NetworkScriptFiles, AScriptFromTheNetworkReadsNoLocalFile) {
    ASSERT_FALSE(mWorld.writeFile(QStringLiteral("site/probe.jex"), probes()).isEmpty());
    const Outcome run = runLauncher(mWorld, mProgram, {mServer.site() + QStringLiteral("probe.jex")});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList lines = printedLines(run.output);
    ASSERT_EQ(lines.size(), 5) << run.output.toStdString();
    // One refusal for every road, a file there or not.
    const QString refused = QStringLiteral("SYS-80:1 ");
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        EXPECT_TRUE(line.contains(QStringLiteral(": ") + refused)) << line.toStdString();
        EXPECT_EQ(line.mid(line.indexOf(refused)), lines[0].mid(lines[0].indexOf(refused))) << line.toStdString();
    }
    EXPECT_FALSE(run.output.contains(QStringLiteral("hunter2"))) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("import ran"))) << run.output.toStdString();
}

// An archive from the network whose project file names a local script to start with (the
// archive is the start address) or to import (a local script imports the archive): neither
// runs.
TEST_F(NetworkScriptFiles, ANetworkArchiveNamesNoLocalScript) {
    for (const bool asStart : {true, false}) {
        SCOPED_TRACE(asStart ? "the project's start script" : "the project's import");
        const QString folder = mWorld.path(asStart ? QStringLiteral("starts") : QStringLiteral("imports"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray project = asStart ? "<project><startup src=\"" + local("secret.jex") + "\"/></project>\n"
                                           : "<project><import src=\"" + local("secret.jex") +
                                                 "\"/><startup src=\"main.jex\"/></project>\n";
        ASSERT_FALSE(mWorld.writeFile(QDir(folder).filePath(QStringLiteral("project.xml")), project).isEmpty());
        ASSERT_FALSE(mWorld.writeFile(QDir(folder).filePath(QStringLiteral("main.jex")),
                                      "print(\"main ran \" + Secret::S.value());\n_quit();\n")
                         .isEmpty());
        QProcess vesk;
        const jex::test::ProgramRun packed = jex::test::runProgram(
            vesk, QStringLiteral(VESK_EXECUTABLE), {QStringLiteral("-o"), mWorld.path(QStringLiteral("site/app.vesk")), folder});
        ASSERT_EQ(packed.code, 0) << packed.err.toStdString();
        const QString archive = mServer.site() + QStringLiteral("app.vesk");
        const QString here = mWorld.writeFile(QStringLiteral("home/use_app.jex"), "import \"" + archive.toUtf8() + "\";\n");
        const Outcome run = runLauncher(mWorld, mProgram, {asStart ? archive : here});
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(QStringLiteral("hunter2"))) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("a script from the network reads no local file")))
            << run.output.toStdString();
    }
}

TEST_F(NetworkScriptFiles, ALocalScriptKeepsItsLocalImports) {
    const QString path = mWorld.writeFile(
        QStringLiteral("home/here.jex"),
        "import \"" + local("secret.jex") + "\";\nprint(\"import ran \" + Secret::S.value());\n_quit();\n");
    const Outcome run = runLauncher(mWorld, mProgram, {path});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(printed(run), "import ran hunter2") << run.output.toStdString();
}

} // namespace
