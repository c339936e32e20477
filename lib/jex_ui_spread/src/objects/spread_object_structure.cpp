// Script methods that change the sheet's structure: columns and rows inserted, and blocks of
// columns, rows or cells moved. Each first commits an open editor and drops the undo history;
// the sheet records nothing (push type 1), so scripts' changes are never undoable.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_undo.h>

#include <jexrt/exceptions/sys_errors.h>

#include <jex/logging/log.h>

#include <algorithm>

#include <array>
#include <set>
#include <utility>

namespace jex::objects::spread {

namespace {

constexpr std::int64_t kScriptPush = UNDOPUSH_CLEAR;

[[noreturn]] void structureArgumentError() {
    throw exceptions::SYS::MethodAccess_InvalidArgs();
}

// A block first..last moved to start at destination fits within count lines.
bool blockFits(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t count) {
    return 1 <= first && first <= last && last <= count && destination >= 1 && destination + (last - first) <= count;
}

} // namespace

// The insertion's common part; `rows` chooses the direction.
void SpreadObject::insertLines(bool rows, std::vector<Variant>&& args) {
    closeCellEditor();
    undoClear();
    if (rows && lastSortIndex() != -1) {
        setLastSortIndex(-1);
        setLastSortOrder(constants::SORTORDER_NONE);
        updateColumnHeaderSortIndicator();
    }
    const std::int64_t first = args[0].toInteger();
    const std::int64_t count = args[1].toInteger();
    if (first < 1 || count < 1)
        structureArgumentError();
    // The sheet holds at most the worksheet's lines: an insertion pushes the last ones off, as
    // long as they hold no cell, and is refused rather than losing one.
    const std::int64_t lines = rows ? maxRows() : maxColumns();
    const std::int64_t limit = rows ? SpreadSheet::MAX_ROWS : SpreadSheet::MAX_COLUMNS;
    if (count > limit - lines) {
        const std::int64_t kept = std::max<std::int64_t>(limit - count, 0);
        bool held = false;
        mSheet.eachMadeCellIn(rows ? SpreadRange(kept + 1, 1, lines, maxColumns()) : SpreadRange(1, kept + 1, maxRows(), lines),
                              [&held](const SpreadIndex&, const SpreadCell& cell) { held = held || !cell.isEmpty(); });
        if (held || count > limit) {
            Log::w(LogType::ClsLib, [&](QTextStream& s) {
                s << "Spread." << (rows ? "insertRows(" : "insertColumns(") << first << ", " << count
                  << "): the sheet holds at most " << limit << (rows ? " rows" : " columns");
                if (count <= limit)
                    s << ", and the cells the insertion would push past the last one are not empty";
            });
            structureArgumentError();
        }
        rows ? setMaxRows(kept) : setMaxColumns(kept);
    }
    // Insertions move formulas without changing what any of them computes.
    std::set<SpreadIndex> recalculate;
    const bool done = rows ? mSheet.insertRows(first - 1, count, recalculate, kScriptPush)
                           : mSheet.insertColumns(first - 1, count, recalculate, kScriptPush);
    if (!done)
        structureArgumentError();

    SpreadIndex active = mSheet.activeCellIndex();
    if ((rows ? active.row() : active.column()) >= first) {
        if (rows)
            active.setRow(active.row() + count);
        else
            active.setColumn(active.column() + count);
        setActiveCellIndex(active);
    }
    const auto shifted = [first, count](std::int64_t bound) { return bound >= first ? bound + count : bound; };
    SpreadRangeArray ranges;
    bool changed = false;
    for (const SpreadRange& range : mSheet.selectedRanges()) {
        const bool across = rows ? range.row1() < 0 && range.row2() < 0 : range.column1() < 0 && range.column2() < 0;
        const std::int64_t last = rows ? range.row2() : range.column2();
        if (across) {
            ranges.push_back(range);
            changed = true;
        } else if (last < first) {
            ranges.push_back(range);
        } else {
            SpreadRange moved = range;
            if (rows)
                moved.setRow(shifted(range.row1()), shifted(range.row2()));
            else
                moved.setColumn(shifted(range.column1()), shifted(range.column2()));
            ranges.push_back(moved);
            changed = true;
        }
    }
    if (changed) {
        mSheet.setSelectedRanges(ranges);
        updateSelectionToWidget(true);
    }

    if (rows) {
        regSyncMerge();
        regSyncUpdateMaxRows();
        regSyncUpdateRowHeight();
        return;
    }
    const std::int64_t sorted = lastSortIndex();
    if (sorted >= 0 && sorted >= first - 1) {
        setLastSortIndex(sorted + count);
        updateColumnHeaderSortIndicator();
    }
    regSyncMerge();
    regSyncUpdateMaxColumns();
    regSyncUpdateColumnWidth();
}

Variant SpreadObject::fncInsertColumns(std::vector<Variant>&& args) {
    insertLines(false, std::move(args));
    return Variant();
}

Variant SpreadObject::fncInsertRows(std::vector<Variant>&& args) {
    insertLines(true, std::move(args));
    return Variant();
}

void SpreadObject::moveLines(bool rows, std::vector<Variant>&& args) {
    closeCellEditor();
    undoClear();
    const std::int64_t first = args[0].toInteger();
    const std::int64_t last = args[1].toInteger();
    const std::int64_t destination = args[2].toInteger();
    if (!blockFits(first, last, destination, rows ? maxRows() : maxColumns()))
        structureArgumentError();
    std::set<SpreadIndex> recalculate;
    const bool done = rows ? mSheet.moveRows(first - 1, last - 1, destination - 1, recalculate, kScriptPush)
                           : mSheet.moveColumns(first - 1, last - 1, destination - 1, recalculate, kScriptPush);
    if (!done)
        structureArgumentError();
    const std::int64_t sorted = lastSortIndex();
    if (rows) {
        clearLastSort(kScriptPush);
    } else if (sorted >= 0 && first - 1 <= sorted && sorted <= last - 1) {
        // The sorted column went with the block.
        setLastSortIndex(sorted + (destination - first));
        updateColumnHeaderSortIndicator();
    } else if (sorted >= 0 && destination - 1 <= sorted && sorted <= destination + (last - first) - 1) {
        clearLastSort(kScriptPush);
    }
    if (rows)
        regSyncUpdateMaxRows();
    else
        regSyncUpdateMaxColumns();
    updateDependency(recalculate, false);
    regSyncMerge();
}

Variant SpreadObject::fncMoveColumns(std::vector<Variant>&& args) {
    moveLines(false, std::move(args));
    return Variant();
}

Variant SpreadObject::fncMoveRows(std::vector<Variant>&& args) {
    moveLines(true, std::move(args));
    return Variant();
}

std::array<std::int64_t, 6> SpreadObject::blockAndDestination(std::vector<Variant>&& args) {
    if (args.size() == 6)
        return {args[0].toInteger(), args[1].toInteger(), args[2].toInteger(),
                args[3].toInteger(), args[4].toInteger(), args[5].toInteger()};
    if (args.size() != 2)
        structureArgumentError();
    SpreadRange source;
    source.set(std::move(args[0]).toString());
    SpreadIndex destination;
    destination.set(std::move(args[1]).toString());
    // A range without a second corner ends on its first row or column.
    return {source.row1(), source.column1(), source.row2() < 0 ? source.row1() : source.row2(),
            source.column2() < 0 ? source.column1() : source.column2(), destination.row(), destination.column()};
}

Variant SpreadObject::fncMoveRange(std::vector<Variant>&& args) {
    closeCellEditor();
    undoClear();
    const auto [r1, c1, r2, c2, dr, dc] = blockAndDestination(std::move(args));
    if (!blockFits(c1, c2, dc, maxColumns()) || !blockFits(r1, r2, dr, maxRows()))
        structureArgumentError();
    if (!mSheet.moveRange(r1 - 1, c1 - 1, r2 - 1, c2 - 1, dr - 1, dc - 1, kScriptPush))
        structureArgumentError();
    // The sheet re-bases the references to the moved cells itself and names no cells to compute.
    const std::int64_t sorted = lastSortIndex();
    const auto touches = [sorted](std::int64_t a, std::int64_t b) { return a <= sorted && sorted <= b; };
    if (sorted >= 0 && (touches(c1 - 1, c2 - 1) || touches(dc - 1, dc + (c2 - c1) - 1)))
        clearLastSort(kScriptPush);
    regSyncMerge();
    return Variant();
}

} // namespace jex::objects::spread
