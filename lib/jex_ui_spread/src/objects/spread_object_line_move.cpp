// The active cell and the selection after the user dragged one row or column elsewhere.

#include <jex_ui_spread/objects/spread_object.h>

#include "spread_moved_lines.h"

namespace jex::objects::spread {

void SpreadObject::followMovedLine(bool rows, std::int64_t from, std::int64_t to) {
    SpreadIndex active = mSheet.activeCellIndex();
    const std::int64_t line = rows ? active.row() : active.column();
    const std::int64_t moved = movedLine(line, from, to);
    if (line > 0 && moved != line) {
        if (rows)
            active.setRow(moved);
        else
            active.setColumn(moved);
        setActiveCellIndex(active);
    }
    bool rewritten = false;
    const SpreadRangeArray ranges = movedLineSelection(mSheet.selectedRanges(), rows, from, to, rewritten);
    if (rewritten) {
        mSheet.setSelectedRanges(ranges);
        updateSelectionToWidget(true);
    }
}

} // namespace jex::objects::spread
