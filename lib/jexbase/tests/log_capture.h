#pragma once

// A recording sink for the logging tests.

#include <jex/logging/log.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include <unistd.h>

namespace jex::test {

struct LogEntry {
    std::chrono::steady_clock::time_point time;
    LogLevel level;
    LogType type;
    QString text;
    bool hasStack;
};

class CaptureSink : public ILogger {
public:
    explicit CaptureSink(bool critical = true, std::function<bool(LogLevel, LogType)> filter = {})
        : critical(critical), filter(std::move(filter)) {}

    bool isWritable(LogLevel level, LogType type) const override { return !filter || filter(level, type); }
    void write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type, const QString& text,
               const std::vector<void*>* stack) override {
        entries.push_back({time, level, type, text, stack != nullptr});
        flushedAfter.push_back(false);
        if (onWrite)
            onWrite(text);
    }
    void flush() override {
        ++flushes;
        if (!flushedAfter.empty())
            flushedAfter.back() = true;
    }
    bool canOutputCriticalLog() const override { return critical; }

    bool critical;
    std::function<bool(LogLevel, LogType)> filter;
    std::function<void(const QString&)> onWrite;
    std::vector<LogEntry> entries;
    std::vector<bool> flushedAfter;  // per entry: whether a flush followed it
    int flushes = 0;
};

// Registers a sink for the scope.
class ScopedSink {
public:
    explicit ScopedSink(ILogger* sink) : _sink(sink) { Log::addLogger(sink); }
    ~ScopedSink() { Log::removeLogger(_sink); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    ILogger* _sink;
};

// The four hex digits that log lines of the calling thread carry.
inline QString threadHashText() {
    auto id = static_cast<std::uint32_t>(::gettid());
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (int i = 0; i < 4; ++i, id >>= 8) {
        h ^= id & 0xffu;
        h *= 0x100000001b3ULL;
    }
    return QStringLiteral("%1").arg(unsigned(h & 0xffffu), 4, 16, QLatin1Char('0'));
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
