#pragma once

// The effective styles a sheet has worked out, kept two ways. By position: the most recently
// used first and at most `limit` of them, in a pool of slots chained by position and by row,
// so a full cache reuses its slots and a walk over many cells allocates nothing. By the shared
// numbers of the layers a style was combined from (SpreadStyleTable), so cells whose layers
// hold equal styles combine them once. Both hold the table's shared values.

#include <jex_ui_spread/extras/spread_style.h>

#include <QSharedDataPointer>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace jex::objects::spread {

class SpreadCellStyleCache {
public:
    // A layer's shared style number, 0 for a missing layer.
    using LayerIds = std::array<std::uint32_t, LAYER_COUNT>;

    explicit SpreadCellStyleCache(std::int64_t limit = 100000) : mLimit(limit) {}

    std::int64_t count() const { return mCount; }
    // The style kept for the position, which becomes the most recently used; null when none.
    const SpreadStyle* find(std::int64_t row, std::int64_t column);
    // Keeps the style for the position as the most recently used (replacing one kept there),
    // first dropping the least recently used when the cache is full.
    const SpreadStyle& store(std::int64_t row, std::int64_t column, const QSharedDataPointer<SpreadStyle>& style);
    void erase(std::int64_t row, std::int64_t column);
    void eraseRow(std::int64_t row);
    void eraseColumn(std::int64_t column);
    // Every position for which `drop` is true.
    void eraseIf(const std::function<bool(std::int64_t row, std::int64_t column)>& drop);
    // Every position and every combination.
    void clear();

    // The style combined from layers with these numbers, null when not yet combined; the
    // combinations kept are forgotten all at once beyond the position limit.
    const QSharedDataPointer<SpreadStyle>* combination(const LayerIds& ids) const;
    void storeCombination(const LayerIds& ids, const QSharedDataPointer<SpreadStyle>& style);

private:
    static constexpr std::int32_t kNone = -1;
    struct Slot {
        std::int64_t row = 0;
        std::int64_t column = 0;
        QSharedDataPointer<SpreadStyle> style;
        // Use order (newer toward the head), the chain of the position's bucket and the chain
        // of the row's bucket; a free slot links the free list through `older`.
        std::int32_t newer = kNone, older = kNone;
        std::int32_t cellPrev = kNone, cellNext = kNone;
        std::int32_t rowPrev = kNone, rowNext = kNone;
    };
    struct LayerIdsHash {
        std::size_t operator()(const LayerIds& ids) const;
    };

    std::size_t cellBucket(std::int64_t row, std::int64_t column) const;
    std::size_t rowBucket(std::int64_t row) const;
    std::int32_t findSlot(std::int64_t row, std::int64_t column) const;
    void link(std::int32_t slot);
    void unlinkUse(std::int32_t slot);
    void release(std::int32_t slot);
    void growBuckets();

    std::int64_t mLimit;
    std::int64_t mCount = 0;
    std::vector<Slot> mSlots;
    std::vector<std::int32_t> mCellHeads;
    std::vector<std::int32_t> mRowHeads;
    std::int32_t mNewest = kNone, mOldest = kNone, mFree = kNone;
    std::unordered_map<LayerIds, QSharedDataPointer<SpreadStyle>, LayerIdsHash> mCombinations;
};

} // namespace jex::objects::spread
