// The response cache: its database, what it stores and finds, eviction and erasing, and the
// loader's use of it.

#include "context_support.h"
#include "support/log_capture.h"
#include "support/refusing_port.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/cache_database.h>
#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/file_system_manager.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/archive/archive.h>
#include <jex/archive/entry.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <thread>

namespace jex {
namespace {

using test::ContextWorld;
using test::ShellActor;

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// The cache's own statements, reached for checks that the public members cannot make.
namespace CacheSql = cache_database;

qname_t key(const char16_t* text) {
    return qname_t::fromString(string_t(text));
}

symbol_t sym(const char16_t* text) {
    return symbol_t(string_t(text));
}

const QDateTime kModified(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

loader::Response response(const QString& url, const QByteArray& body, bool lastModified = true) {
    loader::Response r(loader::Request(QUrl(url)), 200, binary_t(body));
    if (lastModified)
        r.setHeader(sym(u"Last-Modified"), string_t(kModified.toString(Qt::RFC2822Date)));
    return r;
}

std::vector<QString> storedUrls() {
    std::vector<QString> urls;
    for (const auto& item : CacheManager::queryAllCacheList(true))
        urls.push_back(item->url.toString());
    return urls;
}

class CacheManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mScope.emplace(mActor.context().enter());
        mActor.context().setup();
        for (const auto& item : CacheManager::queryAllCacheList(true))
            CacheManager::eraseCache(item->cacheId);
        setMode(CacheMode(3));
        ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_enabled"), Primitive::True()));
        ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_size"), Primitive::Integer(0)));
    }
    void TearDown() override {
        mActor.context().dispose();
        mScope.reset();
    }

    void setMode(CacheMode mode) {
        ASSERT_TRUE(mActor.context().property().set(ContextProperty::Level::Script, key(u"app.cache.mode"),
                                                    Primitive::Integer(std::int32_t(mode))));
    }
    CacheManager& cache() { return mActor.context().service<CacheManager>(); }
    ResourceLoader& loader() { return mActor.context().resourceLoader(); }

    ShellActor mActor;
    std::optional<ActorContextScope> mScope;
};

TEST_F(CacheManagerTest, TheDatabaseIsTheVersionedFileWithItsSchemaAndIndex) {
    const QString file = mActor.context().fileSystemManager().queryCacheDirectoryPath().q_str() +
                         QStringLiteral("/cache.v4.sqlite3");
    ASSERT_TRUE(QFileInfo::exists(file));
    QSqlDatabase db = CacheSql::getDatabase();
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(db.databaseName(), file);
    EXPECT_TRUE(db.connectionName().startsWith(CacheManager::CACHE_CONNECTION_NAME));
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), 4);
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA table_info(caches)")));
    QStringList columns;
    while (query.next())
        columns << query.value(1).toString() + QLatin1Char(' ') + query.value(2).toString();
    EXPECT_EQ(columns, (QStringList{"cache_id TEXT", "cached_time INTEGER", "locator TEXT", "path TEXT", "body BLOB",
                                    "size INTEGER", "last_mod_time INTEGER"}));
    ASSERT_TRUE(query.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT cache_id FROM caches WHERE locator = 'a' AND "
                                          "path = 'b' COLLATE BINARY")) &&
                query.next());
    EXPECT_TRUE(query.value(3).toString().contains(QStringLiteral("caches_key"))) <<
        query.value(3).toString().toStdString();
}

TEST_F(CacheManagerTest, ADatabaseOfAnotherVersionIsEmptiedAndRebuilt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old cache"));
        db.setDatabaseName(dir.filePath(QStringLiteral("old.sqlite3")));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE caches(cache_id TEXT, body BLOB)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO caches VALUES ('x', 'y')")));
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE other(a)")));
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version = 3")));

        ASSERT_TRUE(CacheSql::prepareDatabase(db));
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
        EXPECT_EQ(query.value(0).toInt(), 4);
        EXPECT_FALSE(query.exec(QStringLiteral("SELECT * FROM other")));
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*), (SELECT COUNT(*) FROM pragma_table_info('caches')) "
                                              "FROM caches")) &&
                    query.next());
        EXPECT_EQ(query.value(0).toInt(), 0);
        EXPECT_EQ(query.value(1).toInt(), 7);

        // A current database keeps its rows.
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO caches (cache_id) VALUES ('kept')")));
        ASSERT_TRUE(CacheSql::prepareDatabase(db));
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM caches")) && query.next());
        EXPECT_EQ(query.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old cache"));
}

