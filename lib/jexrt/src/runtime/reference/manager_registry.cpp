#include "manager_registry.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_set>

namespace jex::manager_registry {

namespace {

struct Registry {
    std::shared_mutex lock;
    std::unordered_set<std::uint64_t> numbers;
};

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
}

bool contains(std::uint64_t number) {
    Registry& r = registry();
    std::shared_lock<std::shared_mutex> guard(r.lock);
    return r.numbers.count(number) != 0;
}

} // namespace jex::manager_registry
