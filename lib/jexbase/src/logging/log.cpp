#include <jex/logging/log.h>

#include <jex/logging/callstack.h>
#include <jex/types/assert.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <mutex>
#include <new>

#include <cstring>

#include <sys/types.h>
#include <unistd.h>

namespace jex {

// Read lock-free by Log::getLogLevel, so a message filtered out by its level costs one
// relaxed load.
std::atomic<int> detail::gEffectiveLogLevels[int(LogType::_LogTypeLast) + 1] = {
    int(LogLevel::Silent), int(LogLevel::Silent), int(LogLevel::Silent), int(LogLevel::Silent),
    int(LogLevel::Silent), int(LogLevel::Silent), int(LogLevel::Silent), int(LogLevel::Silent),
    int(LogLevel::Silent), int(LogLevel::Silent), int(LogLevel::Silent), int(LogLevel::Silent)};

namespace {

constexpr int kTypeCount = int(LogType::_LogTypeLast) + 1;
constexpr int kUnset = INT_MIN;

// Minimum level per category as set; unset ones follow General. Only changes are
// serialised; readers use the effective levels.
std::atomic<int> gLevels[kTypeCount] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset,
                                        kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
std::mutex gLevelChangeMutex;

// The levels in force, recomputed on every change with the lock held.
void updateEffectiveLevels() {
    const int general = gLevels[int(LogType::General)].load(std::memory_order_relaxed);
    for (int t = 0; t < kTypeCount; ++t) {
        const int own = gLevels[t].load(std::memory_order_relaxed);
        const int effective = own != kUnset ? own : general != kUnset ? general : int(LogLevel::Silent);
        detail::gEffectiveLogLevels[t].store(effective, std::memory_order_relaxed);
    }
}

// Serialises all output and guards the sink list. Recursive, so that a sink or writer
// that logs again on the same thread does not deadlock.
std::recursive_timed_mutex gLoggerMutex;
std::vector<ILogger*> gLoggers;

// The thread that reports the process's fatal failure (0 while none does), whether its
// entry is being made, and whether its text has reached the sinks.
std::atomic<pid_t> gFatalThread{0};
std::atomic<bool> gFatalWriting{false};
std::atomic<bool> gFatalWritten{false};

void writeToStandardError(const char* text) noexcept {
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= std::size_t(written);
    }
}

// Says only what was so: a first report whose text never reached the sinks does not stand.
[[noreturn]] void endAtOnce(const char* what) noexcept {
    writeToStandardError("\n");
    writeToStandardError(what);
    writeToStandardError(gFatalWritten.load()
                             ? ": a further fatal failure while the first one was being reported; the process ends "
                               "now, the first report stands\n"
                             : ": a further fatal failure before the first one could be reported; the process ends "
                               "now without its report\n");
    ::_exit(1);
}

bool anotherThreadReportsFatal() noexcept {
    const pid_t reporting = gFatalThread.load();
    return reporting != 0 && reporting != ::gettid();
}

// Takes the log's lock, unless another thread's fatal report holds it: that thread keeps it
// until the process ends, and nothing written meanwhile would be seen.
bool lockLog(std::unique_lock<std::recursive_timed_mutex>& lock) {
    while (!lock.try_lock_for(std::chrono::milliseconds(20)))
        if (anotherThreadReportsFatal())
            return false;
    return true;
}

// Indexes rather than iterators: a sink may add or remove sinks from inside its own
// write on this thread.
template <class F>
void forEachLogger(F&& f) {
    for (std::size_t i = 0; i < gLoggers.size(); ++i)
        f(gLoggers[i]);
}

void writeText(LogLevel level, LogType type, const QString& text, bool critical) {
    if (level < Log::getLogLevel(type))
        return;
    Log::write(level, type, [&text](QTextStream& s) { s << text; }, nullptr, critical);
}

void writeText(LogLevel level, LogType type, const char16_t* text, bool critical) {
    if (level < Log::getLogLevel(type) || !text)
        return;
    Log::write(level, type, [text](QTextStream& s) { s << QStringView(text); }, nullptr, critical);
}

} // namespace

#define JEX_LOG_LEVEL_FORMS(fn, level)                                                                       \
    void Log::fn(LogType type, const Writer& writer, bool critical) {                                      \
        write(level, type, writer, nullptr, critical);                                                       \
    }                                                                                                        \
    void Log::fn(LogType type, const string_t& text, bool critical) { writeText(level, type, text, critical); } \
    void Log::fn(LogType type, const char16_t* text, bool critical) { writeText(level, type, text, critical); }
JEX_LOG_LEVEL_FORMS(v, LogLevel::Verbose)
JEX_LOG_LEVEL_FORMS(d, LogLevel::Debug)
JEX_LOG_LEVEL_FORMS(i, LogLevel::Info)
JEX_LOG_LEVEL_FORMS(w, LogLevel::Warning)
JEX_LOG_LEVEL_FORMS(e, LogLevel::Error)
#undef JEX_LOG_LEVEL_FORMS

void Log::f(LogType type, const Writer& writer, const Stack* stack) {
    write(LogLevel::Fatal, type, writer, stack, true);
    // The level or the lack of sinks may have let write return: the process ends anyway.
    std::terminate();
}

