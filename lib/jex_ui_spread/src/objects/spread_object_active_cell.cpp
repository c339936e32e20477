// The active cell between the sheet and the view: the sheet's active cell shown as the view's
// current cell without cell-move events, the view's moves followed with "LeaveCell" and
// "AfterLeaveCell", and a view selection change reported as "SelectChange".

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jex_ui/objects/root_object.h>

#include <jexrt/runtime/actor_context.h>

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
                     [this](const QModelIndex& current, const QModelIndex& previous) {
                         const ActorContextScope scope = context().enter();
                         if (scope && !mActiveCellEventsBlocked)
                             raiseEvent(u"LeaveCell", cellMove(current, previous));
                     }, Qt::DirectConnection);
    QObject::connect(mView, &JEXSpreadViewBase::activeCellChanged, mView,
                     [this](const QModelIndex& current, const QModelIndex& previous) {
                         const ActorContextScope scope = context().enter();
                         if (!scope)
                             return;
                         // The sheet follows the view even while the events are held back.
                         if (current.isValid())
                             setActiveCellIndex(SpreadIndex(current.row() + 1, current.column() + 1));
                         if (mActiveCellEventsBlocked)
                             return;
                         raiseEvent(u"AfterLeaveCell", cellMove(current, previous));
                         mAfterLeaveCellRow = current.isValid() ? current.row() + 1 : -1;
                         mAfterLeaveCellColumn = current.isValid() ? current.column() + 1 : -1;
                     }, Qt::DirectConnection);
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
