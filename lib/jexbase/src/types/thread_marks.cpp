#include <jex/types/thread_marks.h>

#include <jex/logging/log.h>

#include <cstring>

namespace jex {

namespace {
// Plain thread state: constant-initialised, so no lock and no first-use guard; in the static
// block (the library is loaded with the program), as every actor scope asks it.
__attribute__((tls_model("initial-exec"))) thread_local ThreadMarks t_marks;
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

// The id's sixteen bytes at once: QUuid compares field by field.
bool threadMarksAre(const ThreadMarks& marks) noexcept {
    static_assert(sizeof(QUuid) == 16);
    const ThreadMarks& own = t_marks;
    return own.conversionMode == marks.conversionMode && std::memcmp(&own.logUuid, &marks.logUuid, sizeof(QUuid)) == 0;
}

} // namespace jex
