// What the items do with the input the view offers them for a cell: every item shows the
// cell's tool tip; a button is pressed with the left button or Space and says "Pushed" when the
// press ends over the cell; a check box toggles with a left press or Space and says
// "CheckChanged".

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>

#include "base/ui_declaration.h"

#include <QKeyEvent>

namespace jex::objects::ui {

// --- every item: nothing but the tool tip ---

bool FlexItemObject::onMouseMove(FlexCellPtr& cell, QPoint) {
    const Reference::Local<FlexViewObject> view = findView();
    if (!view)
        return false;
    const bool named = (cell.kind == 1 || cell.kind == 2) && cell.cell && !cell.cell->toolTip.isEmpty();
    view->setToolTip(cell, named ? cell.cell->toolTip : QString());
    return named;
}

void FlexItemObject::postRowEvent(const symbol_t& eventName, FlexRow* row, FlexCellPtr* cell) {
    if (const Reference::Local<FlexViewObject> view = findView())
        view->postRowEvent(Reference::Local<IJEXObject>(handleId()), eventName, row, cell);
}

// --- button ---

namespace {

FlexButtonCell* buttonCell(const FlexCellPtr& cell) {
    return cell.cell && cell.cell->kind() == FlexItemKind::Button ? static_cast<FlexButtonCell*>(cell.cell) : nullptr;
}

FlexCheckBoxCell* checkBoxCell(const FlexCellPtr& cell) {
    return cell.cell && cell.cell->kind() == FlexItemKind::CheckBox ? static_cast<FlexCheckBoxCell*>(cell.cell)
                                                                     : nullptr;
}

// Space alone, or with Alt only.
bool plainSpace(std::int64_t key, Qt::KeyboardModifiers mods) {
    return key == Qt::Key_Space && !mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::ShiftModifier);
}

} // namespace

void FlexButtonObject::beginPress(FlexCellPtr& cell, FlexViewObject& view, std::int32_t state) {
    mPressState = state;
    view.beginCapture(cell);
    buttonCell(cell)->pressed = true;
    view.invalidate();
}

bool FlexButtonObject::endPress(FlexCellPtr& cell) {
    mPressState = PressIdle;
    const Reference::Local<FlexViewObject> view = findView();
    if (view)
        view->endCapture();
    FlexButtonCell* button = buttonCell(cell);
    const bool looked = button && button->pressed;
    if (looked) {
        button->pressed = false;
        if (view)
            view->invalidate();
    }
    return looked;
}

bool FlexButtonObject::onLButtonDown(FlexCellPtr& cell, QPoint) {
    const FlexButtonCell* button = buttonCell(cell);
    const Reference::Local<FlexViewObject> view = findView();
    if (mPressState == PressIdle && button && button->active && view)
        beginPress(cell, *view, PressMouse);
    return true;
}

bool FlexButtonObject::onMouseMove(FlexCellPtr& cell, QPoint point) {
    if (mPressState != PressMouse)
        return FlexDataObject::onMouseMove(cell, point);
    FlexButtonCell* button = buttonCell(cell);
    const Reference::Local<FlexViewObject> view = findView();
    if (!button || !view)
        return true;
    QRect rect;
    const bool inside = view->grid().calcCellRect(cell, rect) && rect.contains(point);
    if (inside != button->pressed) {
        button->pressed = inside;
        view->invalidate();
    }
    return true;
}

// A release away from the cell ends the press without an event.
bool FlexButtonObject::onLButtonUp(FlexCellPtr& cell, QPoint) {
    if (mPressState == PressMouse && endPress(cell) && buttonCell(cell)->active)
        postRowEvent(sym(u"Pushed"), cell.row, &cell);
    return true;
}

bool FlexButtonObject::onKeyDown(FlexCellPtr& cell, QKeyEvent*, std::int64_t key, Qt::KeyboardModifiers mods) {
    const FlexButtonCell* button = buttonCell(cell);
    if (!plainSpace(key, mods) || !button || !button->active)
        return false;
    // A key repeat, or Space during a mouse press, changes nothing.
    if (mPressState != PressIdle)
        return true;
    const Reference::Local<FlexViewObject> view = findView();
    if (!view)
        return false;
    beginPress(cell, *view, PressKey);
    return true;
}

