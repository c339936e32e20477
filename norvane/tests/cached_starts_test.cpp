// Starts of an application whose scripts and archive a web server serves (Python's own file
// server on 127.0.0.1): what the response cache keeps from one start is asked about at the
// next, so a script and an archive changed on the server between two starts are what the
// second one runs, with no mix of the two versions; while the server is down the kept
// imports serve, but never one that the server has since replaced by an answer not to be kept
// or said is gone.

#include "console_run.h"
#include "site_server.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <string>

namespace {

// The lines a start printed, one text.
std::string printed(const Outcome& run) { return printedLines(run.output).join(QLatin1Char('\n')).toStdString(); }

class CachedStarts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWorld.make());
        mProgram = consoleProgram(mWorld);
        ASSERT_FALSE(mProgram.isEmpty());
        ASSERT_TRUE(QDir().mkpath(mWorld.path(QStringLiteral("site"))));
        ASSERT_TRUE(QDir().mkpath(mWorld.path(QStringLiteral("app"))));
        publish(1);
        startServer();
    }
    void TearDown() override { stopServer(); }

    // Version n of the shared script and of the archive (its start script and the part it
    // imports), each with a modification time of its own, as a deployment leaves them.
    void publish(int n) {
        const QByteArray v = QByteArray::number(n);
        ASSERT_FALSE(mWorld.writeFile(QStringLiteral("site/shared.jex"),
                                      "namespace Shared { class Part { static function version() { return \"" + v +
                                          "\"; } } }\n")
                         .isEmpty());
        ASSERT_FALSE(mWorld.writeFile(QStringLiteral("app/project.xml"), "<project><startup src=\"main.jex\"/></project>\n")
                         .isEmpty());
        ASSERT_FALSE(mWorld.writeFile(QStringLiteral("app/lib.jex"),
                                      "namespace Lib { class Part { static function version() { return \"" + v +
                                          "\"; } } }\n")
                         .isEmpty());
        ASSERT_FALSE(mWorld.writeFile(QStringLiteral("app/main.jex"), "import \"lib.jex\";\nimport \"../shared.jex\";\n" +
                                                                         printAndQuit())
                         .isEmpty());
        QProcess vesk;
        const jex::test::ProgramRun packed =
            jex::test::runProgram(vesk, QStringLiteral(VESK_EXECUTABLE),
                                  {QStringLiteral("-o"), mWorld.path(QStringLiteral("site/app.vesk")),
                                   mWorld.path(QStringLiteral("app"))});
        ASSERT_EQ(packed.code, 0) << packed.err.toStdString();
        const QDateTime when = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(3600 * n);
        for (const char* file : {"site/shared.jex", "site/app.vesk"}) {
            QFile served(mWorld.path(QString::fromLatin1(file)));
            ASSERT_TRUE(served.open(QIODevice::ReadWrite));
            ASSERT_TRUE(served.setFileTime(when, QFileDevice::FileModificationTime));
        }
    }

    static QByteArray printAndQuit() {
        return "print(\"shared \" + Shared::Part.version() + \", lib \" + Lib::Part.version());\n_quit();\n";
    }

    // Python's file server; with a plan, one that answers as the plan file says (site_server.h).
    void startServer(bool planned = false) {
        ASSERT_TRUE(mServer.start(mWorld.path(QStringLiteral("site")), planned ? planFile() : QString(),
                                  mWorld.path(QStringLiteral("planned_server.py"))))
            << mServer.failure.toStdString();
        mSite = mServer.site();
    }
    QString planFile() const { return mWorld.path(QStringLiteral("plan.json")); }
    void plan(const QByteArray& json) { ASSERT_FALSE(mWorld.writeFile(QStringLiteral("plan.json"), json).isEmpty()); }

    void stopServer() { mServer.stop(); }
    QStringList served(int count) { return mServer.served(count); }

    // A start from the archive on the server, and one from a local script that imports the
    // shared script, the archive and the part from the server.
    Outcome startFromTheArchive() { return runLauncher(mWorld, mProgram, {mSite + QStringLiteral("app.vesk")}); }
    Outcome startHere() {
        const QString path = mWorld.writeFile(
            QStringLiteral("here.jex"), "import \"" + mSite.toUtf8() + "shared.jex\";\nimport \"" + mSite.toUtf8() +
                                            "app.vesk\";\nimport \"" + mSite.toUtf8() + "app.vesk/lib.jex\";\n" +
                                            printAndQuit());
        return runLauncher(mWorld, mProgram, {path});
    }

    LauncherWorld mWorld;
    QString mProgram;
    SiteServer mServer;
    QString mSite;
};

