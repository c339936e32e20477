// Rows, columns or a block dropped on their own sheet: moved or copied (whole lines also
// inserted at the drop line) as one undo step, the new place selected, one "Change" per cell the
// step changed inside the touched area.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <algorithm>
#include <set>

namespace jex::objects::spread {
namespace {

// Undo pushes: a new step without a selection snapshot, a record into it, the closing snapshot.
constexpr std::int64_t kOpenStep = UNDOPUSH_RECORD | UNDOPUSH_NOSELECTION;
constexpr std::int64_t kRecord = UNDOPUSH_RECORD | UNDOPUSH_NOMARKER | UNDOPUSH_NOSELECTION;
constexpr std::int64_t kCloseWithSelection = UNDOPUSH_RECORD | UNDOPUSH_NOMARKER;

// Lines first..last (1-based) of one direction as a sheet range over every line of the other.
SpreadRange wholeLines(bool rows, std::int64_t first, std::int64_t last, std::int64_t across) {
    return rows ? SpreadRange(first, 1, last, across) : SpreadRange(1, first, across, last);
}

SpreadRange selectedLines(bool rows, std::int64_t first, std::int64_t last) {
    return rows ? SpreadRange(first, -1, last, -1) : SpreadRange(-1, first, -1, last);
}

// The moved sort column follows an inserting column drop; `b` the insertion column, e..g the
// dragged columns, d their count (0-based).
std::int64_t sortAfterColumnInsert(std::int64_t s, bool copy, std::int64_t b, std::int64_t e, std::int64_t g,
                                          std::int64_t d) {
    if (s < 0)
        return s;
    if (copy)
        return s >= b ? s + d : s;
    if (b < e) {
        if (e <= s && s <= g)
            return b + s - e;
        return b <= s && s < e ? s + d : s;
    }
    if (e <= s && s <= g)
        return b + s - e - d;
    return e + d <= s && s < b ? s - d : s;
}

} // namespace

void SpreadObject::selfDropLines(bool rows, std::int64_t first, std::int64_t count, bool insert, bool copy,
                                 std::int64_t destination, std::int64_t insertion) {
    SpreadUndoBuffer& undo = mSheet.undoBuffer();
    undo.pushStep(kOpenStep, mSheet);
    if (rows)
        clearLastSort(kRecord);
    const std::int64_t f = first - 1, h = first + count - 2, n = count;
    const std::int64_t across = rows ? maxColumns() : maxRows();
    const auto lineLimit = [this, rows] { return rows ? maxRows() : maxColumns(); };
    std::set<SpreadIndex> recalculate;
    const auto insertLines = [&](std::int64_t at) {
        return rows ? mSheet.insertRows(at, n, recalculate, kRecord) : mSheet.insertColumns(at, n, recalculate, kRecord);
    };
    const auto deleteLines = [&](std::int64_t at) {
        return rows ? mSheet.deleteRows(at, n, recalculate, kRecord) : mSheet.deleteColumns(at, n, recalculate, kRecord);
    };
    const auto moveLines = [&](std::int64_t from, std::int64_t to, std::int64_t at) {
        return rows ? mSheet.moveRows(from, to, at, recalculate, kRecord)
                    : mSheet.moveColumns(from, to, at, recalculate, kRecord);
    };
    const auto copyLines = [&](std::int64_t from, std::int64_t to, std::int64_t at) {
        return rows ? copyRows(from, to, at, kRecord) : copyColumns(from, to, at, kRecord);
    };
    SpreadRangeArray changeArea;
    SpreadRangeArray selection;
    if (insert) {
        const std::int64_t a = insertion;
        if (a < f || a > h) {
            if (!rows) {
                const std::int64_t sorted = sortAfterColumnInsert(lastSortIndex(), copy, a, f, h, n);
                if (sorted != lastSortIndex()) {
                    undo.pushSortIndicator(kRecord, mSheet);
                    setLastSortIndex(sorted);
                    updateColumnHeaderSortIndicator();
                }
            }
            insertLines(a);
            // Inserting before the dragged lines pushes them on by n.
            const std::int64_t shift = a < f ? n : 0;
            if (copy) {
                copyLines(f + shift, h + shift, a);
                changeArea.push_back(wholeLines(rows, a + 1, a + n, across));
            } else {
                moveLines(f + shift, h + shift, a);
                deleteLines(f + shift);
            }
            selection.push_back(a < f || copy ? selectedLines(rows, a + 1, a + n) : selectedLines(rows, a - n + 1, a));
        }
    } else {
        const std::int64_t b = destination;
        if (copy) {
            copyLines(f, h, b);
        } else {
            moveLines(f, h, b);
            changeArea.push_back(wholeLines(rows, first, std::min(lineLimit(), first + count - 1), across));
            if (!rows)
                clearSortInColumns(f, h);
        }
        if (!rows)
            clearSortInColumns(b, b + n - 1);
        changeArea.push_back(wholeLines(rows, b + 1, std::min(lineLimit(), b + n), across));
        selection.push_back(selectedLines(rows, b + 1, b + n));
    }
    // A line inserted inside the dragged block changes nothing and keeps the selection.
    if (!selection.empty()) {
        mSheet.setSelectedRanges(selection);
        updateSelectionToWidget(true);
    }
    finishSelfDrop(changeArea, recalculate, false);
}

void SpreadObject::selfDropRange(const SpreadRange& block, bool copy, std::int64_t destRow, std::int64_t destColumn) {
    mSheet.undoBuffer().pushStep(kOpenStep, mSheet);
    const std::int64_t nr = block.row2() - block.row1() + 1, nc = block.column2() - block.column1() + 1;
    SpreadRangeArray changeArea;
    if (copy) {
        copyRange(block.row1() - 1, block.column1() - 1, block.row2() - 1, block.column2() - 1, destRow, destColumn,
                  kRecord);
    } else if (mSheet.moveRange(block.row1() - 1, block.column1() - 1, block.row2() - 1, block.column2() - 1, destRow,
                                destColumn, kRecord)) {
        changeArea.push_back(SpreadRange(block.row1(), block.column1(), std::min(maxRows(), block.row2()),
                                         std::min(maxColumns(), block.column2())));
    }
    changeArea.push_back(SpreadRange(destRow + 1, destColumn + 1, std::min(maxRows(), destRow + nr),
                                     std::min(maxColumns(), destColumn + nc)));
    SpreadRangeArray selected;
    selected.push_back(SpreadRange(destRow + 1, destColumn + 1, destRow + nr, destColumn + nc));
    mSheet.setSelectedRanges(selected);
    updateSelectionToWidget(true);
    finishSelfDrop(changeArea, {}, true);
}

void SpreadObject::finishSelfDrop(const SpreadRangeArray& changeArea, const std::set<SpreadIndex>& recalculate,
                                  bool block) {
    SpreadUndoBuffer& undo = mSheet.undoBuffer();
    undo.pushStep(kCloseWithSelection, mSheet);
    regSyncMerge();
    regSyncUpdateMaxRows();
    if (block)
        regSyncUpdateMaxColumns();
    if (autoCalc())
        updateDependency(recalculate, false);
    const SpreadRange all(1, 1, maxRows(), maxColumns());
    mSheet.invalidateCellStyleCache(all);
    mSheet.invalidateCellContentSize(all);
    updateCellType(-1, -1);
    mSheet.invalidateAutoMergeCache();
    mSheet.invalidateCellStyleCache(all);
    mSheet.invalidateCellContentSize(all);
    regSyncUpdate();
    std::set<SpreadIndex> changed;
    undo.collectChangedCells(mSheet, changed);
    for (const SpreadIndex& index : changed) {
        const bool inside = std::any_of(changeArea.begin(), changeArea.end(), [&](const SpreadRange& area) {
            return area.row1() <= index.row() && index.row() <= area.row2() && area.column1() <= index.column() &&
                   index.column() <= area.column2();
        });
        if (!inside)
            continue;
        // A block overwriting the sorted column makes its indicator a lie.
        if (block && lastSortIndex() >= 0 && index.column() == lastSortIndex() + 1)
            clearLastSort(kRecord);
        raiseEvent(u"Change", {{symbol_t(string_t(u"column")), Variant(Primitive::Integer(index.column()))},
                               {symbol_t(string_t(u"row")), Variant(Primitive::Integer(index.row()))}});
    }
}

} // namespace jex::objects::spread
