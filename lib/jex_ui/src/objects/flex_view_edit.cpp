// The view's side of in-cell editing: which cell is edited under which widget, and the ways
// an edit ends. The item of the edited cell does the committing and closing.

#include <jex_ui/objects/flex_view_object.h>

#include <jex/types/assert.h>

#include <QApplication>

namespace jex::objects::ui {

Reference::Local<FlexItemObject> FlexViewObject::editedItem() const {
    Reference::Local<FlexItemObject> item = mEditItem.toLocal();
    JEX_ASSERT_X(item, "the item of an open edit is gone");
    return item;
}

void FlexViewObject::cellEditStart(const FlexCellPtr& cell, QWidget* widget) {
    mEditCell = cell;
    mEditItem.assign(Reference::Local<FlexItemObject>(cell.cell->itemId));
    mEditor = widget;
    if (widget && !widget->hasFocus()) {
        mEditStarting = true;
        widget->setFocus();
        mEditStarting = false;
    }
}

void FlexViewObject::commitEdit() {
    if (isEditing())
        editedItem()->onEditCommit(mEditCell);
}

void FlexViewObject::closeEdit() {
    if (!isEditing())
        return;
    editedItem()->onEditCancel(mEditCell);
    mEditor = nullptr;
}

void FlexViewObject::cellEditEnd() {
    if (!isEditing())
        return;
    editedItem()->onEditCancel(mEditCell);
    if (mView)
        mView->setFocus();
    mEditor = nullptr;
}

void FlexViewObject::cellEditCancel() {
    if (!isEditing())
        return;
    editedItem()->onEditCancel(mEditCell);
    mEditor = nullptr;
    if (mView)
        mView->setFocus();
}

void FlexViewObject::cellEditLostFocus(std::int64_t reason) {
    if (isEditing()) {
        editedItem()->onEditCancel(mEditCell);
        mEditor = nullptr;
    }
    if (!mView || mView->hasFocus())
        return;
    performOnLostFocus(reason);
    // The view becomes the focus widget of its own window while another window keeps the
    // active focus, so that the focus comes back to the grid and not to a deleted editor.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() != mView->window())
        mView->setFocus();
}

FlexCellPtr FlexViewObject::cellEditPtr() const noexcept {
    return isEditing() ? mEditCell : FlexCellPtr();
}

} // namespace jex::objects::ui
