// The actor registry and message routing: delivery by address, list, predicate and to every
// actor, service and port ids, starting actors on their looper, failed starts and shut-down.

#include "actor_support.h"
#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/looper_manager.h>

#include <jex/threading/thread_looper.h>

#include <QTemporaryDir>

#include <algorithm>
#include <future>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

constexpr std::uint32_t kMsg = 0x200;

symbol_t sym(const char16_t* text) {
    return symbol_t::fromString(string_t(text));
}

// Reaches the registry functions that only actors and the main window call.
struct RegistryAccess : ActorManager {
    static void registerAdditional(ActorManager& m, const ActorAddress& a) {
        (m.*&RegistryAccess::registerAdditionalActor)(a);
    }
};

class ActorManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        manager().broadcast(ActorAddress(), Parcel(Actor::PH_Actor_Stop));
        EXPECT_TRUE(pumpUntil([] { return manager().count() == 0; }));
        mLooper->send([] {});
    }

    static ActorManager& manager() { return ContextWorld::app().actorManager(); }

    struct Probe {
        std::shared_ptr<ProbeActor> actor;
        std::shared_ptr<Journal> journal;
        ActorAddress address() const { return actor->address(); }
    };
    // A started probe on the worker looper; the test keeps a share only while it runs.
    Probe startProbe(const ActorAddress& group = ActorAddress()) {
        Probe p{nullptr, std::make_shared<Journal>()};
        p.actor = std::make_shared<ProbeActor>(*mLooper, p.journal, group);
        manager().startActor(p.actor);
        EXPECT_TRUE(p.journal->waitForCount("started", 1));
        return p;
    }
    // Everything posted so far to worker actors has been handled.
    void drain() { mLooper->send([] {}); }

    std::unique_ptr<ThreadLooper> mLooper = std::make_unique<ThreadLooper>();
};

TEST_F(ActorManagerTest, UnicastReachesOnlyRegisteredActors) {
    Probe a = startProbe();
    Probe gone = startProbe();
    const ActorAddress goneAddress = gone.address();
    gone.actor.reset();
    ASSERT_TRUE(manager().unicast(ActorAddress(), goneAddress, Parcel(Actor::PH_Actor_Stop)));
    ASSERT_TRUE(gone.journal->waitForCount("destroyed", 1));

    EXPECT_TRUE(manager().unicast(goneAddress, a.address(), message(kMsg, 1)));
    EXPECT_FALSE(manager().unicast(a.address(), ActorAddress(), message(kMsg, 2)));
    EXPECT_FALSE(manager().unicast(a.address(), ActorAddress::create(), message(kMsg, 3)));
    EXPECT_FALSE(manager().unicast(a.address(), goneAddress, message(kMsg, 4)));
    drain();
    const auto received = a.journal->of("message");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].value, 1);
    // The sender need not be registered.
    EXPECT_EQ(received[0].sender, goneAddress);
}

TEST_F(ActorManagerTest, MulticastCopiesTheParcelPerReceiverFound) {
    Probe a = startProbe();
    Probe b = startProbe();
    const Parcel parcel = message(kMsg, 5);
    EXPECT_EQ(manager().multicast(a.address(), {a.address(), ActorAddress::create(), b.address(), a.address()}, parcel),
              3u);
    EXPECT_EQ(parcel.count(), 1u);
    EXPECT_EQ(manager().multicast(a.address(), std::vector<ActorAddress>{}, parcel), 0u);
    drain();
    EXPECT_EQ(a.journal->values("message"), (std::vector<std::int64_t>{5, 5}));
    EXPECT_EQ(b.journal->values("message"), (std::vector<std::int64_t>{5}));
}

