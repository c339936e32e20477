// The native half of the engine's self-check suite run in-process: it passes and returns,
// and a check that does not hold ends the process with one assertion line.

#include "../src/test/unit_test.h"

#include <jex/types/conversion_mode.h>

#include <support/fatal_log.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace jex {
namespace {

// The fatal end of the process: the assertion line is the first line on stderr.
bool endedWithFailure(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }

TEST(SelfCheck, TheNativeChecksHoldAndReturn) {
    EXPECT_EXIT(
        {
            test::routeFatalLogToStderr();
            unit_test::unitTestNative();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^$");
}

// Under the previous generation's conversions null's text is "null": the conversion checks
// of the primitive group find the first difference there and end the run.
TEST(SelfCheck, AFalseCheckEndsTheProcessWithOneAssertionLine) {
    EXPECT_EXIT(
        {
            test::routeFatalLogToStderr();
            setThreadLocalConvertionMode(ConversionMode::CompatV);
            unit_test::testPrimitive();
            std::exit(0);
        },
        endedWithFailure, "^test_primitive\\.cpp:[0-9]+ - assert\\(value\\.toString\\(\\) == expected\\.text\\) failed\\.\n");
}

} // namespace
} // namespace jex
