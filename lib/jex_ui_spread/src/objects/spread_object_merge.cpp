// Merging and unmerging a block of the sheet for the range objects: the sheet changes, and the
// selection, the active cell, the sort indicator and the cached looks follow it.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_undo.h>

namespace jex::objects::spread {

// The sort is forgotten and the block's cached looks and sizes are dropped.
void SpreadObject::afterMergeChange(const SpreadRange& range) {
    clearLastSort(UNDOPUSH_CLEAR);
    mSheet.invalidateCellStyleCache(range);
    mSheet.invalidateCellContentSize(range);
    mSheet.invalidateAutoMergeCache(range);
    regSyncMerge();
}

bool SpreadObject::merge(const SpreadRange& range) {
    if (!mSheet.merge(range))
        return false;
    const SpreadRangeArray& selected = mSheet.selectedRanges();
    bool touched = false;
    for (const SpreadRange& r : selected)
        touched = touched || r.intersect(range);
    if (touched) {
        // A selection never ends inside a merged block.
        SpreadRangeArray grown;
        for (const SpreadRange& r : selected)
            grown.push_back(mSheet.getMerges().expand(r));
        mSheet.setSelectedRanges(grown);
        updateSelectionToWidget(true);
    }
    const SpreadIndex active = mSheet.activeCellIndex();
    const SpreadIndex topLeft(range.row1(), range.column1());
    if (range.contain(active) && !(active == topLeft))
        setActiveCellIndex(topLeft);
    afterMergeChange(range);
    return true;
}

bool SpreadObject::unMerge(const SpreadRange& range) {
    if (!mSheet.unMerge(range))
        return false;
    afterMergeChange(range);
    return true;
}

} // namespace jex::objects::spread
