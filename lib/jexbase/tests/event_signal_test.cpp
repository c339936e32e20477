#include <jex/threading/event_signal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using jex::EventSignal;

namespace {

constexpr auto kLong = 5s; // generous: only reached when something is broken

TEST(EventSignalTest, StartsUnsignalledAndValid) {
    EventSignal signal;
    EXPECT_TRUE(signal.valid());
    EXPECT_FALSE(signal.try_wait());
}

TEST(EventSignalTest, TryWaitConsumesTheSignal) {
    EventSignal signal;
    signal.set();
    EXPECT_TRUE(signal.try_wait());
    EXPECT_FALSE(signal.try_wait());
}

TEST(EventSignalTest, SignalsDoNotCount) {
    EventSignal signal;
    signal.set();
    signal.set();
    signal.wait(); // returns at once: the signal is set
    EXPECT_FALSE(signal.wait_for(20ms)) << "a second wait must block after two sets";
}

TEST(EventSignalTest, WaitForTimesOutWithoutSignal) {
    EventSignal signal;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(signal.wait_for(30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

TEST(EventSignalTest, OutOfRangeTimeouts) {
    struct Case {
        std::chrono::milliseconds timeout;
        bool set;
        bool expected;
    };
    const Case cases[] = {
        {0ms, false, false},
        {-1ms, false, false},
        {std::chrono::milliseconds::min(), false, false},
        {-5ms, true, true},
        {std::chrono::milliseconds::max(), true, true},
    };
    for (const Case& c : cases) {
        EventSignal signal;
        if (c.set)
            signal.set();
        EXPECT_EQ(signal.wait_for(c.timeout), c.expected) << c.timeout.count() << " ms";
    }
}

TEST(EventSignalTest, HugeTimeoutIsReleasedBySetFromAnotherThread) {
    EventSignal signal;
    auto waiter = std::async(std::launch::async, [&] { return signal.wait_for(std::chrono::milliseconds::max()); });
    signal.set();
    ASSERT_EQ(waiter.wait_for(kLong), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
}

TEST(EventSignalTest, SetReleasesOneWaiter) {
    EventSignal signal;
    std::atomic<int> released{0};
    EventSignal oneDone;
    auto waitOnce = [&] {
        const bool ok = signal.wait_for(kLong);
        if (ok)
            ++released;
        oneDone.set();
        return ok;
    };
    auto a = std::async(std::launch::async, waitOnce);
    auto b = std::async(std::launch::async, waitOnce);
    signal.set();
    ASSERT_TRUE(oneDone.wait_for(kLong));
    EXPECT_EQ(released.load(), 1);
    signal.dispose(); // lets the other waiter go, unsignalled
    ASSERT_EQ(a.wait_for(kLong), std::future_status::ready);
    ASSERT_EQ(b.wait_for(kLong), std::future_status::ready);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(released.load(), 1);
}

TEST(EventSignalTest, DisposeReleasesAllWaiters) {
    EventSignal signal;
    std::vector<std::future<void>> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.push_back(std::async(std::launch::async, [&] { signal.wait(); }));
    signal.dispose();
    for (auto& w : waiters)
        EXPECT_EQ(w.wait_for(kLong), std::future_status::ready);
}

TEST(EventSignalTest, DisposedSignalNeverReportsSignalled) {
    EventSignal signal;
    signal.dispose();
    signal.set();
    EXPECT_FALSE(signal.valid());
    EXPECT_FALSE(signal.wait_for(kLong)) << "returns at once, unsignalled";
    EXPECT_FALSE(signal.try_wait());
    auto waiter = std::async(std::launch::async, [&] {
        signal.wait();
        signal.wait();
    });
    EXPECT_EQ(waiter.wait_for(kLong), std::future_status::ready);
}

} // namespace
