// The selected state of whole rows, as row objects read and set it: in the modes of one row the
// row replaces the selection (and taking it away leaves row 1), in the modes of several rows it
// is added or taken out. Other modes have no selected rows.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include <functional>

namespace jex::objects::spread {

bool SpreadObject::rangeSelected(const SpreadRange& range) const {
    return operationModeRowSelection() && mSheet.selectedRanges().contain(range);
}

void SpreadObject::setRangeSelected(const SpreadRange& range, bool selected) {
    if (!operationModeRowSelection())
        return;
    const SpreadRangeArray& current = mSheet.selectedRanges();
    SpreadRangeArray ranges;
    bool changed = false;
    if (operationModeRowSelectionSingle()) {
        const std::int64_t row = current.empty() ? -1 : current.front().row1();
        if (selected && row != range.row1()) {
            ranges.push_back(SpreadRange(range.row1(), -1, range.row1(), -1));
            changed = true;
        } else if (!selected && row == range.row1()) {
            ranges.push_back(SpreadRange(1, -1, 1, -1));
            changed = true;
        }
    } else if (selected) {
        ranges = current;
        range.eachRow(std::function<void(const SpreadIndex&)>([&](const SpreadIndex& at) {
            const SpreadRange line(at.row(), -1, at.row(), -1);
            if (!current.contain(line)) {
                ranges.push_back(line);
                changed = true;
            }
        }));
    } else {
        for (const SpreadRange& r : current) {
            if (r.row1() >= range.row1() && r.row1() <= range.row2())
                changed = true;
            else
                ranges.push_back(r);
        }
    }
    if (!changed)
        return;
    mSheet.setSelectedRanges(ranges);
    updateSelectionToWidget(true);
}

} // namespace jex::objects::spread
