// A cache file that SQLite no longer reads as a database, found at the first use of a
// process (a start), or one whose pages a later statement finds damaged: it is put aside,
// whole, beside a new database that caches again, and one W line names both files; of the
// files put aside earlier only the newest few stay. A program of its own, so that its first
// use is the test's.

#include "context_support.h"
#include "support/log_capture.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/widgets/cache_settings_dialog.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>

namespace jex {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new test::WidgetsApp);
const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new test::ContextWorld);

// What the cache list says under its total.
QString listed() {
    CacheSettingsDialog dialog;
    return dialog.findChild<QLabel*>(QStringLiteral("cacheTotalSize"))->text();
}

qname_t key(const char16_t* text) { return qname_t::fromString(string_t(text)); }

TEST(BrokenCacheFile, IsPutAsideOnceAndANewDatabaseCaches) {
    test::ShellActor actor;
    ActorContextScope scope(actor.context().enter());
    actor.context().setup();
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_enabled"), Primitive::True()));
    ASSERT_TRUE(actor.context().property().set(ContextProperty::Level::Script, key(u"app.cache.mode"),
                                               Primitive::Integer(std::int32_t(CacheMode::Http))));
    const QString fileName = CacheManager::databaseFileName();
    ASSERT_FALSE(fileName.isEmpty());
    const QByteArray garbage = QByteArray("no database at all, but the bytes of something else\n").repeated(200);
    // Put aside by earlier starts, the oldest first.
    const QStringList earlier = {QStringLiteral(".broken-20250101-000000"), QStringLiteral(".broken-20250102-000000"),
                                 QStringLiteral(".broken-20250102-000000-2"), QStringLiteral(".broken-20250103-000000")};
    for (const QString& suffix : earlier) {
        QFile file(fileName + suffix);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(garbage), garbage.size());
    }

    test::LogRecorder log;
    CacheManager& cache = actor.context().service<CacheManager>();
    const QUrl url(QStringLiteral("http://h/a.jex"));
    loader::Response fetched(loader::Request(url), 200, binary_t(QByteArray("kept")));
    fetched.setHeader(symbol_t(string_t(u"Last-Modified")), string_t(u"Wed, 04 Mar 2026 05:06:07 GMT"));
    EXPECT_TRUE(cache.addCache(fetched));
    const auto item = cache.findCache(url);
    ASSERT_TRUE(item);
    EXPECT_EQ(*item->body, QByteArray("kept"));
    EXPECT_EQ(CacheManager::queryAllCacheList(true).size(), 1u);

    const std::vector<QString> said =
        log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("CacheManager : SQLite cannot read the cache file ") + fileName);
    ASSERT_EQ(said.size(), 1u);
    const QStringList aside =
        QFileInfo(fileName).dir().entryList({QFileInfo(fileName).fileName() + QStringLiteral(".broken-*")}, QDir::Files);
    const QString own = QFileInfo(fileName).fileName();
    ASSERT_EQ(aside.size(), 3) << aside.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(aside.mid(0, 2), (QStringList{own + earlier[2], own + earlier[3]})) << "the newest of the earlier ones";
    const QString asideFile = QFileInfo(fileName).dir().filePath(aside.back());
    EXPECT_TRUE(said.front().contains(QStringLiteral("put aside as ") + asideFile)) << said.front().toStdString();
    QFile kept(asideFile);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage) << "kept whole";
    EXPECT_TRUE(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("CacheManager")).empty());
    actor.context().dispose();
}

