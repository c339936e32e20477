// A left press in the modes that select whole rows or columns: the pressed row or column is
// selected, toggled or reached from the anchor as the mode says. Check boxes and buttons of an
// editable mode go on as in cell mode, so that they can be pushed.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_style.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <QMouseEvent>

#include <algorithm>

namespace jex::objects::spread {

QItemSelection JEXSpreadViewBase::wholeRows(int a, int b) const {
    return QItemSelection(model()->index(std::min(a, b), 0), model()->index(std::max(a, b), model()->columnCount() - 1));
}

QItemSelection JEXSpreadViewBase::wholeColumn(int column) const {
    return QItemSelection(model()->index(0, column), model()->index(model()->rowCount() - 1, column));
}

bool JEXSpreadViewBase::linePress(QMouseEvent* event, const QModelIndex& index) {
    const JEXSpreadView* whole = JEXSpreadView::of(this);
    if (!whole || !mModel || !selectionModel() || event->button() != Qt::LeftButton || !index.isValid() ||
        !(whole->operationModeRowSelection || whole->operationModeColumnSelection))
        return false;
    QItemSelection selection;
    if (whole->operationModeColumnSelection) {
        selection = wholeColumn(index.column());
    } else if (whole->operationModeRowSelectionSingle) {
        selection = wholeRows(index.row(), index.row());
    } else {
        const Qt::KeyboardModifiers mods = event->modifiers();
        const bool extended = whole->operationModeRowSelectionExtended;
        if (extended && (mods & Qt::ShiftModifier)) {
            const int from = mRowAnchor.isValid() ? mRowAnchor.row() : currentIndex().isValid() ? currentIndex().row()
                                                                                             : index.row();
            selection = wholeRows(from, index.row());
        } else if (!extended || (mods & Qt::ControlModifier)) {
            selection = selectionModel()->selection();
            selection.merge(wholeRows(index.row(), index.row()), QItemSelectionModel::Toggle);
        } else {
            selection = wholeRows(index.row(), index.row());
            mRowAnchor = index;
        }
        if (!extended)
            mRowAnchor = index;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const std::uint8_t type = mModel->sheet().cellStyle(index.row(), index.column()).cellType;
    return !(whole->operationModeAllowEdit && (type == constants::CheckBox || type == constants::Button));
}

} // namespace jex::objects::spread