TEST_F(CachedStarts, ChangesOnTheServerAreWhatTheNextStartRuns) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const std::string expected = "shared " + std::to_string(round) + ", lib " + std::to_string(round);
        const Outcome archived = startFromTheArchive();
        ASSERT_TRUE(archived.finished) << archived.output.toStdString();
        EXPECT_EQ(archived.exitCode, 0) << archived.output.toStdString();
        EXPECT_EQ(printed(archived), expected) << archived.output.toStdString();
        const Outcome here = startHere();
        ASSERT_TRUE(here.finished) << here.output.toStdString();
        EXPECT_EQ(printed(here), expected) << here.output.toStdString();
        if (round == 1)
            publish(2);
    }
    // Nothing changed since: the kept responses are asked about, and the server says so. Each
    // start so far asked for the shared script and the archive once.
    const Outcome again = startHere();
    EXPECT_EQ(printed(again), "shared 2, lib 2") << again.output.toStdString();
    const QStringList requests = served(10);
    ASSERT_EQ(requests.size(), 10) << requests.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(requests.mid(8).join(QLatin1String(", ")).toStdString(), "GET /shared.jex 304, GET /app.vesk 304");
}

// Three starts after the first: the server answers the kept script with a new version not to
// be stored and the other kept script with 404, then gives no answer at all. The last start
// runs neither script's old version, and no warning says the cache answers.
TEST_F(CachedStarts, AScriptItsServerReplacedOrRemovedNeverComesBackFromTheCache) {
    stopServer();
    const auto publishPart = [this](const char* file, const char* name, int n) {
        ASSERT_FALSE(mWorld.writeFile(QStringLiteral("site/") + QLatin1String(file),
                                      QByteArray("namespace ") + name + " { class Part { static function version() { "
                                                 "return \"" + QByteArray::number(n) + "\"; } } }\n")
                         .isEmpty());
        QFile served(mWorld.path(QStringLiteral("site/") + QLatin1String(file)));
        ASSERT_TRUE(served.open(QIODevice::ReadWrite));
        ASSERT_TRUE(served.setFileTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(3600 * n),
                                       QFileDevice::FileModificationTime));
    };
    publishPart("kept.jex", "Kept", 1);
    publishPart("removed.jex", "Removed", 1);
    plan("{}");
    startServer(true);
    const auto start = [this](const char* file, const char* name) {
        const QString path = mWorld.writeFile(QStringLiteral("use_") + QLatin1String(file),
                                              "import \"" + mSite.toUtf8() + file + "\";\nprint(\"" + name +
                                                  " \" + " + name + "::Part.version());\n_quit();\n");
        return runLauncher(mWorld, mProgram, {path});
    };

    // The first start keeps both.
    EXPECT_EQ(printed(start("kept.jex", "Kept")), "Kept 1");
    EXPECT_EQ(printed(start("removed.jex", "Removed")), "Removed 1");

    // The second: a new version not to be stored, and a file gone.
    publishPart("kept.jex", "Kept", 2);
    plan(R"({"/kept.jex": "no-store", "/removed.jex": "404"})");
    const Outcome replaced = start("kept.jex", "Kept");
    EXPECT_EQ(printed(replaced), "Kept 2") << replaced.output.toStdString();
    const Outcome removed = start("removed.jex", "Removed");
    EXPECT_EQ(printed(removed), "") << removed.output.toStdString();
    EXPECT_EQ(served(4).mid(2).join(QLatin1String(", ")).toStdString(), "GET /kept.jex 200, GET /removed.jex 404");

    // The third: no server at all.
    stopServer();
    const Outcome keptOffline = start("kept.jex", "Kept");
    ASSERT_TRUE(keptOffline.finished) << keptOffline.output.toStdString();
    EXPECT_EQ(printed(keptOffline), "") << "not the version before the last run's: " << keptOffline.output.toStdString();
    EXPECT_FALSE(keptOffline.output.contains(QStringLiteral("the stored response of"))) << keptOffline.output.toStdString();
    const Outcome removedOffline = start("removed.jex", "Removed");
    ASSERT_TRUE(removedOffline.finished) << removedOffline.output.toStdString();
    EXPECT_EQ(printed(removedOffline), "") << removedOffline.output.toStdString();
    EXPECT_FALSE(removedOffline.output.contains(QStringLiteral("the stored response of")))
        << removedOffline.output.toStdString();
}

