// What a run writes outlives its fast end: a per-user setting the script wrote and the response
// cache's row of a script it fetched over HTTP, both read back by other processes afterwards;
// the table of running processes and the local server are released.

#include "launcher_world.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class ExitPersistence : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWorld.make());
        ASSERT_TRUE(mSite.isValid() && mMounted.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(NORVANE_EXECUTABLE), mWorld.path(QStringLiteral("bin/norvane"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORE_LIBRARY), mWorld.path(QStringLiteral("bin/libjex_core.so"))));
        // Mounting without asking: the script runs without anybody to answer a box.
        writeFile(mWorld.path(QStringLiteral("bin/settings.jexconf")), "security.disk.level = 0\n");
    }

    void TearDown() override {
        mServer.kill();
        mServer.waitForFinished(10000);
    }

    static void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Python's own HTTP server on a free port of 127.0.0.1, serving the site folder with the
    // Last-Modified header the cache needs; 0 when it did not start.
    int startServer() {
        mServer.setProcessChannelMode(QProcess::MergedChannels);
        mServer.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                       QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                       mSite.path()});
        const QRegularExpression serving(QStringLiteral("port (\\d+)"));
        QString output;
        while (mServer.waitForReadyRead(30000)) {
            output += QString::fromUtf8(mServer.readAll());
            const QRegularExpressionMatch match = serving.match(output);
            if (match.hasMatch())
                return match.captured(1).toInt();
        }
        return 0;
    }

    // The first line sqlite3 prints for the query on the response cache's file.
    QString queryCache(const QString& sql) const {
        QDirIterator files(mWorld.path(QStringLiteral("cache")), {QStringLiteral("cache.v*.sqlite3")}, QDir::Files,
                           QDirIterator::Subdirectories);
        if (!files.hasNext())
            return QStringLiteral("(no cache file)");
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {files.next(), sql});
        if (!sqlite.waitForFinished(30000))
            return QStringLiteral("(sqlite3 did not end)");
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }

    LauncherWorld mWorld;
    QTemporaryDir mSite;
    QTemporaryDir mMounted;
    QProcess mServer;
};

TEST_F(ExitPersistence, SettingAndCachedResponseSurviveTheEnd) {
    ASSERT_NO_FATAL_FAILURE(writeFile(mSite.filePath(QStringLiteral("lib.jex")), "var cached = 1;\n"));
    const int port = startServer();
    ASSERT_GT(port, 0);
    const QString script = QStringLiteral("new FileSystem(1).mount(\"p\", \"/data/in\", \"%1\");\n"
                                          "Application.cache(\"http://127.0.0.1:%2/lib.jex\");\n_quit();\n")
                               .arg(mMounted.path())
                               .arg(port);
    const QString main = mWorld.path(QStringLiteral("main.jex"));
    ASSERT_NO_FATAL_FAILURE(writeFile(main, script.toUtf8()));

    QProcess launcher;
    mWorld.prepareProcess(launcher);
    QProcessEnvironment env = launcher.processEnvironment();
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QString::fromLatin1(name));
    launcher.setProcessEnvironment(env);
    launcher.start(mWorld.path(QStringLiteral("bin/norvane")), {main});
    ASSERT_TRUE(launcher.waitForFinished(60000));
    const std::string errors = launcher.readAllStandardError().toStdString();
    ASSERT_EQ(launcher.exitStatus(), QProcess::NormalExit) << errors;
    ASSERT_EQ(launcher.exitCode(), 0) << errors;

    QSettings settings(mWorld.path(QStringLiteral("data/Kestrane/NorvaneKQ/ProfileStore/NorvaneKQ.ini")),
                       QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("filesystem/mount"));
    const QStringList keys = settings.allKeys();
    ASSERT_EQ(keys.size(), 1) << errors;
    EXPECT_TRUE(keys.first().endsWith(QStringLiteral("|data|in"))) << keys.first().toStdString();
    EXPECT_EQ(settings.value(keys.first()).toString(), QStringLiteral("1;") + mMounted.path());

    // The process table, its lock and the local server left nothing behind.
    const QStringList left =
        QDir(mWorld.tempPath()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(queryCache(QStringLiteral("SELECT path, length(body) > 0 FROM caches")), QStringLiteral("/lib.jex|1"))
        << errors;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
