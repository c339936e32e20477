// Script methods that reorder the sheet: sorting a range by key lines, and exchanging blocks of
// columns, rows or cells. Each first commits an open editor and drops the undo history; the sheet
// records nothing (push type 1), so these edits are never undoable.

#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>

#include <jex_ui_spread/extras/spread_undo.h>

#include <jexrt/exceptions/sys_errors.h>

#include <vector>

namespace jex::objects::spread {

namespace {

constexpr std::int64_t kSortSwapPush = UNDOPUSH_CLEAR;

[[noreturn]] void sortSwapArgumentError() {
    throw exceptions::SYS::MethodAccess_InvalidArgs();
}

// The integer items of an iterable script object; anything else is refused.
std::vector<std::int64_t> sortKeyItems(const Variant& value) {
    if (!value.isReference() || !IJEXObject::isIterableObject(value.getReference()))
        sortSwapArgumentError();
    std::vector<std::int64_t> items;
    IJEXObject::forEach(value.getReference(), [&items](Variant&&, Variant&& item) { items.push_back(item.toInteger()); });
    return items;
}

// A block first..last exchanged with the one starting at destination fits within count lines.
bool swapFits(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t count) {
    return first > 0 && last >= first && last <= count && destination > 0 && destination + last - first <= count;
}

} // namespace

void SpreadObject::sortSwapPrologue() {
    closeCellEditor();
    undoClear();
}

Variant SpreadObject::fncSort(std::vector<Variant>&& args) {
    sortSwapPrologue();
    if (lastSortIndex() != -1) {
        setLastSortIndex(-1);
        setLastSortOrder(constants::SORTORDER_NONE);
        updateColumnHeaderSortIndicator();
    }
    if (args.size() != 4 || !args[0].isReference())
        sortSwapArgumentError();
    const auto* range = dynamic_cast<const SpreadRangeObject*>(args[0].getReference().get());
    if (!range)
        sortSwapArgumentError();
    const std::int64_t sortBy = args[1].toInteger();
    // Only rows (0) and columns (1) can be reordered; any other value is refused, not guessed.
    if (sortBy != constants::SORTBY_ROW && sortBy != constants::SORTBY_COLUMN)
        sortSwapArgumentError();
    const std::vector<std::int64_t> keys = sortKeyItems(args[2]);
    const std::vector<std::int64_t> orders = sortKeyItems(args[3]);
    if (keys.size() != orders.size())
        sortSwapArgumentError();
    const std::int64_t lines = sortBy == constants::SORTBY_ROW ? maxColumns() : maxRows();
    SpreadSheet::SortKeys pairs;
    pairs.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::int64_t key = keys[i] - 1;
        if (key < 0 || key >= lines || orders[i] == constants::SORTORDER_NONE)
            sortSwapArgumentError();
        pairs.emplace_back(key, orders[i] == constants::SORTORDER_ASCENDING ? constants::SORTORDER_ASCENDING
                                                                             : constants::SORTORDER_DESCENDING);
    }
    mSheet.sort(range->range(), constants::SortByType(sortBy), pairs, kSortSwapPush);
    updateDependency(range->range(), false);
    regSyncUpdate();
    // Whole lines move with their sizes and header texts.
    if (range->range().row1() < 0 || range->range().column1() < 0) {
        if (sortBy == constants::SORTBY_ROW) {
            regSyncUpdateRowHeight();
            regSyncUpdateRowHeader();
        } else {
            regSyncUpdateColumnWidth();
            regSyncUpdateColumnHeader();
        }
    }
    return Variant();
}

Variant SpreadObject::fncSwapColumns(std::vector<Variant>&& args) {
    sortSwapPrologue();
    const std::int64_t a = args[0].toInteger(), b = args[1].toInteger(), c = args[2].toInteger();
    if (!swapFits(a, b, c, maxColumns()) || !mSheet.swapColumns(a - 1, b - 1, c - 1, kSortSwapPush))
        sortSwapArgumentError();
    // The indicator follows its column into the other block.
    const std::int64_t s = lastSortIndex(), e = c + b - a;
    if (s >= 0 && a - 1 <= s && s <= b - 1) {
        setLastSortIndex(c + s - a);
        updateColumnHeaderSortIndicator();
    } else if (s >= 0 && c - 1 <= s && s <= e - 1) {
        setLastSortIndex(s + a - c);
        updateColumnHeaderSortIndicator();
    }
    regSyncUpdateMaxColumns();
    regSyncUpdateColumnWidth();
    regSyncUpdateColumnHeader();
    updateDependency(SpreadRange(-1, a, -1, b), false);
    updateDependency(SpreadRange(-1, c, -1, e), false);
    regSyncMerge();
    return Variant();
}

Variant SpreadObject::fncSwapRows(std::vector<Variant>&& args) {
    sortSwapPrologue();
    const std::int64_t a = args[0].toInteger(), b = args[1].toInteger(), c = args[2].toInteger();
    if (!swapFits(a, b, c, maxRows()) || !mSheet.swapRows(a - 1, b - 1, c - 1, kSortSwapPush))
        sortSwapArgumentError();
    clearLastSort(kSortSwapPush);
    regSyncUpdateMaxRows();
    regSyncUpdateRowHeight();
    regSyncUpdateRowHeader();
    updateDependency(SpreadRange(a, -1, b, -1), false);
    updateDependency(SpreadRange(c, -1, c + b - a, -1), false);
    regSyncMerge();
    return Variant();
}

Variant SpreadObject::fncSwapRange(std::vector<Variant>&& args) {
    sortSwapPrologue();
    const auto [r1, c1, r2, c2, r, c] = blockAndDestination(std::move(args));
    if (!swapFits(c1, c2, c, maxColumns()) || !swapFits(r1, r2, r, maxRows()) ||
        !mSheet.swapRange(r1 - 1, c1 - 1, r2 - 1, c2 - 1, r - 1, c - 1, kSortSwapPush))
        sortSwapArgumentError();
    const std::int64_t s = lastSortIndex();
    const auto touches = [s](std::int64_t first, std::int64_t last) { return first <= s && s <= last; };
    if (s >= 0 && (touches(c1 - 1, c2 - 1) || touches(c - 1, c + c2 - c1 - 1)))
        clearLastSort(kSortSwapPush);
    updateDependency(SpreadRange(r1, c1, r2, c2), false);
    updateDependency(SpreadRange(r, c, r + r2 - r1, c + c2 - c1), false);
    regSyncMerge();
    return Variant();
}

} // namespace jex::objects::spread
