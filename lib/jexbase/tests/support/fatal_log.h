#pragma once

// Death tests match the assertion line on stderr, but the log has no sinks until someone
// registers one. Call routeFatalLogToStderr() inside the death-test statement (or in SetUp)
// so assertion lines reach stderr as plain text.

#include <jex/logging/log.h>

#include <cstdio>

namespace jex::testing {

class StderrFatalSink final : public ILogger {
public:
    bool isWritable(LogLevel level, LogType) const override { return level >= LogLevel::Fatal; }
    void write(std::chrono::steady_clock::time_point, LogLevel, LogType, const QString& text,
               const std::vector<void*>*) override {
        std::fputs(text.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
    }
    void flush() override { std::fflush(stderr); }
    bool canOutputCriticalLog() const override { return true; }
};

inline void routeFatalLogToStderr() {
    static StderrFatalSink sink;
    Log::addLogger(&sink);
    // Levels start unset (Silent), which would filter the fatal line out before any sink.
    Log::setLogLevel(LogType::Assertion, LogLevel::Fatal);
}

} // namespace jex::testing
