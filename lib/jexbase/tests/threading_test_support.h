#pragma once

// Shared pieces of the threading tests: a Qt application for the main thread, a sink
// that records log entries, and bounded waits, so that no test can hang.

#include <jex/logging/log.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

namespace threading_test {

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

struct Entry {
    jex::LogLevel level;
    jex::LogType type;
    QString text;
};

// Records every entry; fatal entries also go to stderr so that death tests can match them.
class CaptureSink : public jex::ILogger {
public:
    CaptureSink() {
        jex::Log::setLogLevel(jex::LogLevel::Verbose);
        jex::Log::addLogger(this);
    }
    ~CaptureSink() override { jex::Log::removeLogger(this); }

    bool isWritable(jex::LogLevel, jex::LogType) const override { return true; }
    void write(std::chrono::steady_clock::time_point, jex::LogLevel level, jex::LogType type, const QString& text,
               const std::vector<void*>*) override {
        if (level >= jex::LogLevel::Fatal)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::lock_guard<std::mutex> lock(mMutex);
        mEntries.push_back({level, type, text});
    }
    void flush() override { std::fflush(stderr); }
    bool canOutputCriticalLog() const override { return true; }

    // Entries of the level whose text contains `part`.
    std::vector<QString> find(jex::LogLevel level, const QString& part) const {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<QString> found;
        for (const Entry& e : mEntries)
            if (e.level == level && e.type == jex::LogType::Runtime && e.text.contains(part))
                found.push_back(e.text);
        return found;
    }

private:
    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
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

} // namespace threading_test
