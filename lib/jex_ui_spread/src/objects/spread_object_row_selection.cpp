// The selected state of whole rows, as row objects read and set it: only the row operation
// modes select rows this way; ROW and SINGLE keep exactly one row selected.

#include <jex_ui_spread/objects/spread_object.h>

namespace jex::objects::spread {
namespace {

bool rowSelectionMode(std::int64_t mode) {
    return mode >= 2 && mode <= 5;
}

SpreadRange wholeRow(std::int64_t row) {
    return SpreadRange(row, -1, row, -1);
}

} // namespace

bool SpreadObject::rangeSelected(const SpreadRange& range) const {
    return rowSelectionMode(operationMode()) && mSheet.selectedRanges().contain(range);
}

void SpreadObject::setRangeSelected(const SpreadRange& range, bool selected) {
    const std::int64_t mode = operationMode();
    if (!rowSelectionMode(mode))
        return;
    const SpreadRangeArray& current = mSheet.selectedRanges();
    SpreadRangeArray next;
    bool changed = false;
    if (mode == 2 || mode == 3) {
        const std::int64_t currentRow = current.empty() ? -1 : current.front().row1();
        if (selected && currentRow != range.row1()) {
            next.push_back(wholeRow(range.row1()));
            changed = true;
        } else if (!selected && currentRow == range.row1()) {
            // Deselecting the one row selects row 1: these modes never have no selection.
            next.push_back(wholeRow(1));
            changed = true;
        }
    } else if (selected) {
        next = current;
        range.eachRow([&](const SpreadIndex& index) {
            if (!current.contain(wholeRow(index.row()))) {
                next.push_back(wholeRow(index.row()));
                changed = true;
            }
        });
    } else {
        for (const SpreadRange& r : current) {
            if (r.row1() < range.row1() || r.row1() > range.row2())
                next.push_back(r);
            else
                changed = true;
        }
    }
    if (!changed)
        return;
    mSheet.setSelectedRanges(next);
    updateSelectionToWidget(true);
}

} // namespace jex::objects::spread