TEST_F(CachedStarts, WhileTheServerIsDownTheKeptImportsServe) {
    const Outcome first = startHere();
    EXPECT_EQ(printed(first), "shared 1, lib 1") << first.output.toStdString();
    stopServer();
    const Outcome offline = startHere();
    ASSERT_TRUE(offline.finished) << offline.output.toStdString();
    EXPECT_EQ(offline.exitCode, 0) << offline.output.toStdString();
    EXPECT_EQ(printed(offline), "shared 1, lib 1") << offline.output.toStdString();
    EXPECT_TRUE(offline.output.contains(QStringLiteral("the stored response of ") + mSite + QStringLiteral("shared.jex")))
        << offline.output.toStdString();
}

// An import its server answers with a redirect is kept with where the redirect led: the next
// start asks the redirect first, and the validators go only to the file it led to. When the
// redirect is moved back to an older file, that file runs, not the newer one kept before.
TEST_F(CachedStarts, ARedirectedImportIsAskedAboutWhereItNowLeads) {
    stopServer();
    const auto publishAs = [this](const char* file, const char* version, int hour) {
        ASSERT_FALSE(mWorld.writeFile(QStringLiteral("site/") + QLatin1String(file),
                                      QByteArray("namespace Moved { class Part { static function version() { return \"") +
                                          version + "\"; } } }\n")
                         .isEmpty());
        QFile served(mWorld.path(QStringLiteral("site/") + QLatin1String(file)));
        ASSERT_TRUE(served.open(QIODevice::ReadWrite));
        ASSERT_TRUE(served.setFileTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(3600 * hour),
                                       QFileDevice::FileModificationTime));
    };
    publishAs("older.jex", "older", 1);
    publishAs("newer.jex", "newer", 2);
    plan(R"({"/moved.jex": "redirect:/newer.jex"})");
    startServer(true);
    const QString path = mWorld.writeFile(
        QStringLiteral("use_moved.jex"),
        "import \"" + mSite.toUtf8() + "moved.jex\";\nprint(\"runs \" + Moved::Part.version());\n_quit();\n");
    const auto start = [&] { return runLauncher(mWorld, mProgram, {path}); };

    const Outcome first = start();
    EXPECT_EQ(printed(first), "runs newer") << first.output.toStdString();
    EXPECT_EQ(served(2).join(QLatin1String(", ")).toStdString(), "GET /moved.jex 302, GET /newer.jex 200");

    // Rolled back: the redirect leads to the older file, which a kept Last-Modified of the
    // newer one would have had answered 304.
    plan(R"({"/moved.jex": "redirect:/older.jex"})");
    const Outcome rolledBack = start();
    EXPECT_EQ(printed(rolledBack), "runs older") << rolledBack.output.toStdString();
    EXPECT_EQ(served(5).mid(2).join(QLatin1String(", ")).toStdString(),
              "GET /moved.jex 302, GET /moved.jex 302, GET /older.jex 200");

    // Nothing changed since: the redirect, then the file it leads to, asked with its own validators.
    const Outcome again = start();
    EXPECT_EQ(printed(again), "runs older") << again.output.toStdString();
    EXPECT_EQ(served(7).mid(5).join(QLatin1String(", ")).toStdString(), "GET /moved.jex 302, GET /older.jex 304");
}

