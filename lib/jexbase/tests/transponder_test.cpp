#include "support/threading.h"

#include <jex/threading/transponder.h>
#include <jex/types/exception.h>

#include <QMetaMethod>
#include <QThread>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace jex::test;
using jex::LogLevel;
using jex::Transponder;

const auto* const kQtApp = ::testing::AddGlobalTestEnvironment(new QtApplication);

using TransponderTest = RecordedLogTest;

using TransponderDeathTest = TransponderTest;

TEST_F(TransponderTest, MetaObject) {
    Transponder transponder;
    const QMetaObject* meta = transponder.metaObject();
    EXPECT_STREQ(meta->className(), "jex::Transponder");
    EXPECT_EQ(meta->propertyCount(), meta->propertyOffset());

    const int local = meta->methodCount() - meta->methodOffset();
    ASSERT_EQ(local, 1) << "only the slot exec";
    const QMetaMethod exec = meta->method(meta->methodOffset());
    EXPECT_EQ(exec.methodSignature(), QByteArray("exec(jex::Transponder::PredRef)"));
    EXPECT_EQ(exec.methodType(), QMetaMethod::Slot);
    EXPECT_EQ(exec.access(), QMetaMethod::Protected);
    EXPECT_EQ(exec.parameterNames(), QList<QByteArray>{"pred"});

    const int type = QMetaType::type("jex::Transponder::PredRef");
    ASSERT_NE(type, QMetaType::UnknownType);
    EXPECT_EQ(type, qMetaTypeId<Transponder::PredRef>());
    const auto flags = QMetaType::typeFlags(type);
    EXPECT_TRUE(flags & QMetaType::NeedsConstruction);
    EXPECT_TRUE(flags & QMetaType::NeedsDestruction);
    EXPECT_TRUE(flags & QMetaType::MovableType);
}

TEST_F(TransponderTest, ConcurrentFirstConstructionRegistersOnce) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] { Transponder t; });
    for (auto& t : threads)
        t.join();
    EXPECT_NE(QMetaType::type("jex::Transponder::PredRef"), QMetaType::UnknownType);
}

TEST_F(TransponderTest, ExecSkipsEmptyWork) {
    Transponder transponder;
    const Transponder::PredRef cases[] = {nullptr, std::make_shared<std::function<void()>>()};
    for (const auto& pred : cases)
        EXPECT_TRUE(QMetaObject::invokeMethod(&transponder, "exec", Qt::DirectConnection,
                                              Q_ARG(jex::Transponder::PredRef, pred)));
    EXPECT_TRUE(logged(LogLevel::Error, "").empty());
}

TEST_F(TransponderDeathTest, ExecOnAForeignThreadIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            QThread other;
            Transponder transponder;
            transponder.moveToThread(&other);
            QMetaObject::invokeMethod(&transponder, "exec", Qt::DirectConnection,
                                      Q_ARG(jex::Transponder::PredRef, nullptr));
        },
        "assert\\(QThread::currentThread\\(\\) == this->thread\\(\\)\\) failed\\.");
}

TEST_F(TransponderDeathTest, WithoutAnApplicationWorkIsDroppedWithAnError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            delete QCoreApplication::instance(); // this child process ends without its teardown
            Transponder transponder;
            auto result = std::async(std::launch::async, [&] {
                transponder.post([] {});
                return transponder.sendAsync([] {});
            }).get();
            bool broken = false;
            try {
                result.get();
            } catch (const std::future_error& e) {
                broken = e.code() == std::future_errc::broken_promise;
            }
            const auto dropped = logged(LogLevel::Error, "no QCoreApplication exists; work dropped").size();
            std::exit(broken && dropped == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TransponderTest, PostRunsAfterTheCallerReturnsToTheLoop) {
    Transponder transponder;
    int runs = 0;
    transponder.post([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(spinUntil([&] { return runs == 1; }));
}

TEST_F(TransponderTest, PostedExceptionIsLoggedNotPropagated) {
    Transponder transponder;
    bool after = false;
    transponder.post([] { throw std::runtime_error("boom"); });
    transponder.post([&] { after = true; });
    ASSERT_TRUE(spinUntil([&] { return after; }));
    EXPECT_EQ(logged(LogLevel::Error, "Transponder : posted work threw: boom").size(), 1u);
}

// The application's report of uncaught errors takes what posted work lets out as a system
// error; what it does not take, and any other exception, is logged as before.
bool gReportTakes = true;
std::vector<std::string> gReported;
bool recordReport(const jex::jex_exception& e) noexcept {
    gReported.push_back(e.what());
    return gReportTakes;
}

TEST_F(TransponderTest, PostedSystemErrorGoesToTheInstalledReport) {
    Transponder transponder;
    gReported.clear();
    Transponder::setUncaughtReport(&recordReport);
    const auto error = [](const char* text) {
        return [text] {
            throw jex::jex_exception(jex::namespace_t(), 1, 2, jex::string_t(QString::fromLatin1(text)),
                                     jex::string_t(), {});
        };
    };
    bool after = false;
    gReportTakes = true;
    transponder.post(error("taken"));
    transponder.post([&] { gReportTakes = false; });
    transponder.post(error("refused"));
    transponder.post([] { throw std::runtime_error("plain"); });
    transponder.post([&] { after = true; });
    const bool ran = spinUntil([&] { return after; });
    Transponder::setUncaughtReport(nullptr);
    ASSERT_TRUE(ran);
    ASSERT_EQ(gReported.size(), 2u);
    EXPECT_EQ(logged(LogLevel::Error, "posted work threw").size(), 2u) << "the refused one and the plain one";
    EXPECT_TRUE(logged(LogLevel::Error, "posted work threw: taken").empty());
    EXPECT_EQ(logged(LogLevel::Error, "posted work threw: plain").size(), 1u);
}

TEST_F(TransponderTest, SendOnTheOwnThreadRunsAtOnceAndRethrows) {
    Transponder transponder;
    int runs = 0;
    transponder.send([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(transponder.send([] { throw std::out_of_range("x"); }), std::out_of_range);
    auto async = transponder.sendAsync([&] { ++runs; });
    EXPECT_EQ(async.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(runs, 2);
}

TEST_F(TransponderTest, DestroyingDiscardsQueuedWork) {
    auto transponder = std::make_unique<Transponder>();
    std::atomic<int> runs{0};
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;

    // Handed over from another thread, the work is queued for this thread's loop.
    auto queued = std::async(std::launch::async, [&, held]() mutable {
        transponder->post([&runs, held] { ++runs; });
        held.reset();
        return transponder->sendAsync([&] { ++runs; });
    });
    ASSERT_EQ(queued.wait_for(kLong), std::future_status::ready);
    std::future<void> result = queued.get();
    held.reset();
    EXPECT_FALSE(watch.expired()) << "the queued call holds the work";

    transponder.reset();
    EXPECT_TRUE(watch.expired()) << "destroying the transponder destroys queued work";
    ASSERT_EQ(result.wait_for(0s), std::future_status::ready);
    try {
        result.get();
        ADD_FAILURE() << "discarded work must not report success";
    } catch (const std::future_error& e) {
        EXPECT_EQ(e.code(), std::future_errc::broken_promise);
    }
    EXPECT_EQ(runs.load(), 0);
}

} // namespace
