#include "support/address_sanitizer.h"
#include "support/threading.h"

#include <jex/threading/attached_looper.h>
#include <jex/threading/event_signal.h>
#include <jex/threading/thread_looper.h>

#include <QPointer>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace jex::test;
using jex::AttachedLooper;
using jex::EventSignal;
using jex::Looper;
using jex::LogLevel;
using jex::ThreadLooper;

const auto* const kQtApp = ::testing::AddGlobalTestEnvironment(new QtApplication);

using LooperTest = RecordedLogTest;

using LooperDeathTest = LooperTest;

// ---------------------------------------------------------------------------
// Ids and use count

TEST_F(LooperDeathTest, FirstLooperOfAProcessHasIdOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process that made no looper yet
    EXPECT_EXIT(
        {
            const bool first = ThreadLooper().id().id() == 1;
            std::exit(first ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// In a child: an address-space limit that leaves room for a little more heap, none for a
// thread's stack, then a looper. 0 when its making failed with std::system_error.
[[noreturn]] void makeALooperWithNoRoomForItsThread() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (!statm || std::fscanf(statm, "%lu", &pages) != 1)
        std::exit(3);
    std::fclose(statm);
    const rlim_t bytes = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 20);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        std::exit(3);
    try {
        ThreadLooper looper;
    } catch (const std::system_error&) {
        std::exit(0);
    }
    std::exit(1);
}

// A looper whose thread the system cannot start (here: no address space left for its stack) is
// an error its maker catches, and the process goes on. (Before, an assertion ended it.)
TEST_F(LooperDeathTest, AThreadThatCannotStartIsAnErrorOfItsMaker) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's shadow alone takes terabytes of address space";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(makeALooperWithNoRoomForItsThread(), ::testing::ExitedWithCode(0), "");
}

TEST_F(LooperTest, IdsCountUpAcrossBothKinds) {
    ThreadLooper a;
    AttachedLooper b;
    ThreadLooper c;
    EXPECT_FALSE(a.id().empty());
    EXPECT_EQ(b.id().id(), a.id().id() + 1);
    EXPECT_EQ(c.id().id(), b.id().id() + 1);
}

TEST_F(LooperTest, UseCountAndLastUsedTime) {
    AttachedLooper looper;
    EXPECT_EQ(looper.useCount(), 0u);
    EXPECT_EQ(looper.lastUsedTime(), Looper::time_point{}) << "never used: the clock's zero";

    looper.aquire();
    looper.aquire();
    EXPECT_EQ(looper.useCount(), 2u);
    const auto beforeInUse = std::chrono::steady_clock::now();
    EXPECT_GE(looper.lastUsedTime(), beforeInUse) << "in use: now";

    looper.release();
    EXPECT_GE(looper.lastUsedTime(), beforeInUse) << "still in use";
    const auto beforeIdle = std::chrono::steady_clock::now();
    looper.release();
    const auto afterIdle = std::chrono::steady_clock::now();
    const auto idleSince = looper.lastUsedTime();
    EXPECT_EQ(looper.useCount(), 0u);
    EXPECT_GE(idleSince, beforeIdle);
    EXPECT_LE(idleSince, afterIdle);
    EXPECT_EQ(looper.lastUsedTime(), idleSince) << "idle: the time of the last release";
}

TEST_F(LooperDeathTest, ReleaseWithoutAquireIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AttachedLooper looper;
    EXPECT_DEATH(looper.release(), "assert\\(mUseCount > 0\\) failed \\[Looper\\[[0-9]+\\]\\]\\.");
}

TEST_F(LooperTest, DestroyingAReferencedLooperWarns) {
    auto looper = std::make_unique<AttachedLooper>();
    const auto id = looper->id().id();
    looper->aquire();
    looper->aquire();
    looper.reset();
    const auto expected = QString("Looper[%1] : is still referenced (2 ref)").arg(id);
    EXPECT_EQ(logged(LogLevel::Warning, expected).size(), 1u);
}

// ---------------------------------------------------------------------------
// Thread looper: where and in which order work runs

TEST_F(LooperTest, ThreadLooperRunsWorkOnItsOwnThread) {
    ThreadLooper looper(QThread::LowPriority);
    EXPECT_NE(looper.thread(), QThread::currentThread());
    EXPECT_NE(looper.thread_id(), std::this_thread::get_id());
    EXPECT_NE(looper.thread_id(), std::thread::id());
    EXPECT_EQ(looper.thread()->priority(), QThread::LowPriority);
    EXPECT_FALSE(looper.isFinished());

    EventSignal ran;
    std::thread::id postedOn, sentOn, asyncOn;
    QThread* qthread = nullptr;
    looper.post([&] {
        postedOn = std::this_thread::get_id();
        qthread = QThread::currentThread();
        ran.set();
    });
    ASSERT_TRUE(ran.wait_for(kLong));
    looper.send([&] { sentOn = std::this_thread::get_id(); });
    auto async = looper.sendAsync([&] { asyncOn = std::this_thread::get_id(); });
    ASSERT_EQ(async.wait_for(kLong), std::future_status::ready);
    async.get();

    EXPECT_EQ(postedOn, looper.thread_id());
    EXPECT_EQ(sentOn, looper.thread_id());
    EXPECT_EQ(asyncOn, looper.thread_id());
    EXPECT_EQ(qthread, looper.thread());

    const auto ctor = QString("Looper[%1] <ctor> (Thread:").arg(looper.id().id());
    const auto ctorLines = logged(LogLevel::Debug, ctor);
    ASSERT_EQ(ctorLines.size(), 1u);
    const QRegularExpression form("^" + QRegularExpression::escape(ctor) + "([0-9a-f]{4})\\)$");
    const auto match = form.match(ctorLines.front());
    ASSERT_TRUE(match.hasMatch()) << ctorLines.front().toStdString();

    // The tag is the one that the looper thread's own log lines carry.
    QString line;
    looper.send([&] {
        QTextStream ts(&line);
        jex::Log::format_default(ts, jex::Log::startTime(), LogLevel::Info, jex::LogType::App, "mark", nullptr, false);
    });
    EXPECT_TRUE(line.endsWith(" " + match.captured(1) + " mark")) << line.toStdString();
}

TEST_F(LooperTest, WorkRunsInOrderPerSender) {
    ThreadLooper looper;
    constexpr int kSenders = 4;
    constexpr int kEach = 500;
    std::vector<std::vector<int>> seen(kSenders); // touched only on the looper's thread
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&, s] {
            for (int i = 0; i < kEach; ++i) {
                if (i % 3 == 2)
                    looper.sendAsync([&, s, i] { seen[s].push_back(i); });
                else
                    looper.post([&, s, i] { seen[s].push_back(i); });
            }
        });
    }
    for (auto& t : senders)
        t.join();
    looper.send([] {}); // everything queued before has run
    for (int s = 0; s < kSenders; ++s) {
        ASSERT_EQ(seen[s].size(), size_t(kEach));
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[s][i], i) << "sender " << s;
    }
}

