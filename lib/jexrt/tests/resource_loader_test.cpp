// The loader's dispatch: what it refuses and the line it logs for it, which of several
// imported archives serves a path, the activity it shows on the actor's shell, what it
// reports to the debugger's network log, and whether the machine is online.

#include "context_support.h"
#include "loopback_http_server.h"
#include "support/log_capture.h"
#include "support/refusing_port.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/network_connectivity.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/archive/archive.h>
#include <jex/archive/entry.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <optional>

namespace jex {
namespace {

using test::ContextWorld;
using test::HttpAnswer;
using test::HttpExchange;
using test::LogRecorder;
using test::LoopbackHttpServer;
using test::ShellActor;

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class ResourceLoaderDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        mScope.emplace(mActor.context().enter());
        mActor.context().setup();
    }
    void TearDown() override {
        mActor.context().dispose();
        mScope.reset();
    }
    ResourceLoader& loader() { return mActor.context().resourceLoader(); }

    ShellActor mActor;
    std::optional<ActorContextScope> mScope;
};

TEST_F(ResourceLoaderDispatch, RefusedUrlsFailWithInvalidUrlAndTheirLogLine) {
    struct Case {
        const char* url;
        const char* line;
        const char* hidden;
    };
    const Case cases[] = {
        {"ftp://user:s3cret@example.com/a.jex", "failed :: unknown scheme - ftp://example.com/a.jex", "s3cret"},
        {"mailto:someone@example.com", "failed :: unknown scheme - mailto:someone@example.com", nullptr},
        {"assets://host/a.jex", "failed :: host must be empty", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        LogRecorder log;
        try {
            loader().load(QUrl(QString::fromUtf8(c.url)), loader::Verb::Get);
            ADD_FAILURE() << "loaded";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_ResourceLoading_InvalidUrl(e)) << e.what();
        }
        const QStringList lines = log.texts().filter(QStringLiteral("Load : ["));
        ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.front().contains(QStringLiteral("]failed :: ")));
        EXPECT_TRUE(lines.front().endsWith(QString::fromUtf8(c.line))) << lines.front().toStdString();
        if (c.hidden) {
            EXPECT_FALSE(log.texts().join(QLatin1Char('\n')).contains(QString::fromUtf8(c.hidden)));
        }
    }
}

std::shared_ptr<archive::Archive> archiveHolding(const char16_t* path, const char* body) {
    auto made = archive::Archive::create(string_t());
    made->addEntry(archive::Entry::create(VirtualPath(string_t(path)), binary_t(QByteArray(body))));
    return made;
}

