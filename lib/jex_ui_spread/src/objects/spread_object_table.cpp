// The sheet as a table, whole or over a range, as table objects and the range objects stream
// it: re-dimensioning, reading and writing cells from text, column titles and appending a row.
// Each change drops the undo history (and, for cells and sizes, the recorded sort) first; the
// view catches up in the next sync pass.

#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/runtime/actor_context.h>

#include <algorithm>

namespace jex::objects::spread {

void SpreadObject::initialize(const SpreadRange& range, std::int64_t rows, std::int64_t columns) {
    editEnd();
    undoClear();
    clearLastSort(1);
    // The whole sheet grows to a table copied into it: a smaller sheet would drop the cells
    // past its end without a word.
    if (range.row1() < 0 && range.column1() < 0) {
        setMaxRows(std::clamp<std::int64_t>(rows, maxRows(), SpreadSheet::MAX_ROWS));
        setMaxColumns(std::clamp<std::int64_t>(columns, maxColumns(), SpreadSheet::MAX_COLUMNS));
    }
    mSheet.initialize(range, rows, columns);
    if (range.row1() < 0 || range.column1() < 0) {
        regSyncUpdateLines();
    }
    regSyncMerge();
    // Drops every combined style, content size and automatic merge, and raises the refresh.
    undoClear();
    regSyncUpdateGeometry();
}

void SpreadObject::setCell(const SpreadRange& range, std::int64_t row, std::int64_t column, const string_t& text) {
    undoClear();
    clearLastSort(1);
    mSheet.setCell(range, row, column, text, std::int64_t(std::uint8_t(context().apiVersion())));
    const SpreadIndex written = mSheet.loopRange(range).offset(row, column);
    if (autoCalc() && written.isValid())
        updateDependencyStore(written);
    regSyncUpdate();
}

std::int64_t SpreadObject::appendRow(const SpreadRange& range) {
    editEnd();
    undoClear();
    clearLastSort(1);
    const std::int64_t added = mSheet.appendRow(range);
    if (added == -1)
        return -1;
    regSyncUpdateMaxRows();
    regSyncUpdateRowHeight();
    regSyncUpdate();
    return added;
}

// --- the table interface: the whole sheet

void SpreadObject::initialize(std::int64_t rows, std::int64_t columns) { initialize(SpreadRange(), rows, columns); }
void SpreadObject::setColumnName(std::int64_t column, const string_t& name) {
    setColumnName(SpreadRange(), column, name);
}
void SpreadObject::setCell(std::int64_t row, std::int64_t column, const string_t& value) {
    setCell(SpreadRange(), row, column, value);
}
std::int64_t SpreadObject::appendRow() { return appendRow(SpreadRange()); }
std::int64_t SpreadObject::getRows() const { return getRows(SpreadRange()); }
std::int64_t SpreadObject::getColumns() const { return getColumns(SpreadRange()); }
string_t SpreadObject::getColumnName(std::int64_t column) { return getColumnName(SpreadRange(), column); }
bool SpreadObject::getCell(std::int64_t row, std::int64_t column, string_t& value) const {
    return getCell(SpreadRange(), row, column, value);
}

bool SpreadObject::getCellValue(std::int64_t row, std::int64_t column, string_t& value) const {
    return getCell(SpreadRange(), row, column, value, true);
}

// --- over a range

std::int64_t SpreadObject::getRows(const SpreadRange& range) const { return mSheet.getRows(range); }
std::int64_t SpreadObject::getColumns(const SpreadRange& range) const { return mSheet.getColumns(range); }

namespace {
// The number of the column at the range's column offset, 0 outside the sheet.
std::int64_t columnAt(const SpreadSheet& sheet, const SpreadRange& range, std::int64_t column) {
    const std::int64_t at = sheet.loopRange(range).offset(0, column).column();
    return at >= 1 && at <= sheet.maxColumns() ? at : 0;
}
} // namespace

string_t SpreadObject::getColumnName(const SpreadRange& range, std::int64_t column) const {
    const SpreadLine* line = mSheet.column(columnAt(mSheet, range, column) - 1);
    return line ? line->title() : string_t();
}

void SpreadObject::setColumnName(const SpreadRange& range, std::int64_t column, const string_t& name) {
    undoClear();
    if (SpreadLine* line = mSheet.editColumn(columnAt(mSheet, range, column) - 1))
        line->setTitle(name);
    regSyncUpdateColumnHeader();
    regSyncUpdate();
}

bool SpreadObject::getCell(const SpreadRange& range, std::int64_t row, std::int64_t column, string_t& text,
                           bool storedNumbers) const {
    const SpreadRange resolved = mSheet.loopRange(range);
    const SpreadIndex at = resolved.offset(row, column);
    // An empty sheet resolves to no range at all: no offset lands on a cell.
    if (at.row() > maxRows() || at.column() > maxColumns()) {
        text = string_t();
        return false;
    }
    return mSheet.getCell(resolved, row, column, text, context(), storedNumbers);
}

} // namespace jex::objects::spread