TEST_F(LooperTest, SendFromTheOwnThreadRunsAtOnce) {
    ThreadLooper looper;
    std::vector<int> order;
    std::future<void> ownAsync;
    bool readyOnReturn = false;
    looper.send([&] {
        order.push_back(1);
        looper.post([&] { order.push_back(4); });
        looper.send([&] { order.push_back(2); });
        ownAsync = looper.sendAsync([&] { order.push_back(3); });
        readyOnReturn = ownAsync.wait_for(0s) == std::future_status::ready;
    });
    EXPECT_TRUE(readyOnReturn);
    looper.send([] {});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4})) << "posted work waits for the running work to return";
}

TEST_F(LooperTest, ExceptionsReachSenders) {
    ThreadLooper looper;
    EXPECT_THROW(looper.send([] { throw std::runtime_error("send failed"); }), std::runtime_error);
    auto async = looper.sendAsync([] { throw std::logic_error("async failed"); });
    ASSERT_EQ(async.wait_for(kLong), std::future_status::ready);
    EXPECT_THROW(async.get(), std::logic_error);

    // Thrown on the looper's own thread, the exception reaches the inner sender too.
    bool caught = false;
    looper.send([&] {
        try {
            looper.send([] { throw 42; });
        } catch (int value) {
            caught = value == 42;
        }
    });
    EXPECT_TRUE(caught);
    EXPECT_TRUE(logged(LogLevel::Error, "threw").empty()) << "delivered exceptions are not logged";
}

