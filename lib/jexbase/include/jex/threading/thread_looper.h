#pragma once

#include <jex/threading/looper.h>

#include <QThread>

#include <chrono>
#include <memory>

namespace jex {

// A looper with a dedicated thread that runs a Qt event loop from construction until
// `quit` or destruction. Once finished it never restarts: later work is dropped unrun
// (`sendAsync` then returns a ready future), and work still queued when the loop ends
// is discarded, so a waiting `send` or future reports std::future_errc::broken_promise
// instead of blocking.
//
// Stopping never waits forever: `quit` and the destructor wait at most the join
// timeout for work in progress to return. A thread that outlives it is logged as an
// error; the destructor then leaves it to end on its own and its thread object is
// deleted (on the owning thread's event loop) once it has finished.
class ThreadLooper final : public Looper {
public:
    static constexpr std::chrono::milliseconds kDefaultJoinTimeout{30000};

    // std::system_error when its thread cannot be started.

    explicit ThreadLooper(QThread::Priority priority = QThread::InheritPriority,
                          std::chrono::milliseconds joinTimeout = kDefaultJoinTimeout);
    ~ThreadLooper() override;

    // Asks the loop to end and waits for the thread at most the join timeout (a negative
    // timeout counts as 0).
    // True when the thread has finished. Called on the looper's own thread it only
    // asks (a thread cannot wait for itself) and returns false.
    bool quit();
    bool isFinished() const;

    QThread* thread() override;
    std::thread::id thread_id() const override;
    void post(std::function<void()>&& fn) override;
    void send(std::function<void()>&& fn) override;
    std::future<void> sendAsync(std::function<void()>&& fn) override;

    class Thread;

private:
    std::unique_ptr<Thread> mThread;
    const std::chrono::milliseconds mJoinTimeout;
};

} // namespace jex
