#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {

// The strong references to one object: reference id -> serial of the reference's holder.
// Almost every object has one or two holders, so the map lives in the handle's entry and keeps
// up to two items in place, allocating nothing; more items move to a heap array searched
// linearly, and an object held by many gets a hash index beside that array.
class StrongRefMap {
public:
    using value_type = std::pair<std::uint64_t, std::uint64_t>;
    using const_iterator = const value_type*;

    StrongRefMap() noexcept : mInline{} {}
    StrongRefMap(const StrongRefMap&) = delete;
    StrongRefMap& operator=(const StrongRefMap&) = delete;
    ~StrongRefMap() {
        if (mSpilled)
            delete mSpill;
    }

    std::size_t size() const noexcept { return mSize; }
    bool empty() const noexcept { return mSize == 0; }
    const_iterator begin() const noexcept { return mSpilled ? mSpill->items.data() : mInline; }
    const_iterator end() const noexcept { return begin() + mSize; }

    // Adds the item unless the id is already there; true when added.
    bool try_emplace(std::uint64_t id, std::uint64_t holder);
    // The number of items removed (0 or 1).
    std::size_t erase(std::uint64_t id);

private:
    static constexpr std::uint32_t kInline = 2;
    static constexpr std::size_t kIndexFrom = 16;

    // The items of a map that outgrew its place; it stays out of place once made.
    struct Spill {
        std::vector<value_type> items;
        std::unique_ptr<std::unordered_map<std::uint64_t, std::size_t>> index;
    };

    std::ptrdiff_t position(std::uint64_t id) const;
    void spill();

    union {
        value_type mInline[kInline];
        Spill* mSpill;
    };
    std::uint32_t mSize = 0;
    bool mSpilled = false;
};

} // namespace jex
