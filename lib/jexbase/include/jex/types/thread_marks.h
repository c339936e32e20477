#pragma once

#include <jex/types/conversion_mode.h>

#include <QUuid>

namespace jex {

// What the code running on a thread takes from the actor it runs for: the actor id that its
// log lines carry (Log::getCurrentUuid) and the mode of its value conversions
// (getThreadLocalConvertionMode). One record of the thread, so that entering and leaving an
// actor, which sets both, asks the thread once.
struct ThreadMarks {
    QUuid logUuid;
    ConversionMode conversionMode = ConversionMode::Current;
};

// Sets both marks of the calling thread and gives those it had.
ThreadMarks exchangeThreadMarks(const ThreadMarks& marks) noexcept;

// Sets both marks of the calling thread.
void setThreadMarks(const ThreadMarks& marks) noexcept;

// Whether the calling thread's marks are these.
bool threadMarksAre(const ThreadMarks& marks) noexcept;

} // namespace jex
