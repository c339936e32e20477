#pragma once

// The log sink that takes only fatal entries: it shows the error dialog with the message and
// the stack traces, lets the user keep a core dump, and ends the process.

#include <jex/logging/log.h>

#include <QString>

#include <optional>
#include <vector>

namespace jex {

namespace vm {
struct StackDigest;
}

class FatalLogHandler final : public ILogger {
public:
    // Fatal and Silent, whatever the category.
    bool isWritable(LogLevel level, LogType type) const override;
    // Does not return unless the user asked for a dump: the log then ends the process
    // through std::terminate and abort, leaving the dump to the operating system.
    void write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type, const QString& text,
               const std::vector<void*>* stack) override;
    void flush() override {}
    bool canOutputCriticalLog() const override { return true; }

    // The report's details: the script stack of the actor running on the writing thread, when
    // there is one, then the native call stack, when there is one.
    static QString detailsText(const std::optional<std::vector<vm::StackDigest>>& scriptStack,
                               const std::vector<void*>* stack);
};

} // namespace jex
