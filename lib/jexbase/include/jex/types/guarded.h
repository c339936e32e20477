#pragma once

#include <mutex>
#include <utility>

namespace jex {

// A value kept with a mutex of its own: every read copies the value and every write stores
// one under the lock, so threads share it without a lock of their own. Two guarded values
// share nothing. Neither copied nor moved: the mutex belongs to the one object.
template <typename T>
class guarded_t {
public:
    // Leaves a scalar T without a value until the first assignment.
    guarded_t() = default;
    explicit guarded_t(T value) : mValue(std::move(value)) {}
    guarded_t(const guarded_t&) = delete;
    guarded_t& operator=(const guarded_t&) = delete;

    T get() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mValue;
    }
    guarded_t& operator=(T value) {
        std::lock_guard<std::mutex> lock(mMutex);
        mValue = std::move(value);
        return *this;
    }

private:
    mutable std::mutex mMutex;
    T mValue;
};

} // namespace jex