bool FlexButtonObject::onKeyUp(FlexCellPtr& cell, QKeyEvent*, std::int64_t key, Qt::KeyboardModifiers) {
    if (mPressState != PressKey || key != Qt::Key_Space)
        return false;
    endPress(cell);
    if (const FlexButtonCell* button = buttonCell(cell); button && button->active)
        postRowEvent(sym(u"Pushed"), cell.row, &cell);
    return true;
}

bool FlexButtonObject::onCaptureCancel(FlexCellPtr& cell) {
    if (mPressState != PressIdle)
        endPress(cell);
    return true;
}

// --- check box ---

void FlexCheckBoxObject::toggle(FlexCellPtr& cell) {
    FlexCheckBoxCell* box = checkBoxCell(cell);
    box->selected = !box->selected;
    postRowEvent(sym(u"CheckChanged"), cell.row, &cell);
}

bool FlexCheckBoxObject::onLButtonDown(FlexCellPtr& cell, QPoint) {
    const FlexCheckBoxCell* box = checkBoxCell(cell);
    if (!box || !box->active)
        return true;
    const Reference::Local<FlexViewObject> view = findView();
    QRect rect;
    if (!view || !view->grid().calcCellRect(cell, rect))
        rect = QRect();
    toggle(cell);
    if (view && !rect.isNull())
        view->invalidate();
    return true;
}

bool FlexCheckBoxObject::onKeyDown(FlexCellPtr& cell, QKeyEvent*, std::int64_t key, Qt::KeyboardModifiers mods) {
    const FlexCheckBoxCell* box = checkBoxCell(cell);
    if (!plainSpace(key, mods) || !box || !box->active)
        return false;
    toggle(cell);
    if (const Reference::Local<FlexViewObject> view = findView())
        view->invalidate();
    return true;
}

// --- tree header ---

bool FlexTHeaderObject::groupFolded(const FlexCellPtr& cell) const {
    const std::int64_t level = groupLevel();
    return cell.row && level >= 1 && std::size_t(2 * level) <= cell.row->groupState.size() &&
           cell.row->folded(int(level - 1));
}

bool FlexTHeaderObject::onKeyDown(FlexCellPtr& cell, QKeyEvent*, std::int64_t key, Qt::KeyboardModifiers mods) {
    if (!mFoldable || (key != Qt::Key_Left && key != Qt::Key_Right) || mods.testFlag(Qt::ControlModifier) ||
        mods.testFlag(Qt::ShiftModifier))
        return false;
    const bool folded = groupFolded(cell);
    if (folded == (key == Qt::Key_Right))
        if (const Reference::Local<FlexViewObject> view = findView())
            view->foldGroup(cell, int(groupLevel()), !folded);
    return true;
}

bool FlexTHeaderObject::onLButtonDown(FlexCellPtr& cell, QPoint) {
    if (mFoldable)
        if (const Reference::Local<FlexViewObject> view = findView())
            view->foldGroup(cell, int(groupLevel()), !groupFolded(cell));
    return false;
}

// --- indent label ---

bool FlexILabelObject::onLButtonDown(FlexCellPtr& cell, QPoint) {
    auto* label = cell.cell && cell.cell->kind() == FlexItemKind::IndentLabel ? static_cast<FlexILabelCell*>(cell.cell)
                                                                              : nullptr;
    if (!mFoldable || !label || label->indentLevel != 0 || !cell.row)
        return false;
    const auto& cells = cell.row->cells;
    std::size_t column = 0;
    while (column < cells.size() && cells[column].get() != label)
        ++column;
    const auto indented = [column](const FlexRow* r) {
        const FlexCell* c = column < r->cells.size() ? r->cells[column].get() : nullptr;
        return c && c->kind() == FlexItemKind::IndentLabel && static_cast<const FlexILabelCell*>(c)->indentLevel != 0;
    };
    FlexRow* first = cell.row->next;
    FlexRow* end = first;
    while (end && indented(end))
        end = end->next;
    if (end == first) {
        label->folding = false;
        return false;
    }
    const Reference::Local<FlexViewObject> view = findView();
    if (!view)
        return false;
    const bool hide = !label->folding;
    view->grid().hideRows(first, end, hide);
    view->setScrollInfo();
    view->invalidate();
    label->folding = hide;
    return false;
}

} // namespace jex::objects::ui
