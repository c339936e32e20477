// The column header's and the corner button's user operations: a click that sorts by the column,
// a double click, a column dragged to another place (with its undo step and script events), and
// the corner click that selects what the operation mode allows.

#include <jex_ui_spread/objects/spread_object.h>

#include "spread_moved_lines.h"

#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace jex::objects::spread {
namespace {

Variant columnHeaderInteger(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

symbol_t columnHeaderName(const char16_t* name) {
    return symbol_t(string_t(name));
}

// A range covers the whole extent of one direction when it is open there or spans 1..count.
bool cornerSpansAll(std::int64_t first, std::int64_t last, std::int64_t count) {
    return (first <= 0 && last <= 0) || (first == 1 && last == count);
}

} // namespace

void SpreadObject::connectColumnHeaders() {
    const auto entered = [this](auto handler) { return inContext(context(), handler); };
    for (QHeaderView* header : columnHeaders()) {
        auto* columns = qobject_cast<JEXSpreadHeaderView*>(header);
        if (!columns)
            continue;
        QObject::connect(columns, &QHeaderView::sectionClicked, columns,
                         entered([this](int section) { columnHeaderClicked(section); }), Qt::DirectConnection);
        QObject::connect(columns, &QHeaderView::sectionDoubleClicked, columns,
                         entered([this](int section) { columnHeaderDoubleClicked(section); }), Qt::DirectConnection);
        QObject::connect(columns, &QHeaderView::sectionHandleDoubleClicked, columns,
                         entered([this](int section) { columnHeaderHandleDoubleClicked(section); }),
                         Qt::DirectConnection);
        connectLineResize(columns, false);
        QObject::connect(columns, &JEXSpreadHeaderView::sectionMoveOperation, columns,
                         entered([this](int section, int from, int to) { columnHeaderSectionMoved(section, from, to); }),
                         Qt::DirectConnection);
    }
    QObject::connect(mView, &JEXSpreadView::jexCornerClicked, mView, entered([this] { cornerClicked(); }),
                     Qt::DirectConnection);
    QObject::connect(mView, &JEXSpreadView::jexCornerDoubleClicked, mView, entered([this] { cornerDoubleClicked(); }),
                     Qt::DirectConnection);
}

void SpreadObject::columnHeaderClicked(std::int64_t column) {
    const bool inside = column >= 0 && column < maxColumns();
    if (inside)
        raiseEvent(u"ColumnHeaderClicked", {{columnHeaderName(u"column"), columnHeaderInteger(column + 1)}});
    const SpreadLine* line = std::as_const(mSheet).column(column);
    if ((columnHeaderClickAction() & 1) != 0 && maxRows() > 0 && inside && line && line->sortable()) {
        // Clicks on the sorted column alternate; any other column starts ascending.
        const constants::SortOrder state =
            column == lastSortIndex() && lastSortOrder() == constants::SORTORDER_ASCENDING
                ? constants::SORTORDER_DESCENDING
                : constants::SORTORDER_ASCENDING;
        const IJEXObject::EventArguments arguments{{columnHeaderName(u"column"), columnHeaderInteger(column + 1)},
                                                   {columnHeaderName(u"state"), columnHeaderInteger(state)}};
        if (raiseEvent(u"BeforeUserSort", IJEXObject::EventArguments(arguments)))
            return;
        closeCellEditor();
        mSheet.sort(SpreadRange(), constants::SORTBY_ROW, {{column, state}}, UNDOPUSH_RECORD);
        mSheet.undoBuffer().pushSortIndicator(14, mSheet);
        setLastSortIndex(column);
        setLastSortOrder(state);
        raiseEvent(u"AfterUserSort", IJEXObject::EventArguments(arguments));
        updateDependency(SpreadRange(), false);
        // Whole rows moved, with their heights and header texts.
        regSyncUpdateRowHeight();
        regSyncUpdateRowHeader();
    }
    updateColumnHeaderSortIndicator();
    regSyncUpdate();
    regSyncUpdateColumnHeader();
}

void SpreadObject::columnHeaderHandleDoubleClicked(std::int64_t column) {
    autoFitColumnWidth(column, -1, 10);
}

void SpreadObject::columnHeaderDoubleClicked(std::int64_t column) {
    if (column >= 0 && column < maxColumns())
        raiseEvent(u"ColumnHeaderDoubleClicked", {{columnHeaderName(u"column"), columnHeaderInteger(column + 1)}});
    if ((columnHeaderClickAction() & 4) != 0) // fit the width on a double click
        autoFitColumnWidth(column, -1, 10);
}

void SpreadObject::columnHeaderSectionMoved(std::int64_t, std::int64_t from, std::int64_t to) {
    const bool events = context().apiVersion() >= 7;
    const auto restoreHeader = [this] {
        updateColumnHeaderSortIndicator();
        regSyncUpdateColumnWidth();
        regSyncUpdateColumnHeader();
    };
    const IJEXObject::EventArguments arguments{{columnHeaderName(u"column"), columnHeaderInteger(from + 1)},
                                               {columnHeaderName(u"newColumn"), columnHeaderInteger(to + 1)}};
    if (events && raiseEvent(u"BeforeColumnMove", IJEXObject::EventArguments(arguments))) {
        restoreHeader();
        return;
    }
    editEnd();
    if (from == to || to < lockColumns())
        return;
    const std::int64_t cut = lineMoveCutMerge(false, from, to);
    if (cut >= 0) {
        jexEditError(0, cut, constants::OPERATIONERROR_CROSSINGMERGEDCELL);
        restoreHeader();
        return;
    }

    // The moved column travels as a block of itself and n empty columns, exchanged with the
    // block at its new place; the empty columns then go. Every record joins one undo step, which
    // opens with the selection and active cell of before the move so that undo restores them.
    SpreadUndoBuffer& undo = mSheet.undoBuffer();
    undo.pushStep(UNDOPUSH_RECORD, mSheet);
    const std::int64_t n = std::abs(to - from) - 1;
    std::set<SpreadIndex> changed;
    if ((n > 0 && !mSheet.insertColumns(from + 1, n, changed, 14)) || !mSheet.swapColumns(from, from + n, to, 14) ||
        (n > 0 && !mSheet.deleteColumns(to + 1, n, changed, 14))) {
        restoreHeader();
        return;
    }

    const std::int64_t sorted = lastSortIndex();
    const std::int64_t newSorted = sorted < 0 ? sorted : movedLine(sorted + 1, from + 1, to + 1) - 1;
    if (newSorted != sorted && newSorted >= 0) {
        // Joins the move's step, so one undo restores the indicator with the column.
        undo.pushSortIndicator(14, mSheet);
        setLastSortIndex(newSorted);
        updateColumnHeaderSortIndicator();
    }

    followMovedLine(false, from + 1, to + 1);

    undo.continueStep(6, mSheet);
    regSyncUpdateColumnWidth();
    regSyncUpdateColumnHeader();
    regSyncMerge();
    updateDependency(changed, false);
    mSheet.invalidateCellStyleCache(SpreadRange());
    mSheet.invalidateAutoMergeCache();
    if (events)
        raiseEvent(u"AfterColumnMove", IJEXObject::EventArguments(arguments));
}

void SpreadObject::cornerClicked() {
    raiseEvent(u"CornerClicked", {});
    const std::int64_t mode = operationMode();
    const std::int64_t rows = maxRows(), columns = maxColumns();
    if ((cornerClickAction() & 8) != 0 || mode == 1 || mode == 2 || mode == 3 || mode == 6 || mode == 7 || rows <= 0 ||
        columns <= 0)
        return;
    const SpreadRangeArray& current = mSheet.selectedRanges();
    SpreadRangeArray selection;
    if (mode == 4 || mode == 5) {
        bool already = std::int64_t(current.size()) == rows;
        for (std::int64_t i = 0; already && i < rows; ++i) {
            const SpreadRange& r = current[std::size_t(i)];
            already = r.row1() == i + 1 && r.row2() == i + 1 && cornerSpansAll(r.column1(), r.column2(), columns);
        }
        if (already)
            return;
        for (std::int64_t i = 1; i <= rows; ++i)
            selection.push_back(SpreadRange(i, -1, i, -1));
    } else {
        if (current.size() == 1 && cornerSpansAll(current[0].row1(), current[0].row2(), rows) &&
            cornerSpansAll(current[0].column1(), current[0].column2(), columns))
            return;
        selection.push_back(SpreadRange(1, 1, rows, columns));
    }
    mSheet.setSelectedRanges(selection);
    updateSelectionToWidget(true);
}

void SpreadObject::cornerDoubleClicked() {
    raiseEvent(u"CornerDoubleClicked", {});
}

} // namespace jex::objects::spread
