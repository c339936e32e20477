#pragma once

// Shared pieces of the threading tests: a Qt application for the main thread, a fixture
// that records the log, and bounded waits, so that no test can hang.

#include "fatal_log.h"
#include "log_capture.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <QEventLoop>

#include <chrono>
#include <functional>
#include <vector>

namespace jex::test {

using namespace std::chrono_literals;

// Only reached when something is broken; waits that are meant to succeed finish far earlier.
constexpr std::chrono::milliseconds kLong = 10s;

// Every message is recorded; fatal lines also reach stderr for the death tests.
class RecordedLogTest : public ::testing::Test {
protected:
    void SetUp() override { routeFatalLogToStderr(); }

    // The texts of the runtime entries of that level that contain `part`.
    std::vector<QString> logged(LogLevel level, const QString& part) const {
        return mLog.find(level, LogType::Runtime, part);
    }

    LogRecorder mLog;
};

// Runs the calling thread's event loop until `done` holds or the time is up.
inline bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kLong) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QEventLoop loop; // gives a thread that Qt did not start its event dispatcher
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        loop.processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace jex::test
