// What stands where the cache's file or folder goes, found at the first use of a process (a
// start): a folder where the file goes, a file where the folder goes, a FIFO (which SQLite
// would wait on for ever) where the file goes. It is
// put aside, whole, as a broken file is, one W line names it and what it is, no E line
// follows, and the cache works. A program of its own, so that its first use is the test's.

#include "context_support.h"
#include "support/fifo.h"
#include "support/log_capture.h"

#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/loader_response.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace jex {
namespace {

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new test::ContextWorld);

qname_t key(const char16_t* text) { return qname_t::fromString(string_t(text)); }

struct Obstacle {
    const char* name;
    bool inPlaceOfTheFolder;
    const char* said; // what the W line calls it
};

// The cache's first use in this process meets the obstacle: 0 when all went as it should,
// else 1, with what did not on the error channel.
int meet(const Obstacle& obstacle) {
    int failed = 0;
    const auto check = [&failed](bool holds, const QString& what) {
        if (!holds) {
            std::fprintf(stderr, "not so: %s\n", qPrintable(what));
            failed = 1;
        }
    };
    test::ShellActor actor;
    ActorContextScope scope(actor.context().enter());
    actor.context().setup();
    GlobalSettings::setPerUserSettings(key(u"app.settings.cache_enabled"), Primitive::True());
    actor.context().property().set(ContextProperty::Level::Script, key(u"app.cache.mode"),
                                   Primitive::Integer(std::int32_t(CacheMode::Http)));
    const QString fileName = CacheManager::databaseFileName();
    const QString folder = QFileInfo(fileName).path();
    const QString inTheWay = obstacle.inPlaceOfTheFolder ? folder : fileName;
    const bool aFolder = std::strcmp(obstacle.said, "a folder") == 0;
    std::optional<test::Fifo> fifo;
    if (obstacle.inPlaceOfTheFolder) {
        QDir(folder).removeRecursively();
        QFile file(folder);
        check(file.open(QIODevice::WriteOnly) && file.write("mine") == 4, QStringLiteral("a file made"));
    } else if (aFolder) {
        check(QDir().mkpath(fileName + QStringLiteral("/inside")), QStringLiteral("a folder made"));
    } else {
        fifo.emplace(fileName);
        check(fifo->made, QStringLiteral("a FIFO made"));
    }

    test::LogRecorder log;
    CacheManager& cache = actor.context().service<CacheManager>();
    const QUrl url(QStringLiteral("http://h/a.jex"));
    loader::Response fetched(loader::Request(url), 200, binary_t(QByteArray("kept")));
    fetched.setHeader(symbol_t(string_t(u"Last-Modified")), string_t(u"Wed, 04 Mar 2026 05:06:07 GMT"));
    check(cache.addCache(fetched), QStringLiteral("stored"));
    const auto item = cache.findCache(url);
    check(item && *item->body == QByteArray("kept"), QStringLiteral("found"));

    const std::vector<QString> said = log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("CacheManager"));
    const QString expected = QStringLiteral("CacheManager : the cache ") +
                             (obstacle.inPlaceOfTheFolder ? QStringLiteral("folder ") : QStringLiteral("file ")) +
                             inTheWay + QStringLiteral(" is ") + QLatin1String(obstacle.said) +
                             QStringLiteral("; it was put aside as ") + inTheWay + QStringLiteral(".broken-");
    check(said.size() == 1 && said.front().contains(expected),
          QStringLiteral("one W line saying ") + expected + QStringLiteral(" - said: ") +
              QStringList(said.begin(), said.end()).join(QStringLiteral(" | ")));
    check(log.find(LogLevel::Error, LogType::Runtime, QString()).empty(), QStringLiteral("no E line"));
    const QStringList aside = QFileInfo(inTheWay).dir().entryList(
        {QFileInfo(inTheWay).fileName() + QStringLiteral(".broken-*")}, QDir::AllEntries | QDir::System | QDir::Hidden);
    check(aside.size() == 1, QStringLiteral("one put aside: ") + aside.join(QLatin1Char(' ')));
    if (aside.size() == 1) {
        const QFileInfo kept(QFileInfo(inTheWay).dir().filePath(aside.front()));
        check(obstacle.inPlaceOfTheFolder ? kept.isFile()
              : aFolder                   ? QFileInfo(kept.filePath() + QStringLiteral("/inside")).isDir()
                                          : kept.exists() && !kept.isFile() && !kept.isDir(),
              QStringLiteral("kept whole"));
    }
    actor.context().dispose();
    return failed;
}

using CacheFileInTheWayDeathTest = ::testing::TestWithParam<Obstacle>;

TEST_P(CacheFileInTheWayDeathTest, IsPutAsideWithOneWarningAndTheCacheWorks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // each case's first use in a process of its own
    EXPECT_EXIT(std::exit(meet(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Obstacles, CacheFileInTheWayDeathTest,
                         ::testing::Values(Obstacle{"AFolderWhereTheFileGoes", false, "a folder"},
                                           Obstacle{"AFileWhereTheFolderGoes", true, "a file"},
                                           Obstacle{"AFifoWhereTheFileGoes", false, "neither a file nor a folder"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex
