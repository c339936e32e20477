#include <jex/logging/log.h>
#include <jex/types/thread_marks.h>

#include <gtest/gtest.h>

#include <thread>

namespace jex {
namespace {

const QUuid kFirst(QStringLiteral("{1b4e9c2d-0000-4000-8000-000000000001}"));
const QUuid kSecond(QStringLiteral("{2c5f0d3e-0000-4000-8000-000000000002}"));

class ThreadMarksTest : public ::testing::Test {
protected:
    void TearDown() override { setThreadMarks({}); }
};

// Both marks are the ones their own accessors read and write: an exchange sets both and gives
// what either accessor had set.
TEST_F(ThreadMarksTest, AnExchangeGivesWhatTheAccessorsSetAndSetsBoth) {
    Log::setCurrentUuid(kFirst);
    setThreadLocalConvertionMode(ConversionMode::CompatV);
    const ThreadMarks had = exchangeThreadMarks({kSecond, ConversionMode::Current});
    EXPECT_EQ(had.logUuid, kFirst);
    EXPECT_EQ(had.conversionMode, ConversionMode::CompatV);
    EXPECT_EQ(Log::getCurrentUuid(), kSecond);
    EXPECT_EQ(getThreadLocalConvertionMode(), ConversionMode::Current);

    setThreadMarks(had);
    EXPECT_EQ(Log::getCurrentUuid(), kFirst);
    EXPECT_EQ(getThreadLocalConvertionMode(), ConversionMode::CompatV);
}

TEST_F(ThreadMarksTest, EachThreadHasItsOwnMarks) {
    setThreadMarks({kFirst, ConversionMode::CompatV});
    ThreadMarks seen{kSecond, ConversionMode::CompatV};
    std::thread([&] {
        seen = exchangeThreadMarks({kSecond, ConversionMode::CompatV});
    }).join();
    EXPECT_TRUE(seen.logUuid.isNull()) << "a new thread starts without an actor id";
    EXPECT_EQ(seen.conversionMode, ConversionMode::Current);
    EXPECT_EQ(Log::getCurrentUuid(), kFirst);
    EXPECT_EQ(getThreadLocalConvertionMode(), ConversionMode::CompatV);
}

} // namespace
} // namespace jex
