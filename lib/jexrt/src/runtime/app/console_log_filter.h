#pragma once

#include <jex/logging/loggers.h>

namespace jex::app {

// The IDE's own entries stay out of the console and the log files.
inline LogFilter consoleLogFilter() {
    return [](LogLevel, LogType type) { return type != LogType::Ide; };
}

} // namespace jex::app
