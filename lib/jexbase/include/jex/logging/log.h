#pragma once

#include <jex/types/assert.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/string.h>

#include <QString>
#include <QTextStream>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace jex {

enum class LogLevel : int {
    Verbose = 1,
    Debug = 2,
    Info = 3,
    Warning = 4,
    Error = 5,
    Fatal = 6,
    Silent = 7,
};

enum class LogType : int {
    _LogTypeFirst = 0,
    General = 0,
    App = 1,
    Runtime = 2,
    ClsLib = 3,
    Compiler = 4,
    Archive = 5,
    Ref = 6,
    Event = 7,
    DbgLog = 8,
    Assertion = 9,
    Ide = 10,
    Other = 11,
    _LogTypeLast = 11,
};

// A sink of the logging facility. `Log` serialises every call of `write` and `flush`.
class ILogger : public non_copy_move {
public:
    virtual ~ILogger() = default;
    // Whether this sink wants a message of that level and category.
    virtual bool isWritable(LogLevel level, LogType type) const = 0;
    // One message as its writer printed it; `stack` is null or a captured call stack.
    virtual void write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type,
                       const QString& text, const std::vector<void*>* stack) = 0;
    virtual void flush() = 0;
    // Whether this sink takes critical messages; such sinks are flushed on the fatal path.
    virtual bool canOutputCriticalLog() const = 0;
};

// The process-wide logging facility: a registry of sinks, a minimum level per category
// and the default line format. Messages are writer callbacks, so a message that no level
// or sink lets through is never formatted.
namespace detail {
// The level in force per category (see Log::getLogLevel).
extern std::atomic<int> gEffectiveLogLevels[int(LogType::_LogTypeLast) + 1];
} // namespace detail

class Log {
public:
    using Writer = std::function<void(QTextStream&)>;
    // Callables other than a Writer itself, which the overloads below take by reference.
    template <class F>
    static constexpr bool isWriterCallable =
        std::is_invocable_v<F&, QTextStream&> && !std::is_same_v<std::decay_t<F>, Writer>;
    using Stack = std::vector<void*>;
    using TimePoint = std::chrono::steady_clock::time_point;

    // `critical` sends the message only to sinks that take critical output.
    static void v(LogType type, const Writer& writer, bool critical = false);
    static void v(LogType type, const string_t& text, bool critical = false);
    static void v(LogType type, const char16_t* text, bool critical = false);
    static void d(LogType type, const Writer& writer, bool critical = false);
    static void d(LogType type, const string_t& text, bool critical = false);
    static void d(LogType type, const char16_t* text, bool critical = false);
    static void i(LogType type, const Writer& writer, bool critical = false);
    static void i(LogType type, const string_t& text, bool critical = false);
    static void i(LogType type, const char16_t* text, bool critical = false);
    static void w(LogType type, const Writer& writer, bool critical = false);
    static void w(LogType type, const string_t& text, bool critical = false);
    static void w(LogType type, const char16_t* text, bool critical = false);
    static void e(LogType type, const Writer& writer, bool critical = false);
    static void e(LogType type, const string_t& text, bool critical = false);
    static void e(LogType type, const char16_t* text, bool critical = false);

    // Fatal: writes the message to the critical sinks, flushes them and ends the process.
    // A null stack means the current one.
    [[noreturn]] static void f(LogType type, const Writer& writer, const Stack* stack = nullptr);
    [[noreturn]] static void f(LogType type, const string_t& text, const Stack* stack = nullptr);
    [[noreturn]] static void f(LogType type, const char16_t* text, const Stack* stack = nullptr);
    // The process's first fatal failure reports itself through the log, which it holds until
    // the process ends (its report may wait for the user in a box). A fatal failure after it,
    // on any thread (a second crash signal, say, on the thread that reads the box's input), says
    // `what` in one line on stderr and ends the process at once, never waiting for the log: the
    // first report stands. Meanwhile what other threads log is dropped rather than waited for.
    // A crash handler claims first, before it reports; safe in a signal handler.
    static void claimFatal(const char* what) noexcept;

