#pragma once

#include <jex/logging/log.h>

#include <QFile>
#include <QTextStream>

#include <functional>
#include <memory>

class QIODevice;

namespace jex {

// Decides per level and category whether a sink takes a message; empty accepts all.
using LogFilter = std::function<bool(LogLevel, LogType)>;

// Whether the console takes colour codes: standard error, where Qt's message handler
// writes, is a terminal and NO_COLOR is not set.
bool consoleTakesColours();

// Hands each line to Qt's message handler (debugger output or console), one Qt message
// per line of the text, at the Qt severity matching the level.
class QDebugLogger : public ILogger {
public:
    // With `registerSelf` the logger adds itself to `Log` now and removes itself when destroyed.
    // `colours` puts the level's colour codes around formatted lines.
    explicit QDebugLogger(bool format = true, LogFilter filter = {}, bool registerSelf = false, bool colours = true);
    ~QDebugLogger() override;

    bool isWritable(LogLevel level, LogType type) const override;
    void write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type, const QString& text,
               const std::vector<void*>* stack) override;
    void flush() override;
    bool canOutputCriticalLog() const override;

private:
    bool format;  // the default line format, else the bare text
    LogFilter filter;
    bool registered;
    bool colours;
};

// Writes lines to a caller's device or to a file of its own, flushing after each line.
// It does not register itself: its owner adds it to `Log` and removes it before destroying it.
class StreamLogger : public ILogger {
public:
    // When a file of its own is made: at once, or with the first line the filter lets through,
    // so that a run that writes nothing (a silent log level) leaves no empty file behind.
    enum class Opening { Now, OnFirstLine };

    StreamLogger(QIODevice& device, bool format, LogFilter filter = {});
    // Opens the file write-only, emptying an existing one, now or with the first line; a
    // failure shows in `valid`.
    StreamLogger(const QString& path, bool format, LogFilter filter = {}, Opening opening = Opening::Now);
    ~StreamLogger() override;

    // Whether the logger owns a file that is open for writing or, until its first line, that
    // its folder takes the file.
    bool valid() const;

    bool isWritable(LogLevel level, LogType type) const override;
    void write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type, const QString& text,
               const std::vector<void*>* stack) override;
    void flush() override;
    bool canOutputCriticalLog() const override;

private:
    // Opens the file of a logger made to open with its first line; false when it cannot.
    bool openFile();

    std::unique_ptr<QFile> file;  // null when writing to the caller's device
    QTextStream stream;           // declared after file: destroyed (and flushed) first
    bool pending = false;         // the file is opened with the first line
    bool format;                  // the default line format without colours, else the bare text
    LogFilter filter;
};

} // namespace jex
