#pragma once

// Maps keyed by line number (the stored rows of cells) as lines come and go: the keys after
// the place move on or up, the entries of removed lines go.

#include <cstdint>
#include <utility>

namespace jex::objects::spread {

// `count` lines arrive before line `at`: every key from `at` on grows by the count.
template <typename Map>
void moveKeysForInsertion(Map& map, std::int64_t at, std::int64_t count) {
    // From the last one down, so that no moved key meets one still to move.
    for (auto it = map.end(); it != map.begin();) {
        --it;
        if (it->first < at)
            break;
        auto node = map.extract(it++);
        node.key() += count;
        it = map.insert(it, std::move(node));
    }
}

// The lines from `first` to before `end` go: their entries with them, and every later key
// shrinks by their number.
template <typename Map>
void moveKeysForRemoval(Map& map, std::int64_t first, std::int64_t end) {
    auto it = map.erase(map.lower_bound(first), map.lower_bound(end));
    while (it != map.end()) {
        auto node = map.extract(it++);
        node.key() -= end - first;
        map.insert(it, std::move(node));
    }
}

} // namespace jex::objects::spread
