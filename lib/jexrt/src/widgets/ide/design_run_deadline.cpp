#include "design_run_deadline.h"

#include <jexrt/runtime/slow_road.h>

#include <chrono>

namespace jex {

DesignRunDeadline::DesignRunDeadline(SlowRoad& slowRoad, int milliseconds)
    : mWatcher([this, &slowRoad, milliseconds] {
          std::unique_lock<std::mutex> lock(mMutex);
          if (mDone.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return mFinished; }))
              return;
          mExpired = true;
          slowRoad.raise(SlowRoad::kAborted);
      }) {}

DesignRunDeadline::~DesignRunDeadline() {
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mFinished = true;
    }
    mDone.notify_one();
    mWatcher.join();
}

bool DesignRunDeadline::expired() const {
    const std::lock_guard<std::mutex> lock(mMutex);
    return mExpired;
}

} // namespace jex
