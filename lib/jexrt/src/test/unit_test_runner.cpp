// The self-check suite's entry: its log levels around the two halves and the time it took.

#include "runtime/context/steady_ns.h"
#include "test/unit_test.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>

#include <jex/logging/log.h>
#include <jex/types/finally_action.h>

#include <cstdint>

namespace jex {

void AppContext::unitTest() {
    Log::i(LogType::App, u">>> Unit Testing <<<");
    if (AppInfo::isProductReleaseBuild()) {
        Log::i(LogType::App, u"App is product release build. Test was skipped.");
        return;
    }

    std::int64_t elapsedNs = 0;
    {
        Log::setLogLevel(LogLevel::Warning);
        Log::setLogLevel(LogType::Runtime, LogLevel::Error);
        Log::setLogLevel(LogType::Ide, LogLevel::Error);
        Log::setLogLevel(LogType::DbgLog, LogLevel::Debug);
        Log::setLogLevel(LogType::Other, LogLevel::Debug);
        Log::flush();
        // The suite's levels end with it, on every way out of it.
        const _finally_action restoreLevels([] {
            Log::setLogLevel(LogLevel::Info);
            Log::setLogLevel(LogType::App, LogLevel::Debug);
        });

        Log::i(LogType::Other, u"jexrt - Unit Test Starting ...");
        Log::flush();
        const std::int64_t start = context_detail::steadyNowNs();
        unit_test::unitTestNative();
        unit_test::unitTestScripts();
        Log::flush();
        Log::i(LogType::Other, u"jexrt - Unit Test Passed");
        Log::flush();
        elapsedNs = context_detail::steadyNowNs() - start;
    }
    Log::d(LogType::App, [&](QTextStream& s) { s << "Test Passed at " << elapsedNs / 1000000 << " [msec]"; });
    Log::flush();
}

} // namespace jex
