// The actor mailbox and life cycle: due times, coalescing, busy actors, the built-in control
// messages and the stop paths, on real thread loopers.

#include "actor_support.h"
#include "support/fatal_log.h"

#include <jexrt/runtime/object_manager.h>

#include <jex/threading/thread_looper.h>

#include <QEventLoop>

#include <future>
#include <stdexcept>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

constexpr std::uint32_t kMsg = 0x100;

class AbstractActorTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Every actor a test started leaves the registry before the next test.
        manager().broadcast(ActorAddress(), Parcel(Actor::PH_Actor_Stop));
        EXPECT_TRUE(pumpUntil([this] { return manager().count() == 0; }));
        // The worker's queue is drained before the looper (and its thread) goes.
        mLooper->send([] {});
    }

    static ActorManager& manager() { return ContextWorld::app().actorManager(); }

    // A probe on the worker looper, registered and started there.
    std::shared_ptr<ProbeActor> startProbe(const ProbeActor::Hook& onStarting = {}) {
        auto actor = std::make_shared<ProbeActor>(*mLooper, mJournal);
        actor->onStartingHook = onStarting;
        manager().startActor(actor);
        EXPECT_TRUE(mJournal->waitForCount("started", 1));
        return actor;
    }

    // Stops the actor and waits until it has been destroyed.
    void stopAndWait(const ActorAddress& address) {
        manager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
        ASSERT_TRUE(mJournal->waitForCount("destroyed", 1));
    }

    std::unique_ptr<ThreadLooper> mLooper = std::make_unique<ThreadLooper>();
    std::shared_ptr<Journal> mJournal = std::make_shared<Journal>();
};

TEST_F(AbstractActorTest, HooksRunInOrderOnTheLooperWithTheContextWhereDue) {
    auto actor = startProbe();
    const ActorAddress address = actor->address();
    actor->post(ActorAddress(), message(kMsg, 7), 0);
    ASSERT_TRUE(mJournal->waitForCount("message", 1));
    actor.reset();
    stopAndWait(address);

    const std::thread::id worker = mLooper->thread_id();
    struct Expected {
        const char* hook;
        ActorState state;
        bool inContext;
    };
    const std::vector<Expected> expected = {
        {"initializing", ActorState::Initializing, false}, {"starting", ActorState::Starting, true},
        {"started", ActorState::Running, true},            {"message", ActorState::Running, true},
        {"stopping", ActorState::Running, false},          {"finishing", ActorState::Finishing, true},
        {"destroyed", ActorState::Initializing, false},
    };
    const auto entries = mJournal->entries();
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].hook);
        EXPECT_EQ(entries[i].hook, expected[i].hook);
        if (entries[i].hook == "destroyed" || entries[i].hook == "stopping")
            continue;
        EXPECT_EQ(entries[i].state, expected[i].state);
        EXPECT_EQ(entries[i].thread, worker);
        EXPECT_EQ(entries[i].contextEntries > 0, expected[i].inContext);
    }
    // The stop request was handled on the requesting thread, inside the actor's context there.
    const auto stopping = mJournal->of("stopping");
    EXPECT_EQ(stopping[0].thread, std::this_thread::get_id());
    EXPECT_GT(stopping[0].contextEntries, 0u);
    EXPECT_EQ(manager().count(), 0u);
}

TEST_F(AbstractActorTest, DelayedMessageIsOvertakenByImmediateOnesAndWaitsItsTime) {
    auto actor = startProbe();
    const auto posted = std::chrono::steady_clock::now();
    actor->post(ActorAddress(), message(kMsg, 1), 50);
    actor->post(ActorAddress(), message(kMsg, 2), 0);
    actor->post(ActorAddress(), message(kMsg, 3), -5);
    ASSERT_TRUE(mJournal->waitForCount("message", 3));

    EXPECT_EQ(mJournal->values("message"), (std::vector<std::int64_t>{2, 3, 1}));
    const auto delayed = mJournal->of("message")[2];
    EXPECT_GE(delayed.time - posted, std::chrono::milliseconds(50));
}

