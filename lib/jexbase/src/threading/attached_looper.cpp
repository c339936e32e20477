#include <jex/threading/attached_looper.h>

namespace jex {

AttachedLooper::AttachedLooper() : mThreadId(std::this_thread::get_id()) {}

AttachedLooper::~AttachedLooper() = default;

QThread* AttachedLooper::thread() {
    return mTransponder.thread();
}

std::thread::id AttachedLooper::thread_id() const {
    return mThreadId;
}

void AttachedLooper::post(std::function<void()>&& fn) {
    mTransponder.post(std::move(fn));
}

void AttachedLooper::send(std::function<void()>&& fn) {
    mTransponder.send(std::move(fn));
}

std::future<void> AttachedLooper::sendAsync(std::function<void()>&& fn) {
    return mTransponder.sendAsync(std::move(fn));
}

} // namespace jex
