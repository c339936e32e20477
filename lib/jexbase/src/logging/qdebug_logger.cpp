#include <jex/logging/loggers.h>

#include "logging/debugger.h"

#include <QMessageLogger>
#include <QVector>

#include <unistd.h>

namespace jex {

bool consoleTakesColours() {
    return ::isatty(STDERR_FILENO) == 1 && !qEnvironmentVariableIsSet("NO_COLOR");
}

QDebugLogger::QDebugLogger(bool format, LogFilter filter, bool registerSelf, bool colours)
    : format(format), filter(std::move(filter)), registered(registerSelf), colours(colours) {
    if (registered)
        Log::addLogger(this);
}

QDebugLogger::~QDebugLogger() {
    if (registered)
        Log::removeLogger(this);
}

bool QDebugLogger::isWritable(LogLevel level, LogType type) const {
    return !filter || filter(level, type);
}

bool QDebugLogger::canOutputCriticalLog() const {
    return true;
}

void QDebugLogger::flush() {
    // Qt's message handler does its own output; there is nothing buffered here.
}

void QDebugLogger::write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type,
                         const QString& text, const std::vector<void*>* stack) {
    using Emit = void (QMessageLogger::*)(const char*, ...) const;
    Emit report = nullptr;
    switch (level) {
    case LogLevel::Verbose:
    case LogLevel::Debug:
        report = &QMessageLogger::debug;
        break;
    case LogLevel::Info:
        report = &QMessageLogger::info;
        break;
    case LogLevel::Warning:
        report = &QMessageLogger::warning;
        break;
    case LogLevel::Error:
    case LogLevel::Fatal:
        report = &QMessageLogger::critical;
        break;
    default:
        return;  // Silent and unknown levels have no Qt severity
    }

    QString out;
    {
        QTextStream s(&out);
        if (format) {
            Log::format_default(s, time, level, type, text, stack, colours);
        } else {
            detail::printLogText(s, text);
            detail::printLogStack(s, stack);
        }
    }
    const QMessageLogger logger(nullptr, 0, nullptr);
    const QVector<QStringRef> lines = out.splitRef(QLatin1Char('\n'));
    for (const QStringRef& line : lines)
        (logger.*report)("%s", line.toUtf8().constData());
}

} // namespace jex