TEST_F(AbstractActorTest, MessagesFromEachThreadKeepTheirOrder) {
    auto actor = startProbe();
    constexpr std::int64_t kPerThread = 300;
    auto sendRun = [&actor](std::int64_t base) {
        for (std::int64_t i = 0; i < kPerThread; ++i)
            actor->post(ActorAddress(), message(kMsg, base + i), 0);
    };
    std::thread a(sendRun, 0);
    std::thread b(sendRun, 10000);
    a.join();
    b.join();
    ASSERT_TRUE(mJournal->waitForCount("message", 2 * kPerThread));

    std::vector<std::int64_t> fromA, fromB;
    for (std::int64_t v : mJournal->values("message"))
        (v < 10000 ? fromA : fromB).push_back(v);
    ASSERT_EQ(fromA.size(), std::size_t(kPerThread));
    ASSERT_EQ(fromB.size(), std::size_t(kPerThread));
    for (std::int64_t i = 0; i < kPerThread; ++i) {
        EXPECT_EQ(fromA[i], i);
        EXPECT_EQ(fromB[i], 10000 + i);
    }
}

TEST_F(AbstractActorTest, NotificationsAndReservationsCoalesce) {
    auto actor = startProbe();
    actor->busy = true;
    const auto posted = std::chrono::steady_clock::now();
    // Headers that keep the first pending one, and headers whose newest replaces the pending one.
    actor->post(ActorAddress(), message(Actor::PH_RT_EventPosted, 1), 0);
    actor->post(ActorAddress(), message(Actor::PH_RT_EventPosted, 2), 0);
    actor->post(ActorAddress(), message(Actor::PH_RT_ReserveReflect, 1), 0);
    actor->post(ActorAddress(), message(Actor::PH_RT_ReserveReflect, 2), 0);
    actor->post(ActorAddress(), message(Actor::PH_RT_ReserveGC, 1), 0);
    actor->post(ActorAddress(), message(Actor::PH_RT_ReserveGC, 2), 40);
    actor->post(ActorAddress(), message(Actor::PH_RT_ReserveSync, 1), 0);
    actor->post(ActorAddress(), message(Actor::PH_RT_ReserveSync, 2), 0);
    actor->post(ActorAddress(), Parcel(Actor::PH_RT_Awaken), 0);
    actor->post(ActorAddress(), message(kMsg, 9), 0);
    actor->busy = false;
    ASSERT_TRUE(mJournal->waitFor([](const std::vector<Journal::Entry>& all) {
        return std::any_of(all.begin(), all.end(),
                           [](const Journal::Entry& e) { return e.header == Actor::PH_RT_ReserveGC; });
    }));
    // Everything due was delivered before the reservation whose time came last; flush the rest.
    mLooper->send([] {});

    struct Delivered {
        std::uint32_t header;
        std::int64_t value;
    };
    std::vector<Delivered> delivered;
    for (const auto& e : mJournal->of("message"))
        delivered.push_back({e.header, e.value});
    const std::vector<Delivered> expected = {
        {Actor::PH_RT_EventPosted, 1}, {Actor::PH_RT_ReserveReflect, 1}, {Actor::PH_RT_ReserveSync, 2},
        {kMsg, 9},                     {Actor::PH_RT_ReserveGC, 2},
    };
    ASSERT_EQ(delivered.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(delivered[i].header, expected[i].header) << i;
        EXPECT_EQ(delivered[i].value, expected[i].value) << i;
    }
    EXPECT_GE(mJournal->of("message").back().time - posted, std::chrono::milliseconds(40));
}

TEST_F(AbstractActorTest, BusyActorHoldsMessagesUntilIdle) {
    auto actor = startProbe();
    actor->busy = true;
    const int pollsBefore = actor->busyPolls;
    actor->post(ActorAddress(), message(kMsg, 1), 0);
    // The wake-up keeps coming back while the actor is busy.
    ASSERT_TRUE(pumpUntil([&] { return actor->busyPolls >= pollsBefore + 5; }));
    EXPECT_EQ(mJournal->count("message"), 0u);

    actor->busy = false;
    ASSERT_TRUE(mJournal->waitForCount("message", 1));
    EXPECT_EQ(mJournal->values("message"), std::vector<std::int64_t>{1});
}

