// Copying a block inside the sheet, and where a paste lands: the paste range, the repetition of a
// small source over a larger target, and the checks that refuse a paste.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>

namespace jex::objects::spread {

bool SpreadSheet::copyRange(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right,
                            std::int64_t dTop, std::int64_t dLeft, std::int64_t push) {
    if (top < 0 || bottom < top || bottom >= mMaxRows || dTop < 0 || dTop >= mMaxRows || left < 0 || right < left ||
        right >= mMaxColumns || dLeft < 0 || dLeft >= mMaxColumns || (top == dTop && left == dLeft))
        return false;
    std::int64_t dBottom = bottom + dTop - top, dRight = right + dLeft - left;
    if (dBottom >= mMaxRows) {
        bottom -= dBottom - (mMaxRows - 1);
        dBottom = mMaxRows - 1;
    }
    if (dRight >= mMaxColumns) {
        right -= dRight - (mMaxColumns - 1);
        dRight = mMaxColumns - 1;
    }
    const SpreadRange source(top + 1, left + 1, bottom + 1, right + 1);
    const SpreadRange destination(dTop + 1, dLeft + 1, dBottom + 1, dRight + 1);
    if (mMerges.cross(source) || mMerges.cross(destination))
        return false;
    mUndoBuffer.pushRangeAll(push, *this, destination);

    const SpreadMerge::List moved = mMerges.contained(source);
    mMerges.eraseContained(destination);
    for (const SpreadRange& merge : moved)
        mMerges.insert(merge.offsetRange(dTop - top, dLeft - left));
    mMerges.rebuildSheetInfo();

    // Every source cell is read before the copy can overwrite it; only where either block holds
    // something does the copy change anything.
    const std::vector<BlockOffset> offsets =
        heldOffsets(top, left, dTop, dLeft, bottom - top + 1, right - left + 1);
    std::vector<SpreadCell> sources;
    sources.reserve(offsets.size());
    for (const auto& [i, j] : offsets) {
        const SpreadCell* stored = storedCell(top + i, left + j);
        sources.push_back(stored ? *stored : SpreadCell(freshLock(top + i, left + j)));
    }
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        const std::int64_t r = dTop + offsets[k].first, c = dLeft + offsets[k].second;
        if (isMaterialised(r, c))
            unlinkCell(r, c);
        const bool formula = sources[k].parsedFormula() != nullptr;
        placeCell(r, c, std::move(sources[k]), true);
        if (formula)
            updateCopiedCellFormula(r, c);
    }
    emptyCaches();
    return true;
}

SpreadRange SpreadSheet::getPasteRange(const SpreadRange& source, bool wholeRows, bool wholeColumns,
                                       const SpreadRange& target, bool extend) const {
    const SpreadRange wanted = wantedPasteRange(source, wholeRows, wholeColumns, target, extend);
    return SpreadRange(wanted.row1(), wanted.column1(), std::min(wanted.row2(), mMaxRows),
                       std::min(wanted.column2(), mMaxColumns));
}

SpreadRange SpreadSheet::wantedPasteRange(const SpreadRange& source, bool wholeRows, bool wholeColumns,
                                          const SpreadRange& target, bool extend) const {
    const SpreadRange t = loopRange(target);
    std::int64_t top = t.row1(), left = t.column1(), bottom = t.row2(), right = t.column2();
    if (wholeRows) {
        left = 1;
        right = mMaxColumns;
    }
    if (wholeColumns) {
        top = 1;
        bottom = mMaxRows;
    }
    if (extend) {
        if (bottom - top + 1 < source.rowsCount())
            bottom = top + source.rowsCount() - 1;
        if (right - left + 1 < source.columnsCount())
            right = left + source.columnsCount() - 1;
    }
    return SpreadRange(top, left, bottom, right);
}

SpreadSheet::TileInfo SpreadSheet::getPasteTileInfo(const SpreadRange& source, const SpreadRange& target,
                                                     bool tiling) const {
    TileInfo info;
    std::int64_t rows = source.rowsCount(), columns = source.columnsCount();
    if (tiling) {
        if (rows < target.rowsCount()) {
            info.rowRepeat = target.rowsCount() / rows;
            rows *= info.rowRepeat;
        }
        if (columns < target.columnsCount()) {
            info.columnRepeat = target.columnsCount() / columns;
            columns *= info.columnRepeat;
        }
    }
    info.range = SpreadRange(target.row1(), target.column1(), target.row1() + rows - 1, target.column1() + columns - 1);
    return info;
}

std::int64_t SpreadSheet::checkPasteRange(bool wholeRows, bool wholeColumns, const SpreadRange& range,
                                          std::int64_t modify) const {
    if (mMerges.cross(range))
        return constants::OPERATIONERROR_CROSSINGMERGEDCELL;
    if (!(modify & constants::MODIFY_ADVANCE) && isLocked(range, true))
        return constants::OPERATIONERROR_CELLLOCKED;
    if ((wholeRows && !mRowHeader.merges().isPastable(range.row1() - 1, range.row2() - 1)) ||
        (wholeColumns && !mColumnHeader.merges().isPastable(range.column1() - 1, range.column2() - 1)))
        return constants::OPERATIONERROR_CROSSINGMERGEDCELL;
    return constants::OPERATIONERROR_NONE;
}

} // namespace jex::objects::spread
