// Moving and swapping blocks of cells inside the sheet, with the merges they hold. Formula
// texts travel with their cells unchanged.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>

namespace jex::objects::spread {

bool SpreadSheet::relocateBlock(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right,
                                   std::int64_t dTop, std::int64_t dLeft, bool swap, std::int64_t push) {
    if (top < 0 || bottom < top || left < 0 || right < left || dTop < 0 || dLeft < 0 || (top == dTop && left == dLeft))
        return false;
    const SpreadRange source(top + 1, left + 1, bottom + 1, right + 1);
    const SpreadRange destination(dTop + 1, dLeft + 1, std::min(dTop + bottom - top, mMaxRows - 1) + 1,
                                  std::min(dLeft + right - left, mMaxColumns - 1) + 1);
    if (mMerges.cross(source) || mMerges.cross(destination))
        return false;
    mUndoBuffer.pushRangeAll(push, *this, source);
    mUndoBuffer.pushRangeAll(push & UNDOPUSH_RECORD ? push | UNDOPUSH_NOMARKER | UNDOPUSH_NOSELECTION : push, *this,
                             destination);
    const SpreadMerge::List moving = mMerges.contained(source);
    const SpreadMerge::List met = swap ? mMerges.contained(destination) : SpreadMerge::List();
    mMerges.eraseContained(source);
    mMerges.eraseContained(destination);
    for (const SpreadRange& merge : moving)
        mMerges.insert(merge.offsetRange(dTop - top, dLeft - left));
    for (const SpreadRange& merge : met)
        mMerges.insert(merge.offsetRange(top - dTop, left - dLeft));
    mMerges.rebuildSheetInfo();

    // Cells in an order that never overwrites one not yet moved; with overlapping blocks the
    // exchanges of a swap rotate the cells.
    const bool up = dTop > top, fromRight = dLeft > left;
    for (std::int64_t i = 0; i <= bottom - top; ++i) {
        const std::int64_t r = up ? bottom - i : top + i;
        for (std::int64_t j = 0; j <= right - left; ++j) {
            const std::int64_t c = fromRight ? right - j : left + j;
            const std::int64_t tr = r + dTop - top, tc = c + dLeft - left;
            const bool inside = tr < mMaxRows && tc < mMaxColumns;
            if (swap && inside)
                std::swap(*cell(r, c), *cell(tr, tc));
            else if (!swap && inside)
                moveCell(r, c, tr, tc, true);
            else if (!swap)
                moveCellOut(r, c, true);
        }
    }
    emptyCaches();
    return true;
}

bool SpreadSheet::moveRange(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right,
                            std::int64_t dTop, std::int64_t dLeft, std::int64_t push) {
    return relocateBlock(top, left, bottom, right, dTop, dLeft, false, push);
}

bool SpreadSheet::swapRange(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right,
                            std::int64_t dTop, std::int64_t dLeft, std::int64_t push) {
    return relocateBlock(top, left, bottom, right, dTop, dLeft, true, push);
}

} // namespace jex::objects::spread