// A call into the actor that waits in a nested event loop on its looper holds delivery back
// without a turn of the looper per wait: the busy test runs once, not once a turn; the call's
// return delivers what came meanwhile.
TEST_F(AbstractActorTest, ACallWaitingInANestedLoopHoldsDeliveryWithoutPolling) {
    auto actor = startProbe();
    std::promise<QEventLoop*> waiting;
    std::future<void> call = mLooper->sendAsync([&] {
        const auto scope = actor->context().enter();
        actor->busy = true;
        QEventLoop loop;
        waiting.set_value(&loop);
        loop.exec();
        actor->busy = false;
    });
    std::future<QEventLoop*> loopFuture = waiting.get_future();
    ASSERT_EQ(loopFuture.wait_for(kWaitLimit), std::future_status::ready);
    QEventLoop* loop = loopFuture.get();
    const int pollsBefore = actor->busyPolls;
    actor->post(ActorAddress(), message(kMsg, 1), 0);
    // Two turns of the nested loop after the delivery task: a wake-up circulating through the
    // looper would have asked the actor again.
    for (int turn = 0; turn < 2; ++turn) {
        std::promise<void> turned;
        mLooper->post([&turned] { turned.set_value(); });
        ASSERT_EQ(turned.get_future().wait_for(kWaitLimit), std::future_status::ready);
    }
    EXPECT_EQ(actor->busyPolls - pollsBefore, 1);
    EXPECT_EQ(mJournal->count("message"), 0u);

    mLooper->post([loop] { loop->quit(); });
    ASSERT_EQ(call.wait_for(kWaitLimit), std::future_status::ready);
    ASSERT_TRUE(mJournal->waitForCount("message", 1));
    EXPECT_EQ(mJournal->values("message"), std::vector<std::int64_t>{1});
}

TEST_F(AbstractActorTest, ABusyActorIsPolledEverLessOften) {
    auto actor = startProbe();
    actor->busy = true;
    const int pollsBefore = actor->busyPolls;
    const auto posted = std::chrono::steady_clock::now();
    actor->post(ActorAddress(), message(kMsg, 1), 0);
    // The pauses between the polls double: 1 + 2 + 4 + 8 + 16 + 32 ms pass before the seventh.
    ASSERT_TRUE(pumpUntil([&] { return actor->busyPolls >= pollsBefore + 7; }));
    EXPECT_GE(std::chrono::steady_clock::now() - posted, std::chrono::milliseconds(63));
    EXPECT_EQ(mJournal->count("message"), 0u);

    actor->busy = false;
    ASSERT_TRUE(mJournal->waitForCount("message", 1));
}

TEST_F(AbstractActorTest, StopIsHandledAtOnceDropsQueuedMessagesAndOnlyOnce) {
    auto actor = startProbe();
    const ActorAddress address = actor->address();
    actor->busy = true;
    actor->post(ActorAddress(), message(kMsg, 1), 0);
    actor->post(ActorAddress(), message(kMsg, 2), 0);
    // The delay of a stop request is ignored: it is handled before `post` returns.
    actor->post(ActorAddress(), Parcel(Actor::PH_Actor_Stop), 10000);
    EXPECT_EQ(mJournal->count("stopping"), 1u);
    EXPECT_TRUE(actor->isFinishing());
    EXPECT_TRUE(actor->finishFlag()->load());
    actor->post(ActorAddress(), Parcel(Actor::PH_Actor_Stop), 0);
    EXPECT_EQ(mJournal->count("stopping"), 1u);

    actor->busy = false;
    actor.reset();
    ASSERT_TRUE(mJournal->waitForCount("destroyed", 1));
    EXPECT_EQ(mJournal->count("message"), 0u);
    EXPECT_EQ(mJournal->count("finishing"), 1u);
    EXPECT_TRUE(manager().findActorsFromServiceId(symbol_t(), symbol_t::fromString(string_t(u"*"))).empty());
    EXPECT_FALSE(manager().unicast(ActorAddress(), address, message(kMsg, 3)));
}

TEST_F(AbstractActorTest, StopWhileStartingCompletesTheStartWithoutStartedHook) {
    std::promise<void> entered;
    std::promise<void> proceed;
    std::shared_future<void> go = proceed.get_future().share();
    auto actor = std::make_shared<ProbeActor>(*mLooper, mJournal);
    actor->onStartingHook = [&entered, go](ProbeActor&) {
        entered.set_value();
        go.wait();
    };
    const ActorAddress address = actor->address();
    manager().startActor(actor);
    actor.reset();
    ASSERT_EQ(entered.get_future().wait_for(kWaitLimit), std::future_status::ready);

    EXPECT_TRUE(manager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop)));
    EXPECT_EQ(mJournal->count("stopping"), 1u);
    proceed.set_value();
    ASSERT_TRUE(mJournal->waitForCount("destroyed", 1));
    EXPECT_EQ(mJournal->count("started"), 0u);
    EXPECT_EQ(mJournal->count("finishing"), 1u);
}

