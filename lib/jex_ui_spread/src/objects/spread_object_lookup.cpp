// Script methods that find cells, rows and columns and hand them out as range objects: by
// coordinates or address text, by line id, where input can start, where data lies, and the cell
// at the bottom-right corner of what the view shows.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_line.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>

#include <jexrt/exceptions/sys_errors.h>

#include <utility>

namespace jex::objects::spread {

namespace {

[[noreturn]] void lookupArgumentError() {
    throw exceptions::SYS::MethodAccess_InvalidArgs();
}

} // namespace

Variant SpreadObject::fncRange(std::vector<Variant>&& args) {
    SpreadRange range;
    if (args.size() == 4) {
        range.setRow(args[0].toInteger(), args[2].toInteger());
        range.setColumn(args[1].toInteger(), args[3].toInteger());
    } else {
        range.set(std::move(args[0]).toString());
    }
    // One corner alone is that single cell.
    if (range.row1() >= 0 && range.column1() >= 0 && (range.row2() < 0 || range.column2() < 0))
        range.set(range.row1(), range.column1(), range.row1(), range.column1());
    if (!isValidRange(range))
        lookupArgumentError();
    const Reference::Local<SpreadRangeObject> object = createRange();
    object->setRange(range);
    return Variant(object);
}

Variant SpreadObject::fncRows(std::vector<Variant>&& args) {
    SpreadRange range;
    if (args.size() == 2) {
        range.setRow(args[0].toInteger(), args[1].toInteger());
    } else {
        range.set(std::move(args[0]).toString());
        // A row number alone ("5") is that row.
        if (range.row1() >= 0 && range.column1() < 0 && range.row2() < 0)
            range.setRow(range.row1(), range.row1());
    }
    range.setColumn(-1, -1);
    if (!isValidRangeRow(range))
        lookupArgumentError();
    const Reference::Local<SpreadRowObject> object = createRangeRow();
    object->setRange(range);
    return Variant(object);
}

// The first line whose id is the text exactly; -1 when none.
static std::int64_t lineWithId(const SpreadSheet& sheet, bool rows, const string_t& id) {
    const std::int64_t count = rows ? sheet.maxRows() : sheet.maxColumns();
    for (std::int64_t i = 0; i < count; ++i) {
        const SpreadLine* line = rows ? sheet.row(i) : sheet.column(i);
        if (line && line->id().q_str() == id.q_str())
            return i;
    }
    return -1;
}

Variant SpreadObject::fncGetColumnFromID(std::vector<Variant>&& args) {
    const std::int64_t found = lineWithId(mSheet, false, std::move(args[0]).toString());
    if (found < 0)
        return Variant();
    const Reference::Local<SpreadColumnObject> object = createRangeColumn();
    SpreadRange range;
    range.setColumn(found + 1, found + 1);
    object->setRange(range);
    return Variant(object);
}

Variant SpreadObject::fncGetRowFromID(std::vector<Variant>&& args) {
    const std::int64_t found = lineWithId(mSheet, true, std::move(args[0]).toString());
    if (found < 0)
        return Variant();
    const Reference::Local<SpreadRowObject> object = createRangeRow();
    SpreadRange range;
    range.setRow(found + 1, found + 1);
    object->setRange(range);
    return Variant(object);
}

Variant SpreadObject::fncGetUsedRange(std::vector<Variant>&&) {
    const std::int64_t top = mSheet.firstDataRow(false), left = mSheet.firstDataColumn(false);
    const std::int64_t bottom = mSheet.lastDataRow(false), right = mSheet.lastDataColumn(false);
    if (top < 0 || left < 0 || bottom < 0 || right < 0)
        return Variant();
    const Reference::Local<SpreadRangeObject> object = createRange();
    object->setRange(top + 1, left + 1, bottom + 1, right + 1);
    return Variant(object);
}

// A cell object for the 0-based cell, or void when the cell lies outside the sheet's lines.
Variant SpreadObject::cellObjectOrVoid(std::int64_t row, std::int64_t column) const {
    SpreadRange range;
    range.set(row + 1, column + 1);
    if (!isValidRangeCell(range))
        return Variant();
    const Reference::Local<SpreadCellObject> object = createRangeCell();
    object->setRange(range);
    return Variant(object);
}

// Where input can start: any cell while the editor is not permanent; with a permanent editor,
// a cell not made yet, or a made one that is neither locked nor a label.
Variant SpreadObject::validCell(const SpreadRange& block, bool fromTheEnd) const {
    if (block.row1() < 1 || block.column1() < 1)
        return Variant();
    const std::int64_t top = block.row1() - 1, left = block.column1() - 1;
    const std::int64_t rows = block.rowsCount(), columns = block.columnsCount();
    const bool permanent = editModePermanent();
    const auto accepted = [&](std::int64_t r, std::int64_t c) {
        if (!permanent || !mSheet.isMaterialised(r, c))
            return true;
        if (mSheet.isLocked(r, c, true))
            return false;
        const Reference::Local<SpreadStyleObject> style = mSheet.styleRef(r, c);
        return !style || style->cellType() != constants::Label;
    };
    for (std::int64_t k = 0; k < rows; ++k) {
        const std::int64_t r = top + (fromTheEnd ? rows - 1 - k : k);
        if (!mSheet.isVisibleRow(r))
            continue;
        for (std::int64_t m = 0; m < columns; ++m) {
            const std::int64_t c = left + (fromTheEnd ? columns - 1 - m : m);
            if (mSheet.isVisibleColumn(c) && accepted(r, c))
                return cellObjectOrVoid(r, c);
        }
    }
    return Variant();
}

Variant SpreadObject::fncGetFirstValidCell(std::vector<Variant>&&) {
    return validCell(mSheet.loopRange(SpreadRange()), false);
}

Variant SpreadObject::fncGetLastValidCell(std::vector<Variant>&&) {
    return validCell(mSheet.loopRange(SpreadRange()), true);
}

Variant SpreadObject::fncGetLastDisplayedCell(std::vector<Variant>&&) {
    const QWidget* viewport = mView->viewport();
    std::int64_t row = mView->rowAt(viewport->height() - 1);
    std::int64_t column = mView->columnAt(viewport->width() - 1);
    // Below the last row or right of the last column: the last visible line instead.
    if (row < 0)
        row = mSheet.visibleUpperRow(maxRows());
    if (column < 0)
        column = mSheet.visibleLeftColumn(maxColumns());
    return cellObjectOrVoid(row, column);
}

} // namespace jex::objects::spread