void Log::f(LogType type, const string_t& text, const Stack* stack) {
    f(type, [&text](QTextStream& s) { s << text.q_str(); }, stack);
}

void Log::f(LogType type, const char16_t* text, const Stack* stack) {
    f(type, [text](QTextStream& s) { if (text) s << QStringView(text); }, stack);
}

void Log::write(LogLevel level, LogType type, const Writer& writer, const Stack* stack, bool critical) noexcept {
    if (level < getLogLevel(type))
        return;

    const bool fatal = level >= LogLevel::Fatal;
    if (fatal) {
        pid_t none = 0;
        if (!gFatalThread.compare_exchange_strong(none, ::gettid()) && none != ::gettid())
            endAtOnce("A fatal failure of another thread");
        if (gFatalWriting.exchange(true))
            endAtOnce("A fatal failure while its report was made");
    }
    // Never released on the fatal path: the process ends holding it, so no other thread
    // can write after the final flush.
    std::unique_lock<std::recursive_timed_mutex> lock(gLoggerMutex, std::defer_lock);
    if (!lockLog(lock))
        return;
    const bool wanted = std::any_of(gLoggers.begin(), gLoggers.end(),
                                    [&](const ILogger* l) { return l->isWritable(level, type); });
    if (!wanted)
        return;

    const TimePoint now = std::chrono::steady_clock::now();
    // A line that cannot have the memory its text takes is lost, as it would be in a full
    // disk's file: the failure it may tell of is the caller's, never the process's end.
    try {
        QString text;
        Stack captured;
        {
            QTextStream s(&text);
            if (writer)
                writer(s);
            if (fatal) {
                ends(s);
                if (!stack) {
                    captured = CppCallStack::getStackTrace(0);
                    stack = &captured;
                }
            }
        }
        if (fatal)
            gFatalWritten = true;
        forEachLogger([&](ILogger* l) {
            if (!l->isWritable(level, type) || (critical && !l->canOutputCriticalLog()))
                return;
            l->write(now, level, type, text, stack);
            if (level >= LogLevel::Info)
                l->flush();
        });
    } catch (const std::bad_alloc&) {
        if (!fatal)
            return;
        writeToStandardError("\nA fatal failure, with no memory left to report it\n");
    }

    if (fatal) {
        forEachLogger([](ILogger* l) {
            if (l->canOutputCriticalLog())
                l->flush();
        });
        gLoggers.clear();
        std::terminate();
    }
}

void Log::claimFatal(const char* what) noexcept {
    pid_t none = 0;
    if (!gFatalThread.compare_exchange_strong(none, ::gettid()))
        endAtOnce(what);
}

void Log::flush() {
    std::unique_lock<std::recursive_timed_mutex> lock(gLoggerMutex, std::defer_lock);
    if (lockLog(lock))
        forEachLogger([](ILogger* l) { l->flush(); });
}

void Log::addLogger(ILogger* logger) {
    if (!logger)
        return;
    std::unique_lock<std::recursive_timed_mutex> lock(gLoggerMutex, std::defer_lock);
    if (lockLog(lock) && std::find(gLoggers.begin(), gLoggers.end(), logger) == gLoggers.end())
        gLoggers.push_back(logger);
}

void Log::removeLogger(ILogger* logger) {
    std::unique_lock<std::recursive_timed_mutex> lock(gLoggerMutex, std::defer_lock);
    if (lockLog(lock))
        gLoggers.erase(std::remove(gLoggers.begin(), gLoggers.end(), logger), gLoggers.end());
}

void Log::setLogLevel(LogLevel level) {
    setLogLevel(LogType::General, level);
}

void Log::setLogLevel(LogType type, LogLevel level) {
    JEX_ASSERT(type >= LogType::_LogTypeFirst && type <= LogType::_LogTypeLast);
    std::lock_guard<std::mutex> lock(gLevelChangeMutex);
    gLevels[int(type)].store(int(level), std::memory_order_relaxed);
    if (type == LogType::General) {
        // General first, then the categories: a lock-free reader meanwhile sees either a
        // category's old level or the new General one, never a transient Silent.
        for (int t = int(LogType::General) + 1; t < kTypeCount; ++t)
            gLevels[t].store(kUnset, std::memory_order_relaxed);
    }
    updateEffectiveLevels();
}

LogLevel Log::getLogLevel() {
    return getLogLevel(LogType::General);
}

bool Log::isLogLevelSet(LogType type) {
    JEX_ASSERT(type >= LogType::_LogTypeFirst && type <= LogType::_LogTypeLast);
    return gLevels[int(type)].load(std::memory_order_relaxed) != kUnset;
}

Log::Stack Log::getStackTrace(std::size_t skip) {
    return CppCallStack::getStackTrace(skip);
}

void Log::printStackTrace(QTextStream& s, const Stack& stack, std::size_t max) {
    CppCallStack::printStackTrace(s, stack, max);
}

string_t Log::printStackTrace(const Stack& stack, std::size_t max) {
    QString text;
    {
        QTextStream s(&text);
        CppCallStack::printStackTrace(s, stack, max);
    }
    return text;
}

} // namespace jex
