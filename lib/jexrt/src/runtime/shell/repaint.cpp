#include <jexrt/runtime/shell.h>

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <optional>
#include <unordered_set>

namespace jex {

namespace {

bool isGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

} // namespace

void Shell::signalRepaintsTo(SlowRoad* slowRoad) {
    const std::lock_guard<std::mutex> lock(mStopMutex);
    mSlowRoad = slowRoad;
    // A request made before the byte was known is found at once.
    if (mSlowRoad && mRepaintRequest.load())
        mSlowRoad->raise(SlowRoad::kRepaint);
}

void Shell::requestRepaint() {
    const std::lock_guard<std::mutex> lock(mStopMutex);
    mRepaintRequest = true;
    if (mSlowRoad)
        mSlowRoad->raise(SlowRoad::kRepaint);
}

void Shell::runRepaintIntervalTimer() {
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> lastRaised;
    std::unique_lock<std::mutex> lock(mStopMutex);
    while (!mStop) {
        const Clock::time_point now = Clock::now();
        if (!lastRaised || now - *lastRaised > std::chrono::milliseconds(mRepaintInterval.load())) {
            if (!mRepaintRequest.exchange(true)) {
                lastRaised = now;
                if (mSlowRoad)
                    mSlowRoad->raise(SlowRoad::kRepaint);
            }
        }
        mStopSignal.wait_until(lock, now + std::chrono::milliseconds(REPAINT_TIMER_INTERVAL), [this] { return mStop; });
    }
}

void Shell::stopRepaintIntervalTimer() {
    if (mRepaintThread == nullptr)
        return;
    {
        const std::lock_guard<std::mutex> lock(mStopMutex);
        mStop = true;
    }
    mStopSignal.notify_one();
    mRepaintThread->wait();
    delete mRepaintThread;
    mRepaintThread = nullptr;
}

std::int64_t Shell::repaintIntervalFor(std::int64_t elapsedMs) noexcept {
    return std::clamp<std::int64_t>(15 * elapsedMs, REPAINT_TIMER_INTERVAL, 300000);
}

void Shell::registerForceRepaintTarget(QWidget* widget) {
    QWidget* window = widget;
    while (window != nullptr && !window->isWindow())
        window = window->parentWidget();
    if (window != nullptr)
        mRepaintTargets.emplace_back(widget, window);
}

void Shell::unregisterForceRepaintTarget(QWidget* widget) {
    mRepaintTargets.erase(std::remove_if(mRepaintTargets.begin(), mRepaintTargets.end(),
                                         [widget](const auto& target) {
                                             return target.first.isNull() || target.first.data() == widget;
                                         }),
                          mRepaintTargets.end());
}

Shell::CallbackId Shell::registerForceRepaintCalback(std::function<void()>&& callback) {
    const CallbackId id = CallbackId::issue();
    mRepaintCallbacks.emplace(id, std::move(callback));
    return id;
}

void Shell::unregisterForceRepaintCallback(CallbackId id) { mRepaintCallbacks.erase(id); }

void Shell::forceRepaint() {
    if (!isGuiThread())
        return;
    for (const auto& entry : mRepaintCallbacks)
        entry.second();
    const auto start = std::chrono::steady_clock::now();
    std::unordered_set<QWidget*> repainted;
    for (const auto& target : mRepaintTargets) {
        QWidget* window = target.second.data();
        if (window != nullptr && repainted.insert(window).second)
            window->repaint();
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    mRepaintInterval = repaintIntervalFor(elapsed.count());
}

} // namespace jex
