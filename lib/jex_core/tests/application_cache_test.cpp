// Application's response cache of the actor's own server, against Python's HTTP server on the
// loopback address: filling it, refusing what fails, and erasing only the own server's rows.

#include <jex_core/objects/application_object.h>

#include "core_script_support.h"
#include "support/python_http_server.h"

#include <jexrt/runtime/cache_manager.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

std::vector<QString> cachedUrls() {
    std::vector<QString> urls;
    for (const auto& item : CacheManager::queryAllCacheList(true))
        urls.push_back(item->url.toString());
    return urls;
}

bool isCached(const QString& url) {
    const std::vector<QString> urls = cachedUrls();
    return std::find(urls.begin(), urls.end(), url) != urls.end();
}

class ApplicationCache : public CoreScript {
protected:
    static void SetUpTestSuite() {
        sFolder = new QTemporaryDir;
        write(QStringLiteral("ok.jex"), "var x = 1;\n");
        write(QStringLiteral("other.jex"), "var y = 2;\n");
        write(QStringLiteral("bad.jex"), "this is ) not a script (\n");
        sServer = new PythonHttpServer(sFolder->path());
    }
    static void TearDownTestSuite() {
        delete sServer;
        delete sFolder;
    }
    static void write(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(sFolder->path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void SetUp() override {
        ASSERT_NE(sServer->port(), 0) << "the HTTP server did not start";
        for (const auto& item : CacheManager::queryAllCacheList(true))
            CacheManager::eraseCache(item->cacheId);
    }

    // Runs the script as one served by the loopback server: that server is the actor's own.
    std::vector<std::string> runServed(const std::string& source) {
        return run(source, QUrl(sServer->url(QStringLiteral("start.jex"))));
    }
    static std::string quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

    static inline QTemporaryDir* sFolder = nullptr;
    static inline PythonHttpServer* sServer = nullptr;
};

TEST_F(ApplicationCache, ScriptCodeIsCachedAndFailuresAreReported) {
    EXPECT_TRUE(runServed("Application.cache(" + quoted(sServer->url(QStringLiteral("ok.jex"))) + ");").empty());
    EXPECT_TRUE(isCached(sServer->url(QStringLiteral("ok.jex"))));

    EXPECT_EQ(runServed("out.report(Application.cacheDate() > new Date(2000, 1, 1));"),
              std::vector<std::string>({"true"}));

    // Each failure as it reaches the script; the last one ends it.
    const std::vector<std::string> failed =
        runServed("try { Application.cache(" + quoted(sServer->url(QStringLiteral("missing.jex"))) +
                  "); } catch (e) { out.report(e.code, e.subCode, e.message); }\n"
                  "Application.cache(" + quoted(sServer->url(QStringLiteral("bad.jex"))) + ");");
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0], "50 1 \"ResourceLoading_CommunicationError(http status failed [404])\"");
    EXPECT_EQ(failed[1].rfind("! ", 0), 0u);
    EXPECT_EQ(failed[1].find("ResourceLoading"), std::string::npos) << failed[1];
    EXPECT_FALSE(isCached(sServer->url(QStringLiteral("missing.jex"))));
}

TEST_F(ApplicationCache, OnlyTheOwnServersResponsesAreErased) {
    const QString ok = sServer->url(QStringLiteral("ok.jex"));
    const QString other = sServer->url(QStringLiteral("other.jex"));
    ASSERT_TRUE(runServed("Application.cache(" + quoted(ok) + "); Application.cache(" + quoted(other) + ");").empty());
    ASSERT_TRUE(isCached(ok) && isCached(other));

    // The same path on another server: nothing changes.
    const QString elsewhere = QStringLiteral("http://localhost:%1/ok.jex").arg(sServer->port());
    EXPECT_TRUE(runServed("Application.deleteCache(" + quoted(elsewhere) + ");").empty());
    EXPECT_TRUE(isCached(ok));
    // Run from another server, the own server's cache is not touched either.
    EXPECT_TRUE(run("Application.deleteCache(" + quoted(ok) + "); Application.deleteCache();").empty());
    EXPECT_TRUE(isCached(ok) && isCached(other));

    EXPECT_TRUE(runServed("Application.deleteCache(\"ok.jex\");").empty()) << "resolved against the script";
    EXPECT_FALSE(isCached(ok));
    EXPECT_TRUE(isCached(other));
    EXPECT_TRUE(runServed("Application.deleteCache();").empty());
    EXPECT_TRUE(cachedUrls().empty());
}

} // namespace
} // namespace jex::test