TEST_F(LooperTest, ExceptionOfPostedWorkIsLoggedAndTheLoopGoesOn) {
    ThreadLooper looper;
    looper.post([] { throw std::runtime_error("broken work"); });
    looper.post([] { throw 7; });
    std::atomic<bool> after{false};
    looper.post([&] { after = true; });
    looper.send([] {});
    EXPECT_TRUE(after);
    EXPECT_FALSE(looper.isFinished());
    EXPECT_EQ(logged(LogLevel::Error, "posted work threw: broken work").size(), 1u);
    EXPECT_EQ(logged(LogLevel::Error, "posted work threw an unknown exception").size(), 1u);
}

TEST_F(LooperTest, EmptyWorkIsANoOp) {
    ThreadLooper looper;
    looper.post({});
    looper.send({});
    auto async = looper.sendAsync({});
    EXPECT_EQ(async.wait_for(0s), std::future_status::ready);
    EXPECT_NO_THROW(async.get());
}

// ---------------------------------------------------------------------------
// Thread looper: stopping

TEST_F(LooperTest, AfterQuitWorkIsDroppedUnrun) {
    ThreadLooper looper;
    ASSERT_TRUE(looper.quit());
    EXPECT_TRUE(looper.isFinished());
    EXPECT_TRUE(looper.quit()) << "quitting twice is harmless";

    std::atomic<int> runs{0};
    looper.post([&] { ++runs; });
    looper.send([&] { ++runs; });
    auto async = looper.sendAsync([&] { ++runs; });
    EXPECT_EQ(async.wait_for(0s), std::future_status::ready) << "nobody may poll a dropped future forever";
    EXPECT_NO_THROW(async.get());
    EXPECT_EQ(runs.load(), 0);
    EXPECT_TRUE(logged(LogLevel::Error, "").empty());
}

TEST_F(LooperTest, WorkLeftInTheQueueAtQuitBreaksItsPromise) {
    ThreadLooper looper(QThread::InheritPriority, 50ms);
    EventSignal entered, release;
    looper.post([&] {
        entered.set();
        release.wait_for(kLong);
    });
    ASSERT_TRUE(entered.wait_for(kLong));

    std::atomic<bool> ran{false};
    auto queued = looper.sendAsync([&] { ran = true; });
    // Queued before the loop ends, a send reports the broken promise; after, it is dropped.
    auto sender = std::async(std::launch::async, [&] {
        try {
            looper.send([&] { ran = true; });
        } catch (const std::future_error& e) {
            EXPECT_EQ(e.code(), std::future_errc::broken_promise);
        }
    });
    EXPECT_FALSE(looper.quit()) << "the running work holds the thread beyond the join timeout";
    release.set();

    ASSERT_EQ(queued.wait_for(kLong), std::future_status::ready);
    try {
        queued.get();
        ADD_FAILURE() << "work queued behind quit must not run";
    } catch (const std::future_error& e) {
        EXPECT_EQ(e.code(), std::future_errc::broken_promise);
    }
    ASSERT_EQ(sender.wait_for(kLong), std::future_status::ready) << "a send must not wait on a stopped loop";
    EXPECT_TRUE(looper.quit());
    EXPECT_FALSE(ran);
}

