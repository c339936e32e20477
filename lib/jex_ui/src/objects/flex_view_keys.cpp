// The FlexView's keyboard input: a key goes first to the item holding the capture or to the
// cursor cell's item; what the item leaves, the grid's own key table uses (arrows, Return as
// the cursor-move mode asks, the page keys); what the table leaves goes to the edited cell's
// item, or once more to the cursor cell's. Input-method events and the runtime's key hook take
// the same path without the table.

#include <jex_ui/objects/flex_view_object.h>

#include <QKeyEvent>
#include <QScrollBar>

namespace jex::objects::ui {

namespace {

// Before the key table: the capture's item, else the cursor cell's; `offer` asks one item.
template <class Offer>
bool offerFirst(const FlexGrid& g, bool captured, FlexCellPtr capture, Offer offer) {
    if (captured)
        return offer(capture);
    FlexCellPtr cell = g.findCell(int(g.focusRow), int(g.focusCol), g.focusLine);
    return (cell.kind == 1 || cell.kind == 2) && offer(cell);
}

// After it: the edited cell's item, else the cursor data cell's once more.
template <class Offer>
bool offerLast(const FlexViewObject& view, Offer offer) {
    if (view.isEditing()) {
        FlexCellPtr edited = view.cellEditPtr();
        return edited.kind != 0 && offer(edited);
    }
    const FlexGrid& g = view.grid();
    FlexCellPtr cell = g.findCell(int(g.focusRow), int(g.focusCol), g.focusLine);
    return cell.kind == 1 && offer(cell);
}

} // namespace

bool FlexViewObject::performOnKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) {
    const LocalReference keep = self();
    if (FocusObject::performOnKeyPress(key, mods))
        return true;
    return isActive() && performKeyDown(event, key, mods);
}

bool FlexViewObject::performOnKeyUp(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) {
    const LocalReference keep = self();
    if (FocusObject::performOnKeyRelease(key, mods))
        return true;
    return isActive() && performKeyUp(event, key, mods);
}

bool FlexViewObject::performKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) {
    FlexGrid& g = mGrid;
    const auto offer = [&](FlexCellPtr& cell) { return itemOf(cell).onKeyDown(cell, event, key, mods); };
    if (offerFirst(g, holdsCapture(), mCaptureCell, offer))
        return true;

    const bool shift = mods.testFlag(Qt::ShiftModifier), control = mods.testFlag(Qt::ControlModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    const bool plain = !shift && !control;
    // The move of a table key; null for a key the table does not take.
    bool (FlexViewObject::*move)() = nullptr;
    switch (key) {
    case Qt::Key_Return:
        if ((mCursorMode & FlexViewObject::CursorEnter) && !alt && !control) {
            if (mCursorMode & FlexViewObject::CursorLineUp)
                move = shift ? nullptr : &FlexViewObject::cursorDown;
            else
                move = shift ? &FlexViewObject::cursorLeft : &FlexViewObject::cursorRight;
        }
        break;
    case Qt::Key_Left: move = plain ? &FlexViewObject::cursorLeft : nullptr; break;
    case Qt::Key_Right: move = plain ? &FlexViewObject::cursorRight : nullptr; break;
    case Qt::Key_Up: move = plain ? &FlexViewObject::cursorUp : nullptr; break;
    case Qt::Key_Down: move = plain ? &FlexViewObject::cursorDown : nullptr; break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (plain && mView) {
            mView->verticalScrollBar()->triggerAction(key == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                                             : QAbstractSlider::SliderPageStepAdd);
            return true;
        }
        break;
    default: break;
    }

    if (move) {
        const std::int64_t row = g.focusRow, col = g.focusCol;
        // The column moves stay off the group title lines, and nothing moves without a cursor.
        const bool columnMove = move == &FlexViewObject::cursorLeft || move == &FlexViewObject::cursorRight;
        if (g.focusRow >= 0 && (!columnMove || g.focusLine == 0) && (this->*move)())
            invalidate();
        if (g.focusRow >= 0 && (g.focusRow != row || g.focusCol != col)) {
            FlexRowAc ac(mGrid);
            followCursor(ac.seekMapped(int(g.focusRow)) ? ac.activeIndex : -1, true);
        }
        onCursorMoved(false);
        return true;
    }

    return offerLast(*this, offer);
}

bool FlexViewObject::performKeyUp(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) {
    return offerFirst(mGrid, holdsCapture(), mCaptureCell,
                      [&](FlexCellPtr& cell) { return itemOf(cell).onKeyUp(cell, event, key, mods); });
}

bool FlexViewObject::performOnInputMethod(QInputMethodEvent* event) {
    const LocalReference keep = self();
    const auto offer = [event](FlexCellPtr& cell) { return itemOf(cell).onInputMethod(cell, event); };
    return offerFirst(mGrid, holdsCapture(), mCaptureCell, offer) || offerLast(*this, offer);
}

bool FlexViewObject::performOnWin32KeyHook(const InputHook::KeyboardHookStruct& hook) {
    const LocalReference keep = self();
    const auto offer = [&hook](FlexCellPtr& cell) { return itemOf(cell).onWin32KeyHook(cell, hook); };
    return offerFirst(mGrid, holdsCapture(), mCaptureCell, offer) || offerLast(*this, offer);
}

} // namespace jex::objects::ui
