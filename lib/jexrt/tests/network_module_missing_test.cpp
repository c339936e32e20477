// Without its network module the runtime still runs: each area that needs the module fails
// the way it fails without the network, and the missing module is logged once.

#include "context_support.h"
#include "support/log_capture.h"
#include "../src/services/network_module_file.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

namespace jex {
namespace {

using test::ContextWorld;
using test::LogRecorder;
using test::ShellActor;

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

TEST(MissingNetworkModule, RequestsFailAsUnreachableTheCacheIsEmptyAndOneLineSaysWhy) {
    network_services::setModuleFile("/nonexistent/libjexrt_net.so");
    LogRecorder log;
    ShellActor actor;
    actor.context().setup();
    ResourceLoader& loader = actor.context().resourceLoader();

    for (const char* url : {"http://127.0.0.1:9/a.jex", "https://127.0.0.1:9/b.jex"}) {
        try {
            loader.load(QUrl(QString::fromLatin1(url)), loader::Verb::Get);
            ADD_FAILURE() << url << ": nothing thrown";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_ResourceLoading_CommunicationError(e)) << e.message().q_str().toStdString();
            EXPECT_TRUE(e.message().q_str().contains(QStringLiteral("network module"))) << e.message().q_str().toStdString();
        }
    }
    EXPECT_FALSE(loader.isAccessible());
    EXPECT_EQ(CacheManager::queryTotalCacheSize(), 0);
    EXPECT_TRUE(CacheManager::queryAllCacheList(true).empty());
    CacheManager::eraseCache(QUrl(QStringLiteral("http://h/app/*")));
    CacheManager::closeThreadDatabase();

    const std::vector<QString> lines =
        log.find(LogLevel::Error, LogType::App, QStringLiteral("Network module could not be loaded"));
    ASSERT_EQ(lines.size(), 1u) << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.front().contains(QStringLiteral("/nonexistent/libjexrt_net.so"))) << lines.front().toStdString();
}

} // namespace
} // namespace jex
