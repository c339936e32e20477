#include <jexrt/runtime/network_setup.h>

#include <jex/logging/log.h>

#include <atomic>
#include <mutex>

namespace jex::network_setup {

namespace {

struct PendingNetworkSetup {
    std::mutex mutex;
    std::function<void()> setup;
    // Whether a set-up waits: the check every later network use makes without the lock.
    std::atomic<bool> waiting{false};
};

PendingNetworkSetup& pendingNetworkSetup() {
    static PendingNetworkSetup pending;
    return pending;
}

} // namespace

void defer(std::function<void()> setup) {
    PendingNetworkSetup& pending = pendingNetworkSetup();
    std::lock_guard<std::mutex> lock(pending.mutex);
    pending.setup = std::move(setup);
    pending.waiting.store(bool(pending.setup), std::memory_order_release);
}

void ensure() {
    PendingNetworkSetup& pending = pendingNetworkSetup();
    if (!pending.waiting.load(std::memory_order_acquire))
        return;
    // Held while the set-up runs: no other thread connects before the proxy is in place.
    std::lock_guard<std::mutex> lock(pending.mutex);
    if (!pending.setup)
        return;
    const std::function<void()> setup = std::move(pending.setup);
    pending.setup = nullptr;
    Log::v(LogType::App, u"ResourceLoader : network set up on first use");
    setup();
    pending.waiting.store(false, std::memory_order_release);
}

} // namespace jex::network_setup
