// The stored selection shown in the view: each range, cut to the sheet, becomes a block of the
// view's selection model, which all panes share.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QItemSelection>

namespace jex::objects::spread {

void SpreadObject::updateSelectionToWidget(bool replace) {
    QItemSelection selection;
    for (const SpreadRange& stored : mSheet.selectedRanges()) {
        const SpreadRange range = mSheet.loopRange(stored);
        if (range.row1() < 1 || range.column1() < 1 || range.row2() < range.row1() || range.column2() < range.column1())
            continue;
        selection.select(mModel->index(int(range.row1() - 1), int(range.column1() - 1)),
                         mModel->index(int(range.row2() - 1), int(range.column2() - 1)));
    }
    QItemSelectionModel* model = mView->selectionModel();
    if (!model)
        return;
    model->select(selection, replace ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
}

} // namespace jex::objects::spread
