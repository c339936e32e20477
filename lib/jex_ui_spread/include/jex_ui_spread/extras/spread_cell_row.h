#pragma once

// The made cells of one sheet row, by 0-based column. A row costs what its cells hold wherever
// they stand: the cells made from column 0 on without a wide gap stand in a run indexed
// directly (a dense row reads a cell with one index), and each cell past a gap of more than
// kGap columns stands on its own, found by its column. A cell keeps its place in memory until
// its column is removed or columns are inserted before it.

#include <jex_ui_spread/extras/spread_cell.h>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>

namespace jex::objects::spread {

class SpreadCellRow {
public:
    // The most fresh cells the run makes to reach a cell it then holds.
    static constexpr std::int64_t kGap = 8;

    const SpreadCell* find(std::int64_t column) const {
        if (column < runSize())
            return &(*mRun)[std::size_t(column)];
        if (mApart.empty())
            return nullptr;
        const auto found = mApart.find(column);
        return found == mApart.end() ? nullptr : &found->second;
    }
    SpreadCell* find(std::int64_t column) {
        return const_cast<SpreadCell*>(static_cast<const SpreadCellRow&>(*this).find(column));
    }

    // The cell at the column, made when missing; `lockOf`(column) gives each made cell its lock.
    template <typename LockOf> SpreadCell& make(std::int64_t column, const LockOf& lockOf) {
        if (SpreadCell* found = find(column))
            return *found;
        // The run grows only up to a column no cell apart stands in before.
        if (column - runSize() < kGap && (mApart.empty() || mApart.begin()->first > column)) {
            if (!mRun)
                mRun.emplace();
            for (std::int64_t c = runSize(); c <= column; ++c)
                mRun->emplace_back(lockOf(c));
            return mRun->back();
        }
        return mApart.emplace(column, SpreadCell(lockOf(column))).first->second;
    }

    bool empty() const { return runSize() == 0 && mApart.empty(); }
    // One past the last made column; 0 for a row without cells.
    std::int64_t extent() const { return mApart.empty() ? runSize() : mApart.rbegin()->first + 1; }

    // Each made cell from column `first` to `last`, in order: visit(column, cell).
    template <typename Visit> void each(std::int64_t first, std::int64_t last, const Visit& visit) const {
        eachOf(*this, first, last, visit);
    }
    template <typename Visit> void each(std::int64_t first, std::int64_t last, const Visit& visit) {
        eachOf(*this, first, last, visit);
    }
    template <typename Visit> void each(const Visit& visit) const { each(0, INT64_MAX, visit); }
    template <typename Visit> void each(const Visit& visit) { each(0, INT64_MAX, visit); }
    // Whether a made cell from `first` to `last` answers true.
    template <typename Test> bool any(std::int64_t first, std::int64_t last, const Test& test) const;
    // The last made column from `last` down to `first` whose cell answers true; -1 when none.
    template <typename Test> std::int64_t lastOf(std::int64_t first, std::int64_t last, const Test& test) const;

    // `count` columns arrive before column `at`: the cells from there on move on, and the new
    // positions get cells only where a dense run goes on across them, each with `lock`.
    void insertColumns(std::int64_t at, std::int64_t count, bool lock);
    // The columns from `first` to before `end` go with their cells; later cells move up.
    void eraseColumns(std::int64_t first, std::int64_t end);

private:
    std::int64_t runSize() const { return mRun ? std::int64_t(mRun->size()) : 0; }

    template <typename Row, typename Visit>
    static void eachOf(Row& row, std::int64_t first, std::int64_t last, const Visit& visit) {
        first = std::max<std::int64_t>(first, 0);
        const std::int64_t run = row.runSize();
        for (std::int64_t c = first; c < run && c <= last; ++c)
            visit(c, (*row.mRun)[std::size_t(c)]);
        if (row.mApart.empty())
            return;
        for (auto it = row.mApart.lower_bound(std::max(first, run)); it != row.mApart.end() && it->first <= last; ++it)
            visit(it->first, it->second);
    }

    // Made only when the row's first cells are: a row of far cells alone holds no run.
    std::optional<std::deque<SpreadCell>> mRun;
    // Every key is at least the run's size.
    std::map<std::int64_t, SpreadCell> mApart;
};

template <typename Test> bool SpreadCellRow::any(std::int64_t first, std::int64_t last, const Test& test) const {
    first = std::max<std::int64_t>(first, 0);
    const std::int64_t run = runSize();
    for (std::int64_t c = first; c < run && c <= last; ++c)
        if (test(c, (*mRun)[std::size_t(c)]))
            return true;
    for (auto it = mApart.lower_bound(std::max(first, run)); it != mApart.end() && it->first <= last; ++it)
        if (test(it->first, it->second))
            return true;
    return false;
}

template <typename Test>
std::int64_t SpreadCellRow::lastOf(std::int64_t first, std::int64_t last, const Test& test) const {
    first = std::max<std::int64_t>(first, 0);
    const std::int64_t run = runSize();
    for (auto it = mApart.upper_bound(last); it != mApart.begin();) {
        --it;
        if (it->first < std::max(first, run))
            break;
        if (test(it->first, it->second))
            return it->first;
    }
    for (std::int64_t c = std::min(last, run - 1); c >= first; --c)
        if (test(c, (*mRun)[std::size_t(c)]))
            return c;
    return -1;
}

} // namespace jex::objects::spread