TEST_F(AbstractActorTest, StopBeforeTheStartIsHandledWithoutAContext) {
    // The worker is held so that the posted start waits behind the stop request.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    mLooper->post([released] { released.wait(); });
    auto actor = std::make_shared<ProbeActor>(*mLooper, mJournal);
    const ActorAddress address = actor->address();
    manager().startActor(actor);
    actor.reset();

    EXPECT_TRUE(manager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop)));
    const auto stopping = mJournal->of("stopping");
    ASSERT_EQ(stopping.size(), 1u);
    EXPECT_EQ(stopping[0].state, ActorState::Initializing);
    EXPECT_EQ(stopping[0].contextEntries, 0u);
    release.set_value();

    ASSERT_TRUE(mJournal->waitForCount("destroyed", 1));
    EXPECT_EQ(mJournal->count("starting"), 1u);
    EXPECT_EQ(mJournal->count("started"), 0u);
    EXPECT_EQ(mJournal->count("finishing"), 1u);
}

TEST_F(AbstractActorTest, ActorWhoseStartBrokeOffStillEndsOnStop) {
    auto actor = std::make_shared<ProbeActor>(*mLooper, mJournal);
    actor->onStartingHook = [](ProbeActor&) { throw std::runtime_error("start broke off"); };
    const ActorAddress address = actor->address();
    manager().startActor(actor);
    actor.reset();
    ASSERT_TRUE(mJournal->waitForCount("starting", 1));
    // Messages for it are not delivered, and do not keep its looper busy.
    EXPECT_TRUE(manager().unicast(ActorAddress(), address, message(kMsg, 1)));
    mLooper->send([] {});

    EXPECT_TRUE(manager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop)));
    ASSERT_TRUE(mJournal->waitForCount("destroyed", 1));
    EXPECT_EQ(mJournal->count("message"), 0u);
    EXPECT_EQ(mJournal->count("started"), 0u);
    EXPECT_EQ(mJournal->count("finishing"), 1u);
}

TEST_F(AbstractActorTest, PingIsAnsweredOnlyToKnownSenders) {
    auto a = startProbe();
    auto journalB = std::make_shared<Journal>();
    auto b = std::make_shared<ProbeActor>(*mLooper, journalB);
    manager().startActor(b);
    ASSERT_TRUE(journalB->waitForCount("started", 1));

    EXPECT_TRUE(manager().unicast(ActorAddress::create(), b->address(), Parcel(Actor::PH_Actor_Ping)));
    EXPECT_TRUE(manager().unicast(a->address(), b->address(), Parcel(Actor::PH_Actor_Ping)));
    b->post(ActorAddress(), message(kMsg, 1), 0);
    ASSERT_TRUE(journalB->waitForCount("message", 1));
    ASSERT_TRUE(mJournal->waitForCount("pong", 1));
    mLooper->send([] {});

    const auto pongs = mJournal->of("pong");
    ASSERT_EQ(pongs.size(), 1u);
    EXPECT_EQ(pongs[0].sender, b->address());
    EXPECT_EQ(journalB->count("pong"), 0u);
}

TEST_F(AbstractActorTest, DeliveryAfterTheActorIsGoneDoesNothing) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    mLooper->post([released] { released.wait(); });
    {
        // Never registered nor started: destroyed while its delivery tasks still wait.
        ProbeActor actor(*mLooper, mJournal);
        actor.post(ActorAddress(), message(kMsg, 1), 0);
        actor.post(ActorAddress(), Parcel(Actor::PH_RT_Awaken), 0);
    }
    release.set_value();
    mLooper->send([] {});
    EXPECT_EQ(mJournal->count("message"), 0u);
    EXPECT_EQ(mJournal->count("destroyed"), 1u);
}

TEST(ActorInitParamsTest, StartParametersKeepTheirSourceAndApiVersion) {
    const QUrl url(QStringLiteral("https://example.test/app.jex"));
    const Actor::InitParams plain(url);
    EXPECT_EQ(plain.url, url);
    EXPECT_TRUE(plain.properties.empty());
    EXPECT_FALSE(plain.classLibraries.has_value());

    const Actor::InitParams versioned(url, ApiVersion(4));
    ASSERT_EQ(versioned.properties.size(), 1u);
    EXPECT_EQ(versioned.properties.at(qname_t::fromString(string_t(u"app.compatibility.api_version"))).toInteger(), 4);

    Actor::InitParams fromSource(compiler::common::SourceHolder(url, string_t(u"var a;")));
    EXPECT_TRUE(fromSource.url.isEmpty());
    EXPECT_EQ(fromSource.sourceHolder.url(), url);
    Actor::InitParams moved(std::move(fromSource));
    EXPECT_EQ(moved.sourceHolder.code(), string_t(u"var a;"));
}