TEST(ResourceLoaderArchivePrecedence, TheMostRecentlyRegisteredArchiveHoldingThePathServesIt) {
    struct Case {
        std::vector<bool> outerFirst; // per registration: the archive at /a, else the one at /a/b
        const char* body;
    };
    // The archive at /a holds /b/x.jex and the one at /a/b holds /x.jex: both hold /a/b/x.jex.
    const Case cases[] = {{{true, false}, "from /a/b"}, {{false, true}, "from /a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ShellActor actor;
        ActorContextScope scope(actor.context().enter());
        actor.context().setup();
        ResourceLoader& loader = actor.context().resourceLoader();
        LoopbackHttpServer server;
        const HostLocator locator(server.url());
        for (const bool outer : c.outerFirst) {
            loader.registerArchive(locator, VirtualPath(string_t(outer ? u"/a" : u"/a/b")),
                                   outer ? archiveHolding(u"/b/x.jex", "from /a")
                                         : archiveHolding(u"/x.jex", "from /a/b"));
        }

        const loader::Response served = loader.load(server.url(QStringLiteral("/a/b/x.jex")), loader::Verb::Get);
        EXPECT_EQ(served.statusCode(), 200);
        EXPECT_EQ(QByteArray(served.body()), QByteArray(c.body));
        // An entry the winning archive lacks is missing, even if another archive holds it.
        EXPECT_EQ(loader.load(server.url(QStringLiteral("/a/b/none.jex")), loader::Verb::Get).statusCode(), 404);
        EXPECT_TRUE(server.received.empty()) << "the network was asked";
        EXPECT_EQ(loader.getLastAccessUrl(locator), server.url(QStringLiteral("/a/b/none.jex")));

        struct Refused {
            const char* suffix;
            bool (*is)(const jex_exception&);
        };
        const Refused refused[] = {{"?v=1", exceptions::SYS::is_ResourceLoading_QueryIsNotAllowed},
                                   {"#f", exceptions::SYS::is_ResourceLoading_FragmentIsNotAllowed},
                                   {"?v=1#f", exceptions::SYS::is_ResourceLoading_FragmentIsNotAllowed}};
        for (const Refused& r : refused) {
            try {
                loader.load(QUrl(server.url(QStringLiteral("/a/b/x.jex")).toString() + QString::fromUtf8(r.suffix)),
                            loader::Verb::Get);
                ADD_FAILURE() << r.suffix << " loaded";
            } catch (const jex_exception& e) {
                EXPECT_TRUE(r.is(e)) << r.suffix << ": " << e.what();
            }
        }
        actor.context().dispose();
    }
}

// A FIFO, a device or an endless file must neither block the load nor fill the memory.
TEST_F(ResourceLoaderDispatch, OnlyRegularFilesAreReadAndNoBodyPassesTheSizeLimit) {
    ASSERT_TRUE(mActor.context().property().set(ContextProperty::Level::PerActorDefault,
                                                qname_t::fromString(string_t(u"app.settings.max_load_size")),
                                                Primitive::Integer(1000)));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto fileOf = [&](const char* name, int size) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        return QUrl::fromLocalFile(file.fileName());
    };
    LoopbackHttpServer server([](const HttpExchange& exchange) {
        HttpAnswer answer;
        answer.body = QByteArray(exchange.target == "/large" ? 1001 : 1000, 'x');
        return answer;
    });
    auto refused = [&](const QUrl& url) {
        try {
            loader().load(url, loader::Verb::Get);
        } catch (const jex_exception& e) {
            return exceptions::SYS::is_ResourceLoading_RequestFailed(e) &&
                   QString::fromStdString(e.what()).contains(QStringLiteral("limit of 1000 bytes"));
        }
        return false;
    };
    EXPECT_EQ(loader().load(fileOf("fits", 1000), loader::Verb::Get).body().size(), 1000u);
    EXPECT_TRUE(refused(fileOf("large", 1001)));
    EXPECT_EQ(loader().load(server.url(QStringLiteral("/fits")), loader::Verb::Get).body().size(), 1000u);
    EXPECT_TRUE(refused(server.url(QStringLiteral("/large"))));

    EXPECT_EQ(loader().load(QUrl::fromLocalFile(QStringLiteral("/dev/zero")), loader::Verb::Get).statusCode(), 403);
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Should the load wait for a writer, one comes after a while, so the test fails instead of hanging.
    std::promise<void> loaded;
    std::thread writer([&fifo, done = loaded.get_future()] {
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::timeout)
            ::close(::open(fifo.constData(), O_WRONLY | O_NONBLOCK));
    });
    const int status = loader().load(QUrl::fromLocalFile(QFile::decodeName(fifo)), loader::Verb::Get).statusCode();
    loaded.set_value();
    writer.join();
    EXPECT_EQ(status, 403);
}

// A limit above what one body in memory can hold is that much: a larger resource gets the
// limit's words at once, not a failure to find the memory once 2 GiB were read.
TEST_F(ResourceLoaderDispatch, ALimitAboveWhatMemoryHoldsStopsWhereMemoryWouldFail) {
    ASSERT_TRUE(mActor.context().property().set(ContextProperty::Level::PerActorDefault,
                                                qname_t::fromString(string_t(u"app.settings.max_load_size")),
                                                Primitive::Integer(std::int64_t(8) << 30)));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("large.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sparse: its size costs no disk.
    ASSERT_TRUE(file.resize(loader::kMostBodyInMemory + 1));
    file.close();
    try {
        loader().load(QUrl::fromLocalFile(file.fileName()), loader::Verb::Get);
        ADD_FAILURE() << "loaded";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ResourceLoading_RequestFailed(e)) << e.what();
        EXPECT_EQ(open_failure::words(e).toStdString(),
                  "it is larger than the limit of 2147483622 bytes, the most a body held in memory can hold");
    }
}

