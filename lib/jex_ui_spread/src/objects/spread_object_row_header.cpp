// The row header's user operations: a finished resize of one row or of the selected whole rows,
// and a row moved to another place, with their undo steps and script events.

#include <jex_ui_spread/objects/spread_object.h>

#include "spread_moved_lines.h"

#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jexrt/runtime/actor_context.h>

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace jex::objects::spread {
namespace {

Variant rowHeaderInteger(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

symbol_t rowHeaderName(const char16_t* name) {
    return symbol_t(string_t(name));
}

// A whole-row selection: rows given with an open column part, or columns 1 to the last.
bool isWholeRowRange(const SpreadRange& range, std::int64_t columns) {
    if (range.row1() <= 0)
        return false;
    return range.column1() <= 0 || (range.column1() == 1 && range.column2() >= columns);
}

} // namespace

void SpreadObject::jexEditError(std::int64_t row, std::int64_t column, std::int64_t reason) {
    raiseEvent(u"OperationError", {{rowHeaderName(u"column"), rowHeaderInteger(column + 1)},
                                   {rowHeaderName(u"row"), rowHeaderInteger(row + 1)},
                                   {rowHeaderName(u"reason"), rowHeaderInteger(reason)}});
}

void SpreadObject::jexRowHeightChanged(std::int64_t first, std::int64_t last, std::int64_t) {
    raiseEvent(u"RowHeightChange", {{rowHeaderName(u"startIndex"), rowHeaderInteger(first + 1)},
                                    {rowHeaderName(u"endIndex"), rowHeaderInteger(last + 1)}});
}

void SpreadObject::clearLastSort(std::int64_t push) {
    if (lastSortIndex() == -1)
        return;
    if (push & UNDOPUSH_RECORD)
        mSheet.undoBuffer().pushSortIndicator(push | 12, mSheet);
    setLastSortIndex(-1);
    setLastSortOrder(constants::SORTORDER_NONE);
    updateColumnHeaderSortIndicator();
}

void SpreadObject::rowResized(std::int64_t section, std::int64_t) {
    if (mResizing)
        return;
    mResizing = true;
    mSheet.undoBuffer().pushRowHeight(10, mSheet, section, 1);
}

void SpreadObject::rowResizeCompleted(std::int64_t section, std::int64_t height) {
    const double scale = mVerticalScale < 0 ? 1.0 : mVerticalScale;
    bool allWholeRows = true, containsRow = false;
    for (const SpreadRange& range : mSheet.selectedRanges()) {
        if (!isWholeRowRange(range, maxColumns())) {
            allWholeRows = false;
            break;
        }
        if (range.row1() <= section + 1 && section + 1 <= range.row2())
            containsRow = true;
    }
    const bool everySelected = operationMode() != 7 && allWholeRows && containsRow;
    std::vector<std::int64_t> affected;
    if (everySelected) {
        for (const SpreadRange& range : mSheet.selectedRanges())
            for (std::int64_t r = range.row1() - 1; r <= range.row2() - 1; ++r)
                affected.push_back(r);
    } else {
        affected.push_back(section);
    }

    // The rows never grow past what the view shows at once, frozen rows included.
    std::int64_t available = mView->height() - 2;
    if (mView->horizontalHeader()->isVisible())
        available -= mView->horizontalHeader()->height();
    if (mView->horizontalScrollBar()->isVisible())
        available -= mView->horizontalScrollBar()->height();
    std::int64_t limit = available;
    const std::int64_t frozen = lockRows();
    if (frozen > 0) {
        std::int64_t frozenIn = 0, frozenOutHeight = 0, frozenTotal = 0;
        bool someUnfrozen = false;
        for (std::int64_t r = 0; r < frozen && r < maxRows(); ++r) {
            const bool in = std::find(affected.begin(), affected.end(), r) != affected.end();
            frozenTotal += mView->rowHeight(int(r));
            if (in)
                ++frozenIn;
            else
                frozenOutHeight += mView->rowHeight(int(r));
        }
        for (const std::int64_t r : affected)
            someUnfrozen = someUnfrozen || r >= frozen;
        if (frozenIn > 0)
            limit = std::min(available, (available - frozenOutHeight) / frozenIn);
        if (someUnfrozen)
            limit = std::min(limit, available - frozenTotal);
    }
    const std::int64_t newHeight = std::min(height, std::max<std::int64_t>(limit, 0));
    const std::int64_t lineSize = std::int64_t(double(newHeight) / scale);

    const auto refreshRows = [this](std::int64_t first, std::int64_t last) {
        const SpreadRange rows(first + 1, -1, last + 1, -1);
        mSheet.invalidateCellStyleCache(rows);
        mSheet.invalidateCellContentSize(rows);
    };
    if (!everySelected) {
        if (mResizing && mSheet.row(section)) {
            mSheet.row(section)->setSize(lineSize);
            updateRowHeight(section, section);
            regSyncUpdateRowHeader();
            regSyncUpdate();
            regSyncUpdateGeometry();
        }
        refreshRows(section, section);
        jexRowHeightChanged(section, section, newHeight);
        mResizing = false;
        return;
    }

    const bool updates = mView->updatesEnabled();
    mView->setUpdatesEnabled(false);
    SpreadUndoBuffer& undo = mSheet.undoBuffer();
    if (mResizing)
        undo.continueStep(6, mSheet);
    else
        undo.pushStep(UNDOPUSH_RECORD, mSheet);
    std::vector<std::pair<std::int64_t, std::int64_t>> blocks;
    for (const SpreadRange& range : mSheet.selectedRanges()) {
        const std::int64_t first = range.row1() - 1, last = range.row2() - 1;
        undo.pushRowHeight(14, mSheet, first, last - first + 1);
        for (std::int64_t r = first; r <= last; ++r) {
            if (SpreadLine* line = mSheet.row(r))
                line->setSize(lineSize);
            updateRowHeight(r, r);
        }
        blocks.emplace_back(first, last);
    }
    // Adjacent or overlapping ranges make one block and one event.
    std::sort(blocks.begin(), blocks.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> merged;
    for (const auto& block : blocks) {
        if (!merged.empty() && block.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, block.second);
        else
            merged.push_back(block);
    }
    mView->setUpdatesEnabled(updates);
    for (const auto& [first, last] : merged) {
        refreshRows(first, last);
        jexRowHeightChanged(first, last, newHeight);
    }
    regSyncUpdateRowHeader();
    regSyncUpdate();
    regSyncUpdateGeometry();
    mResizing = false;
}

void SpreadObject::rowHeaderSectionMoved(std::int64_t, std::int64_t from, std::int64_t to) {
    const bool events = context().apiVersion() >= 7;
    const auto restoreHeader = [this] {
        regSyncUpdateRowHeight();
        regSyncUpdateRowHeader();
    };
    if (events && raiseEvent(u"BeforeRowMove", {{rowHeaderName(u"row"), rowHeaderInteger(from + 1)},
                                                {rowHeaderName(u"newRow"), rowHeaderInteger(to + 1)}})) {
        restoreHeader();
        return;
    }
    if (editMode())
        closeCellEditor();
    if (from == to || to < lockRows())
        return;
    const SpreadHeaderMerge& headerMerges = mSheet.rowHeader().merges();
    if (mSheet.isCrossingMerge(SpreadRange(from + 1, -1, from + 1, -1)) || headerMerges.cross(from, from)) {
        jexEditError(from, 0, constants::OPERATIONERROR_CROSSINGMERGEDCELL);
        restoreHeader();
        return;
    }
    const bool down = to > from;
    const bool shiftCrossed = down ? mSheet.isCrossingMerge(SpreadRange(from + 2, -1, to + 1, -1)) ||
                                         headerMerges.cross(from + 1, to)
                                   : mSheet.isCrossingMerge(SpreadRange(to + 1, -1, from, -1)) ||
                                         headerMerges.cross(to, from - 1);
    if (shiftCrossed) {
        jexEditError(to, 0, constants::OPERATIONERROR_CROSSINGMERGEDCELL);
        restoreHeader();
        return;
    }

    // The moved row travels as a block of itself and n empty rows, exchanged with the block at
    // its new place; the empty rows then go.
    SpreadUndoBuffer& undo = mSheet.undoBuffer();
    undo.pushStep(10, mSheet);
    const std::int64_t n = std::abs(to - from) - 1;
    std::set<SpreadIndex> changed;
    if (n > 0 && !mSheet.insertRows(from + 1, n, changed, 14)) {
        restoreHeader();
        return;
    }
    if (!mSheet.swapRows(from, from + n, to, 14))
        return;
    if (n > 0 && !mSheet.deleteRows(to + 1, n, changed, 14)) {
        restoreHeader();
        return;
    }
    clearLastSort(14);

    const std::int64_t d = from + 1, e = to + 1;
    const auto moved = [d, e](std::int64_t row) { return movedLine(row, d, e); };
    SpreadIndex active = mSheet.activeCellIndex();
    if (active.row() > 0 && moved(active.row()) != active.row()) {
        active.setRow(moved(active.row()));
        setActiveCellIndex(active);
    }
    bool rewritten = false;
    const SpreadRangeArray ranges = movedLineSelection(mSheet.selectedRanges(), true, d, e, rewritten);
    if (rewritten)
        mSheet.setSelectedRanges(ranges);

    undo.continueStep(6, mSheet);
    regSyncUpdateRowHeight();
    regSyncUpdateRowHeader();
    regSyncMerge();
    mSheet.invalidateCellStyleCache(SpreadRange());
    mSheet.invalidateAutoMergeCache();
    if (events)
        raiseEvent(u"AfterRowMove", {{rowHeaderName(u"row"), rowHeaderInteger(d)},
                                     {rowHeaderName(u"newRow"), rowHeaderInteger(e)}});
}

} // namespace jex::objects::spread