TEST_F(CacheManagerTest, AStoredResponseIsFoundWithItsBodyTimesAndTheHeadersThatMatter) {
    const QByteArray body("x = \"\x82\xa0\";\0tail", 14);
    loader::Response r = response(QStringLiteral("http://Example.com:8080/app/a.jex"), body);
    r.setHeader(sym(u"Content-Type"), string_t(u"text/jex; charset=Shift_JIS"));
    r.setHeader(sym(u"X-JEX-Archive"), string_t(u"encrypted"));
    r.setHeader(sym(u"Set-Cookie"), string_t(u"session=secret"));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    ASSERT_TRUE(cache().addCache(r));

    const auto item = cache().findCache(QUrl(QStringLiteral("http://example.com:8080/app/a.jex")));
    ASSERT_TRUE(item);
    EXPECT_EQ(*item->body, body);
    EXPECT_EQ(item->size, body.size());
    EXPECT_EQ(item->url, QUrl(QStringLiteral("http://example.com:8080/app/a.jex")));
    EXPECT_EQ(*item->lastModTime, kModified);
    EXPECT_EQ(item->lastModTime->timeSpec(), Qt::UTC);
    EXPECT_GE(*item->cachedTime, before);
    std::vector<QString> names;
    for (const auto& [name, value] : item->headers)
        names.push_back(name.str().q_str());
    std::sort(names.begin(), names.end());
    // Cookies and other headers stay out of the file.
    EXPECT_EQ(names, (std::vector<QString>{"Content-Type", "Last-Modified", "X-JEX-Archive"}));

    // The file holds the body scrambled.
    QSqlQuery query(CacheSql::getDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT body FROM caches")) && query.next());
    const QByteArray stored = query.value(0).toByteArray();
    EXPECT_EQ(stored.size(), body.size());
    EXPECT_NE(stored, body);
    EXPECT_FALSE(stored.contains("tail"));
}

TEST_F(CacheManagerTest, OnlyPlainUrlsOfCachedSchemesWithADateAreStored) {
    const struct {
        CacheMode mode;
        const char* url;
        bool lastModified;
        bool stored;
    } cases[] = {
        {CacheMode(3), "http://h/a.jex", true, true},
        {CacheMode(3), "https://h/a.jex", true, true},
        {CacheMode(3), "file:///tmp/a.jex", true, true},
        {CacheMode(1), "file:///tmp/a.jex", true, false},
        {CacheMode(0x4000), "assets:/a.jex", true, true},
        {CacheMode(2), "http://h/a.jex", true, false},
        {CacheMode(3), "ftp://h/a.jex", true, false},
        {CacheMode(3), "http://h/a.jex?v=1", true, false},
        {CacheMode(3), "http://h/a.jex#top", true, false},
        {CacheMode(3), "http://user@h/a.jex", true, false},
        {CacheMode(3), "http://:pw@h/a.jex", true, false},
        {CacheMode(3), "http://h/a.jex", false, false},
    };
    for (const auto& c : cases) {
        setMode(c.mode);
        const QString url = QString::fromUtf8(c.url);
        EXPECT_EQ(cache().addCache(response(url, "b", c.lastModified)), c.stored) << c.url;
        EXPECT_EQ(cache().findCache(QUrl(url)) != nullptr, c.stored) << c.url;
        for (const auto& item : CacheManager::queryAllCacheList(true))
            CacheManager::eraseCache(item->cacheId);
    }
}

TEST_F(CacheManagerTest, ANewResponseReplacesTheRowOfItsUrlWhoseHostButNotPathIgnoresCase) {
    ASSERT_TRUE(cache().addCache(response(QStringLiteral("http://h/App/a.jex"), "one")));
    ASSERT_TRUE(cache().addCache(response(QStringLiteral("http://H/App/a.jex"), "two")));
    ASSERT_TRUE(cache().addCache(response(QStringLiteral("http://h/app/A.JEX"), "other")));
    // Without a date nothing changes.
    EXPECT_FALSE(cache().addCache(response(QStringLiteral("http://h/App/a.jex"), "three", false)));
    EXPECT_EQ(storedUrls(), (std::vector<QString>{"http://h/App/a.jex", "http://h/app/A.JEX"}));
    EXPECT_EQ(*cache().findCache(QUrl(QStringLiteral("http://H/App/a.jex")))->body, QByteArray("two"));
    EXPECT_EQ(*cache().findCache(QUrl(QStringLiteral("http://h/app/A.JEX")))->body, QByteArray("other"));
    EXPECT_FALSE(cache().findCache(QUrl(QStringLiteral("http://h/APP/a.jex"))));
    CacheManager::eraseCache(QUrl(QStringLiteral("http://h/app/*")));
    EXPECT_EQ(storedUrls(), std::vector<QString>{"http://h/App/a.jex"});
}

// A file of this version made before paths told case apart: its column compares them without
// case, its index is of such paths. Its rows are found, replaced and erased by the path as
// written, as those of a file made now.
TEST_F(CacheManagerTest, AFileMadeWhenPathsIgnoredCaseKeepsTheirCaseApart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "made before" : "made now");
        const QString name = before ? QStringLiteral("before cache") : QStringLiteral("new cache");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir.filePath(name + QStringLiteral(".sqlite3")));
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            if (before) {
                for (const char* statement :
                     {"CREATE TABLE caches(  cache_id TEXT PRIMARY KEY,  cached_time INTEGER,  locator TEXT COLLATE "
                      "nocase,  path TEXT COLLATE nocase,  body BLOB,  size INTEGER,  last_mod_time INTEGER)",
                      "CREATE INDEX caches_locator_path ON caches(locator, path)", "PRAGMA user_version = 4"})
                    ASSERT_TRUE(query.exec(QString::fromLatin1(statement))) << statement;
            }
            ASSERT_TRUE(CacheSql::prepareDatabase(db));
            const auto item = [](const char* url, const char* body) {
                CacheItem made;
                made.cacheId = QUuid::createUuid();
                made.url = QUrl(QString::fromLatin1(url));
                made.cachedTime = kModified;
                made.lastModTime = kModified;
                made.body = binary_t(QByteArray(body));
                made.size = int(qstrlen(body));
                return made;
            };
            ASSERT_TRUE(CacheSql::sqlInsertCache(db, item("http://h/lib.jex", "lower")));
            ASSERT_TRUE(CacheSql::sqlInsertCache(db, item("http://h/LIB.jex", "upper")));
            ASSERT_TRUE(CacheSql::sqlInsertCache(db, item("http://h/Dir/x.jex", "in Dir")));
            const auto body = [&db](const char* url) {
                const auto found = CacheSql::sqlSelectCache(db, QUrl(QString::fromLatin1(url)));
                return found ? *found->body : QByteArray("<none>");
            };
            EXPECT_EQ(body("http://H/lib.jex"), QByteArray("lower"));
            EXPECT_EQ(body("http://h/LIB.jex"), QByteArray("upper"));
            EXPECT_EQ(body("http://h/Lib.jex"), QByteArray("<none>"));
            CacheSql::sqlDeleteCache(db, QUrl(QStringLiteral("http://h/LIB.jex")), false);
            CacheSql::sqlDeleteCache(db, QUrl(QStringLiteral("http://h/dir/")), true);
            EXPECT_EQ(body("http://h/lib.jex"), QByteArray("lower"));
            EXPECT_EQ(body("http://h/LIB.jex"), QByteArray("<none>"));
            EXPECT_EQ(body("http://h/Dir/x.jex"), QByteArray("in Dir"));
            CacheSql::sqlDeleteCache(db, QUrl(QStringLiteral("http://h/Dir/")), true);
            EXPECT_EQ(body("http://h/Dir/x.jex"), QByteArray("<none>"));
            ASSERT_TRUE(query.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT cache_id FROM caches WHERE locator = 'a' "
                                                  "AND path = 'b' COLLATE BINARY")) &&
                        query.next());
            EXPECT_TRUE(query.value(3).toString().contains(QStringLiteral("caches_key"))) << query.value(3).toString().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