TEST_F(ResourceLoaderDispatch, TheShellShowsReceivingWhileAResponseIsAwaitedAndIdleAfterEveryLoad) {
    Shell& shell = mActor.shell();
    std::vector<ContextStatus> seen;
    LoopbackHttpServer server([&](const HttpExchange&) {
        seen.push_back(shell.status());
        return HttpAnswer();
    });
    ASSERT_EQ(loader().load(server.url(QStringLiteral("/a")), loader::Verb::Get).statusCode(), 200);
    EXPECT_EQ(seen, std::vector<ContextStatus>{ContextStatus::NetworkDown});
    EXPECT_EQ(shell.status(), ContextStatus::Idle);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("f.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("f");
    file.close();
    loader().registerArchive(HostLocator(server.url()), VirtualPath(string_t(u"/app.vesk")),
                             archiveHolding(u"/e.jex", "e"));
    const QUrl loaded[] = {QUrl::fromLocalFile(file.fileName()),
                           QUrl::fromLocalFile(dir.filePath(QStringLiteral("none"))),
                           server.url(QStringLiteral("/app.vesk/e.jex"))};
    for (const QUrl& url : loaded) {
        loader().load(url, loader::Verb::Get);
        EXPECT_EQ(shell.status(), ContextStatus::Idle) << url.toString().toStdString();
    }
    const test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const QUrl refused[] = {QUrl(QStringLiteral("ftp://example.com/a")), QUrl(QStringLiteral("assets://host/a")),
                            QUrl(QStringLiteral("http://127.0.0.1:%1/refused").arg(refusing.port()))};
    for (const QUrl& url : refused) {
        EXPECT_THROW(loader().load(url, loader::Verb::Get), jex_exception);
        EXPECT_EQ(shell.status(), ContextStatus::Idle) << url.toString().toStdString();
    }
}

// Records what the loader reports to the debugger of a debugged actor.
class RecordingDebugInterface : public DebugInterface {
public:
    using DebugInterface::DebugInterface;

    void postRequestLog(const loader::Request& request) override { requests.push_back(request); }
    void postUpdateRequestLog(const loader::Request& request) override { sent.push_back(request); }
    void postResponseLog(const loader::Response& response) override {
        responses.emplace_back(int(response.statusCode()), response.request().url());
    }

    std::vector<loader::Request> requests;
    std::vector<loader::Request> sent;
    std::vector<std::pair<int, QUrl>> responses;
};

class ResourceLoaderDebugLog : public ::testing::Test {
protected:
    ResourceLoaderDebugLog()
        : mSaved(ActorServiceRegistry::exchange(ActorServiceKind::DebugInterface, [](ActorContext& context) {
              return std::make_unique<RecordingDebugInterface>(context);
          })) {
        mScope.emplace(mActor.context().enter());
        mActor.context().setup();
    }
    ~ResourceLoaderDebugLog() override {
        mActor.context().dispose();
        mScope.reset();
        ActorServiceRegistry::exchange(ActorServiceKind::DebugInterface, mSaved);
        ResourceLoader::SetupInternalProxySettings(QUrl());
    }

    ResourceLoader& loader() { return mActor.context().resourceLoader(); }
    RecordingDebugInterface& debugLog() {
        return dynamic_cast<RecordingDebugInterface&>(mActor.context().debugInterface());
    }

    ActorServiceRegistry::Factory mSaved;
    ShellActor mActor{ContextOptions::DebuggingEnabled};
    std::optional<ActorContextScope> mScope;
};

TEST_F(ResourceLoaderDebugLog, EachRequestTheWireFormAndEachResponseAreLoggedOnce) {
    LoopbackHttpServer server;
    loader::Request post(server.url(QStringLiteral("/p")));
    post.setVerb(loader::Verb::Post);
    post.setCacheMode(loader::CacheControl::Cache);
    post.addParam(symbol_t(string_t(u"a")), binary_t(QByteArray("x y")));
    ASSERT_EQ(loader().load(std::move(post)).statusCode(), 200);

    RecordingDebugInterface& log = debugLog();
    ASSERT_EQ(log.requests.size(), 1u);
    EXPECT_EQ(log.requests[0].url(), server.url(QStringLiteral("/p")));
    EXPECT_EQ(log.requests[0].cacheMode(), loader::CacheControl::NoCache);
    EXPECT_TRUE(log.requests[0].body()->isEmpty());
    ASSERT_EQ(log.sent.size(), 1u);
    EXPECT_EQ(*log.sent[0].body(), QByteArray("a=x%20y"));
    ASSERT_TRUE(log.sent[0].hasHeader(symbol_t(string_t(u"User-Agent"))));
    EXPECT_EQ(QByteArray(log.sent[0].getHeader(symbol_t(string_t(u"Pragma")))), QByteArray("no-cache"));
    EXPECT_EQ(log.responses, (std::vector<std::pair<int, QUrl>>{{200, server.url(QStringLiteral("/p"))}}));

    const QUrl missing = QUrl::fromLocalFile(QStringLiteral("/nowhere/missing.txt"));
    EXPECT_EQ(loader().load(missing, loader::Verb::Get).statusCode(), 404);
    EXPECT_EQ(log.requests.size(), 2u);
    EXPECT_EQ(log.sent.size(), 1u);
    ASSERT_EQ(log.responses.size(), 2u);
    EXPECT_EQ(log.responses[1], std::make_pair(404, missing));
}

TEST_F(ResourceLoaderDebugLog, AResponseThroughTheInternalWebServerIsLoggedOnce) {
    LoopbackHttpServer internal;
    LoopbackHttpServer origin;
    ResourceLoader::SetupInternalProxySettings(internal.url());
    ASSERT_EQ(loader().load(origin.url(QStringLiteral("/a")), loader::Verb::Get).statusCode(), 200);
    EXPECT_EQ(internal.received.size(), 1u);
    RecordingDebugInterface& log = debugLog();
    EXPECT_EQ(log.requests.size(), 1u);
    EXPECT_EQ(log.sent.size(), 1u);
    EXPECT_EQ(log.responses.size(), 1u);
}

// A GET through the internal web server is as asynchronous as any: its future comes at once
// while the server holds its answer. One whose server does not run (its port refuses) goes
// straight to its host, asynchronously as well, and so does a load that waits for it.
TEST_F(ResourceLoaderDebugLog, AGetThroughTheInternalWebServerIsAsynchronousWhetherTheServerRunsOrNot) {
    LoopbackHttpServer origin;
    {
        LoopbackHttpServer internal([](const HttpExchange&) { return HttpAnswer{200, {}, {}, 0, true}; });
        ResourceLoader::SetupInternalProxySettings(internal.url());
        loader::Future held = loader().loadAsync(origin.url(QStringLiteral("/a")), loader::Verb::Get);
        ASSERT_TRUE(held.isAsync());
        EXPECT_FALSE(held.update());
        QElapsedTimer clock;
        clock.start();
        while (internal.held.empty() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(internal.held.size(), 1u) << "the request reached the internal server";
        EXPECT_FALSE(held.update()) << "its answer is held";
        EXPECT_TRUE(origin.received.empty());
    }
    jex::test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    ResourceLoader::SetupInternalProxySettings(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(refusing.port())));
    loader::Future straight = loader().loadAsync(origin.url(QStringLiteral("/b")), loader::Verb::Get);
    ASSERT_TRUE(straight.isAsync());
    QElapsedTimer clock;
    clock.start();
    while (!straight.update() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(straight.get({}).statusCode(), 200);
    EXPECT_EQ(loader().load(origin.url(QStringLiteral("/c")), loader::Verb::Get).statusCode(), 200);
    ASSERT_EQ(origin.received.size(), 2u);
    EXPECT_EQ(origin.received[0].target, "/b");
    EXPECT_EQ(origin.received[1].target, "/c");
}

TEST(ResourceLoaderDebugLogOff, AnActorThatIsNotDebuggedReportsNothing) {
    const ActorServiceRegistry::Factory saved =
        ActorServiceRegistry::exchange(ActorServiceKind::DebugInterface, [](ActorContext& context) {
            return std::make_unique<RecordingDebugInterface>(context);
        });
    {
        ShellActor actor;
        ActorContextScope scope(actor.context().enter());
        actor.context().setup();
        LoopbackHttpServer server;
        EXPECT_EQ(actor.context().resourceLoader().load(server.url(), loader::Verb::Get).statusCode(), 200);
        auto& log = dynamic_cast<RecordingDebugInterface&>(actor.context().debugInterface());
        EXPECT_TRUE(log.requests.empty() && log.sent.empty() && log.responses.empty());
        actor.context().dispose();
    }
    ActorServiceRegistry::exchange(ActorServiceKind::DebugInterface, saved);
}

TEST(NetworkConnectivity, OnlyAnInterfaceThatIsUpRunningAddressedAndNotLoopbackCounts) {
    using F = QNetworkInterface;
    struct Case {
        F::InterfaceFlags flags;
        bool hasAddress;
        bool counts;
    };
    const Case cases[] = {
        {F::IsUp | F::IsRunning, true, true},
        {F::IsUp | F::IsRunning | F::CanBroadcast | F::CanMulticast, true, true},
        {F::IsUp | F::IsRunning | F::IsPointToPoint, true, true},
        {F::IsUp | F::IsRunning | F::IsLoopBack, true, false},
        {F::IsUp | F::IsRunning, false, false},
        {F::IsUp, true, false},
        {F::IsRunning, true, false},
        {{}, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(givesConnectivity(c.flags, c.hasAddress), c.counts) << int(c.flags);
    for (const QNetworkInterface& netInterface : QNetworkInterface::allInterfaces()) {
        if (netInterface.type() == QNetworkInterface::Loopback) {
            EXPECT_FALSE(givesConnectivity(netInterface.flags(), !netInterface.addressEntries().isEmpty()));
        }
    }
}

TEST_F(ResourceLoaderDispatch, TheLoaderIsOnlineWhenSomeInterfaceGivesConnectivity) {
    bool expected = false;
    for (const QNetworkInterface& netInterface : QNetworkInterface::allInterfaces())
        expected = expected || givesConnectivity(netInterface.flags(), !netInterface.addressEntries().isEmpty());
    EXPECT_EQ(loader().isAccessible(), expected);
}

} // namespace
} // namespace jex
