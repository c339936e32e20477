#include <jexrt/runtime/strong_ref_map.h>

namespace jex {

std::ptrdiff_t StrongRefMap::position(std::uint64_t id) const {
    if (mSpilled && mSpill->index) {
        const auto it = mSpill->index->find(id);
        return it == mSpill->index->end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    const value_type* items = begin();
    for (std::size_t i = 0; i < mSize; ++i)
        if (items[i].first == id)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void StrongRefMap::spill() {
    auto* made = new Spill;
    made->items.reserve(kInline * 2);
    made->items.assign(mInline, mInline + mSize);
    mSpill = made;
    mSpilled = true;
}

bool StrongRefMap::try_emplace(std::uint64_t id, std::uint64_t holder) {
    if (position(id) >= 0)
        return false;
    if (!mSpilled && mSize < kInline) {
        mInline[mSize++] = value_type(id, holder);
        return true;
    }
    if (!mSpilled)
        spill();
    std::vector<value_type>& items = mSpill->items;
    items.emplace_back(id, holder);
    ++mSize;
    auto& index = mSpill->index;
    if (index) {
        index->emplace(id, items.size() - 1);
    } else if (items.size() > kIndexFrom) {
        index = std::make_unique<std::unordered_map<std::uint64_t, std::size_t>>();
        index->reserve(items.size() * 2);
        for (std::size_t i = 0; i < items.size(); ++i)
            index->emplace(items[i].first, i);
    }
    return true;
}

std::size_t StrongRefMap::erase(std::uint64_t id) {
    const std::ptrdiff_t found = position(id);
    if (found < 0)
        return 0;
    const auto pos = static_cast<std::size_t>(found);
    --mSize;
    if (!mSpilled) {
        // The last item fills the gap, so removal stays constant-time.
        if (pos != mSize)
            mInline[pos] = mInline[mSize];
        return 1;
    }
    std::vector<value_type>& items = mSpill->items;
    auto& index = mSpill->index;
    if (pos + 1 != items.size()) {
        items[pos] = items.back();
        if (index)
            (*index)[items[pos].first] = pos;
    }
    items.pop_back();
    if (index) {
        index->erase(id);
        if (items.size() < kIndexFrom / 2)
            index.reset();
    }
    return 1;
}

} // namespace jex
