#include <jexrt/runtime/strong_ref_map.h>

namespace jex {

std::ptrdiff_t StrongRefMap::position(std::uint64_t id) const {
    if (mIndex) {
        const auto it = mIndex->find(id);
        return it == mIndex->end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].first == id)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

bool StrongRefMap::try_emplace(std::uint64_t id, std::uint64_t holder) {
    if (position(id) >= 0)
        return false;
    mItems.emplace_back(id, holder);
    if (mIndex) {
        mIndex->emplace(id, mItems.size() - 1);
    } else if (mItems.size() > kIndexFrom) {
        mIndex = std::make_unique<std::unordered_map<std::uint64_t, std::size_t>>();
        mIndex->reserve(mItems.size() * 2);
        for (std::size_t i = 0; i < mItems.size(); ++i)
            mIndex->emplace(mItems[i].first, i);
    }
    return true;
}

std::size_t StrongRefMap::erase(std::uint64_t id) {
    const std::ptrdiff_t found = position(id);
    if (found < 0)
        return 0;
    const auto pos = static_cast<std::size_t>(found);
    // The last item fills the gap, so removal stays constant-time.
    if (pos + 1 != mItems.size()) {
        mItems[pos] = mItems.back();
        if (mIndex)
            (*mIndex)[mItems[pos].first] = pos;
    }
    mItems.pop_back();
    if (mIndex) {
        mIndex->erase(id);
        if (mItems.size() < kIndexFrom / 2)
            mIndex.reset();
    }
    return 1;
}

} // namespace jex
