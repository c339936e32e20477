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
        eachStoredCell(*block, [&](const SpreadIndex& at, SpreadCell& stored) {
            aggregateReferAffect(at.row() - 1, at.column() - 1, referred, dependents);
            if (SpreadCellLinks* links = stored.links(); swap && links)
                links->affectTo.clear();
        });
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

    // Only where either block holds something does the edit change anything.
    const std::int64_t rows = bottom - top + 1, columns = right - left + 1;
    std::vector<BlockOffset> offsets = heldOffsets(top, left, dTop, dLeft, rows, columns);
    const auto cellAt = [this](std::int64_t r, std::int64_t c) {
        SpreadCell* stored = isMaterialised(r, c) ? cell(r, c) : nullptr;
        return stored ? std::move(*stored) : SpreadCell(freshLock(r, c));
    };
    const auto inside = [this](std::int64_t r, std::int64_t c) { return r < mMaxRows && c < mMaxColumns; };
    if (swap) {
        // Overlapping blocks rotate their cells along each run of positions one offset apart, in
        // an order that exchanges each pair once: every offset of a run a held one lies on is done.
        const std::int64_t dr = dTop - top, dc = dLeft - left;
        const auto inBlock = [&](std::int64_t i, std::int64_t j) { return i >= 0 && i < rows && j >= 0 && j < columns; };
        if (inBlock(dr, dc) || inBlock(-dr, -dc)) {
            const std::size_t held = offsets.size();
            for (std::size_t k = 0; k < held; ++k) {
                for (int way : {1, -1})
                    for (auto [i, j] = offsets[k]; inBlock(i += way * dr, j += way * dc);)
                        offsets.push_back({i, j});
            }
            std::sort(offsets.begin(), offsets.end());
            offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        }
        const bool up = dTop > top, fromRight = dLeft > left;
        std::sort(offsets.begin(), offsets.end(), [up, fromRight](const BlockOffset& a, const BlockOffset& b) {
            if (a.first != b.first)
                return up ? a.first > b.first : a.first < b.first;
            return fromRight ? a.second > b.second : a.second < b.second;
        });
        for (const auto& [i, j] : offsets) {
            const std::int64_t r = top + i, c = left + j, tr = dTop + i, tc = dLeft + j;
            if (!inside(tr, tc))
                continue;
            SpreadCell here = cellAt(r, c), there = cellAt(tr, tc);
            placeCell(r, c, std::move(there), false);
            placeCell(tr, tc, std::move(here), false);
        }
    } else {
        // Every source is taken out and its place left fresh before any lands: a block moved
        // onto itself in part never overwrites a cell that is still to move.
        std::vector<SpreadCell> taken;
        taken.reserve(offsets.size());
        for (const auto& [i, j] : offsets) {
            taken.push_back(cellAt(top + i, left + j));
            placeCell(top + i, left + j, SpreadCell(mDefaultLock), false);
        }
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            const std::int64_t tr = dTop + offsets[k].first, tc = dLeft + offsets[k].second;
            if (inside(tr, tc))
                placeCell(tr, tc, std::move(taken[k]), false);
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
    std::vector<SpreadIndex> formulas;
    const auto collectFormulas = [&formulas](const SpreadIndex& at, SpreadCell& stored) {
        if (stored.parsedFormula())
            formulas.push_back(at);
    };
    eachStoredCell(destination, collectFormulas);
    if (swap)
        eachStoredCell(source, [&](const SpreadIndex& at, SpreadCell& stored) {
            if (!destination.contain(at))
                collectFormulas(at, stored);
        });
    for (const SpreadIndex& at : formulas)
        update(at.row() - 1, at.column() - 1);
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
