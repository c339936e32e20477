#pragma once

// The cells waiting for a recalculation run: each position once, read in row-then-column order.
// Positions are appended to one vector, so queuing a cell allocates nothing but the vector's
// occasional doubling; one that comes before the last is appended too and the vector is sorted
// once, when the queue is next read.

#include <jex_ui_spread/extras/spread_index.h>

#include <cstddef>
#include <vector>

namespace jex::objects::spread {

class SpreadRecalcQueue {
public:
    void insert(const SpreadIndex& index);
    // The other queue's cells become this one's; each keeps the other's storage.
    void swap(SpreadRecalcQueue& other) noexcept;

    bool empty() const { return mCells.empty(); }
    std::size_t size() const { return cells().size(); }
    std::size_t count(const SpreadIndex& index) const;
    // Sorted, each position once.
    const std::vector<SpreadIndex>& cells() const;
    std::vector<SpreadIndex>::const_iterator begin() const { return cells().begin(); }
    std::vector<SpreadIndex>::const_iterator end() const { return cells().end(); }

private:
    // Put in order by the reads, which leave the contents as they were.
    mutable std::vector<SpreadIndex> mCells;
    mutable bool mSorted = true;
};

} // namespace jex::objects::spread
