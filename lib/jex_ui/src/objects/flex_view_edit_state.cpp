// The FlexView's in-cell edit: which cell is edited under which widget, and the ways an edit
// ends. The item of the edited cell does the committing and closing.

#include <jex_ui/objects/flex_view_object.h>

#include <QApplication>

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

QRect FlexViewObject::cellEditorRect(FlexCellPtr& cell, int inset) const {
    QRect r;
    mGrid.calcCellRect(cell, r);
    scaleRect(mGrid.scaler, r);
    // The right and bottom edges are the grid lines the neighbouring cells share.
    const QRect inside(r.left() + 1 + inset, r.top() + 1 + inset, r.right() - r.left() - 1 - 2 * inset,
                       r.bottom() - r.top() - 1 - 2 * inset);
    return mView ? inside.translated(mView->clientOffset()) : inside;
}

void FlexViewObject::cellEditStart(const FlexCellPtr& cell, QWidget* widget, bool composing) {
    mEditCell = cell;
    mEditor = widget;
    if (widget && !widget->hasFocus()) {
        mEditStarting = true;
        // Qt commits the input method's text on every focus change but to a pop-up.
        widget->setFocus(composing ? Qt::PopupFocusReason : Qt::OtherFocusReason);
        mEditStarting = false;
    }
}

// The focus moves while the edit still counts as open: the view's focus handling sees the
// return from the editor.
void FlexViewObject::cellEditEnd() {
    if (!isEditing())
        return;
    FlexCellPtr cell = mEditCell;
    itemOf(cell).onEditCancel(cell);
    if (mView)
        mView->setFocus();
    mEditor.clear();
}

// The editor is forgotten before the focus moves.
void FlexViewObject::cellEditCancel() {
    if (!isEditing())
        return;
    FlexCellPtr cell = mEditCell;
    itemOf(cell).onEditCancel(cell);
    mEditor.clear();
    if (mView)
        mView->setFocus();
}

void FlexViewObject::cellEditLostFocus(std::int64_t reason) {
    if (isEditing()) {
        FlexCellPtr cell = mEditCell;
        itemOf(cell).onEditCancel(cell);
        mEditor.clear();
    }
    if (!mView || mView->hasFocus())
        return;
    performOnLostFocus(reason);
    // The view becomes the focus widget of its own window while another window keeps the
    // active focus, so that the focus comes back to the grid and not to a deleted editor.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() != mView->window())
        mView->setFocus();
}

} // namespace jex::objects::ui
