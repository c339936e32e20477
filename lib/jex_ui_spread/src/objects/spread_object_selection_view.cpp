// The stored selection shown in the view: each range, cut to the sheet, becomes a block of the
// view's selection model, which all panes share; and what the view selects, stored back.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jex_ui_spread/extras/spread_constants.h>

#include <QItemSelection>

namespace jex::objects::spread {

void SpreadObject::updateSelectionToWidget(bool reread) {
    QItemSelectionModel* model = mView->selectionModel();
    if (!model)
        return;
    const bool showing = mShowingSelection;
    mShowingSelection = true;
    if (operationMode() == constants::OPERATIONMODE_READONLY) {
        model->select(QItemSelection(), QItemSelectionModel::ClearAndSelect);
        mShowingSelection = showing;
        regSyncUpdate();
        return;
    }
    // A mode that needs a selection shows the active cell when none is stored.
    const SpreadIndex active = mSheet.activeCellIndex();
    const bool shownAlone = !operationModeAllowNoSelection() && mSheet.selectedRanges().empty() &&
                            active.row() >= 1 && active.column() >= 1;
    const SpreadRangeArray shown = shownAlone ? SpreadRangeArray(SpreadRange(active, active)) : SpreadRangeArray();
    QItemSelection selection;
    for (const SpreadRange& stored : shownAlone ? shown : mSheet.selectedRanges()) {
        const SpreadRange range = mSheet.loopRange(stored);
        if (range.row1() < 1 || range.column1() < 1 || range.row2() < range.row1() || range.column2() < range.column1())
            continue;
        selection.select(mModel->index(int(range.row1() - 1), int(range.column1() - 1)),
                         mModel->index(int(range.row2() - 1), int(range.column2() - 1)));
    }
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    mShowingSelection = showing;
    // The mode's rules, read back from the view; the normal mode has none, and reading back
    // would turn whole lines into blocks of cells.
    if (reread && operationMode() != constants::OPERATIONMODE_NORMAL)
        updateSelectionFromWidget();
    regSyncUpdate();
}

// The active cell never stays outside a selection set this way. Edits of lines move the active
// cell and the selection each by their own rules, so they store the selection directly.
void SpreadObject::setSelectedRanges(const SpreadRangeArray& ranges) {
    mSheet.setSelectedRanges(ranges);
    if (!ranges.empty() && !ranges.contain(mSheet.activeCellIndex())) {
        const SpreadIndex first = mSheet.loopRange(ranges.front()).topLeft();
        if (first.row() >= 1 && first.column() >= 1 && first.row() <= maxRows() && first.column() <= maxColumns()) {
            setActiveCellIndex(first);
            updateActiveToWidget();
        }
    }
    updateSelectionToWidget(true);
}

void SpreadObject::updateSelectionFromWidget() {
    QItemSelectionModel* model = mView->selectionModel();
    if (!model)
        return;
    const std::int64_t mode = operationMode();
    if (mode == constants::OPERATIONMODE_READONLY) {
        model->select(QItemSelection(), QItemSelectionModel::ClearAndSelect);
        return;
    }
    SpreadRangeArray ranges;
    bool normalised = false;
    const std::int64_t rows = maxRows(), columns = maxColumns();
    for (const QItemSelectionRange& block : model->selection()) {
        const SpreadRange range(block.top() + 1, block.left() + 1, block.bottom() + 1, block.right() + 1);
        switch (mode) {
        case constants::OPERATIONMODE_ROW:
        case constants::OPERATIONMODE_SINGLE:
        case constants::OPERATIONMODE_MULTIPLE:
        case constants::OPERATIONMODE_EXTENDED:
            normalised = normalised || range.column1() > 1 || range.column2() < columns;
            for (std::int64_t row = range.row1(); row <= range.row2(); ++row)
                ranges.push_back(SpreadRange(row, -1, row, -1));
            break;
        case constants::OPERATIONMODE_COLUMN:
            normalised = normalised || range.row1() > 1 || range.row2() < rows;
            for (std::int64_t column = range.column1(); column <= range.column2(); ++column)
                ranges.push_back(SpreadRange(-1, column, -1, column));
            break;
        case constants::OPERATIONMODE_CELLSINGLE: {
            if (!ranges.empty()) {
                normalised = true;
                break;
            }
            if (range.row2() > range.row1() || range.column2() > range.column1()) {
                normalised = true;
                const SpreadIndex& active = mSheet.activeCellIndex();
                const bool inside = active.row() >= range.row1() && active.row() <= range.row2() &&
                                    active.column() >= range.column1() && active.column() <= range.column2();
                const SpreadIndex at = inside ? active : SpreadIndex(range.row1(), range.column1());
                ranges.push_back(SpreadRange(at.row(), at.column(), at.row(), at.column()));
            } else {
                ranges.push_back(range);
            }
            break;
        }
        default: ranges.push_back(range); break;
        }
    }
    mSheet.setSelectedRanges(ranges);
    if (normalised)
        updateSelectionToWidget(true);
}

} // namespace jex::objects::spread
