// A row's made cells as columns come and go.

#include <jex_ui_spread/extras/spread_cell_row.h>

#include <jex_ui_spread/extras/spread_line_keys.h>

namespace jex::objects::spread {

void SpreadCellRow::insertColumns(std::int64_t at, std::int64_t count, bool lock) {
    moveKeysForInsertion(mApart, at, count);
    const std::int64_t run = runSize();
    if (at >= run)
        return;
    if (count <= kGap) {
        mRun->insert(mRun->begin() + at, std::size_t(count), SpreadCell(lock));
        return;
    }
    // A wide gap opens in the run: its cells after the gap stand apart from now on, before
    // every cell that already did.
    for (std::int64_t c = run - 1; c >= at; --c)
        mApart.emplace_hint(mApart.begin(), c + count, std::move((*mRun)[std::size_t(c)]));
    mRun->erase(mRun->begin() + at, mRun->end());
}

void SpreadCellRow::eraseColumns(std::int64_t first, std::int64_t end) {
    const std::int64_t run = runSize();
    if (first < run)
        mRun->erase(mRun->begin() + first, mRun->begin() + std::min(end, run));
    moveKeysForRemoval(mApart, first, end);
}

} // namespace jex::objects::spread
