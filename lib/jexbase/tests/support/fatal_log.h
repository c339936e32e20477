#pragma once

// Death tests match what reaches stderr, but the log has no sinks until someone registers
// one. Call one of these inside the death-test statement (or in SetUp).

#include <jex/logging/log.h>
#include <jex/logging/loggers.h>

#include <QFile>

#include <cstdio>

namespace jex::test {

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

// Fatal lines (failed assertions among them) go to stderr as plain text.
inline void routeFatalLogToStderr() {
    static StderrFatalSink sink;
    Log::addLogger(&sink);
    // Levels start unset (Silent), which would filter the assertion line out before any sink.
    if (Log::getLogLevel(LogType::Assertion) > LogLevel::Fatal)
        Log::setLogLevel(LogType::Assertion, LogLevel::Fatal);
}

// Every message goes to stderr as a whole log line, for tests that match the line format.
inline void routeLogLinesToStderr() {
    Log::setLogLevel(LogLevel::Verbose);
    static QFile err;
    err.open(stderr, QIODevice::WriteOnly);
    static StreamLogger logger(err, true);
    Log::addLogger(&logger);
}

} // namespace jex::test
