#pragma once

// A recording sink for tests that check what the log received, and helpers around it.

#include <jex/logging/log.h>

#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace jex::test {

struct LogEntry {
    std::chrono::steady_clock::time_point time;
    LogLevel level;
    LogType type;
    QString text;
    bool hasStack;
    bool flushedAfter;  // whether a flush followed the entry
};

// Records every entry it is given. Other threads may log while a test reads it.
class CaptureSink : public ILogger {
public:
    explicit CaptureSink(bool critical = true, std::function<bool(LogLevel, LogType)> filter = {})
        : mCritical(critical), mFilter(std::move(filter)) {}

    bool isWritable(LogLevel level, LogType type) const override { return !mFilter || mFilter(level, type); }
    void write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type, const QString& text,
               const std::vector<void*>* stack) override {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mEntries.push_back({time, level, type, text, stack != nullptr, false});
        }
        if (onWrite)
            onWrite(text);  // unlocked: it may log again
    }
    void flush() override {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mFlushes;
        if (!mEntries.empty())
            mEntries.back().flushedAfter = true;
    }
    bool canOutputCriticalLog() const override { return mCritical; }

    std::vector<LogEntry> entries() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEntries;
    }
    int flushes() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mFlushes;
    }
    // The texts of the entries of that level and category that contain `part`.
    std::vector<QString> find(LogLevel level, LogType type, const QString& part) const {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<QString> found;
        for (const LogEntry& e : mEntries)
            if (e.level == level && e.type == type && e.text.contains(part))
                found.push_back(e.text);
        return found;
    }

    // Called after each entry is recorded; set it before anything reaches the sink.
    std::function<void(const QString&)> onWrite;

private:
    const bool mCritical;
    const std::function<bool(LogLevel, LogType)> mFilter;
    mutable std::mutex mMutex;
    std::vector<LogEntry> mEntries;
    int mFlushes = 0;
};

// Registers a sink for the scope.
class ScopedSink {
public:
    explicit ScopedSink(ILogger* sink) : mSink(sink) { Log::addLogger(sink); }
    ~ScopedSink() { Log::removeLogger(mSink); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    ILogger* mSink;
};

// The four hex digits that the calling thread's log lines carry.
inline QString threadTagText() {
    return QStringLiteral("%1").arg(unsigned(Log::threadTag()), 4, 16, QLatin1Char('0'));
}

// Escapes a text for use in a POSIX extended regular expression.
inline std::string regexQuote(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace jex::test
