// The active cell between the sheet and the view: the sheet's active cell shown as the view's
// current cell without cell-move events, the view's moves followed with "LeaveCell" and
// "AfterLeaveCell", a view selection change reported as "SelectChange", and the active cell
// kept inside the sheet and on the top-left cell of its merged block.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_cell_object.h>

#include <jex_ui/objects/root_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <QApplication>

namespace jex::objects::spread {

namespace {

// The four properties of a cell-move event, 1-based; -1 for an invalid index.
IJEXObject::EventArguments cellMove(const QModelIndex& current, const QModelIndex& previous) {
    static const symbol_t column(string_t(u"column")), row(string_t(u"row")), newColumn(string_t(u"newColumn")),
        newRow(string_t(u"newRow"));
    const auto one = [](const QModelIndex& index, int part) {
        return Variant(Primitive::Integer(index.isValid() ? part + 1 : -1));
    };
    return {{column, one(previous, previous.column())},
            {row, one(previous, previous.row())},
            {newColumn, one(current, current.column())},
            {newRow, one(current, current.row())}};
}

} // namespace

void SpreadObject::connectActiveCell() {
    QObject::connect(mView, &JEXSpreadViewBase::activeCellChanging, mView,
                     inContext(context(), [this](const QModelIndex& current, const QModelIndex& previous) {
                         if (!mActiveCellEventsBlocked)
                             raiseEvent(u"LeaveCell", cellMove(current, previous));
                     }), Qt::DirectConnection);
    QObject::connect(mView, &JEXSpreadViewBase::activeCellChanged, mView,
                     inContext(context(), [this](const QModelIndex& current, const QModelIndex& previous) {
                         // The sheet follows the view even while the events are held back.
                         if (current.isValid())
                             setActiveCellIndex(SpreadIndex(current.row() + 1, current.column() + 1));
                         if (mActiveCellEventsBlocked)
                             return;
                         raiseEvent(u"AfterLeaveCell", cellMove(current, previous));
                         mAfterLeaveCellRow = current.isValid() ? current.row() + 1 : -1;
                         mAfterLeaveCellColumn = current.isValid() ? current.column() + 1 : -1;
                     }), Qt::DirectConnection);
    mView->eachView([this](JEXSpreadViewBase* pane) {
        QObject::connect(pane, &JEXSpreadViewBase::targetCellChanged, pane,
                         inContext(context(), [this](const QModelIndex& index) { targetCellChanged(index); }),
                         Qt::DirectConnection);
    });
}

void SpreadObject::targetCellChanged(const QModelIndex& index) {
    mTargetCellIndex = index.isValid() ? SpreadIndex(index.row() + 1, index.column() + 1) : SpreadIndex(0, 0);
}

void SpreadObject::updateActiveFromWidget() {
    const QModelIndex current = mView->currentIndex();
    setActiveCellIndex(current.isValid() ? SpreadIndex(current.row() + 1, current.column() + 1) : SpreadIndex());
}

void SpreadObject::activateCell(const SpreadIndex& index) {
    if (index.row() < 1 || index.column() < 1 || index.row() > maxRows() || index.column() > maxColumns())
        return;
    const SpreadRange block = mSheet.getMerges().expand(index);
    setActiveCellIndex(block.topLeft());
    updateActiveToWidget();
    if (mSheet.selectedRanges().contain(block))
        return;
    mSheet.setSelectedRanges(SpreadRangeArray(block));
    updateSelectionToWidget(true);
}

void SpreadObject::checkActiveCellIsValid() {
    if (maxRows() < 1 || maxColumns() < 1)
        return;
    const SpreadIndex active = mSheet.activeCellIndex();
    if (active.row() < 1 || active.column() < 1 || active.row() > maxRows() || active.column() > maxColumns()) {
        activateCell(SpreadIndex(1, 1));
        return;
    }
    const SpreadIndex topLeft = mSheet.getMerges().getTopLeftPos(active);
    if (!(topLeft == active))
        activateCell(topLeft);
}

// Only a cell object moves the active cell; any other value is ignored.
void SpreadObject::setActiveCell(const Variant& value) {
    const auto* cell = value.isReference() ? dynamic_cast<const SpreadCellObject*>(value.object()) : nullptr;
    if (cell)
        activateCell(cell->range().topLeft());
}

void SpreadObject::postAfterLeaveCell(std::int64_t row, std::int64_t column) {
    const bool none = row == -1 && column == -1;
    const bool inside = row >= 1 && row <= maxRows() && column >= 1 && column <= maxColumns();
    if (!(none || inside) || (row == mAfterLeaveCellRow && column == mAfterLeaveCellColumn))
        return;
    const auto integer = [](std::int64_t v) { return Variant(Primitive::Integer(v)); };
    raiseEvent(u"AfterLeaveCell", {{symbol_t(string_t(u"column")), integer(mAfterLeaveCellColumn)},
                                   {symbol_t(string_t(u"row")), integer(mAfterLeaveCellRow)},
                                   {symbol_t(string_t(u"newColumn")), integer(column)},
                                   {symbol_t(string_t(u"newRow")), integer(row)}});
    mAfterLeaveCellRow = row;
    mAfterLeaveCellColumn = column;
}

void SpreadObject::updateActiveToWidget() {
    const SpreadIndex& active = mSheet.activeCellIndex();
    const QModelIndex index = active.row() >= 1 && active.column() >= 1
                                  ? mModel->index(int(active.row() - 1), int(active.column() - 1))
                                  : QModelIndex();
    const bool outer = mActiveCellEventsBlocked;
    if (mView->currentIndex() != index)
        mActiveCellEventsBlocked = true;
    mView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    mActiveCellEventsBlocked = outer;
}

void SpreadObject::performOnShow() {
    // Before the view takes the focus, or it would pick its first cell as the current one.
    updateActiveToWidget();
}

void SpreadObject::performOnLostFocus(std::int64_t reason) {
    FocusObject::performOnLostFocus(reason);
    if (reason == Qt::PopupFocusReason)
        return;
    const Reference::Local<IJEXObject> root(context().rootObjectId());
    const auto* rootObject = root ? dynamic_cast<const ui::RootObject*>(root.get()) : nullptr;
    if (rootObject && rootObject->isValidating())
        return;
    // The in-cell editor, the frozen panes and a script's own editor keep the cell.
    const QWidget* focus = QApplication::focusWidget();
    const auto inside = [focus](const QWidget* w) { return w && (focus == w || w->isAncestorOf(focus)); };
    if (focus && (inside(mView) || inside(mCustomEditor)))
        return;
    if (skipTabFocus() && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
        return;
    const SpreadIndex& active = mSheet.activeCellIndex();
    const QModelIndex left = active.row() >= 1 && active.column() >= 1
                                 ? mModel->index(int(active.row() - 1), int(active.column() - 1))
                                 : QModelIndex();
    raiseEvent(u"LeaveCell", cellMove(QModelIndex(), left));
    raiseEvent(u"AfterLeaveCell", cellMove(QModelIndex(), left));
    mAfterLeaveCellRow = -1;
    mAfterLeaveCellColumn = -1;
}

void SpreadObject::raiseSelectChange() {
    const SpreadRangeArray& ranges = mSheet.selectedRanges();
    if (ranges.empty())
        return;
    const SpreadRange& first = ranges.front();
    const auto integer = [](std::int64_t v) { return Variant(Primitive::Integer(v)); };
    raiseEvent(u"SelectChange", {{symbol_t(string_t(u"leftColumn")), integer(first.column1())},
                                 {symbol_t(string_t(u"topRow")), integer(first.row1())},
                                 {symbol_t(string_t(u"rightColumn")), integer(first.column2())},
                                 {symbol_t(string_t(u"bottomRow")), integer(first.row2())},
                                 {symbol_t(string_t(u"currentColumn")), integer(mTargetCellIndex.column())},
                                 {symbol_t(string_t(u"currentRow")), integer(mTargetCellIndex.row())}});
}

} // namespace jex::objects::spread
