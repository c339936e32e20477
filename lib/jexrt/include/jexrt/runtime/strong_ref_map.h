#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {

// The strong references to one object: reference id -> serial of the reference's holder.
// Almost every object has one or two holders, so the items sit in one array searched
// linearly; an object held by many gets a hash index beside the array.
class StrongRefMap {
public:
    using value_type = std::pair<std::uint64_t, std::uint64_t>;
    using const_iterator = std::vector<value_type>::const_iterator;

    std::size_t size() const noexcept { return mItems.size(); }
    bool empty() const noexcept { return mItems.empty(); }
    const_iterator begin() const noexcept { return mItems.begin(); }
    const_iterator end() const noexcept { return mItems.end(); }

    // Adds the item unless the id is already there; true when added.
    bool try_emplace(std::uint64_t id, std::uint64_t holder);
    // The number of items removed (0 or 1).
    std::size_t erase(std::uint64_t id);

private:
    static constexpr std::size_t kIndexFrom = 16;

    std::ptrdiff_t position(std::uint64_t id) const;

    std::vector<value_type> mItems;
    std::unique_ptr<std::unordered_map<std::uint64_t, std::size_t>> mIndex;
};

} // namespace jex