    // A writer given as a lambda is only wrapped into a Writer when its line passes the
    // level: hot paths log at Debug and Verbose and almost always write nothing.
    template <class F, class = std::enable_if_t<isWriterCallable<F>>>
    static void v(LogType type, F&& writer, bool critical = false) {
        writeIfPasses(LogLevel::Verbose, type, std::forward<F>(writer), critical);
    }
    template <class F, class = std::enable_if_t<isWriterCallable<F>>>
    static void d(LogType type, F&& writer, bool critical = false) {
        writeIfPasses(LogLevel::Debug, type, std::forward<F>(writer), critical);
    }
    template <class F, class = std::enable_if_t<isWriterCallable<F>>>
    static void i(LogType type, F&& writer, bool critical = false) {
        writeIfPasses(LogLevel::Info, type, std::forward<F>(writer), critical);
    }
    template <class F, class = std::enable_if_t<isWriterCallable<F>>>
    static void w(LogType type, F&& writer, bool critical = false) {
        writeIfPasses(LogLevel::Warning, type, std::forward<F>(writer), critical);
    }
    template <class F, class = std::enable_if_t<isWriterCallable<F>>>
    static void e(LogType type, F&& writer, bool critical = false) {
        writeIfPasses(LogLevel::Error, type, std::forward<F>(writer), critical);
    }

    // The central writer. A level of Fatal or above ends the process after the output.
    static void write(LogLevel level, LogType type, const Writer& writer, const Stack* stack,
                      bool critical) noexcept;
    static void flush();

    // The registry does not own its sinks; a sink must be removed before it is destroyed.
    static void addLogger(ILogger* logger);
    static void removeLogger(ILogger* logger);

    // Setting General clears every per-category level, so set those afterwards.
    static void setLogLevel(LogLevel level);
    static void setLogLevel(LogType type, LogLevel level);
    // The General level, Silent when unset.
    static LogLevel getLogLevel();
    // The category's own level, else General's, else Silent. Inline: hot paths ask it on
    // every step and almost always log nothing.
    static LogLevel getLogLevel(LogType type) noexcept {
        JEX_ASSERT(type >= LogType::_LogTypeFirst && type <= LogType::_LogTypeLast);
        return LogLevel(detail::gEffectiveLogLevels[int(type)].load(std::memory_order_relaxed));
    }
    static bool isLogLevelSet(LogType type);

    // Names as given on command lines and by scripts; case-insensitive for A-Z only.
    // Unknown names give Verbose and Other; findLogLevel gives none for them.
    static LogLevel logLevelFromName(const string_t& name);
    static std::optional<LogLevel> findLogLevel(const string_t& name);
    static LogType logTypeFromName(const string_t& name);

    // One line in the default format, without its line end:
    // "mm:ss.mmm'uuu L Tag_ hash [uuid6] text", with ANSI colours when asked.
    static QTextStream& format_default(QTextStream& s, TimePoint time, LogLevel level, LogType type,
                                       const QString& text, const Stack* stack, bool colours) noexcept;
    // The time the library was loaded; log lines count their elapsed time from it.
    static TimePoint startTime() noexcept;

    // The short tag that tells the threads of one log apart: the low 16 bits of the 64-bit
    // FNV-1a hash of the 32-bit OS thread id, least significant byte first. Log lines show
    // it as four lower-case hex digits.
    static std::uint16_t threadTag(std::uint32_t osThreadId) noexcept;
    // The calling thread's tag.
    static std::uint16_t threadTag() noexcept;

    // The calling thread's current UUID (null unless set), shown in its log lines.
    static void setCurrentUuid(const QUuid& uuid) noexcept;
    static QUuid getCurrentUuid() noexcept;

    static Stack getStackTrace(std::size_t skip = 0);
    static void printStackTrace(QTextStream& s, const Stack& stack, std::size_t max);
    static string_t printStackTrace(const Stack& stack, std::size_t max);

private:
    template <class F>
    static void writeIfPasses(LogLevel level, LogType type, F&& writer, bool critical) {
        if (level < getLogLevel(type))
            return;
        write(level, type, Writer(std::forward<F>(writer)), nullptr, critical);
    }
};

} // namespace jex

// Text-stream manipulators used throughout the system.

// Writes exactly one line feed (whatever the field width) and does not flush.
inline QTextStream& ends(QTextStream& s) {
    const int width = s.fieldWidth();
    s.setFieldWidth(0);
    s << '\n';
    s.setFieldWidth(width);
    return s;
}
inline QTextStreamManipulator setw(int width) { return qSetFieldWidth(width); }
inline QTextStream& resetw(QTextStream& s) {
    s.setFieldWidth(0);
    return s;
}
inline QTextStreamManipulator setfill(QChar fill) { return qSetPadChar(fill); }
inline QTextStream& resetfill(QTextStream& s) {
    s.setPadChar(QLatin1Char(' '));
    return s;
}
