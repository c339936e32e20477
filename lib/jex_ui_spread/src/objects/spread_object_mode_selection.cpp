// The selection reshaped to what the operation mode allows: whole rows in the row modes (one of
// them in the single-row modes), whole columns in the column mode, one cell in the single-cell
// mode, nothing when read-only, and a first cell when a mode needs a selection and has none.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_sheet.h>

namespace jex::objects::spread {

namespace {

// Each range of whole lines is kept; any other becomes the whole lines it covers. With `single`
// only the first line survives. True when a range was dropped or replaced.
bool wholeLines(const SpreadSheet& sheet, const SpreadRangeArray& selected, bool rows, bool single,
                SpreadRangeArray& lines) {
    bool changed = false;
    for (const SpreadRange& range : selected) {
        const bool whole = rows ? range.row1() >= 0 && range.column1() < 0 && range.row2() == range.row1()
                                : range.row1() < 0 && range.column1() >= 0 && range.column2() == range.column1();
        if (whole) {
            if (single && !lines.empty())
                changed = true;
            else
                lines.push_back(range);
            continue;
        }
        changed = true;
        const auto add = [&](const SpreadIndex& at) {
            if (single && !lines.empty())
                return;
            lines.push_back(rows ? SpreadRange(at.row(), -1, at.row(), -1) : SpreadRange(-1, at.column(), -1, at.column()));
        };
        if (rows)
            sheet.eachRow(range, add);
        else
            sheet.eachColumn(range, add);
    }
    return changed;
}

} // namespace

void SpreadObject::checkOperationModeSelection() {
    const SpreadRangeArray selected = mSheet.selectedRanges();
    const SpreadIndex active = mSheet.activeCellIndex();
    const bool cells = maxRows() >= 1 && maxColumns() >= 1;
    SpreadRangeArray lines;
    bool apply = false;
    SpreadIndex newActive;
    switch (operationMode()) {
    case constants::OPERATIONMODE_ROW:
    case constants::OPERATIONMODE_SINGLE:
    case constants::OPERATIONMODE_MULTIPLE:
    case constants::OPERATIONMODE_EXTENDED: {
        const bool single = operationModeRowSelectionSingle();
        apply = wholeLines(mSheet, selected, true, single, lines);
        if (single && lines.empty() && maxRows() >= 1) {
            lines.push_back(SpreadRange(1, -1, 1, -1));
            apply = true;
        }
        break;
    }
    case constants::OPERATIONMODE_COLUMN: apply = wholeLines(mSheet, selected, false, false, lines); break;
    case constants::OPERATIONMODE_READONLY: apply = !selected.empty(); break;
    case constants::OPERATIONMODE_CELLSINGLE:
        if (selected.size() > 1 || (selected.size() == 1 && (selected.front().rowsCount() > 1 ||
                                                              selected.front().columnsCount() > 1))) {
            const SpreadIndex cell = selected.contain(active) ? active : mSheet.loopRange(selected.front()).topLeft();
            if (!(cell == active))
                newActive = cell;
            lines.push_back(SpreadRange(cell, cell));
            apply = true;
        } else if (selected.empty() && cells) {
            newActive = SpreadIndex(1, 1);
            lines.push_back(SpreadRange(newActive, newActive));
            apply = true;
        }
        break;
    case constants::OPERATIONMODE_NORMAL:
        if (selected.empty() && cells) {
            newActive = SpreadIndex(1, 1);
            lines.push_back(SpreadRange(newActive, newActive));
            apply = true;
        }
        break;
    default: break;
    }
    if (!apply)
        return;
    if (!newActive.isValid() && !lines.empty() && !lines.contain(active))
        newActive = mSheet.loopRange(lines.front()).topLeft();
    if (newActive.isValid()) {
        setActiveCellIndex(newActive);
        updateActiveToWidget();
    }
    mSheet.setSelectedRanges(lines);
    updateSelectionToWidget(true);
}

} // namespace jex::objects::spread
