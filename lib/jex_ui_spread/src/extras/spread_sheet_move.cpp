// Moving and swapping blocks of cells inside the sheet, with the merges they hold and the
// formulas re-based: references into a moved block follow it, references to the cells it
// overwrites are lost, and the links of every formula involved are made again.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>

namespace jex::objects::spread {

bool SpreadSheet::relocateBlock(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right,
                                std::int64_t dTop, std::int64_t dLeft, bool swap, std::int64_t push,
                                std::set<SpreadIndex>* recalculate) {
    if (top < 0 || bottom < top || left < 0 || right < left || dTop < 0 || dLeft < 0 || (top == dTop && left == dLeft))
        return false;
    // A block or a destination corner outside the sheet has no cells to move.
    if (bottom >= mMaxRows || right >= mMaxColumns || dTop >= mMaxRows || dLeft >= mMaxColumns)
        return false;
    const SpreadRange source(top + 1, left + 1, bottom + 1, right + 1);
    const SpreadRange destination(dTop + 1, dLeft + 1, std::min(dTop + bottom - top, mMaxRows - 1) + 1,
                                  std::min(dLeft + right - left, mMaxColumns - 1) + 1);
    if (mMerges.cross(source) || mMerges.cross(destination))
        return false;
    mUndoBuffer.pushRangeAll(push, *this, source);
    mUndoBuffer.pushRangeAll(SpreadUndoBuffer::continuing(push), *this, destination);
    const SpreadMerge::List moving = mMerges.contained(source);
    const SpreadMerge::List met = swap ? mMerges.contained(destination) : SpreadMerge::List();
    mMerges.eraseContained(source);
    mMerges.eraseContained(destination);
    for (const SpreadRange& merge : moving)
        mMerges.insert(merge.offsetRange(dTop - top, dLeft - left));
    for (const SpreadRange& merge : met)
        mMerges.insert(merge.offsetRange(top - dTop, left - dLeft));
    mMerges.rebuildSheetInfo();

    // The formulas in both blocks and the ones that refer into them are unlinked; the cells
    // that refer to a moved cell travel with it.
    const SpreadRange landing(dTop + 1, dLeft + 1, dTop + bottom - top + 1, dLeft + right - left + 1);
    const auto involved = [&](const SpreadIndex& i) {
        return source.contain(i) || landing.contain(i);
    };
    SpreadRangeArray referred;
    std::set<SpreadIndex> dependents;
    for (const SpreadRange* block : {&source, &destination}) {
        for (std::int64_t r = block->row1() - 1; r < block->row2(); ++r) {
            for (std::int64_t c = block->column1() - 1; c < block->column2(); ++c) {
                aggregateReferAffect(r, c, referred, dependents);
                if (swap && isMaterialised(r, c)) {
                    if (SpreadCellLinks* links = cellRef(r, c)->links())
                        links->affectTo.clear();
                }
            }
        }
    }
    // Formulas with wide references are listed by no cell of the blocks.
    for (const SpreadRange* block : {&source, &destination})
        eachWideDependent(*block, [&dependents](const SpreadIndex& formula) { dependents.insert(formula); });
    removeMovingAffectToFromRefer(referred, involved);
    std::vector<SpreadIndex> outside;
    for (const SpreadIndex& dependent : dependents) {
        if (!involved(dependent))
            outside.push_back(dependent);
    }
    if (!swap) {
        for (const SpreadIndex& dependent : outside)
            unlinkCell(dependent.row() - 1, dependent.column() - 1);
    }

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
    const auto update = [&](std::int64_t r, std::int64_t c) {
        if (!isMaterialised(r, c) || !cellRef(r, c)->parsedFormula())
            return;
        if (swap)
            updateSwappedCellFormula(r, c, top + 1, left + 1, bottom + 1, right + 1, dTop + 1, dLeft + 1);
        else
            updateCellFormula(r, c, top + 1, left + 1, bottom + 1, right + 1, dTop + 1, dLeft + 1, true);
    };
    for (std::int64_t r = destination.row1() - 1; r < destination.row2(); ++r) {
        for (std::int64_t c = destination.column1() - 1; c < destination.column2(); ++c)
            update(r, c);
    }
    if (swap) {
        for (std::int64_t r = top; r <= bottom; ++r) {
            for (std::int64_t c = left; c <= right; ++c) {
                if (!destination.contain(r + 1, c + 1))
                    update(r, c);
            }
        }
    }
    for (const SpreadIndex& dependent : outside)
        update(dependent.row() - 1, dependent.column() - 1);
    // What a move reports for recalculation: formulas that referred into the moved block, at
    // their new places, and the ones outside both blocks.
    if (recalculate) {
        for (const SpreadIndex& dependent : dependents) {
            if (source.contain(dependent)) {
                const SpreadIndex moved(dependent.row() + dTop - top, dependent.column() + dLeft - left);
                if (moved.row() <= mMaxRows && moved.column() <= mMaxColumns)
                    recalculate->insert(moved);
            } else if (!landing.contain(dependent)) {
                recalculate->insert(dependent);
            }
        }
    }
    emptyCaches();
    return true;
}

bool SpreadSheet::moveRange(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right,
                            std::int64_t dTop, std::int64_t dLeft, std::int64_t push) {
    return relocateBlock(top, left, bottom, right, dTop, dLeft, false, push, nullptr);
}

bool SpreadSheet::swapRange(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right,
                            std::int64_t dTop, std::int64_t dLeft, std::int64_t push) {
    return relocateBlock(top, left, bottom, right, dTop, dLeft, true, push, nullptr);
}

} // namespace jex::objects::spread
