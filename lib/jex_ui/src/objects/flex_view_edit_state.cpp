// The FlexView's in-cell edit as the mouse and key input see it: whether an edit is open, the
// handle of its cell, and committing or closing it through the edited item.

#include <jex_ui/objects/flex_view_object.h>

namespace jex::objects::ui {

FlexCellPtr FlexViewObject::cellEditPtr() const noexcept {
    return isEditing() ? mEditCell : FlexCellPtr();
}

void FlexViewObject::commitEdit() {
    if (!isEditing())
        return;
    FlexCellPtr cell = mEditCell;
    itemOf(cell).onEditCommit(cell);
}

void FlexViewObject::closeEdit() {
    if (!isEditing())
        return;
    FlexCellPtr cell = mEditCell;
    itemOf(cell).onEditCancel(cell);
    mEditor.clear();
}

} // namespace jex::objects::ui