TEST_F(AbstractActorTest, StartingTwiceIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            auto actor = std::make_shared<ProbeActor>(AppContext::mainLooper(), mJournal);
            manager().startActor(actor);
            actor->start();
        },
        "assert\\(mState == ActorState::Initializing\\) failed");
}

TEST_F(AbstractActorTest, OrdinaryMessageOffTheLooperThreadIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto actor = startProbe();
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            actor->dispatch(ActorAddress(), message(kMsg, 1));
        },
        "assert\\(std::this_thread::get_id\\(\\) == mLooper.thread_id\\(\\)\\) failed");
}

TEST_F(AbstractActorTest, ASyncReservationKnowsWhetherItIsTheNewestMessage) {
    auto actor = startProbe();
    actor->busy = true;
    struct Step {
        std::uint32_t header;
        std::int32_t delayMs;
        bool newest;
    };
    const std::vector<Step> steps = {
        {Actor::PH_RT_ReserveSync, 0, true},    {Actor::PH_RT_ReserveSync, 0, true},
        {kMsg, 0, false},                       {Actor::PH_RT_ReserveSync, 0, true},
        {Actor::PH_RT_EventPosted, 0, false},   {Actor::PH_RT_ReserveSync, 0, true},
        {Actor::PH_RT_EventPosted, 0, true},    // one is pending already: nothing joins the queue
        {Actor::PH_RT_Awaken, 0, true},         {Actor::PH_RT_ReserveGC, 0, false},
        {Actor::PH_RT_ReserveSync, 30000, false}, {Actor::PH_RT_ReserveSync, 0, true},
    };
    EXPECT_FALSE(actor->syncReservationIsNewest());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        actor->post(ActorAddress(), message(steps[i].header, std::int64_t(i)), steps[i].delayMs);
        EXPECT_EQ(actor->syncReservationIsNewest(), steps[i].newest) << i;
    }
    actor->busy = false;
    ASSERT_TRUE(mJournal->waitFor([](const std::vector<Journal::Entry>& all) {
        return std::any_of(all.begin(), all.end(),
                           [](const Journal::Entry& e) { return e.header == Actor::PH_RT_ReserveSync; });
    }));
    mLooper->send([] {});
    EXPECT_FALSE(actor->syncReservationIsNewest()) << "delivered";
}

// A probe that counts the sync reservations posted to it.
class ReservationCountingProbe : public ProbeActor {
public:
    using ProbeActor::ProbeActor;
    void post(const ActorAddress& sender, Parcel&& parcel, std::int32_t delayMs) override {
        if (parcel.header() == PH_RT_ReserveSync)
            ++reservations;
        ProbeActor::post(sender, std::move(parcel), delayMs);
    }
    std::atomic<int> reservations{0};
};

TEST_F(AbstractActorTest, SyncRequestsPostOneReservationWhileItIsNewestAndKeepItAfterLaterMessages) {
    auto actor = std::make_shared<ReservationCountingProbe>(*mLooper, mJournal);
    actor->onStartingHook = [](ProbeActor& a) { a.context().setup(); };
    manager().startActor(actor);
    ASSERT_TRUE(mJournal->waitForCount("started", 1));
    actor->busy = true;
    const auto requests = [&](int count) {
        mLooper->send([&] {
            const auto scope = actor->context().enter();
            for (int i = 0; i < count; ++i)
                actor->context().objectManager().regSync();
        });
    };
    requests(3);
    EXPECT_EQ(actor->reservations.load(), 1);
    actor->post(ActorAddress(), message(kMsg, 1), 0);
    requests(2);
    EXPECT_EQ(actor->reservations.load(), 2) << "a message came after the reservation";
    actor->post(ActorAddress(), message(kMsg, 2), 0);
    actor->busy = false;
    ASSERT_TRUE(mJournal->waitForCount("message", 3));
    mLooper->send([] {});
    std::vector<std::pair<std::uint32_t, std::int64_t>> delivered;
    for (const auto& e : mJournal->of("message"))
        delivered.emplace_back(e.header, e.value);
    const std::vector<std::pair<std::uint32_t, std::int64_t>> expected = {
        {kMsg, 1}, {Actor::PH_RT_ReserveSync, 0}, {kMsg, 2}};
    EXPECT_EQ(delivered, expected);
    requests(1);
    EXPECT_EQ(actor->reservations.load(), 3) << "the last reservation was delivered";
}

} // namespace
} // namespace jex::test
