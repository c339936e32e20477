// The script methods that delete columns or rows: the sheet removes the lines, then the
// active cell, the selection and the sort indicator are moved along with what survives. Both
// commit an open editor and drop the undo history first; the sheet records nothing.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_line.h>
#include <jex_ui_spread/extras/spread_undo.h>

#include <jexrt/exceptions/sys_errors.h>

#include <set>

namespace jex::objects::spread {

namespace {

// The coordinates along the deleted lines (columns for deleteColumns) and across them.
struct LineAxis {
    bool rows;
    std::int64_t first(const SpreadRange& r) const { return rows ? r.row1() : r.column1(); }
    std::int64_t last(const SpreadRange& r) const { return rows ? r.row2() : r.column2(); }
    std::int64_t crossFirst(const SpreadRange& r) const { return rows ? r.column1() : r.row1(); }
    std::int64_t crossLast(const SpreadRange& r) const { return rows ? r.column2() : r.row2(); }
    SpreadRange with(const SpreadRange& r, std::int64_t first, std::int64_t last) const {
        return rows ? SpreadRange(first, r.column1(), last, r.column2()) : SpreadRange(r.row1(), first, r.row2(), last);
    }
};

// Whether the range (an open side covering every line) holds the 1-based cell.
bool rangeHoldsCell(const SpreadRange& r, std::int64_t row, std::int64_t column) {
    const bool inRows = (r.row1() < 0 && r.row2() < 0) || (r.row1() <= row && row <= r.row2());
    const bool inColumns = (r.column1() < 0 && r.column2() < 0) || (r.column1() <= column && column <= r.column2());
    return inRows && inColumns;
}

} // namespace

void SpreadObject::deleteLines(bool rows, std::vector<Variant>&& args) {
    closeCellEditor();
    undoClear();
    if (rows && lastSortIndex() >= 0) {
        setLastSortIndex(-1);
        setLastSortOrder(constants::SORTORDER_NONE);
        updateColumnHeaderSortIndicator();
    }
    const std::int64_t c = args[0].toInteger(), n = args[1].toInteger();
    if (c < 1 || n < 1)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    std::set<SpreadIndex> recalculate;
    const bool done = rows ? mSheet.deleteRows(c - 1, n, recalculate, UNDOPUSH_CLEAR)
                           : mSheet.deleteColumns(c - 1, n, recalculate, UNDOPUSH_CLEAR);
    if (!done)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const std::int64_t e = c + n;
    const LineAxis axis{rows};
    const SpreadIndex active = mSheet.activeCellIndex();
    const std::int64_t activeLine = rows ? active.row() : active.column();
    const std::int64_t activeCross = rows ? active.column() : active.row();
    std::int64_t line = activeLine >= e ? activeLine - n : (c <= activeLine && activeLine < e) ? c : activeLine;
    std::int64_t cross = activeCross;
    bool moved = line != activeLine;

    const SpreadRangeArray& before = mSheet.selectedRanges();
    SpreadRangeArray after;
    bool touched = false, lost = false;
    for (const SpreadRange& r : before) {
        const std::int64_t first = axis.first(r), last = axis.last(r);
        const bool holdsActive = rangeHoldsCell(r, active.row(), active.column());
        if (first == -1 && last == -1) {
            after.push_back(r);
            touched = true;
        } else if (last < c) {
            after.push_back(r);
        } else if (first >= c && last < e) {
            touched = true;
            lost = lost || holdsActive;
        } else {
            const std::int64_t newLast = last >= e ? last - n : last >= c ? c - 1 : last;
            const std::int64_t newFirst = first >= e ? first - n : first >= c ? c : first;
            moved = moved || newLast != last || newFirst != first;
            after.push_back(axis.with(r, newFirst, newLast));
            touched = true;
            // The active cell stays in the part that survives, on its last line.
            if (holdsActive && c <= activeLine && activeLine < e && last < e) {
                line = c - 1;
                moved = true;
            }
        }
    }
    const std::int64_t count = rows ? maxRows() : maxColumns();
    if (!before.empty() && lost) {
        if (!after.empty()) {
            // The old index would name the line that moved into the block: the first
            // remaining range's first cell is taken instead.
            const SpreadRange area = mSheet.loopRange(after.front());
            line = axis.first(area);
            cross = axis.crossFirst(area);
            moved = true;
        } else if (count == 0) {
            line = cross = -1;
            moved = true;
        } else if (!operationModeAllowNoSelection()) {
            std::int64_t found = -1;
            for (std::int64_t j = c; j <= count && found < 0; ++j) {
                const SpreadLine* settings = rows ? mSheet.row(j - 1) : mSheet.column(j - 1);
                if (settings && settings->visible())
                    found = j;
            }
            for (std::int64_t j = c - 1; j >= 1 && found < 0; --j) {
                const SpreadLine* settings = rows ? mSheet.row(j - 1) : mSheet.column(j - 1);
                if (settings && settings->visible())
                    found = j;
            }
            if (found >= 0)
                line = found;
            const std::int64_t row = rows ? line : cross, column = rows ? cross : line;
            SpreadRange rebuilt(row, column, row, column);
            if (operationModeRowSelectionSingle())
                rebuilt = SpreadRange(row, -1, row, -1);
            else if (operationModeColumnSelection())
                rebuilt = SpreadRange(-1, column, -1, column);
            after.push_back(rebuilt);
            touched = true;
            moved = true;
        }
    }
    if (moved)
        setActiveCellIndex(rows ? SpreadIndex(line, cross) : SpreadIndex(cross, line));
    if (touched) {
        mSheet.setSelectedRanges(after);
        updateSelectionToWidget(true);
    }
    if (!rows) {
        const std::int64_t sorted = lastSortIndex();
        if (sorted >= c - 1 + n) {
            setLastSortIndex(sorted - n);
            updateColumnHeaderSortIndicator();
        } else if (sorted >= c - 1) {
            clearLastSort(UNDOPUSH_CLEAR);
        }
    }
    regSyncMerge();
    if (rows) {
        regSyncUpdateMaxRows();
        regSyncUpdateRowHeight();
    } else {
        regSyncUpdateMaxColumns();
        regSyncUpdateColumnWidth();
    }
    if (autoCalc())
        for (const SpreadIndex& index : recalculate)
            updateDependencyStore(index);
}

Variant SpreadObject::fncDeleteColumns(std::vector<Variant>&& args) {
    deleteLines(false, std::move(args));
    return Variant();
}

Variant SpreadObject::fncDeleteRows(std::vector<Variant>&& args) {
    deleteLines(true, std::move(args));
    return Variant();
}

} // namespace jex::objects::spread
