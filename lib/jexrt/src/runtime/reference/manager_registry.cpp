#include "manager_registry.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <unordered_set>

namespace jex::manager_registry {

namespace {

struct Registry {
    std::shared_mutex lock;
    std::unordered_set<std::uint64_t> numbers;
    // Counts erasures, so that a thread can trust its last answer until a manager goes.
    std::atomic<std::uint64_t> erasures{0};
};

// The number this thread last found registered, and the erasure count it saw then. Numbers
// are never issued twice, so only an erasure can make that answer stale. Every reference made
// from a handle asks; on an actor's thread it is nearly always its own manager.
struct LastFound {
    std::uint64_t number = 0;
    std::uint64_t erasures = 0;
};
// jexrt is loaded with the program, so its thread-locals can live in the static block.
thread_local LastFound tLastFound __attribute__((tls_model("initial-exec")));

// Never destroyed: managers owned by static objects unregister during exit.
Registry& registry() {
    static Registry* const instance = new Registry;
    return *instance;
}

} // namespace

void insert(std::uint64_t number) {
    Registry& r = registry();
    std::unique_lock<std::shared_mutex> guard(r.lock);
    r.numbers.insert(number);
}

void erase(std::uint64_t number) {
    Registry& r = registry();
    std::unique_lock<std::shared_mutex> guard(r.lock);
    r.numbers.erase(number);
    r.erasures.fetch_add(1, std::memory_order_release);
}

bool contains(std::uint64_t number) {
    Registry& r = registry();
    LastFound& last = tLastFound;
    if (number != 0 && last.number == number && last.erasures == r.erasures.load(std::memory_order_acquire))
        return true;
    std::shared_lock<std::shared_mutex> guard(r.lock);
    if (r.numbers.count(number) == 0)
        return false;
    // Erasures take the lock exclusively, so the count cannot move while it is held.
    last = {number, r.erasures.load(std::memory_order_relaxed)};
    return true;
}

} // namespace jex::manager_registry
