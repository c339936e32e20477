// The application object's crash handling: from its construction on, a terminate or a crash
// signal ends in the fatal report, and its destruction takes the hooks off again.

#include "app_world_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <exception>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ApplicationWorld);

using ::testing::ExitedWithCode;

TEST(ApplicationCrashDeathTest, TerminateEndsInTheReportAndExitCodeOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::terminate(), ExitedWithCode(1),
                "Application Error\nAn application error occurred\\. Exit .*\\.\nProcess has been terminated\\.");
}

TEST(ApplicationCrashDeathTest, ACrashSignalEndsInTheReport) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::raise(SIGILL), ExitedWithCode(1),
                "unhandled structured exception:0xC000001D - Illegal instruction");
}

} // namespace
} // namespace jex::test