TEST_F(CacheManagerTest, DisabledCachingStoresAndFindsNothing) {
    ASSERT_TRUE(cache().addCache(response(QStringLiteral("http://h/a.jex"), "b")));
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_enabled"), Primitive::False()));
    EXPECT_EQ(cache().cacheMode(), CacheMode::None);
    EXPECT_FALSE(cache().addCache(response(QStringLiteral("http://h/b.jex"), "b")));
    EXPECT_EQ(cache().findCache(QUrl(QStringLiteral("http://h/a.jex"))), nullptr);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_GE(*cache().lastModifiedCacheDateUTC(HostLocator(QUrl(QStringLiteral("http://h/")))), now.addSecs(-1));
}

TEST_F(CacheManagerTest, EvictionDropsTheOldestRowsUntilTheTotalIsBelowTheLimit) {
    QSqlDatabase db = CacheSql::getDatabase();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto insert = [&](const char* url, int size, int age) {
        CacheItem item;
        item.cacheId = QUuid::createUuid();
        item.url = QUrl(QString::fromUtf8(url));
        item.cachedTime = now.addSecs(-age);
        item.lastModTime = kModified;
        item.body = QByteArray(size, 'b');
        item.size = size;
        CacheSql::sqlInsertCache(db, item);
    };
    insert("http://h/old", 524288, 100);
    insert("http://h/new", 524288, 50);
    EXPECT_EQ(CacheManager::queryTotalCacheSize(), 1048576);
    CacheSql::sqlDeleteCache(db, std::int64_t(0));
    CacheSql::sqlDeleteCache(db, std::int64_t(-1));
    EXPECT_EQ(storedUrls().size(), 2u);
    // Exactly the limit is too much.
    CacheSql::sqlDeleteCache(db, std::int64_t(1));
    EXPECT_EQ(storedUrls(), std::vector<QString>{"http://h/new"});

    // Storing applies the setting; a body that alone reaches the limit goes too.
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_size"), Primitive::Integer(1)));
    EXPECT_TRUE(cache().addCache(response(QStringLiteral("http://h/big"), QByteArray(1048576, 'x'))));
    EXPECT_TRUE(storedUrls().empty());
    EXPECT_EQ(CacheManager::queryTotalCacheSize(), 0);
}

