#include <jexrt/runtime/debug_output_queue.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace jex {

void DebugOutputQueue::push(QByteArray message) {
    std::lock_guard<std::mutex> lock(mMutex);
    mBytes += message.size();
    mMessages.push_back(std::move(message));
    while (mBytes > mMaxBytes && mMessages.size() > 1) {
        mBytes -= mMessages.front().size();
        mMessages.pop_front();
        if (mLeftOut < std::numeric_limits<int>::max())
            ++mLeftOut;
    }
}

std::optional<DebugOutputQueue::Item> DebugOutputQueue::take() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mLeftOut > 0)
        return Item{std::exchange(mLeftOut, 0), QByteArray()};
    if (mMessages.empty())
        return std::nullopt;
    Item item{0, std::move(mMessages.front())};
    mMessages.pop_front();
    mBytes -= item.message.size();
    return item;
}

int DebugOutputQueue::clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    const qint64 lost = qint64(mLeftOut) + qint64(mMessages.size());
    mMessages.clear();
    mBytes = 0;
    mLeftOut = 0;
    return int(std::min<qint64>(lost, std::numeric_limits<int>::max()));
}

bool DebugOutputQueue::empty() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLeftOut == 0 && mMessages.empty();
}

} // namespace jex
