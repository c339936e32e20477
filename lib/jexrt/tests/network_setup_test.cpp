// The process's network set-up waits for the first network use: made once however many threads
// ask at the same time, and not at all by a loader that only reads files.

#include "context_support.h"
#include "loopback_http_server.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/network_setup.h>
#include <jexrt/runtime/loader_network_source.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace jex {
namespace {

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new test::ContextWorld);

TEST(NetworkSetup, RacingThreadsMakeItOnceAndEachReturnsWhenItIsMade) {
    std::atomic<int> runs{0};
    std::atomic<bool> made{false};
    network_setup::defer([&] {
        ++runs;
        // Long enough for the other threads to arrive while it is being made.
        for (int i = 0; i < 20000 && !made.load(); ++i)
            std::this_thread::yield();
        made.store(true);
    });
    std::vector<std::thread> threads;
    std::atomic<int> sawItMade{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            network_setup::ensure();
            if (made.load())
                ++sawItMade;
        });
    for (std::thread& thread : threads)
        thread.join();
    network_setup::ensure();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(sawItMade.load(), 8);
}

TEST(NetworkSetup, ALaterHandOverReplacesOneNotYetMade) {
    int first = 0;
    int second = 0;
    network_setup::defer([&] { ++first; });
    network_setup::defer([&] { ++second; });
    network_setup::ensure();
    network_setup::ensure();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(NetworkSetup, ALoaderMakesItAtItsFirstNetworkRequestOrCertificateQueryOnly) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("f");
    file.close();
    test::LoopbackHttpServer server([](const test::HttpExchange&) { return test::HttpAnswer(); });

    const struct {
        const char* use;
        std::function<void(ResourceLoader&)> run;
        bool setsUp;
    } cases[] = {
        {"a file", [&](ResourceLoader& l) { l.load(QUrl::fromLocalFile(file.fileName()), loader::Verb::Get); }, false},
        {"a built-in resource", [](ResourceLoader& l) { l.load(QUrl(QStringLiteral("assets:///none")), loader::Verb::Get); },
         false},
        {"an http request", [&](ResourceLoader& l) { l.load(server.url(QStringLiteral("/a")), loader::Verb::Get); }, true},
        {"the certificate list", [](ResourceLoader& l) { l.network().availableSslClientCertificates(); }, true},
        {"the certificate in use", [](ResourceLoader& l) { l.network().usingSslClientCertificateDigest(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.use);
        int runs = 0;
        network_setup::defer([&] { ++runs; });
        {
            test::ShellActor actor;
            ActorContextScope scope = actor.context().enter();
            actor.context().setup();
            EXPECT_EQ(runs, 0) << "made with the loader";
            c.run(actor.context().resourceLoader());
            actor.context().dispose();
        }
        EXPECT_EQ(runs, c.setsUp ? 1 : 0);
        network_setup::ensure(); // none left for the next case
    }
}

} // namespace
} // namespace jex