TEST_F(LooperTest, QuitWaitsAtMostTheJoinTimeout) {
    struct Case {
        std::chrono::milliseconds joinTimeout;
        const char* logged;
    };
    const Case cases[] = {{50ms, "50 ms"}, {0ms, "0 ms"}, {-5ms, "0 ms"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        ThreadLooper looper(QThread::InheritPriority, c.joinTimeout);
        EventSignal entered, release;
        looper.post([&] {
            entered.set();
            release.wait_for(kLong);
        });
        ASSERT_TRUE(entered.wait_for(kLong));

        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(looper.quit());
        EXPECT_LT(std::chrono::steady_clock::now() - start, kLong / 2);
        EXPECT_FALSE(looper.isFinished());
        const auto expected =
            QString("Looper[%1] : thread did not stop within %2").arg(looper.id().id()).arg(c.logged);
        EXPECT_EQ(logged(LogLevel::Error, expected).size(), 1u);

        release.set();
        EXPECT_TRUE(spinUntil([&] { return looper.isFinished(); }));
        EXPECT_TRUE(looper.quit());
    }
}

TEST_F(LooperTest, DestroyingARunningLooperStopsAndJoinsIt) {
    auto looper = std::make_unique<ThreadLooper>();
    const auto id = looper->id().id();
    QPointer<QThread> thread = looper->thread();
    looper->aquire();
    looper.reset();
    EXPECT_TRUE(thread.isNull());
    EXPECT_EQ(logged(LogLevel::Warning, "Looper : stopping before join").size(), 1u);
    EXPECT_EQ(logged(LogLevel::Warning, QString("Looper[%1] : is still referenced (1 ref)").arg(id)).size(), 1u);
    EXPECT_EQ(logged(LogLevel::Debug, QString("Looper[%1] <dtor>").arg(id)).size(), 1u);
}

TEST_F(LooperTest, DestroyingAQuitLooperDoesNotWarn) {
    auto looper = std::make_unique<ThreadLooper>();
    ASSERT_TRUE(looper->quit());
    looper.reset();
    EXPECT_TRUE(logged(LogLevel::Warning, "").empty());
}

// Counts destructions of the state that queued work holds.
struct Probe {
    explicit Probe(std::atomic<int>& counter) : destroyed(counter) {}
    ~Probe() { ++destroyed; }
    std::atomic<int>& destroyed;
};

TEST_F(LooperTest, DestroyingAStuckLooperDoesNotHang) {
    auto looper = std::make_unique<ThreadLooper>(QThread::InheritPriority, 50ms);
    const auto id = looper->id().id();
    QPointer<QThread> thread = looper->thread();
    EventSignal entered, release;
    looper->post([&] {
        entered.set();
        release.wait_for(kLong);
    });
    ASSERT_TRUE(entered.wait_for(kLong));
    std::atomic<int> destroyed{0};
    auto probe = std::make_shared<Probe>(destroyed);
    looper->post([probe] {});
    probe.reset();

    const auto start = std::chrono::steady_clock::now();
    looper.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLong / 2);
    EXPECT_EQ(logged(LogLevel::Error, QString("Looper[%1] : thread left running").arg(id)).size(), 1u);
    EXPECT_FALSE(thread.isNull()) << "a running QThread must not be deleted";

    // Once its work returns, the thread ends, drops what was left and its object goes.
    release.set();
    EXPECT_TRUE(spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return thread.isNull();
    }));
    EXPECT_EQ(destroyed.load(), 1);
}

TEST_F(LooperTest, LooperDeletedByItsOwnWork) {
    auto* looper = new ThreadLooper;
    QPointer<QThread> thread = looper->thread();
    EventSignal done;
    looper->post([&] {
        delete looper;
        done.set();
    });
    ASSERT_TRUE(done.wait_for(kLong));
    EXPECT_EQ(logged(LogLevel::Error, "cannot wait for its own thread").size(), 1u);
    EXPECT_TRUE(spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return thread.isNull();
    }));
}