// Two imports whose paths differ only in case are two files of the server, each kept apart:
// the application starts, with the cache and from it.
TEST_F(CachedStarts, PathsThatDifferInCaseAloneAreTwoImports) {
    const auto publishAs = [this](const char* file, const char* name, int hour) {
        ASSERT_FALSE(mWorld.writeFile(QStringLiteral("site/") + QLatin1String(file),
                                      QByteArray("namespace ") + name + " { class I { static function v() { return \"" +
                                          name + "\"; } } }\n")
                         .isEmpty());
        QFile served(mWorld.path(QStringLiteral("site/") + QLatin1String(file)));
        ASSERT_TRUE(served.open(QIODevice::ReadWrite));
        ASSERT_TRUE(served.setFileTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(3600 * hour),
                                       QFileDevice::FileModificationTime));
    };
    publishAs("lib.jex", "La", 2);
    publishAs("LIB.jex", "Lb", 1);
    const QString path = mWorld.writeFile(QStringLiteral("both.jex"),
                                          "import \"" + mSite.toUtf8() + "lib.jex\";\nimport \"" + mSite.toUtf8() +
                                              "LIB.jex\";\nprint(La::I.v() + \" \" + Lb::I.v());\n_quit();\n");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const Outcome run = runLauncher(mWorld, mProgram, {path});
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(printed(run), "La Lb") << run.output.toStdString();
    }
    EXPECT_EQ(served(4).join(QLatin1String(", ")).toStdString(),
              "GET /lib.jex 200, GET /LIB.jex 200, GET /lib.jex 304, GET /LIB.jex 304");
}

// A cache file whose pages were damaged between two starts (SQLite opens it, but a page of a
// large import's row was overwritten) is put aside by the next start, with one W line, which
// fetches and keeps the import anew: the start after asks about it and its server says it
// has not changed.
TEST_F(CachedStarts, ADamagedCacheFileIsPutAsideAndTheImportKeptAnew) {
    QByteArray script = "namespace Big { class Part { static function version() { return \"1\"; } } }\n";
    for (int line = 0; script.size() < (6 << 20); ++line)
        script += "# " + QByteArray::number(line * 7919) + QByteArray(60, char('a' + line % 26)) + "\n";
    ASSERT_FALSE(mWorld.writeFile(QStringLiteral("site/big.jex"), script).isEmpty());
    const QString path = mWorld.writeFile(
        QStringLiteral("use_big.jex"),
        "import \"" + mSite.toUtf8() + "big.jex\";\nprint(\"big \" + Big::Part.version());\n_quit();\n");
    const auto start = [&] { return runLauncher(mWorld, mProgram, {path}); };
    const Outcome first = start();
    EXPECT_EQ(printed(first), "big 1") << first.output.toStdString();

    QString cacheFile;
    QDirIterator files(mWorld.path(QStringLiteral("cache")), {QStringLiteral("cache.v4.sqlite3")}, QDir::Files,
                       QDirIterator::Subdirectories);
    if (files.hasNext())
        cacheFile = files.next();
    ASSERT_FALSE(cacheFile.isEmpty());
    {
        QFile file(cacheFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 6 << 20);
        ASSERT_TRUE(file.seek(file.size() / 2 / 4096 * 4096));
        ASSERT_EQ(file.write(QByteArray(4096, '\xA5')), 4096);
    }

    const Outcome damaged = start();
    EXPECT_EQ(printed(damaged), "big 1") << damaged.output.toStdString();
    EXPECT_EQ(damaged.output.count(QStringLiteral("CacheManager : SQLite cannot read the cache file ") + cacheFile), 1)
        << damaged.output.toStdString();
    EXPECT_FALSE(damaged.output.contains(QStringLiteral("was not stored"))) << damaged.output.toStdString();
    EXPECT_FALSE(QDir(QFileInfo(cacheFile).path())
                     .entryList({QFileInfo(cacheFile).fileName() + QStringLiteral(".broken-*")}, QDir::Files)
                     .isEmpty());
    const Outcome after = start();
    EXPECT_EQ(printed(after), "big 1") << after.output.toStdString();
    EXPECT_EQ(served(3).join(QLatin1String(", ")).toStdString(), "GET /big.jex 200, GET /big.jex 200, GET /big.jex 304");
}

} // namespace
