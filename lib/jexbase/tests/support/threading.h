#pragma once

// Shared pieces of the threading tests: a Qt application for the main thread, a fixture
// that records the log, and bounded waits, so that no test can hang.

#include "fatal_log.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <functional>
#include <vector>

namespace jex::test {

using namespace std::chrono_literals;

// Only reached when something is broken; waits that are meant to succeed finish far earlier.
constexpr std::chrono::milliseconds kLong = 10s;

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "threading_test";
        static char* argv[] = {name, nullptr};
        mApp = new QCoreApplication(argc, argv);
    }
    void TearDown() override { delete mApp; }

private:
    QCoreApplication* mApp = nullptr;
};

// Every message is recorded; fatal lines also reach stderr for the death tests.
class RecordedLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setLogLevel(LogLevel::Verbose);
        routeFatalLogToStderr();
    }

    // The texts of the runtime entries of that level that contain `part`.
    std::vector<QString> logged(LogLevel level, const QString& part) const {
        return mLog.find(level, LogType::Runtime, part);
    }

    CaptureSink mLog;
    ScopedSink mRegistration{&mLog};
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
