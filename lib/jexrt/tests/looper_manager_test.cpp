#include "context_support.h"
#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/looper_manager.h>

#include <jex/threading/attached_looper.h>

#include <gtest/gtest.h>

#include <QThread>

#include <chrono>
#include <future>
#include <thread>

namespace jex {
namespace {

using namespace std::chrono_literals;
using test::ContextWorld;

// This program needs only the application context, not the class-model fixtures.
const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// Lets the tests run the sweep at a chosen time instead of waiting for the timer.
class SweepableLooperManager : public LooperManager {
public:
    using LooperManager::LooperManager;
    using LooperManager::disposeUnusedThreadLooper;
};

class LooperManagerTest : public ::testing::Test {
protected:
    SweepableLooperManager manager;
};

TEST_F(LooperManagerTest, HandsOutAThreadLooperPerUserAndReusesReleasedOnes) {
    Looper& first = manager.queryThreadLooper(QThread::InheritPriority);
    Looper& second = manager.queryThreadLooper(QThread::InheritPriority);
    EXPECT_NE(first.id(), second.id());
    EXPECT_EQ(first.useCount(), 1u);
    EXPECT_NE(first.thread(), AppContext::mainThread());

    first.release();
    Looper& third = manager.queryThreadLooper(QThread::InheritPriority);
    EXPECT_EQ(&third, &first);
    EXPECT_EQ(third.useCount(), 1u);
    third.release();
    second.release();
}

TEST_F(LooperManagerTest, AnIdleLooperOfAnotherPriorityIsNotReused) {
    Looper& low = manager.queryThreadLooper(QThread::LowPriority);
    EXPECT_EQ(low.thread()->priority(), QThread::LowPriority);
    low.release();

    Looper& inherit = manager.queryThreadLooper(QThread::InheritPriority);
    EXPECT_NE(&inherit, &low);
    Looper& lowAgain = manager.queryThreadLooper(QThread::LowPriority);
    EXPECT_EQ(&lowAgain, &low);
    inherit.release();
    lowAgain.release();
}

TEST_F(LooperManagerTest, ABoundedQueryAddsLoopersUpToItsLimitThenSharesTheLeastUsed) {
    Looper& first = manager.queryThreadLooper(QThread::InheritPriority, 2);
    Looper& second = manager.queryThreadLooper(QThread::InheritPriority, 2);
    EXPECT_NE(&first, &second);
    Looper& third = manager.queryThreadLooper(QThread::InheritPriority, 2);
    EXPECT_TRUE(&third == &first || &third == &second) << "no third thread beyond the limit";
    Looper& fourth = manager.queryThreadLooper(QThread::InheritPriority, 2);
    EXPECT_NE(&fourth, &third) << "the less used one is shared next";
    EXPECT_EQ(first.useCount(), 2u);
    EXPECT_EQ(second.useCount(), 2u);
    // An idle looper is taken before any busy one is shared.
    second.release();
    second.release();
    Looper& idle = manager.queryThreadLooper(QThread::InheritPriority, 2);
    EXPECT_EQ(&idle, &second);
    idle.release();
    first.release();
    first.release();
}

TEST_F(LooperManagerTest, TheSweepRetiresOnlyLoopersIdleLongerThanFiveSeconds) {
    Looper& looper = manager.queryThreadLooper(QThread::InheritPriority);
    const Looper::id_t id = looper.id();
    looper.release();
    const Looper::time_point released = looper.lastUsedTime();

    manager.disposeUnusedThreadLooper(released + 4s);
    EXPECT_EQ(&manager.getLooper(id), &looper) << "idle for less than 5 s: kept";
    manager.disposeUnusedThreadLooper(released + 5s);
    EXPECT_EQ(&manager.getLooper(id), &looper) << "idle for exactly 5 s: kept";

    // In use again before the sweep: kept however old its last release is.
    Looper& again = manager.queryThreadLooper(QThread::InheritPriority);
    ASSERT_EQ(&again, &looper);
    manager.disposeUnusedThreadLooper(released + 1h);
    EXPECT_EQ(&manager.getLooper(id), &looper);
    again.release();

    manager.disposeUnusedThreadLooper(looper.lastUsedTime() + 5s + 1ns);
    Looper& fresh = manager.queryThreadLooper(QThread::InheritPriority);
    EXPECT_NE(fresh.id(), id) << "the idle looper was retired, so a new one is made";
    fresh.release();
}

TEST_F(LooperManagerTest, FindsTheLooperOfTheCallingThreadAndByIdentifier) {
    EXPECT_EQ(&manager.getCurrentLooper(), &AppContext::mainLooper());
    EXPECT_EQ(&manager.getLooper(AppContext::mainLooper().id()), &AppContext::mainLooper());

    Looper& looper = manager.queryThreadLooper(QThread::InheritPriority);
    Looper* seen = nullptr;
    looper.send([&] { seen = &manager.getCurrentLooper(); });
    EXPECT_EQ(seen, &looper);
    EXPECT_EQ(&manager.getLooper(looper.id()), &looper);
    looper.release();
}

TEST_F(LooperManagerTest, QueryingTheMainLooperAcquiresIt) {
    Looper& main = LooperManager::queryMainLooper();
    EXPECT_EQ(&main, &AppContext::mainLooper());
    const std::uint64_t count = main.useCount();
    LooperManager::queryMainLooper();
    EXPECT_EQ(main.useCount(), count + 1);
    main.release();
    main.release();
}

TEST_F(LooperManagerTest, DisposeEndsEveryLooperThread) {
    Looper& busy = manager.queryThreadLooper(QThread::InheritPriority);
    Looper& idle = manager.queryThreadLooper(QThread::InheritPriority);
    idle.release();
    manager.dispose();
    EXPECT_TRUE(busy.thread()->isFinished());
    EXPECT_TRUE(idle.thread()->isFinished());
    manager.dispose(); // a second call is harmless
    busy.release();
}

TEST(LooperManagerSweepTest, ALooperThreadThatDoesNotStopIsLeftRunningInsteadOfBlockingTheSweep) {
    test::LogRecorder log;
    SweepableLooperManager manager(50ms);
    Looper& stuck = manager.queryThreadLooper(QThread::InheritPriority);
    const Looper::id_t stuckId = stuck.id();
    QThread* const stuckThread = stuck.thread();
    std::promise<void> started;
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    stuck.post([&started, opened] {
        started.set_value();
        opened.wait_for(30s); // bounded even if the test fails
    });
    ASSERT_EQ(started.get_future().wait_for(10s), std::future_status::ready);
    stuck.release();

    const auto before = std::chrono::steady_clock::now();
    manager.disposeUnusedThreadLooper(stuck.lastUsedTime() + 1h);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s) << "the sweep waited for the stuck thread";
    EXPECT_FALSE(stuckThread->isFinished());
    EXPECT_TRUE(log.mentions(QStringLiteral("did not stop in time")));

    Looper& other = manager.queryThreadLooper(QThread::InheritPriority);
    EXPECT_NE(other.id(), stuckId) << "a retired looper is never handed out again";
    other.release();

    gate.set_value();
    EXPECT_TRUE(stuckThread->wait(10000));
    // Deletes the finished straggler.
    manager.disposeUnusedThreadLooper(std::chrono::steady_clock::now() + 1h);
}

using LooperManagerDeathTest = LooperManagerTest;

TEST_F(LooperManagerDeathTest, AThreadWithoutLooperIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            std::thread([this] { manager.getCurrentLooper(); }).join();
        },
        "looper not found");
}

TEST_F(LooperManagerDeathTest, AnUnknownLooperIdIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            manager.getLooper(Looper::id_t(9999999));
        },
        "found != mThreadLoopers.end\\(\\)");
}

TEST(LooperManagerAppTest, TheApplicationContextOwnsOneStartedManager) {
    LooperManager& manager = ContextWorld::app().looperManager();
    EXPECT_EQ(&manager.getCurrentLooper(), &AppContext::mainLooper());
}

} // namespace
} // namespace jex
