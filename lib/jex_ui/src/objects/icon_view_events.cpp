// The IconView's events: presses, releases and double clicks on the item under them (else on
// the view), "Touch" and the "selected" notices of selection changes, the end of a caption
// edit, check-state changes, the drag of the selected items and the item a drop fell on.

#include <jex_ui/objects/icon_view_object.h>

#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui/objects/icon_view_item_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <jex/types/assert.h>

#include <QItemSelectionModel>

#include <algorithm>
#include <iterator>

namespace jex::objects::ui {

using namespace constants;

namespace {

// A drop on an icon view always counts as a drop on the item under it (DropPosition).
constexpr std::int64_t kIconViewDropOnItem = 2;

} // namespace

Reference::Local<IconViewItemObject> IconViewObject::itemOfIndex(const QModelIndex& index) const {
    if (!index.isValid() || !mItemModel)
        return {};
    return IconViewItemObject::getJexObjectFromQt(mItemModel->itemFromIndex(index));
}

// The position and keys are those of the mouse event the list handles.
void IconViewObject::sendItemMouseEvent(const char16_t* name, const QModelIndex& index) {
    if (!mListView)
        return;
    const Reference::Local<IconViewItemObject> item = itemOfIndex(index);
    const QPoint pos = mListView->viewport()->mapTo(mListView, mListView->lastMousePosition());
    IJEXObject::sendEvent(item ? LocalReference(item) : LocalReference(self()), symbol_t(string_t(name)),
                          mouseArguments(pos, mListView->lastModifiers()), nullptr);
}

// The press comes before the list moves the selection: the change it makes is processed
// afterwards, from selectionChanged.
void IconViewObject::performOnViewPressed(const QModelIndex& index) {
    const Qt::MouseButtons held = mListView ? mListView->heldButtons() : Qt::NoButton;
    if (!(held & (Qt::LeftButton | Qt::RightButton)))
        return;
    sendItemMouseEvent(held & Qt::LeftButton ? u"Clicked" : u"RClicked", index);
    if (!mSelectionProcessed)
        performOnSelectionChanged();
    mSelectionProcessed = false;
}

void IconViewObject::performOnViewReleased(const QModelIndex& index, Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        sendItemMouseEvent(u"LButtonUp", index);
    else if (button == Qt::RightButton)
        sendItemMouseEvent(u"RButtonUp", index);
}

void IconViewObject::performOnViewDoubleClicked(const QModelIndex& index) {
    const Qt::MouseButtons held = mListView ? mListView->heldButtons() : Qt::NoButton;
    if (held & Qt::LeftButton)
        sendItemMouseEvent(u"DoubleClicked", index);
    else if (held & Qt::RightButton)
        sendItemMouseEvent(u"RClicked", index);
}

// The whole selections before and after are compared: the items that lost or gained it have
// "selected" notified; "Touch" goes to the newly selected item in single selection, and to
// every item selected after the change or deselected by it in multiple selection.
void IconViewObject::performOnSelectionChanged() {
    if (!mListView)
        return;
    const std::vector<int> now = getSelectionPos();
    const std::set<int> selected(now.begin(), now.end());
    std::vector<int> lost, gained, touched;
    std::set_difference(mSelectedRows.begin(), mSelectedRows.end(), selected.begin(), selected.end(),
                        std::back_inserter(lost));
    std::set_difference(selected.begin(), selected.end(), mSelectedRows.begin(), mSelectedRows.end(),
                        std::back_inserter(gained));
    std::set_union(selected.begin(), selected.end(), lost.begin(), lost.end(), std::back_inserter(touched));
    mSelectedRows = selected;
    mSelectionProcessed = true;
    const auto itemOfRow = [this](int row) {
        return mItemModel && row >= 0 && row < mItemModel->rowCount()
                   ? IconViewItemObject::getJexObjectFromQt(mItemModel->item(row, 0))
                   : Reference::Local<IconViewItemObject>();
    };
    for (const int row : touched)
        if (const Reference::Local<IconViewItemObject> item = itemOfRow(row))
            item->notifyChange(sym(u"selected"));
    const bool multiple = mListView->selectionMode() == QAbstractItemView::ExtendedSelection;
    for (const int row : multiple ? touched : gained)
        if (const Reference::Local<IconViewItemObject> item = itemOfRow(row))
            IJEXObject::sendEvent(LocalReference(item), sym(u"Touch"), {}, nullptr);
}

void IconViewObject::performOnEditingFinished(const QModelIndex& index, bool cancel) {
    updateGridSize();
    const Reference::Local<IconViewItemObject> item = itemOfIndex(index);
    if (!item)
        return;
    IJEXObject::EventArguments arguments;
    arguments.emplace(sym(u"cancel"), Variant(Primitive::Boolean(cancel)));
    IJEXObject::sendEvent(LocalReference(item), sym(u"EndLabelEdit"), std::move(arguments), nullptr);
}

// The last state seen is kept under the user role: an item change that leaves the check state
// as it was is none of this handler's, and neither is the change that keeping it makes.
// A changed title may need another cell width, which the next sync gives.
void IconViewObject::performOnItemChanged(QStandardItem* item) {
    if (!mGridPending) {
        mGridPending = true;
        regSync();
    }
    const Qt::CheckState seen = item->data(Qt::UserRole).value<Qt::CheckState>();
    const Qt::CheckState state = item->checkState();
    if (seen == state)
        return;
    item->setData(int(state), Qt::UserRole);
    const Reference::Local<IconViewItemObject> object = IconViewItemObject::getJexObjectFromQt(item);
    JEX_ASSERT(object);
    object->notifyChange(sym(u"checked"));
    IJEXObject::sendEvent(LocalReference(object), sym(u"CheckChanged"), {}, nullptr);
}

// The items travel as an Array in the order of the indexes; the picture is the dragged items
// as they show.
Reference::Local<DragSourceObject> IconViewObject::makeItemDragSource(const QModelIndexList& indexes) {
    const LocalReference array = context().makeArrayObject();
    JEX_ASSERT(array);
    const Method::Accessor store = array->method(sym(u"[]="), -1);
    for (int i = 0; i < indexes.size(); ++i) {
        std::vector<Variant> element;
        element.emplace_back(Primitive::Integer(i));
        const Reference::Local<IconViewItemObject> item = itemOfIndex(indexes[i]);
        element.emplace_back(item ? Variant(LocalReference(item)) : Variant(Primitive::Null()));
        store.invoke(std::move(element), false);
    }
    const Class& cls = context().classManager().get(DragSourceObject::spec());
    const Reference::Local<DragSourceObject> source(cls.instantiation({}, symbol_t(), symbol_t(), true).handleId());
    JEX_ASSERT(source);
    source->setObject(array);
    if (mListView)
        source->setImage(mListView->renderToPixmap(indexes, nullptr));
    return source;
}

// The drag runs to its end here, copy and move offered; a drop on this view is handled within it.
void IconViewObject::performOnStartDragItem(const QModelIndexList& indexes) {
    const Reference::Local<DragSourceObject> source = makeItemDragSource(indexes);
    if (mListView && mListView->movement() != QListView::Static)
        for (const QModelIndex& index : indexes)
            mMovingIcons.push_back(QPersistentModelIndex(index));
    source->doDragDrop(DROP_COPYMODE | DROP_MOVEMODE);
    mMovingIcons.clear();
}

bool IconViewObject::performOnDragEnter(const QMimeData* data, Qt::DropAction action) {
    if (!mMovingIcons.isEmpty())
        return action == Qt::MoveAction;
    return FocusObject::performOnDragEnter(data, action);
}

void IconViewObject::performOnDropped(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                                      Qt::MouseButtons buttons, const QPoint& pos) {
    const bool moving = !mMovingIcons.isEmpty();
    if (moving && mListView)
        mListView->moveItemsTo(std::exchange(mMovingIcons, {}), pos);
    if (!moving || FocusObject::performOnDragEnter(data, action))
        FocusObject::performOnDropped(data, action, mods, buttons, pos);
}

void IconViewObject::sendDroppedEvent(std::int64_t type, LocalReference&& data, Qt::DropAction action,
                                      Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, const QPoint& pos,
                                      IJEXObject::EventArguments&& extra) {
    ensureRows();
    const Reference::Local<IconViewItemObject> item =
        mListView ? itemOfIndex(mListView->indexAt(pos))
                  : Reference::Local<IconViewItemObject>();
    extra[sym(u"dropitemPosition")] = Variant(Primitive::Integer(kIconViewDropOnItem));
    extra[sym(u"dropitem")] = item ? Variant(LocalReference(item)) : Variant(Primitive::Null());
    FocusObject::sendDroppedEvent(type, std::move(data), action, mods, buttons, pos, std::move(extra));
}

} // namespace jex::objects::ui
