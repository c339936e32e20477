#pragma once

// Recording what the log receives, for tests that check it, and helpers around it.

#include <jex/logging/log.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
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
    QStringList texts() const {
        std::lock_guard<std::mutex> lock(mMutex);
        QStringList out;
        for (const LogEntry& e : mEntries)
            out << e.text;
        return out;
    }
    // Whether an entry of that level reads exactly `text`.
    bool has(LogLevel level, const QString& text) const {
        return any([&](const LogEntry& e) { return e.level == level && e.text == text; });
    }
    // Whether any entry, of any level, contains `part`.
    bool mentions(const QString& part) const {
        return any([&](const LogEntry& e) { return e.text.contains(part); });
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
    bool any(const std::function<bool(const LogEntry&)>& match) const {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::any_of(mEntries.begin(), mEntries.end(), match);
    }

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

// Puts back, when it goes, the log levels it found. An unset General level comes back as
// Silent, which lets the same messages through.
class SavedLogLevels {
public:
    SavedLogLevels() {
        for (int t = int(LogType::_LogTypeFirst); t <= int(LogType::_LogTypeLast); ++t)
            if (Log::isLogLevelSet(LogType(t)))
                mLevels[t] = Log::getLogLevel(LogType(t));
    }
    ~SavedLogLevels() {
        Log::setLogLevel(mLevels[int(LogType::General)].value_or(LogLevel::Silent)); // clears the categories
        for (int t = int(LogType::General) + 1; t <= int(LogType::_LogTypeLast); ++t)
            if (mLevels[t])
                Log::setLogLevel(LogType(t), *mLevels[t]);
    }
    SavedLogLevels(const SavedLogLevels&) = delete;
    SavedLogLevels& operator=(const SavedLogLevels&) = delete;

private:
    std::array<std::optional<LogLevel>, int(LogType::_LogTypeLast) + 1> mLevels;
};

// Records everything logged while it lives: it registers itself and opens every level of
// every category; on leaving it unregisters and puts the previous levels back. A test may
// narrow the levels after creating it.
class LogRecorder : public CaptureSink {
public:
    explicit LogRecorder(bool critical = true, std::function<bool(LogLevel, LogType)> filter = {})
        : CaptureSink(critical, std::move(filter)) {
        Log::setLogLevel(LogLevel::Verbose);
    }

private:
    SavedLogLevels mSavedLevels;
    ScopedSink mRegistration{this};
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
