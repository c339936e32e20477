// The list view's selection, kept in three places in step: the items' "selected" flags, the
// views' one selection model, and the chosen item's index `value`; the "Touch" events of the
// items a change touched; the mouse events on the item, sub-item or list view under the mouse;
// and the report header's clicks and resizes.

#include <jex_compat/objects/list_view_object.h>

#include <jex_compat/objects/list_view_header_object.h>
#include <jex_compat/objects/list_view_item_object.h>
#include <jex_compat/objects/list_view_sub_item_object.h>

#include "objects/list_view_declaration.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <utility>

namespace jex::objects::compatible {

using core::sym;
namespace lv = list_view;

namespace {

// Rows are selected by their first column.
std::set<int> selectedRows(const QItemSelectionModel& model) {
    std::set<int> rows;
    for (const QModelIndex& index : model.selectedIndexes())
        rows.insert(index.row());
    return rows;
}

} // namespace

void ListViewObject::notifyValue() {
    notifyChange(sym(u"value"));
}

template <class Visit>
void ListViewObject::forEachRowItem(Visit visit) {
    for (std::size_t r = 0; r < mSortOrder.size(); ++r) {
        const std::int64_t index = mSortOrder[r];
        if (const Reference::Local<ListViewItemObject> item = getItem(index))
            visit(int(r), index, *item);
    }
}

// Single selection touches the item that became selected, and the one that was when the
// selection went; extended selection every item whose flag changed.
bool ListViewObject::touches(bool wasSelected, bool nowSelected, bool cleared) const {
    return mSingleSel ? (!wasSelected && nowSelected) || (wasSelected && cleared) : wasSelected != nowSelected;
}

void ListViewObject::sendTouch(const std::set<std::int64_t>& touched) {
    for (const std::int64_t index : touched) {
        updateItemsIfNeeded();
        if (const Reference::Local<ListViewItemObject> item = getItem(index))
            IJEXObject::sendEvent(LocalReference(item), sym(u"Touch"), {}, nullptr);
    }
}

void ListViewObject::applySelectedChange() {
    bool needsSort = false;
    if (mItemsDirty || mSubItemsDirty) {
        updateItems(false);
        needsSort = true;
    }
    mSelectedChangePending = false;
    if (!mListView || !mModel)
        return;
    QItemSelectionModel* model = mListView->selectionModel();
    const std::set<int> rows = selectedRows(*model);
    const int currentRow = model->currentIndex().isValid() ? model->currentIndex().row() : -1;
    updateItemsIfNeeded();
    bool changed = false, setCurrent = false, currentSelected = false;
    int firstRow = -1;
    std::int64_t firstIndex = -1;
    QItemSelection selection;
    if (mItemRefs.empty()) {
        if (mSingleSel && mValue != -1) {
            mValue = -1;
            notifyValue();
        }
        setCurrent = true;
    } else {
        forEachRowItem([&](int r, std::int64_t index, ListViewItemObject& item) {
            if ((rows.count(r) != 0) != item.selected())
                changed = true;
            if (!item.selected())
                return;
            if (r == currentRow)
                currentSelected = true;
            if (firstRow < 0) {
                firstRow = r;
                firstIndex = index;
            }
            selection.select(mModel->index(r, 0), mModel->index(r, 0));
        });
        if (!currentSelected) {
            if (mSingleSel && mValue != firstIndex) {
                mValue = firstIndex;
                notifyValue();
            }
            setCurrent = true;
        }
    }
    if (changed || setCurrent) {
        const bool guard = std::exchange(mSelectionGuard, true);
        if (changed)
            model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (setCurrent)
            model->setCurrentIndex(firstRow < 0 ? QModelIndex() : mModel->index(firstRow, 0),
                                   QItemSelectionModel::Current);
        mSelectionGuard = guard;
    }
    if (needsSort)
        updateSortOrder();
}

void ListViewObject::setSelectionFromItem() {
    if (!mListView || !mModel)
        return;
    QItemSelectionModel* model = mListView->selectionModel();
    const std::set<int> rows = selectedRows(*model);
    const bool guard = std::exchange(mSelectionGuard, true);
    QItemSelection selection;
    bool changed = false;
    forEachRowItem([&](int r, std::int64_t, ListViewItemObject& item) {
        if (item.selected())
            selection.select(mModel->index(r, 0), mModel->index(r, 0));
        if ((rows.count(r) != 0) != item.selected())
            changed = true;
    });
    // Whole rows, as every other selection here: the report selects rows.
    if (changed)
        model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    mSelectionGuard = guard;
}

void ListViewObject::setSelected(std::int64_t index, bool selected) {
    bool needsSort = false;
    if (mItemsDirty || mSubItemsDirty) {
        updateItems(false);
        needsSort = true;
    }
    if (selected || mSingleSel) {
        const std::int64_t newValue = selected ? index : -1;
        if (newValue != mValue) {
            mValue = newValue;
            if (!isBeforeFirstSync())
                notifyValue();
        }
    }
    applySelectedChange();
    if (needsSort)
        updateSortOrder();
}

void ListViewObject::applyValueChange() {
    bool needsSort = false;
    if (mItemsDirty || mSubItemsDirty) {
        updateItems(false);
        needsSort = true;
    }
    updateItemsIfNeeded();
    if (!mListView || !mModel)
        return;
    int currentRow = -1;
    QItemSelection selection;
    std::set<std::int64_t> touched;
    forEachRowItem([&](int r, std::int64_t index, ListViewItemObject& item) {
        const bool wasSelected = item.selected();
        const bool isValue = index == mValue;
        if (isValue)
            currentRow = r;
        if ((mValue < 0 || mSingleSel || isValue) && wasSelected != isValue)
            item.setSelected(isValue, true, false);
        if (item.selected())
            selection.select(mModel->index(r, 0), mModel->index(r, 0));
        if (touches(wasSelected, isValue, mValue < 0))
            touched.insert(index);
    });
    QItemSelectionModel* model = mListView->selectionModel();
    const bool guard = std::exchange(mSelectionGuard, true);
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    model->setCurrentIndex(currentRow < 0 ? QModelIndex() : mModel->index(currentRow, 0), QItemSelectionModel::Current);
    mSelectionGuard = guard;
    if (needsSort)
        updateSortOrder();
    sendTouch(touched);
}

void ListViewObject::performOnSelectionChanged(const QItemSelection& selected) {
    if (mSelectionGuard || !mListView)
        return;
    const std::set<int> rows = selectedRows(*mListView->selectionModel());
    std::int64_t newValue = -1;
    const bool selectionEmpty = rows.empty();
    if (!selectionEmpty) {
        newValue = mValue;
        if (!selected.isEmpty()) {
            const int top = selected.first().top();
            if (top >= 0 && std::size_t(top) < mSortOrder.size())
                newValue = mSortOrder[std::size_t(top)];
        }
    }
    updateItemsIfNeeded();
    std::set<std::int64_t> touched;
    forEachRowItem([&](int r, std::int64_t index, ListViewItemObject& item) {
        const bool wasSelected = item.selected();
        const bool nowSelected = rows.count(r) != 0;
        item.setSelected(nowSelected, true, false);
        if (touches(wasSelected, nowSelected, selectionEmpty))
            touched.insert(index);
    });
    if (newValue != mValue) {
        mValue = newValue;
        notifyValue();
    }
    sendTouch(touched);
}

// --- mouse events ---

void ListViewObject::sendMouseEvent(const char16_t* name, const QModelIndex& index) {
    LocalReference target;
    if (index.isValid()) {
        const Reference::Local<ListViewItemObject> item = getSortedItem(index.row());
        if (item && index.column() > 0) {
            const Reference::Local<ListViewSubItemObject> sub = getSortedSubItem(index.row(), index.column() - 1);
            target = sub ? LocalReference(sub) : LocalReference(item);
        } else if (item) {
            target = LocalReference(item);
        }
    }
    if (!target)
        target = LocalReference(self());
    const QPoint pos = mFrame ? mFrame->mapFromGlobal(QCursor::pos()) : QPoint();
    IJEXObject::sendEvent(std::move(target), symbol_t(string_t(name)),
                          mouseArguments(pos, QGuiApplication::keyboardModifiers()), nullptr);
}

// The buttons are those of the mouse event the view handles, which for a press from the window
// system are the application's; a press sent to the view (a test's, a replay's) counts the same.
void ListViewObject::performOnViewPressed(const QModelIndex& index, Qt::MouseButtons held) {
    if (held & Qt::LeftButton)
        sendMouseEvent(u"Clicked", index);
    else if (held & Qt::RightButton)
        sendMouseEvent(u"RClicked", index);
}

void ListViewObject::performOnViewReleased(const QModelIndex& index, Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        sendMouseEvent(u"LButtonUp", index);
    else if (button == Qt::RightButton)
        sendMouseEvent(u"RButtonUp", index);
}

void ListViewObject::performOnViewDoubleClicked(const QModelIndex& index, Qt::MouseButtons held) {
    if (held & Qt::LeftButton)
        sendMouseEvent(u"DoubleClicked", index);
    else if (held & Qt::RightButton)
        sendMouseEvent(u"RClicked", index);
}

// --- the report header ---

// Qt flips a shown indicator's order before this runs: clicks on one section go ascending,
// descending, unsorted.
void ListViewObject::performOnSectionClicked(int section) {
    if (!mTableView)
        return;
    QHeaderView* header = mTableView->horizontalHeader();
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section) {
        if (header->sortIndicatorOrder() == Qt::AscendingOrder) {
            header->setSortIndicatorShown(false);
            updateSortOrder(-1, false);
        } else {
            updateSortOrder(section, false);
        }
    } else {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(section, Qt::AscendingOrder);
        updateSortOrder(section, true);
    }
    mTableView->viewport()->update();
}

void ListViewObject::performOnSectionResized(int section, int, int newSize) {
    const Reference::Local<ListViewHeaderObject> header = getHeader(section);
    if (header && header->visible())
        header->setWidth(newSize, true, false);
}

} // namespace jex::objects::compatible
