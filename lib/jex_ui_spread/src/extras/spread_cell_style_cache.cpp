// The sheet's cache of effective styles by position and by layer combination.

#include <jex_ui_spread/extras/spread_cell_style_cache.h>

#include <jex/types/assert.h>

namespace jex::objects::spread {
namespace {

std::uint64_t spreadBits(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

} // namespace

std::size_t SpreadCellStyleCache::LayerIdsHash::operator()(const LayerIds& ids) const {
    std::uint64_t seed = 0;
    for (std::size_t i = 0; i < ids.size(); i += 2)
        seed = spreadBits(seed ^ (std::uint64_t(ids[i]) | std::uint64_t(ids[i + 1]) << 32));
    return std::size_t(seed);
}

std::size_t SpreadCellStyleCache::cellBucket(std::int64_t row, std::int64_t column) const {
    return std::size_t(spreadBits(std::uint64_t(row) * 0x9e3779b97f4a7c15ULL ^ std::uint64_t(column))) &
           (mCellHeads.size() - 1);
}

std::size_t SpreadCellStyleCache::rowBucket(std::int64_t row) const {
    return std::size_t(spreadBits(std::uint64_t(row))) & (mRowHeads.size() - 1);
}

std::int32_t SpreadCellStyleCache::findSlot(std::int64_t row, std::int64_t column) const {
    if (mCellHeads.empty())
        return kNone;
    for (std::int32_t s = mCellHeads[cellBucket(row, column)]; s != kNone; s = mSlots[std::size_t(s)].cellNext) {
        const Slot& slot = mSlots[std::size_t(s)];
        if (slot.row == row && slot.column == column)
            return s;
    }
    return kNone;
}

const SpreadStyle* SpreadCellStyleCache::find(std::int64_t row, std::int64_t column) {
    const std::int32_t s = findSlot(row, column);
    if (s == kNone)
        return nullptr;
    if (s != mNewest) {
        unlinkUse(s);
        Slot& slot = mSlots[std::size_t(s)];
        slot.older = mNewest;
        slot.newer = kNone;
        mSlots[std::size_t(mNewest)].newer = s;
        mNewest = s;
    }
    return mSlots[std::size_t(s)].style.constData();
}

// Puts a filled slot at the head of the use order and of its buckets' chains.
void SpreadCellStyleCache::link(std::int32_t s) {
    Slot& slot = mSlots[std::size_t(s)];
    slot.newer = kNone;
    slot.older = mNewest;
    if (mNewest != kNone)
        mSlots[std::size_t(mNewest)].newer = s;
    mNewest = s;
    if (mOldest == kNone)
        mOldest = s;
    std::int32_t& cellHead = mCellHeads[cellBucket(slot.row, slot.column)];
    slot.cellPrev = kNone;
    slot.cellNext = cellHead;
    if (cellHead != kNone)
        mSlots[std::size_t(cellHead)].cellPrev = s;
    cellHead = s;
    std::int32_t& rowHead = mRowHeads[rowBucket(slot.row)];
    slot.rowPrev = kNone;
    slot.rowNext = rowHead;
    if (rowHead != kNone)
        mSlots[std::size_t(rowHead)].rowPrev = s;
    rowHead = s;
}

void SpreadCellStyleCache::unlinkUse(std::int32_t s) {
    Slot& slot = mSlots[std::size_t(s)];
    (slot.newer != kNone ? mSlots[std::size_t(slot.newer)].older : mNewest) = slot.older;
    (slot.older != kNone ? mSlots[std::size_t(slot.older)].newer : mOldest) = slot.newer;
}

// Takes a slot out of every chain and onto the free list.
void SpreadCellStyleCache::release(std::int32_t s) {
    unlinkUse(s);
    Slot& slot = mSlots[std::size_t(s)];
    (slot.cellPrev != kNone ? mSlots[std::size_t(slot.cellPrev)].cellNext
                            : mCellHeads[cellBucket(slot.row, slot.column)]) = slot.cellNext;
    if (slot.cellNext != kNone)
        mSlots[std::size_t(slot.cellNext)].cellPrev = slot.cellPrev;
    (slot.rowPrev != kNone ? mSlots[std::size_t(slot.rowPrev)].rowNext : mRowHeads[rowBucket(slot.row)]) =
        slot.rowNext;
    if (slot.rowNext != kNone)
        mSlots[std::size_t(slot.rowNext)].rowPrev = slot.rowPrev;
    slot.style = QSharedDataPointer<SpreadStyle>();
    slot.older = mFree;
    mFree = s;
    --mCount;
}

// Doubles both bucket tables (the first use makes them) and chains the filled slots again.
void SpreadCellStyleCache::growBuckets() {
    const std::size_t size = mCellHeads.empty() ? 64 : mCellHeads.size() * 2;
    mCellHeads.assign(size, kNone);
    mRowHeads.assign(size, kNone);
    std::vector<std::int32_t> order;
    order.reserve(std::size_t(mCount));
    for (std::int32_t s = mOldest; s != kNone; s = mSlots[std::size_t(s)].newer)
        order.push_back(s);
    mNewest = mOldest = kNone;
    for (const std::int32_t s : order)
        link(s);
}

const SpreadStyle& SpreadCellStyleCache::store(std::int64_t row, std::int64_t column,
                                               const QSharedDataPointer<SpreadStyle>& style) {
    if (const std::int32_t older = findSlot(row, column); older != kNone)
        release(older);
    while (mCount >= mLimit && mOldest != kNone)
        release(mOldest);
    if (std::size_t(mCount + 1) * 2 > mCellHeads.size())
        growBuckets();
    std::int32_t s = mFree;
    if (s != kNone) {
        mFree = mSlots[std::size_t(s)].older;
    } else {
        s = std::int32_t(mSlots.size());
        mSlots.emplace_back();
    }
    Slot& slot = mSlots[std::size_t(s)];
    slot.row = row;
    slot.column = column;
    slot.style = style;
    link(s);
    ++mCount;
    return *slot.style.constData();
}

void SpreadCellStyleCache::erase(std::int64_t row, std::int64_t column) {
    if (const std::int32_t s = findSlot(row, column); s != kNone)
        release(s);
}

void SpreadCellStyleCache::eraseRow(std::int64_t row) {
    if (mRowHeads.empty())
        return;
    for (std::int32_t s = mRowHeads[rowBucket(row)]; s != kNone;) {
        const std::int32_t next = mSlots[std::size_t(s)].rowNext;
        if (mSlots[std::size_t(s)].row == row)
            release(s);
        s = next;
    }
}

void SpreadCellStyleCache::eraseColumn(std::int64_t column) {
    eraseIf([column](std::int64_t, std::int64_t c) { return c == column; });
}

void SpreadCellStyleCache::eraseIf(const std::function<bool(std::int64_t, std::int64_t)>& drop) {
    for (std::int32_t s = mOldest; s != kNone;) {
        const std::int32_t newer = mSlots[std::size_t(s)].newer;
        if (drop(mSlots[std::size_t(s)].row, mSlots[std::size_t(s)].column))
            release(s);
        s = newer;
    }
}

void SpreadCellStyleCache::clear() {
    mSlots.clear();
    mCellHeads.clear();
    mRowHeads.clear();
    mNewest = mOldest = mFree = kNone;
    mCount = 0;
    mCombinations.clear();
}

const QSharedDataPointer<SpreadStyle>* SpreadCellStyleCache::combination(const LayerIds& ids) const {
    const auto found = mCombinations.find(ids);
    return found == mCombinations.end() ? nullptr : &found->second;
}

void SpreadCellStyleCache::storeCombination(const LayerIds& ids, const QSharedDataPointer<SpreadStyle>& style) {
    if (std::int64_t(mCombinations.size()) >= mLimit)
        mCombinations.clear();
    mCombinations.emplace(ids, style);
}

} // namespace jex::objects::spread
