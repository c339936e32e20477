#include "design_run_deadline.h"

#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/slow_road.h>

#include <algorithm>
#include <chrono>

namespace jex {

DesignRunDeadline::DesignRunDeadline(SlowRoad& slowRoad, Shell& shell, int milliseconds, int repaintAfter)
    : mWatcher([this, &slowRoad, &shell, milliseconds, repaintAfter] {
          std::unique_lock<std::mutex> lock(mMutex);
          const auto started = std::chrono::steady_clock::now();
          const auto finished = [this] { return mFinished; };
          if (repaintAfter < milliseconds) {
              if (mDone.wait_until(lock, started + std::chrono::milliseconds(std::max(repaintAfter, 0)), finished))
                  return;
              shell.requestRepaint();
          }
          if (mDone.wait_until(lock, started + std::chrono::milliseconds(milliseconds), finished))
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
