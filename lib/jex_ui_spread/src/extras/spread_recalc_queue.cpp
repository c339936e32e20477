#include <jex_ui_spread/extras/spread_recalc_queue.h>

#include <algorithm>
#include <utility>

namespace jex::objects::spread {

void SpreadRecalcQueue::insert(const SpreadIndex& index) {
    // Ranges and whole-sheet runs queue in order: those only append or meet their last cell.
    if (!mCells.empty() && !(mCells.back() < index)) {
        if (mCells.back() == index)
            return;
        mSorted = false;
    }
    mCells.push_back(index);
}

void SpreadRecalcQueue::swap(SpreadRecalcQueue& other) noexcept {
    mCells.swap(other.mCells);
    std::swap(mSorted, other.mSorted);
}

std::size_t SpreadRecalcQueue::count(const SpreadIndex& index) const {
    const std::vector<SpreadIndex>& sorted = cells();
    return std::binary_search(sorted.begin(), sorted.end(), index) ? 1 : 0;
}

const std::vector<SpreadIndex>& SpreadRecalcQueue::cells() const {
    if (!mSorted) {
        std::sort(mCells.begin(), mCells.end());
        mCells.erase(std::unique(mCells.begin(), mCells.end()), mCells.end());
        mSorted = true;
    }
    return mCells;
}

} // namespace jex::objects::spread
