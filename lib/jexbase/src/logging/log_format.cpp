#include <jex/logging/log.h>

#include "logging/debugger.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <unistd.h>

namespace jex {

namespace {

// Taken as early as possible while the library loads.
const Log::TimePoint gStartTime __attribute__((init_priority(101))) = std::chrono::steady_clock::now();

constexpr char kLevelLetters[] = "VDIWEFS";

constexpr const char* kLevelColours[] = {
    "\x1b[36m",          // Verbose
    "\x1b[33m",          // Debug
    "\x1b[32m",          // Info
    "\x1b[30m\x1b[43m",  // Warning
    "\x1b[37m\x1b[41m",  // Error
    "\x1b[33m\x1b[41m",  // Fatal
    "\x1b[36m",          // Silent
};

constexpr const char* kColourReset = "\x1b[39m\x1b[49m\x1b[0m";

constexpr const char* kTypeTags[] = {"####", "App ", "Rtm ", "Cls ", "Comp", "Arc ",
                                     "Ref ", "Evt ", "DbgL", "!!! ", "Ide ", "*** "};

} // namespace

void detail::printLogText(QTextStream& s, const QString& text) {
    if (!text.contains(QChar(0))) {
        s << text;
        return;
    }
    QString shown = text;
    s << shown.replace(QChar(0), QChar(0x2400));
}

std::uint16_t Log::threadTag(std::uint32_t osThreadId) noexcept {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (int i = 0; i < 4; ++i) {
        h ^= (osThreadId >> (8 * i)) & 0xffu;
        h *= 0x100000001b3ULL;
    }
    return static_cast<std::uint16_t>(h);
}

std::uint16_t Log::threadTag() noexcept {
    thread_local const std::uint16_t tag = threadTag(static_cast<std::uint32_t>(::gettid()));
    return tag;
}

Log::TimePoint Log::startTime() noexcept {
    return gStartTime;
}

QTextStream& Log::format_default(QTextStream& s, TimePoint time, LogLevel level, LogType type, const QString& text,
                                 const Stack* stack, bool colours) noexcept {
    const int lv = int(level);
    const int ty = int(type);
    const bool knownLevel = lv >= int(LogLevel::Verbose) && lv <= int(LogLevel::Silent);
    const bool knownType = ty >= int(LogType::_LogTypeFirst) && ty <= int(LogType::_LogTypeLast);

    s.setFieldWidth(0);
    if (colours && knownLevel)
        s << kLevelColours[lv - 1];

    // A time before the start can only come from another clock's arithmetic: show zero
    // rather than negative parts.
    const long long ns = std::max<long long>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                    time - gStartTime).count());
    char buf[96];
    int n = std::snprintf(buf, sizeof buf, "%02lld:%02lld.%03lld'%03lld ", ns / 60'000'000'000LL,
                          ns / 1'000'000'000LL % 60, ns / 1'000'000LL % 1000, ns / 1000 % 1000);
    s << QLatin1String(buf, n);

    if (knownLevel)
        s << kLevelLetters[lv - 1];
    s << ' ';
    if (knownType)
        s << kTypeTags[ty];
    n = std::snprintf(buf, sizeof buf, " %04x ", unsigned(threadTag()));
    s << QLatin1String(buf, n);

    const QUuid uuid = getCurrentUuid();
    if (!uuid.isNull()) {
        // The first six hex digits of the text form are the top 24 bits of data1.
        n = std::snprintf(buf, sizeof buf, "[%06x] ", unsigned(uuid.data1 >> 8));
        s << QLatin1String(buf, n);
    }

    detail::printLogText(s, text);
    detail::printLogStack(s, stack);
    if (colours)
        s << kColourReset;

    s.setIntegerBase(10);
    s.setFieldWidth(0);
    s.setPadChar(QLatin1Char(' '));
    return s;
}

} // namespace jex
