#pragma once

// A bounded ring of log records that any number of threads fill and one thread empties,
// without a lock: each slot carries a sequence number that says whose turn it is (a writer's
// for the lap, or the reader's). A writer claims a slot by advancing the write position with
// a compare-and-swap and never waits; when the ring is full it counts the record as dropped
// and returns. The records of one thread leave in the order it put them in.

#include <jex/logging/log.h>

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace jex::objects::ide {

struct LogRecord {
    LogLevel level = LogLevel::Verbose;
    LogType type = LogType::General;
    QString text;
};

class LogRecordRing {
public:
    // The capacity is rounded up to a power of two.
    explicit LogRecordRing(std::size_t capacity);

    // Any thread. False when the ring was full and the record was dropped.
    bool push(LogLevel level, LogType type, const QString& text) noexcept;
    // The reading thread only. False when no record is ready.
    bool pop(LogRecord& record) noexcept;

    std::size_t capacity() const noexcept { return mMask + 1; }
    // The records dropped since the last call (reading thread).
    std::uint64_t takeDropped() noexcept { return mDropped.exchange(0, std::memory_order_relaxed); }

private:
    struct Slot {
        std::atomic<std::size_t> sequence{0};
        LogRecord record;
    };

    static std::size_t roundUp(std::size_t n) noexcept;

    const std::size_t mMask;
    std::unique_ptr<Slot[]> mSlots;
    // On lines of their own: writers hammer the first, the reader owns the second.
    alignas(64) std::atomic<std::size_t> mWrite{0};
    alignas(64) std::size_t mRead = 0;
    alignas(64) std::atomic<std::uint64_t> mDropped{0};
};

inline std::size_t LogRecordRing::roundUp(std::size_t n) noexcept {
    std::size_t p = 2;
    while (p < n)
        p <<= 1;
    return p;
}

inline LogRecordRing::LogRecordRing(std::size_t capacity)
    : mMask(roundUp(capacity) - 1), mSlots(new Slot[mMask + 1]) {
    for (std::size_t i = 0; i <= mMask; ++i)
        mSlots[i].sequence.store(i, std::memory_order_relaxed);
}

inline bool LogRecordRing::push(LogLevel level, LogType type, const QString& text) noexcept {
    std::size_t pos = mWrite.load(std::memory_order_relaxed);
    for (;;) {
        Slot& slot = mSlots[pos & mMask];
        const std::size_t sequence = slot.sequence.load(std::memory_order_acquire);
        const std::intptr_t lag = std::intptr_t(sequence) - std::intptr_t(pos);
        if (lag == 0) {
            if (mWrite.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                // The reader moved the last text out: this copy only takes a reference.
                slot.record.level = level;
                slot.record.type = type;
                slot.record.text = text;
                slot.sequence.store(pos + 1, std::memory_order_release);
                return true;
            }
        } else if (lag < 0) {
            mDropped.fetch_add(1, std::memory_order_relaxed);
            return false;
        } else {
            pos = mWrite.load(std::memory_order_relaxed);
        }
    }
}

inline bool LogRecordRing::pop(LogRecord& record) noexcept {
    Slot& slot = mSlots[mRead & mMask];
    if (slot.sequence.load(std::memory_order_acquire) != mRead + 1)
        return false;
    record.level = slot.record.level;
    record.type = slot.record.type;
    // Moved, not swapped: the slot must not keep the reader's previous text alive.
    record.text = QString(std::move(slot.record.text));
    slot.sequence.store(mRead + mMask + 1, std::memory_order_release);
    ++mRead;
    return true;
}

} // namespace jex::objects::ide
