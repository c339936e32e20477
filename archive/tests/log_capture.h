#pragma once

// Collects the log lines written while it lives, so tests can check the archive library's
// messages. Registers itself with the log and lets every level of every category through.

#include <jex/logging/log.h>

#include <QString>
#include <QStringList>

namespace jex::archive::testing {

class LogCapture final : public ILogger {
public:
    struct Line {
        LogLevel level;
        LogType type;
        QString text;
    };

    LogCapture() {
        Log::setLogLevel(LogLevel::Verbose);
        Log::addLogger(this);
    }
    ~LogCapture() override { Log::removeLogger(this); }

    bool isWritable(LogLevel, LogType) const override { return true; }
    void write(std::chrono::steady_clock::time_point, LogLevel level, LogType type, const QString& text,
               const std::vector<void*>*) override {
        lines.push_back({level, type, text});
    }
    void flush() override {}
    bool canOutputCriticalLog() const override { return false; }

    QStringList texts() const {
        QStringList out;
        for (const Line& line : lines)
            out << line.text;
        return out;
    }

    std::vector<Line> lines;
};

} // namespace jex::archive::testing
