// The process-wide table of shared style values.

#include <jex_ui_spread/extras/spread_style_table.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace jex::objects::spread {
namespace {

struct StyleStore {
    std::mutex lock;
    std::unordered_multimap<std::size_t, SpreadStyleTable::Shared> values;
    std::uint32_t nextId = 1;
    std::size_t dropAt = 4096;

    // Values held by no one but the table go; the next look comes when the table has doubled.
    void dropUnheld() {
        for (auto it = values.begin(); it != values.end();)
            it = it->second.value.constData()->ref.loadRelaxed() == 1 ? values.erase(it) : std::next(it);
        dropAt = std::max<std::size_t>(4096, values.size() * 2);
    }
};

// Never destroyed: style values may be released after static destruction began.
StyleStore& styleStore() {
    static StyleStore* store = new StyleStore();
    return *store;
}

} // namespace

SpreadStyleTable::Shared SpreadStyleTable::share(const QSharedDataPointer<SpreadStyle>& value) {
    const SpreadStyle& wanted = *value.constData();
    const std::size_t hash = wanted.identityHash();
    StyleStore& store = styleStore();
    const std::lock_guard<std::mutex> guard(store.lock);
    for (auto [it, end] = store.values.equal_range(hash); it != end; ++it) {
        const SpreadStyle& held = *it->second.value.constData();
        if (&held == &wanted || held.identical(wanted))
            return it->second;
    }
    if (store.values.size() >= store.dropAt)
        store.dropUnheld();
    // Numbers are never reused, so a key made of them cannot come to mean another value.
    JEX_ASSERT_X(store.nextId != 0, "style numbers are not exhausted");
    Shared made{value, store.nextId++};
    store.values.emplace(hash, made);
    return made;
}

SpreadStyleTable::Shared SpreadStyleTable::share(SpreadStyle&& value) {
    return share(QSharedDataPointer<SpreadStyle>(new SpreadStyle(std::move(value))));
}

std::size_t SpreadStyleTable::size() {
    StyleStore& store = styleStore();
    const std::lock_guard<std::mutex> guard(store.lock);
    return store.values.size();
}

} // namespace jex::objects::spread