// ---------------------------------------------------------------------------
// Attached looper

TEST_F(LooperTest, AttachedLooperRunsWorkOnTheConstructingThread) {
    AttachedLooper looper;
    EXPECT_EQ(looper.thread(), QThread::currentThread());
    EXPECT_EQ(looper.thread_id(), std::this_thread::get_id());

    std::atomic<bool> posted{false};
    std::thread::id postedOn;
    std::thread poster([&] {
        looper.post([&] {
            postedOn = std::this_thread::get_id();
            posted = true;
        });
    });
    poster.join();
    EXPECT_FALSE(posted) << "runs only when the thread runs its event loop";
    ASSERT_TRUE(spinUntil([&] { return posted.load(); }));
    EXPECT_EQ(postedOn, std::this_thread::get_id());

    // A send from another thread completes while this thread runs its loop.
    std::thread::id sentOn;
    auto sender = std::async(std::launch::async, [&] {
        looper.send([&] { sentOn = std::this_thread::get_id(); });
        auto async = looper.sendAsync([] { throw std::runtime_error("async"); });
        EXPECT_THROW(async.get(), std::runtime_error);
    });
    ASSERT_TRUE(spinUntil([&] { return sender.wait_for(0s) == std::future_status::ready; }));
    sender.get();
    EXPECT_EQ(sentOn, std::this_thread::get_id());
}

TEST_F(LooperTest, AttachedLooperOnItsOwnThread) {
    AttachedLooper looper;
    std::vector<int> order;
    looper.post([&] { order.push_back(3); });
    looper.send([&] { order.push_back(1); });
    auto async = looper.sendAsync([&] { order.push_back(2); });
    EXPECT_EQ(async.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    ASSERT_TRUE(spinUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order.back(), 3);
}

TEST_F(LooperTest, AttachedLooperOnAWorkerThread) {
    // A worker thread with its own event loop adopts a looper; the test thread feeds it.
    std::promise<AttachedLooper*> made;
    EventSignal finished;
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        AttachedLooper looper;
        made.set_value(&looper);
        spinUntil([&] { return stop.load(); });
        finished.set();
    });
    auto futureLooper = made.get_future();
    ASSERT_EQ(futureLooper.wait_for(kLong), std::future_status::ready);
    AttachedLooper* looper = futureLooper.get();

    std::thread::id ranOn;
    looper->send([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, looper->thread_id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    looper->post([&] { stop = true; });
    EXPECT_TRUE(finished.wait_for(kLong));
    stop = true;
    worker.join();
}


// A looper's thread has a stack of 8 MiB whatever the process's default for new threads, which
// is 2 MiB when the stack limit is unlimited: a deep native descent there (Qt's DOM freeing a
// tree 100,000 deep that a task built) ended the process.
TEST_F(LooperTest, AThreadsStackIsEightMegabytesWhateverTheDefault) {
    pthread_attr_t defaults;
    ASSERT_EQ(pthread_getattr_default_np(&defaults), 0);
    pthread_attr_t small;
    ASSERT_EQ(pthread_attr_init(&small), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&small, 512 * 1024), 0);
    ASSERT_EQ(pthread_setattr_default_np(&small), 0);
    std::size_t size = 0;
    {
        ThreadLooper looper;
        looper.send([&] {
            pthread_attr_t own;
            ASSERT_EQ(pthread_getattr_np(pthread_self(), &own), 0);
            pthread_attr_getstacksize(&own, &size);
            pthread_attr_destroy(&own);
        });
    }
    pthread_setattr_default_np(&defaults);
    pthread_attr_destroy(&small);
    pthread_attr_destroy(&defaults);
    EXPECT_GE(size, std::size_t(8) * 1024 * 1024);
}

} // namespace
