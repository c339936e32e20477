// Activating a cell for the sheet's own operations: the active cell moves to the top-left cell
// of the merged block holding it, and the block is selected unless the selection holds it.

#include <jex_ui_spread/objects/spread_object.h>

namespace jex::objects::spread {

void SpreadObject::activateCell(const SpreadIndex& index) {
    if (index.row() < 1 || index.row() > maxRows() || index.column() < 1 || index.column() > maxColumns())
        return;
    const SpreadRange block = mSheet.getMerges().expand(SpreadRange(index.row(), index.column(), index.row(), index.column()));
    setActiveCellIndex(SpreadIndex(block.row1(), block.column1()));
    updateActiveToWidget();
    if (!mSheet.selectedRanges().contain(block)) {
        mSheet.setSelectedRanges(SpreadRangeArray(block));
        updateSelectionToWidget(true);
    }
}

} // namespace jex::objects::spread
