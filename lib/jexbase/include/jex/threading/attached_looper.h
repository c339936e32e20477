#pragma once

#include <jex/threading/looper.h>
#include <jex/threading/transponder.h>

namespace jex {

// A looper on the thread that constructs it (typically the application's main thread).
// It never starts or stops a thread: posted work runs while that thread runs its own
// Qt event loop, and the looper belongs to that thread.
class AttachedLooper final : public Looper {
public:
    AttachedLooper();
    ~AttachedLooper() override;

    QThread* thread() override;
    std::thread::id thread_id() const override;
    void post(std::function<void()>&& fn) override;
    void send(std::function<void()>&& fn) override;
    std::future<void> sendAsync(std::function<void()>&& fn) override;

private:
    const std::thread::id mThreadId;
    Transponder mTransponder;
};

} // namespace jex
