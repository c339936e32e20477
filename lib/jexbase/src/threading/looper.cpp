#include <jex/threading/looper.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QByteArray>
#include <QTextStream>

namespace jex {

Looper::Looper() : mId(id_t::issue()) {}

Looper::~Looper() {
    const std::uint64_t count = useCount();
    if (count != 0) {
        Log::w(LogType::Runtime, [this, count](QTextStream& ts) {
            ts << "Looper[" << mId.id() << "] : is still referenced (" << count << " ref)";
        }, false);
    }
}

void Looper::aquire() {
    std::lock_guard<std::mutex> lock(mMutex);
    ++mUseCount;
}

void Looper::release() {
    std::lock_guard<std::mutex> lock(mMutex);
    JEX_ASSERT_X(mUseCount > 0, ("Looper[" + QByteArray::number(quint64(mId.id())) + "]").constData());
    if (--mUseCount == 0)
        mLastUsedTime = std::chrono::steady_clock::now();
}

std::uint64_t Looper::useCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mUseCount;
}

Looper::time_point Looper::lastUsedTime() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mUseCount > 0 ? std::chrono::steady_clock::now() : mLastUsedTime;
}

} // namespace jex
