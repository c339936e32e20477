// A row or column the user drags elsewhere: the merges it may not cut, and the active cell and
// the selection after it moved.

#include <jex_ui_spread/objects/spread_object.h>

#include "spread_moved_lines.h"

namespace jex::objects::spread {

std::int64_t SpreadObject::lineMoveCutMerge(bool rows, std::int64_t from, std::int64_t to) const {
    const SpreadHeaderMerge& headerMerges = rows ? mSheet.rowHeader().merges() : mSheet.columnHeader().merges();
    // Whole lines, 1-based.
    const auto lines = [rows](std::int64_t first, std::int64_t last) {
        return rows ? SpreadRange(first, -1, last, -1) : SpreadRange(-1, first, -1, last);
    };
    if (mSheet.isCrossingMerge(lines(from + 1, from + 1)) || headerMerges.cross(from, from))
        return from;
    const bool passedCut = to > from
                               ? mSheet.isCrossingMerge(lines(from + 2, to + 1)) || headerMerges.cross(from + 1, to)
                               : mSheet.isCrossingMerge(lines(to + 1, from)) || headerMerges.cross(to, from - 1);
    return passedCut ? to : -1;
}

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