// The file gives back the room of the rows that go, however they go: where once a body of
// many MB had been stored, the file kept that size for good.
TEST_F(CacheManagerTest, TheFileShrinksWhenRowsGo) {
    const QString file = CacheManager::databaseFileName();
    const auto fileSize = [&file] { return QFileInfo(file).size(); };
    constexpr qint64 kBig = 8 << 20;
    const struct {
        const char* how;
        std::function<void(CacheManager&)> drop;
    } roads[] = {
        {"eviction to a limit",
         [](CacheManager& c) {
             ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_size"), Primitive::Integer(1)));
             c.addCache(response(QStringLiteral("http://h/small"), "s"));
             ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_size"), Primitive::Integer(0)));
         }},
        {"every row erased by its id, as the settings' list deletes them",
         [](CacheManager&) {
             for (const auto& item : CacheManager::queryAllCacheList(true))
                 CacheManager::eraseCache(item->cacheId);
         }},
        {"the URL erased", [](CacheManager&) { CacheManager::eraseCache(QUrl(QStringLiteral("http://h/big"))); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.how);
        ASSERT_TRUE(cache().addCache(response(QStringLiteral("http://h/big"), QByteArray(kBig, 'b'))));
        ASSERT_GT(fileSize(), kBig);
        road.drop(cache());
        EXPECT_EQ(cache().findCache(QUrl(QStringLiteral("http://h/big"))), nullptr);
        EXPECT_LT(fileSize(), 1 << 20);
    }
}

TEST_F(CacheManagerTest, ADatabaseThatKeptTheRoomOfItsRowsIsCompactedOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("kept.sqlite3"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kept cache"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(CacheSql::prepareDatabase(db));
        QSqlQuery query(db);
        // As a database of this version was made before: rows that went left their room.
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA auto_vacuum = NONE")) && query.exec(QStringLiteral("VACUUM")));
        ASSERT_TRUE(query.prepare(QStringLiteral("INSERT INTO caches (cache_id, body) VALUES ('x', :body)")));
        query.bindValue(QStringLiteral(":body"), QByteArray(4 << 20, 'b'));
        ASSERT_TRUE(query.exec());
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM caches")));
        ASSERT_GT(QFileInfo(file).size(), 4 << 20);

        ASSERT_TRUE(CacheSql::prepareDatabase(db));
        EXPECT_LT(QFileInfo(file).size(), 1 << 20);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA auto_vacuum")) && query.next());
        EXPECT_EQ(query.value(0).toInt(), 1) << "full";
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kept cache"));
}

TEST_F(CacheManagerTest, ErasingByPatternArchiveHostAndId) {
    for (const char* url : {"http://h/app/a.jex", "http://h/app/sub/b.jex", "http://h/apple.jex", "http://h/a%25p/x",
                            "http://h/abp/x", "http://other/app/a.jex", "http://h/lib/main.VESK2",
                            "http://h/lib/main.VESK2/in.jex", "http://h/lib/main.vesk2x.jex"})
        ASSERT_TRUE(cache().addCache(response(QString::fromUtf8(url), "b"))) << url;

    CacheManager::eraseCache(QUrl(QStringLiteral("http://h/app/*")));
    // "%" and "_" before the star match only themselves.
    CacheManager::eraseCache(QUrl(QStringLiteral("http://h/a%25p*")));
    CacheManager::eraseCache(QUrl(QStringLiteral("http://h/a_p/*")));
    // An archive by its extension in any case, its path as written.
    CacheManager::eraseCache(QUrl(QStringLiteral("http://h/lib/main.VESK2")));
    EXPECT_EQ(storedUrls(), (std::vector<QString>{"http://h/abp/x", "http://h/apple.jex", "http://h/lib/main.vesk2x.jex",
                                                  "http://other/app/a.jex"}));

    CacheManager::eraseCache(HostLocator(QUrl(QStringLiteral("http://h/"))));
    EXPECT_EQ(storedUrls(), std::vector<QString>{"http://other/app/a.jex"});
    CacheManager::eraseCache(CacheManager::queryAllCacheList(false).front()->cacheId);
    EXPECT_TRUE(storedUrls().empty());
}

TEST_F(CacheManagerTest, ListsTotalsAndTheNewestDateOfAHost) {
    const HostLocator host(QUrl(QStringLiteral("http://h/")));
    EXPECT_EQ(*cache().lastModifiedCacheDateUTC(host), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    ASSERT_TRUE(cache().addCache(response(QStringLiteral("http://h/b"), "12345")));
    loader::Response newer = response(QStringLiteral("http://h/A"), "123");
    newer.setHeader(sym(u"Last-Modified"), string_t(kModified.addDays(1).toString(Qt::RFC2822Date)));
    ASSERT_TRUE(cache().addCache(newer));
    EXPECT_EQ(*cache().lastModifiedCacheDateUTC(host), kModified.addDays(1));
    EXPECT_EQ(CacheManager::queryTotalCacheSize(), 8);
    const auto withBodies = CacheManager::queryAllCacheList(false);
    ASSERT_EQ(withBodies.size(), 2u);
    EXPECT_EQ(withBodies[0]->url.path(), QStringLiteral("/A"));
    EXPECT_EQ(*withBodies[1]->body, QByteArray("12345"));
    EXPECT_TRUE(CacheManager::queryAllCacheList(true)[1]->body.empty());
}

TEST_F(CacheManagerTest, EachThreadUsesAConnectionOfItsOwn) {
    ASSERT_TRUE(cache().addCache(response(QStringLiteral("http://h/a.jex"), "main")));
    const QString mainName = CacheSql::getDatabase().connectionName();
    QString threadName;
    QByteArray found;
    std::thread worker([&] {
        threadName = CacheSql::getDatabase().connectionName();
        if (const auto item = cache().findCache(QUrl(QStringLiteral("http://h/a.jex"))))
            found = *item->body;
        cache().addCache(response(QStringLiteral("http://h/b.jex"), "worker"));
    });
    worker.join();
    EXPECT_EQ(found, QByteArray("main"));
    EXPECT_NE(threadName, mainName);
    EXPECT_TRUE(threadName.startsWith(CacheManager::CACHE_CONNECTION_NAME));
    // The ended thread's connection is gone; the main thread sees what it stored.
    EXPECT_FALSE(QSqlDatabase::contains(threadName));
    EXPECT_EQ(*cache().findCache(QUrl(QStringLiteral("http://h/b.jex")))->body, QByteArray("worker"));
}

// Writers that fill one cache at once (each thread has a connection of its own, as each
// process has) wait for one another: no row is lost to a database another one holds.
TEST_F(CacheManagerTest, WritersAtOnceKeepEveryRow) {
    constexpr int kWriters = 3;
    constexpr int kRows = 300;
    // Made here: Qt's first formatting of a date is not safe on several threads at once.
    std::vector<std::vector<loader::Response>> fetched(kWriters);
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kRows; ++i)
            fetched[w].push_back(response(QStringLiteral("http://h/%1/%2.jex").arg(w).arg(i), QByteArray(512, 'x')));
    test::LogRecorder log;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([this, &fetched, w] {
            for (const loader::Response& one : fetched[w]) {
                cache().addCache(one);
                cache().findCache(one.request().url());
            }
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(CacheManager::queryAllCacheList(true).size(), std::size_t(kWriters * kRows));
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("CacheManager")).empty());
}

TEST_F(CacheManagerTest, ACacheHitKeepsTheCharsetAndTheArchiveMark) {
    // No server answers there: only the stored response can answer 200.
    const test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/cached/main.jex").arg(refusing.port()));
    loader::Response fetched = response(url.toString(), "x = 1;");
    fetched.setHeader(sym(u"Content-Type"), string_t(u"text/jex; charset=Shift_JIS"));
    fetched.setHeader(sym(u"X-JEX-Archive"), string_t(u"encrypted"));
    fetched.setHeader(sym(u"X-Norvane-Resource-Id"), string_t(u"res-1"));
    ASSERT_TRUE(cache().addCache(fetched));

    loader::Request request(url);
    request.setCacheMode(loader::CacheControl::Cache);
    const loader::Response hit = loader().load(std::move(request));
    EXPECT_EQ(hit.statusCode(), 200);
    EXPECT_EQ(*hit.body(), QByteArray("x = 1;"));
    EXPECT_EQ(hit.queryCharsetFromHeader(), string_t(u"Shift_JIS"));
    EXPECT_TRUE(hit.queryEncryptedFromHeader());
    EXPECT_EQ(hit.queryResourceIdFromHeader(), string_t(u"res-1"));
    EXPECT_EQ(loader().getLastAccessUrl(HostLocator(url)), url);

    // Without the cache mode, and for other verbs, the cache is not asked.
    EXPECT_THROW(loader().load(url, loader::Verb::Get), jex_exception);
    loader::Request post(url);
    post.setVerb(loader::Verb::Post);
    post.setCacheMode(loader::CacheControl::Cache);
    EXPECT_THROW(loader().load(std::move(post)), jex_exception);
    CacheManager::eraseCache(url);
}

TEST_F(CacheManagerTest, LocalSourcesStoreCacheModeResponsesThatLaterLoadsFind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("s.jex"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("s = 1;");
    }
    auto archive = archive::Archive::create(string_t(u"pw"));
    auto entry = archive::Entry::create(VirtualPath(string_t(u"/e.jex")), binary_t(QByteArray("e = 1;")));
    entry->setLastModified(kModified);
    archive->addEntry(entry);
    const QUrl archiveUrl = QUrl::fromLocalFile(dir.filePath(QStringLiteral("app.vesk")));
    loader().registerArchive(HostLocator(archiveUrl), VirtualPath(string_t(archiveUrl.path())), archive);

    const auto load = [&](const QUrl& url, loader::CacheControl mode) {
        loader::Request request(url);
        request.setCacheMode(mode);
        return loader().load(std::move(request));
    };
    const QUrl fileUrl = QUrl::fromLocalFile(path);
    const QUrl entryUrl(archiveUrl.toString() + QStringLiteral("/e.jex"));
    const loader::Response file = load(fileUrl, loader::CacheControl::Default);
    EXPECT_EQ(file.getHeader(sym(u"content-type")), string_t(u"text/jex"));
    EXPECT_TRUE(file.queryLastModifiedFromHeader().valid());
    EXPECT_TRUE(storedUrls().empty());
    load(fileUrl, loader::CacheControl::Cache);
    load(entryUrl, loader::CacheControl::Cache);
    EXPECT_EQ(storedUrls().size(), 2u);

    // Once the loader is disposed only the cache answers.
    loader().dispose();
    EXPECT_EQ(*load(fileUrl, loader::CacheControl::Cache).body(), QByteArray("s = 1;"));
    const loader::Response cachedEntry = load(entryUrl, loader::CacheControl::Cache);
    EXPECT_EQ(*cachedEntry.body(), QByteArray("e = 1;"));
    EXPECT_TRUE(cachedEntry.queryEncryptedFromHeader());
    try {
        load(fileUrl, loader::CacheControl::Default);
        FAIL() << "loaded after dispose";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ResourceLoading_RequestFailed(e));
        EXPECT_TRUE(e.message().q_str().contains(QStringLiteral("request is canceled")));
    }
}

// The file is opened on first use, not at set-up: a store that comes first must make it and
// keep the row.
TEST(CacheManagerFirstUse, AStoreBeforeAnyOtherUseMakesTheFileAndKeepsTheRow) {
    ShellActor actor;
    ActorContextScope scope(actor.context().enter());
    actor.context().setup();
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_enabled"), Primitive::True()));
    ASSERT_TRUE(actor.context().property().set(ContextProperty::Level::Script, key(u"app.cache.mode"),
                                               Primitive::Integer(std::int32_t(CacheMode::Http))));
    CacheManager& cache = actor.context().service<CacheManager>();
    ASSERT_TRUE(cache.addCache(response(QStringLiteral("http://first/a.jex"), "kept")));
    EXPECT_TRUE(QFileInfo::exists(actor.context().fileSystemManager().queryCacheDirectoryPath().q_str() +
                                  QStringLiteral("/cache.v4.sqlite3")));
    const auto item = cache.findCache(QUrl(QStringLiteral("http://first/a.jex")));
    ASSERT_TRUE(item);
    EXPECT_EQ(*item->body, QByteArray("kept"));
    CacheManager::eraseCache(item->cacheId);
    actor.context().dispose();
}

TEST(CacheManagerDebugging, ADebuggedActorNeverReadsTheCache) {
    ShellActor actor(ContextOptions::DebuggingEnabled);
    ActorContextScope scope(actor.context().enter());
    actor.context().setup();
    ASSERT_TRUE(actor.context().property().set(ContextProperty::Level::Script, key(u"app.cache.mode"),
                                               Primitive::Integer(2)));
    const QUrl url(QStringLiteral("file:///nowhere/debugged/a.jex"));
    ASSERT_TRUE(actor.context().service<CacheManager>().addCache(response(url.toString(), "b")));
    loader::Request request(url);
    request.setCacheMode(loader::CacheControl::Cache);
    EXPECT_EQ(actor.context().resourceLoader().load(std::move(request)).statusCode(), 404);
    CacheManager::eraseCache(url);
    actor.context().dispose();
}

} // namespace
} // namespace jex