TEST_F(ActorManagerTest, BroadcastAndPredicateSelectTheirReceivers) {
    Probe head = startProbe();
    Probe member = startProbe(head.address());
    Probe other = startProbe();
    EXPECT_EQ(member.actor->group(), head.address());
    EXPECT_EQ(other.actor->group(), other.address());

    // The sender is among the receivers of a broadcast.
    EXPECT_EQ(manager().broadcast(head.address(), message(kMsg, 1)), 3u);
    const ActorAddress group = head.address();
    EXPECT_EQ(manager().multicast(
                  other.address(),
                  [&group](const std::shared_ptr<const Actor>& actor) { return actor->group() == group; },
                  message(kMsg, 2)),
              2u);
    EXPECT_EQ(manager().multicast(other.address(), ActorManager::ActorPredicate(), message(kMsg, 3)), 3u);
    drain();
    EXPECT_EQ(head.journal->values("message"), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(member.journal->values("message"), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(other.journal->values("message"), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(head.journal->of("message")[0].sender, head.address());
}

TEST_F(ActorManagerTest, PostMessageDeliversTheNamedBytes) {
    Probe a = startProbe();
    std::promise<ActorManager::ContextMessage> received;
    a.actor->inspect = [&received](Parcel& p) {
        if (p.header() == Actor::PH_RT_OnContextMessage)
            received.set_value(p.read<ActorManager::ContextMessage>());
    };
    ActorManager::ContextMessage map;
    map.emplace(sym(u"name"), binary_t::fromString(string_t(u"value")));
    EXPECT_EQ(manager().postMessage(ActorAddress(), {a.address(), ActorAddress::create()}, std::move(map)), 1u);
    auto future = received.get_future();
    ASSERT_EQ(future.wait_for(kWaitLimit), std::future_status::ready);
    const auto got = future.get();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got.at(sym(u"name")).str(), string_t(u"value"));
}

TEST_F(ActorManagerTest, ServiceIdsAreUniquePairs) {
    Probe a = startProbe();
    Probe b = startProbe();
    Probe c = startProbe();
    struct Step {
        const char* what;
        ActorAddress address;
        const char16_t* service;
        const char16_t* port;
        bool accepted;
    };
    const std::vector<Step> steps = {
        {"first pair", a.address(), u"Quillon.core", u"message", true},
        {"same pair again on the same actor", a.address(), u"Quillon.core", u"message", false},
        {"pair held by another actor, other case", b.address(), u"quillon.CORE", u"MESSAGE", false},
        {"same service, other port", b.address(), u"Quillon.core", u"events", true},
        {"new pair replaces the earlier one", a.address(), u"Other", u"p", true},
        {"the freed pair", c.address(), u"Quillon.core", u"message", true},
        {"unregistered actor", ActorAddress::create(), u"Free", u"p", false},
    };
    for (const Step& s : steps)
        EXPECT_EQ(manager().setServiceId(s.address, sym(s.service), sym(s.port)), s.accepted) << s.what;

    EXPECT_EQ(manager().getServiceId(a.address()), std::make_pair(sym(u"Other"), sym(u"p")));
    const auto unknown = manager().getServiceId(ActorAddress::create());
    EXPECT_TRUE(unknown.first.empty());
    EXPECT_TRUE(unknown.second.empty());

    auto sorted = [](std::vector<ActorAddress> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(manager().findActorsFromServiceId(sym(u"quillon.core"), sym(u"*"))),
              sorted({b.address(), c.address()}));
    EXPECT_EQ(manager().findActorsFromServiceId(sym(u"Quillon.core"), sym(u"events")),
              std::vector<ActorAddress>{b.address()});
    EXPECT_TRUE(manager().findActorsFromServiceId(sym(u"Quillon.core"), sym(u"none")).empty());

    Probe plain = startProbe();
    EXPECT_EQ(manager().findActorsFromServiceId(symbol_t(), sym(u"*")), std::vector<ActorAddress>{plain.address()});
    EXPECT_EQ(sorted(manager().getAllActors()), sorted({a.address(), b.address(), c.address(), plain.address()}));
    EXPECT_EQ(manager().count(), 4u);
}

TEST_F(ActorManagerTest, FindSameThreadActorOnlyOnTheActorsThread) {
    Probe a = startProbe();
    EXPECT_EQ(manager().findSameThreadActor(a.address()), nullptr);
    std::shared_ptr<Actor> found;
    std::shared_ptr<Actor> unknown;
    mLooper->send([&] {
        found = manager().findSameThreadActor(a.address());
        unknown = manager().findSameThreadActor(ActorAddress::create());
    });
    EXPECT_EQ(found.get(), a.actor.get());
    EXPECT_EQ(unknown, nullptr);
}

TEST_F(ActorManagerTest, StartRunsAtOnceOnTheActorsOwnThreadAndLaterElsewhere) {
    auto journal = std::make_shared<Journal>();
    auto local = std::make_shared<ProbeActor>(AppContext::mainLooper(), journal);
    manager().startActor(local);
    // Started before the call returned.
    EXPECT_EQ(journal->count("started"), 1u);

    // A thread without a looper of its own may start an actor too.
    auto remoteJournal = std::make_shared<Journal>();
    std::thread creator([this, remoteJournal] {
        manager().startActor(std::make_shared<ProbeActor>(*mLooper, remoteJournal));
    });
    creator.join();
    ASSERT_TRUE(remoteJournal->waitForCount("started", 1));
    EXPECT_EQ(remoteJournal->of("started")[0].thread, mLooper->thread_id());
}

TEST_F(ActorManagerTest, ScriptActorMadeOnTheCallersLooperHasStartedOnReturn) {
    // Its login fails (no such start file): the failure is reported before the call returns,
    // and the actor ends.
    LogRecorder log;
    QTemporaryDir dir;
    Actor::InitParams params(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.jex"))));
    params.classLibraries.emplace();
    const ActorAddress address =
        manager().makeConsoleActor(ActorAddress(), LooperManager::queryMainLooper(), std::move(params));
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception[")).size(), 1u);
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("Actor : started")).size(), 1u);
    ASSERT_TRUE(pumpUntil([] { return manager().count() == 0; }));
    EXPECT_FALSE(manager().unicast(ActorAddress(), address, message(kMsg, 1)));
}

TEST_F(ActorManagerTest, FailedStartIsReportedAndEndsTheActor) {
    LogRecorder log;
    auto journal = std::make_shared<Journal>();
    auto actor = std::make_shared<ProbeActor>(AppContext::mainLooper(), journal);
    actor->onStartingHook = [](ProbeActor&) {
        throw exceptions::SYS::Internal_NotImplemented(string_t(u"start refused"));
    };
    const ActorAddress address = actor->address();
    manager().startActor(actor);
    actor.reset();

    const auto reported = log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception["));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("start refused"))) << reported[0].toStdString();
    ASSERT_TRUE(pumpUntil([&journal] { return journal->count("destroyed") == 1; }));
    EXPECT_EQ(journal->count("started"), 0u);
    EXPECT_EQ(journal->count("finishing"), 1u);
    EXPECT_FALSE(manager().unicast(ActorAddress(), address, message(kMsg, 1)));
}

TEST_F(ActorManagerTest, QuitOfAGroupHeadStopsTheGroupAndOfAMemberItself) {
    Probe head = startProbe();
    Probe first = startProbe(head.address());
    Probe second = startProbe(head.address());
    Probe other = startProbe();

    first.actor->context().quit();
    first.actor.reset();
    ASSERT_TRUE(first.journal->waitForCount("destroyed", 1));
    EXPECT_EQ(head.journal->count("stopping"), 0u);
    EXPECT_EQ(second.journal->count("stopping"), 0u);

    head.actor->context().quit();
    head.actor.reset();
    second.actor.reset();
    ASSERT_TRUE(head.journal->waitForCount("destroyed", 1));
    ASSERT_TRUE(second.journal->waitForCount("destroyed", 1));
    EXPECT_EQ(other.journal->count("stopping"), 0u);
    EXPECT_EQ(manager().getAllActors(), std::vector<ActorAddress>{other.address()});
}

// Counts the shut-down's progress lines and lets a finishing actor go after the second.
class ShutdownProgress final : public ILogger {
public:
    bool isWritable(LogLevel, LogType type) const override { return type == LogType::Runtime; }
    void write(std::chrono::steady_clock::time_point, LogLevel, LogType, const QString& text,
               const std::vector<void*>*) override {
        if (text.contains(QStringLiteral("ActorManager : shutting down (rest 1)")) && ++mSeen == 2)
            mSecondPass.set_value();
    }
    void flush() override {}
    bool canOutputCriticalLog() const override { return false; }

    std::shared_future<void> secondPass() { return mSecondPass.get_future().share(); }

private:
    int mSeen = 0;
    std::promise<void> mSecondPass;
};

TEST_F(ActorManagerTest, ShutdownRepeatsUntilTheLastActorHasLeft) {
    {
        // Nothing registered: one pass, no progress line.
        LogRecorder log;
        manager().shutdown();
        EXPECT_TRUE(log.find(LogLevel::Verbose, LogType::Runtime, QStringLiteral("shutting down")).empty());
    }
    LogRecorder log;
    ShutdownProgress progress;
    ScopedSink sink(&progress);
    std::shared_future<void> secondPass = progress.secondPass();
    Probe slow = startProbe();
    slow.actor->onFinishingHook = [secondPass](ProbeActor&) { secondPass.wait(); };
    slow.actor.reset();

    manager().shutdown();
    EXPECT_EQ(manager().count(), 0u);
    EXPECT_EQ(slow.journal->count("stopping"), 1u);
    EXPECT_EQ(slow.journal->count("destroyed"), 1u);
    EXPECT_GE(log.find(LogLevel::Verbose, LogType::Runtime, QStringLiteral("ActorManager : shutting down (rest 1)"))
                  .size(),
              2u);
}

TEST_F(ActorManagerTest, BrokenInvariantsAreFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Probe a = startProbe();
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* assertion;
    };
    const ActorAddress address = a.address();
    const std::vector<Case> cases = {
        {"wildcard service id", [address] { manager().setServiceId(address, sym(u"*"), sym(u"p")); },
         "serviceId != wildcard\\(\\)"},
        {"empty port id", [address] { manager().setServiceId(address, sym(u"s"), symbol_t()); }, "!portId.empty\\(\\)"},
        {"additional actor twice",
         [] {
             const ActorAddress tab = ActorAddress::create();
             RegistryAccess::registerAdditional(manager(), tab);
             RegistryAccess::registerAdditional(manager(), tab);
         },
         "mAdditionalActors.find\\(addr\\) == mAdditionalActors.end\\(\\)"},
        {"window actor without its tab", [] { manager().makeWindowActor(ActorAddress(), nullptr, {}); },
         "assert\\(initialBaseWidget\\)"},
        {"shut-down off the main thread", [] { std::thread([] { manager().shutdown(); }).join(); },
         "AppContext::isMainThread\\(\\)"},
    };
    for (const Case& c : cases) {
        EXPECT_DEATH(
            {
                routeFatalLogToStderr();
                c.run();
            },
            c.assertion)
            << c.what;
    }
}

} // namespace
} // namespace jex::test
