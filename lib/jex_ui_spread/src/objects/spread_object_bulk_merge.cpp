// The hidden script method bulkMerge: many areas, each read relative to a base cell, merged in
// one call.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/objects/spread_range_object.h>

#include <jex_core/objects/array_object.h>

#include <jexrt/exceptions/sys_errors.h>

#include <utility>

namespace jex::objects::spread {
namespace {

std::int64_t arrayLength(core::ArrayObject& array) {
    return array.property(symbol_t(string_t(u"length")), -1).get().toInteger();
}

// One element as an area: an A1 text, a range object's bounds, or an array of four numbers
// (first row, first column, last row, last column); anything else stays empty.
SpreadRange bulkMergeArea(const Variant& element) {
    SpreadRange area(-1, -1, -1, -1);
    if (element.isString() || element.isNativeString()) {
        area.set(element.toString());
    } else if (auto* range = dynamic_cast<SpreadRangeObject*>(element.object())) {
        area = range->range();
    } else if (auto* numbers = dynamic_cast<core::ArrayObject*>(element.object())) {
        if (arrayLength(*numbers) < 4)
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        const auto at = [numbers](std::int64_t i) { return numbers->getArrayElement(i).toInteger(); };
        area.setRow(at(0), at(2));
        area.setColumn(at(1), at(3));
    }
    return area;
}

} // namespace

Variant SpreadObject::fncBulkMerge(std::vector<Variant>&& args) {
    if (args.size() < 3 || !args[2].isReference())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const std::int64_t row = args[0].toInteger(), column = args[1].toInteger();
    auto* areas = dynamic_cast<core::ArrayObject*>(args[2].object());
    if (row < 1 || row > maxRows() || column < 1 || column > maxColumns() || !areas)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    editEnd();
    undoClear();
    const std::int64_t count = arrayLength(*areas);
    bool refused = false;
    for (std::int64_t i = 0; i < count && !refused; ++i) {
        const SpreadRange area = bulkMergeArea(areas->getArrayElement(i));
        // Whole lines, unreadable texts and empty areas are skipped.
        if (area.row1() < 0 || area.column1() < 0 || area.row2() < 0 || area.column2() < 0)
            continue;
        const SpreadRange moved = area.offsetRange(row - 1, column - 1);
        // The indicator goes when the sorted column is among the columns that are merged.
        const std::int64_t sorted = lastSortIndex() + 1;
        if (sorted > 0 && moved.column1() <= sorted && sorted <= moved.column2())
            clearLastSort(UNDOPUSH_CLEAR);
        refused = !mSheet.merge(moved);
    }
    // Areas merged before a refused one stay merged, so the view follows them either way.
    mSheet.invalidateAutoMergeCache();
    mSheet.invalidateCellStyleCache(-1, -1);
    mSheet.invalidateCellContentSize(-1, -1);
    regSyncUpdate();
    regSyncMerge();
    if (refused)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return Variant();
}

} // namespace jex::objects::spread
