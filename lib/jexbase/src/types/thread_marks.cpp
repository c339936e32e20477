#include <jex/types/thread_marks.h>

#include <jex/logging/log.h>

namespace jex {

namespace {
// Plain thread state: constant-initialised, so no lock and no first-use guard.
thread_local ThreadMarks t_marks;
} // namespace

ConversionMode getThreadLocalConvertionMode() noexcept {
    return t_marks.conversionMode;
}

void setThreadLocalConvertionMode(ConversionMode mode) noexcept {
    t_marks.conversionMode = mode;
}

void Log::setCurrentUuid(const QUuid& uuid) noexcept {
    t_marks.logUuid = uuid;
}

QUuid Log::getCurrentUuid() noexcept {
    return t_marks.logUuid;
}

ThreadMarks exchangeThreadMarks(const ThreadMarks& marks) noexcept {
    ThreadMarks& own = t_marks;
    const ThreadMarks had = own;
    own = marks;
    return had;
}

void setThreadMarks(const ThreadMarks& marks) noexcept {
    t_marks = marks;
}

} // namespace jex
