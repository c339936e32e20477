#pragma once

// A class library's method texts are parsed at each method's first use, so a malformed one
// would surface only when a script calls that method. This check parses every text a
// library declares, in a child process: a malformed text fails the test with its report.

#include "support/fatal_log.h"

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <jex/logging/log.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace jex::test {

inline void expectEveryMethodTextParses(const plugin::SpecList& specs) {
    ASSERT_FALSE(specs.empty());
    // The loaded libraries may have started threads: the child runs the test binary afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            routeFatalLogToStderr();
            Log::setLogLevel(LogType::Runtime, LogLevel::Fatal);
            for (const plugin::SpecEntry& entry : specs) {
                for (const bool isStatic : {false, true}) {
                    for (const MethodSpec& method : entry.first->methods(isStatic))
                        (void)method.signatures();
                }
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace jex::test