// A file whose pages were damaged after it was opened well (SQLite opens it and reads its
// schema, but a page of a large body was overwritten): the first statement that meets the
// damage has the file put aside, whole, with one W line, and the operation is answered from a
// new file, which caches again; the cache's list says what was put aside and why.
TEST(BrokenCacheFile, ADamagedPageHasTheFilePutAsideAtTheFirstStatementThatMeetsIt) {
    test::ShellActor actor;
    ActorContextScope scope(actor.context().enter());
    actor.context().setup();
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_enabled"), Primitive::True()));
    ASSERT_TRUE(actor.context().property().set(ContextProperty::Level::Script, key(u"app.cache.mode"),
                                               Primitive::Integer(std::int32_t(CacheMode::Http))));
    CacheManager& cache = actor.context().service<CacheManager>();
    const QUrl url(QStringLiteral("http://h/large.jex"));
    QByteArray body(4 << 20, Qt::Uninitialized);
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 7 + (i >> 12));
    const auto fetched = [](const QUrl& at, const QByteArray& bytes) {
        loader::Response response(loader::Request(at), 200, binary_t(bytes));
        response.setHeader(symbol_t(string_t(u"Last-Modified")), string_t(u"Wed, 04 Mar 2026 05:06:07 GMT"));
        return response;
    };
    ASSERT_TRUE(cache.addCache(fetched(url, body)));
    CacheManager::closeThreadDatabase();
    const QString fileName = CacheManager::databaseFileName();
    QByteArray damaged;
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(file.size() / 2 / 4096 * 4096));
        ASSERT_EQ(file.write(QByteArray(4096, '\0')), 4096);
        ASSERT_TRUE(file.seek(0));
        damaged = file.readAll();
    }

    test::LogRecorder log;
    EXPECT_FALSE(cache.findCache(url)) << "the damaged row is gone with its file";
    const std::vector<QString> said = log.find(
        LogLevel::Warning, LogType::Runtime, QStringLiteral("CacheManager : SQLite cannot read the cache file ") + fileName);
    ASSERT_EQ(said.size(), 1u);
    const QString aside = said.front().section(QStringLiteral("put aside as "), 1).section(QLatin1Char(' '), 0, 0);
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << said.front().toStdString();
    EXPECT_EQ(kept.readAll(), damaged) << "kept whole";
    EXPECT_TRUE(CacheManager::queryAllCacheList(true).empty());
    EXPECT_TRUE(CacheManager::queryCacheFailure().isEmpty());
    const QString list = listed();
    EXPECT_TRUE(list.startsWith(QStringLiteral("Total CacheSize : 0 [kB]\nThe cache file ") + fileName +
                                QStringLiteral(" was replaced: SQLite could not read it (")))
        << list.toStdString();
    EXPECT_TRUE(list.endsWith(QStringLiteral("): it was put aside as ") + aside + QStringLiteral(" and a new one made")))
        << list.toStdString();
    ASSERT_TRUE(cache.addCache(fetched(url, "again")));
    EXPECT_EQ(*cache.findCache(url)->body, QByteArray("again"));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("CacheManager")).size(), 1u);
    EXPECT_TRUE(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("CacheManager")).empty());
    actor.context().dispose();
}

// A cache file that turned into something SQLite cannot read at all while the runtime runs is
// put aside at the next use, and the cache list says so under the total of the new, empty one.
TEST(BrokenCacheFile, OneThatTurnedUnreadableWhileInUseIsPutAsideAndTheListSaysSo) {
    test::ShellActor actor;
    ActorContextScope scope(actor.context().enter());
    actor.context().setup();
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_enabled"), Primitive::True()));
    ASSERT_TRUE(actor.context().property().set(ContextProperty::Level::Script, key(u"app.cache.mode"),
                                               Primitive::Integer(std::int32_t(CacheMode::Http))));
    CacheManager& cache = actor.context().service<CacheManager>();
    loader::Response fetched(loader::Request(QUrl(QStringLiteral("http://h/one.jex"))), 200,
                             binary_t(QByteArray(2000, 'x')));
    fetched.setHeader(symbol_t(string_t(u"Last-Modified")), string_t(u"Wed, 04 Mar 2026 05:06:07 GMT"));
    ASSERT_TRUE(cache.addCache(fetched));
    CacheManager::closeThreadDatabase();
    const QString fileName = CacheManager::databaseFileName();
    QByteArray garbage;
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        garbage = QByteArray(int(file.size()), 'x');
        ASSERT_EQ(file.write(garbage), garbage.size());
    }
    const QString said = listed();
    const QString lead = QStringLiteral("Total CacheSize : 0 [kB]\nThe cache file ") + fileName +
                         QStringLiteral(" was replaced: SQLite could not read it (file is not a database): it was put "
                                        "aside as ");
    ASSERT_TRUE(said.startsWith(lead)) << said.toStdString();
    QFile kept(said.mid(lead.size()).section(QLatin1Char(' '), 0, 0));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << said.toStdString();
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_TRUE(cache.addCache(fetched)) << "the new file caches";
    actor.context().dispose();
}

} // namespace
} // namespace jex
