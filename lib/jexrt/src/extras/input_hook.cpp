#include <jexrt/runtime/input_hook.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <unordered_map>

namespace jex {

namespace {

using Clock = std::chrono::steady_clock;

struct Guard {
    Clock::time_point start;
    std::chrono::nanoseconds timeout;
    bool released = false;
    Clock::time_point end;
};

struct Guards {
    std::mutex mutex;
    InputHook::Id lastId = 0;
    std::unordered_map<InputHook::Id, Guard> held;

    // Released guards past their grace period no longer matter.
    void dropExpired(Clock::time_point now) {
        for (auto it = held.begin(); it != held.end();) {
            if (it->second.released && now - it->second.end >= std::chrono::nanoseconds(InputHook::RELEASE_GRACE))
                it = held.erase(it);
            else
                ++it;
        }
    }
};

Guards& guards() {
    static Guards instance;
    return instance;
}

struct TargetWindows {
    std::mutex mutex;
    std::set<std::size_t> windows;
};

TargetWindows& targetWindows() {
    static TargetWindows instance;
    return instance;
}

} // namespace

InputHook::Id InputHook::lock(std::int64_t timeoutNs) {
    Guards& g = guards();
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.dropExpired(now);
    const Id id = ++g.lastId;
    g.held.emplace(id, Guard{now, std::chrono::nanoseconds(std::max<std::int64_t>(timeoutNs, 0)), false, now});
    return id;
}

void InputHook::unlock(Id id) {
    Guards& g = guards();
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(g.mutex);
    const auto it = g.held.find(id);
    if (it == g.held.end() || it->second.released)
        return;
    // A guard released before its time-out never blocked anything: it can go at once.
    if (now - it->second.start < it->second.timeout) {
        g.held.erase(it);
        return;
    }
    it->second.released = true;
    it->second.end = now;
}

bool InputHook::isInputLocked() {
    Guards& g = guards();
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.dropExpired(now);
    return std::any_of(g.held.begin(), g.held.end(), [now](const auto& entry) {
        const Guard& guard = entry.second;
        return guard.released || now - guard.start >= guard.timeout;
    });
}

void InputHook::addHookTargetWindow(std::size_t window) {
    TargetWindows& t = targetWindows();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.windows.insert(window);
}

void InputHook::remove(std::size_t window) {
    TargetWindows& t = targetWindows();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.windows.erase(window);
}

bool InputHook::isHookTargetWindow(std::size_t window) {
    TargetWindows& t = targetWindows();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.windows.count(window) != 0;
}

} // namespace jex
