// The row header's user operations: a row moved to another place with its undo step and script
// events and a border double click that fits the row, and the line size events of both headers.

#include <jex_ui_spread/objects/spread_object.h>


#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jexrt/runtime/actor_context.h>

#include <QHeaderView>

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

void SpreadObject::jexColumnWidthChanged(std::int64_t first, std::int64_t last, std::int64_t) {
    raiseEvent(u"ColumnWidthChange", {{rowHeaderName(u"startIndex"), rowHeaderInteger(first + 1)},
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

void SpreadObject::rowHeaderHandleDoubleClicked(std::int64_t row) {
    autoFitRowHeight(row, -1, 10);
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
    editEnd();
    if (from == to || to < lockRows())
        return;
    const std::int64_t cut = lineMoveCutMerge(true, from, to);
    if (cut >= 0) {
        jexEditError(cut, 0, constants::OPERATIONERROR_CROSSINGMERGEDCELL);
        restoreHeader();
        return;
    }

    // The moved row travels as a block of itself and n empty rows, exchanged with the block at
    // its new place; the empty rows then go. The undo step opens with the selection and active
    // cell of before the move, so that undo puts them back with the row.
    SpreadUndoBuffer& undo = mSheet.undoBuffer();
    undo.pushStep(UNDOPUSH_RECORD, mSheet);
    const std::int64_t n = std::abs(to - from) - 1;
    std::set<SpreadIndex> changed;
    if ((n > 0 && !mSheet.insertRows(from + 1, n, changed, 14)) || !mSheet.swapRows(from, from + n, to, 14) ||
        (n > 0 && !mSheet.deleteRows(to + 1, n, changed, 14))) {
        restoreHeader();
        return;
    }
    clearLastSort(14);

    const std::int64_t d = from + 1, e = to + 1;
    followMovedLine(true, d, e);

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
