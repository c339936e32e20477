#pragma once

#include <jex/types/id_base.h>
#include <jex/types/non_copy_move.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

class QThread;

namespace jex {

// A thread to which other threads hand work. Work always runs on the looper's thread,
// one piece at a time, in the order it reached that thread's event queue.
//   post      queues the work and returns at once;
//   send      runs it on the looper's thread and waits; its exception is rethrown here;
//   sendAsync queues it and returns a future that holds its outcome.
// Work that throws inside `post` is caught on the looper's thread and logged as an
// error: it never unwinds into the event loop.
//
// The use count and last-used time let an owner pool loopers; the looper itself only
// warns when it is destroyed while still referenced.
class Looper : public non_copy_move {
public:
    using id_t = issuable_id_base_t<Looper, std::uint64_t>;
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~Looper();

    virtual QThread* thread() = 0;
    virtual std::thread::id thread_id() const = 0;
    virtual void post(std::function<void()>&& fn) = 0;
    virtual void send(std::function<void()>&& fn) = 0;
    virtual std::future<void> sendAsync(std::function<void()>&& fn) = 0;

    id_t id() const noexcept { return mId; }

    void aquire();
    // Giving back a looper that nobody holds is a broken invariant (fatal).
    void release();
    std::uint64_t useCount() const;
    // Now while the looper is in use; otherwise the time of the release that made it
    // idle, or the clock's zero if it was never used.
    time_point lastUsedTime() const;

protected:
    Looper();

private:
    const id_t mId;
    mutable std::mutex mMutex;
    std::uint64_t mUseCount = 0;
    time_point mLastUsedTime{};
};

} // namespace jex
