// The sheet as a table over a range, as the range objects stream it: re-dimensioning, writing
// one cell from text and appending a row. Each drops the undo history and the recorded sort
// first; the view catches up in the next sync pass.

#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/runtime/actor_context.h>

namespace jex::objects::spread {

void SpreadObject::initialize(const SpreadRange& range, std::int64_t rows, std::int64_t columns) {
    editEnd();
    undoClear();
    clearLastSort(1);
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

} // namespace jex::objects::spread
