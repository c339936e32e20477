// The FlexView's mouse input: a press moves the cursor to the cell and offers the press to the
// cell's item before the item's "Clicked"; the title band raises the title events or starts a
// column resize; an item holding the capture sees every press, move and release first. What
// no cell takes falls back to the view's own events. Also the view's focus tracking, the row
// and title events the view and its items raise, and the cell tool tip.

#include <jex_ui/objects/flex_view_object.h>

#include <jex_ui/objects/flex_row_object.h>

#include "base/ui_declaration.h"

#include <QCursor>
#include <QTextDocument>
#include <QToolTip>

namespace jex::objects::ui {

namespace {

Reference::Local<IJEXObject> objectOf(const FlexTemplateItem* item) {
    return Reference::Local<IJEXObject>(static_cast<const FlexItemNode*>(item)->owner().handleId());
}

bool isCursorCell(const FlexGrid& g, const FlexCellPtr& cell) {
    return cell.mappedRow == g.focusRow && cell.column == g.focusCol && g.focusLine == 0;
}

} // namespace

FlexItemObject& FlexViewObject::itemOf(const FlexCellPtr& cell) {
    return flexObjectOf<FlexItemObject>(cell.item);
}

QPoint FlexViewObject::viewPoint(const QPoint& pos) const {
    const QPoint offset = mView ? mView->clientOffset() : QPoint();
    return QPoint(int((pos.x() - offset.x()) / mGrid.scaler.effX()), int((pos.y() - offset.y()) / mGrid.scaler.effY()));
}

bool FlexViewObject::holdsCapture() noexcept {
    const auto& items = mGrid.cellItems;
    if (mCaptured && std::find(items.begin(), items.end(), mCaptureCell.item) == items.end())
        mCaptured = false;
    return mCaptured;
}

void FlexViewObject::cancelCapture() {
    if (!holdsCapture())
        return;
    FlexCellPtr capture = mCaptureCell;
    itemOf(capture).onCaptureCancel(capture);
    mCaptured = false;
}

bool FlexViewObject::dragsTitle() noexcept {
    const auto& items = mGrid.titleItems;
    if (mPressedNode && std::find(items.begin(), items.end(), mPressedNode) == items.end()) {
        mPressedItem.reset();
        mPressedNode = nullptr;
    }
    return mPressedNode != nullptr;
}

// A row deleted since the last relayout is still shown, but takes no input: the relayout a
// cursor move runs would unlink it under the handlers.
FlexCellPtr FlexViewObject::hitCell(const QPoint& p) const {
    const FlexCellPtr cell = mGrid.findPointCell(p, mView ? mView->clientRect() : QRect());
    return cell.row && cell.row->has(RowRemoved) ? FlexCellPtr() : cell;
}

void FlexViewObject::enterGroupLine(const FlexCellPtr& cell) {
    const int level = cell.column;
    if (cell.row && level >= 0 && level < mGrid.slideLevelCount && cell.row->groupStart(level) &&
        mGrid.focusLine != level + 1) {
        mGrid.focusLine = level + 1;
        invalidate();
    }
}

// --- the display base's handlers ---

bool FlexViewObject::performOnLButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) {
    const LocalReference keep = self();
    if (isActive()) {
        if (mView)
            mView->setFocus(Qt::MouseFocusReason);
        if (performLButtonDown(pos, mods))
            return true;
    }
    FocusObject::performOnLButtonPress(pos, mods);
    return true;
}

bool FlexViewObject::performOnLButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) {
    const LocalReference keep = self();
    if (isActive() && performLButtonUp(pos))
        return true;
    FocusObject::performOnLButtonRelease(pos, mods);
    return true;
}

bool FlexViewObject::performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) {
    const LocalReference keep = self();
    if (isActive() && performDoubleTap(pos, mods))
        return true;
    FocusObject::performOnLButtonDblClick(pos, mods);
    return true;
}

bool FlexViewObject::performOnRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) {
    const LocalReference keep = self();
    FocusObject::performOnRButtonPress(pos, mods);
    if (isActive())
        performRButtonDown(pos, mods);
    return true;
}

bool FlexViewObject::performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    const LocalReference keep = self();
    if (isActive() && performMouseMove(pos))
        return true;
    return FocusObject::performOnMouseMove(pos, mods, buttons);
}

// --- the workers ---

void FlexViewObject::endEditForPress() {
    if (isEditing()) {
        commitEdit();
        closeEdit();
    }
    if (mView)
        mView->setFocus(Qt::MouseFocusReason);
}

bool FlexViewObject::offerCapturedPress(const QPoint& pos, bool (FlexItemObject::*op)(FlexCellPtr&, QPoint)) {
    FlexCellPtr capture = mCaptureCell;
    performLButtonUp(pos);
    updateFocusCell(capture);
    return (itemOf(capture).*op)(capture, viewPoint(pos));
}

bool FlexViewObject::performLButtonDown(const QPoint& pos, Qt::KeyboardModifiers mods) {
    if (mSyncRecordPending)
        return true;
    FlexGrid& g = mGrid;
    const QPoint p = viewPoint(pos);
    const bool editing = isEditing();
    const FlexCell* edited = editing ? mEditCell.cell : nullptr;
    endEditForPress();
    if (holdsCapture()) {
        FlexCellPtr capture = mCaptureCell;
        return itemOf(capture).onLButtonDown(capture, p + QPoint(g.scrollX, 0));
    }
    if (g.showTitle && p.y() < g.titleHeight) {
        if (FlexTemplateItem* edge = g.findDragTitle(p)) {
            mPressedItem = Reference::Strong<IJEXObject>(handleId(), objectOf(edge).handleId());
            mPressedNode = edge;
            if (mView) {
                if (mView->cursor().shape() != Qt::SizeHorCursor)
                    mDefaultCursor = mView->cursor();
                mView->setCursor(Qt::SizeHorCursor);
            }
            return true;
        }
        if (FlexTemplateItem* title = g.findPointTitle(p)) {
            postTitleClickedEvent(objectOf(title), sym(u"TitleLClicked"), mods);
            return true;
        }
        return false;
    }
    FlexCellPtr cell = hitCell(p);
    if (cell.kind == 0)
        return false;
    const LocalReference item = objectOf(cell.item);
    if (cell.kind == 1) {
        if (!isCursorCell(g, cell)) {
            g.focusRow = cell.mappedRow;
            g.focusCol = cell.column;
            g.focusLine = 0;
            followCursor(cell.row ? cell.activeRow : -1, true);
            onCursorMoved(false);
            invalidate();
        }
        // A press on the cell just edited goes to the script only.
        if ((!editing || edited != cell.cell) && itemOf(cell).onLButtonDown(cell, p + QPoint(g.scrollX, 0)))
            return true;
        postMouseEvent(item, sym(u"Clicked"), cell.row, mods);
        return true;
    }
    if (cell.kind == 2) {
        bool relayoutDue = false;
        if (!isCursorCell(g, cell)) {
            g.focusRow = cell.mappedRow;
            g.focusLine = 0;
            mRowPosition = cell.row ? cell.activeRow : -1;
            if (g.focusCol != -2 && g.focusCol != mColumnPosition)
                mColumnPosition = g.focusCol;
            mPositionChanged = true;
            onCursorMoved(false);
            invalidate();
            relayoutDue = true;
        }
        enterGroupLine(cell);
        if ((!editing || edited != cell.cell) && itemOf(cell).onLButtonDown(cell, p))
            return true;
        if (relayoutDue)
            relayout();
        postMouseEvent(item, sym(u"Clicked"), cell.row, mods);
        return true;
    }
    return true;
}

bool FlexViewObject::performLButtonUp(const QPoint& pos) {
    if (mSyncRecordPending)
        return true;
    FlexGrid& g = mGrid;
    const bool editing = isEditing();
    const FlexCell* edited = editing ? mEditCell.cell : nullptr;
    if (mView && mDefaultCursor.shape() != mView->cursor().shape())
        mView->setCursor(mDefaultCursor);
    const QPoint p = viewPoint(pos);
    if (holdsCapture()) {
        FlexCellPtr capture = mCaptureCell;
        return itemOf(capture).onLButtonUp(capture, p);
    }
    if (dragsTitle()) {
        mPressedItem.reset();
        mPressedNode = nullptr;
        layoutItems();
        setScrollInfo();
        invalidate();
        return true;
    }
    FlexCellPtr cell = hitCell(p);
    if (cell.kind == 0)
        return true;
    if (cell.kind == 1) {
        if (!editing || edited != cell.cell)
            itemOf(cell).onLButtonUp(cell, p + QPoint(g.scrollX, 0));
    } else if (cell.kind == 2) {
        enterGroupLine(cell);
        if (!editing || edited != cell.cell)
            itemOf(cell).onLButtonUp(cell, p);
    }
    return false;
}

bool FlexViewObject::performMouseMove(const QPoint& pos) {
    FlexGrid& g = mGrid;
    const QPoint p = viewPoint(pos);
    if (mView) {
        const bool edge = g.findDragTitle(p) || dragsTitle();
        if (mView->cursor().shape() != Qt::SizeHorCursor)
            mDefaultCursor = mView->cursor();
        if (edge)
            mView->setCursor(Qt::SizeHorCursor);
        else if (mDefaultCursor.shape() != mView->cursor().shape())
            mView->setCursor(mDefaultCursor);
    }
    if (holdsCapture()) {
        FlexCellPtr capture = mCaptureCell;
        return itemOf(capture).onMouseMove(capture, p);
    }
    if (dragsTitle()) {
        const QRect r = mPressedNode->titleRect;
        const bool locked = mPressedNode->isLockColumn();
        const int x = p.x() + (locked ? 0 : g.scrollX);
        if (x != r.right() && r.left() < x) {
            const LocalReference item = objectOf(mPressedNode);
            const Property::Accessor width = item->property(sym(u"width"), -1);
            const std::int64_t current = width.get().toInteger();
            int w = x - r.left();
            if (locked && mView) {
                const int right = int(mView->clientRect().right() / g.scaler.effX());
                w = std::min(w, right - r.left());
            }
            w = std::max(w, 1);
            if (w != current) {
                width.set(Variant(Primitive::Integer(w)), false);
                layoutItems();
                invalidate();
            }
        }
        return true;
    }
    if (!isEditing()) {
        FlexCellPtr cell = hitCell(p);
        if ((cell.kind == 1 || cell.kind == 2) && itemOf(cell).onMouseMove(cell, p))
            return true;
    }
    setToolTip(FlexCellPtr(), QString());
    return false;
}

bool FlexViewObject::performDoubleTap(const QPoint& pos, Qt::KeyboardModifiers mods) {
    if (mSyncRecordPending)
        return true;
    FlexGrid& g = mGrid;
    const bool editing = isEditing();
    const FlexCell* edited = editing ? mEditCell.cell : nullptr;
    endEditForPress();
    const QPoint p = viewPoint(pos);
    if (holdsCapture())
        return offerCapturedPress(pos, &FlexItemObject::onLButtonDoubleClick);
    if (g.showTitle && p.y() < g.titleHeight) {
        if (FlexTemplateItem* title = g.findPointTitle(p))
            postTitleClickedEvent(objectOf(title), sym(u"TitleDClicked"), mods);
        return true;
    }
    FlexCellPtr cell = hitCell(p);
    if (cell.kind == 0)
        return true;
    const LocalReference item = objectOf(cell.item);
    if (editing && edited == cell.cell) {
        postMouseEvent(item, sym(u"Clicked"), cell.row, mods);
        return true;
    }
    if (cell.kind == 1) {
        if (!isCursorCell(g, cell) || !itemOf(cell).onLButtonDoubleClick(cell, p))
            postMouseEvent(item, sym(u"DoubleClicked"), cell.row, mods);
    } else if (cell.kind == 2) {
        if (!itemOf(cell).onLButtonDoubleClick(cell, p))
            postMouseEvent(item, sym(u"DoubleClicked"), cell.row, mods);
    }
    return true;
}

bool FlexViewObject::performRButtonDown(const QPoint& pos, Qt::KeyboardModifiers mods) {
    if (mSyncRecordPending)
        return true;
    FlexGrid& g = mGrid;
    endEditForPress();
    const QPoint p = viewPoint(pos);
    if (holdsCapture())
        return offerCapturedPress(pos, &FlexItemObject::onRButtonDown);
    if (g.showTitle && p.y() < g.titleHeight) {
        if (FlexTemplateItem* title = g.findPointTitle(p))
            postTitleClickedEvent(objectOf(title), sym(u"TitleRClicked"), mods);
        return true;
    }
    FlexCellPtr cell = hitCell(p);
    if (cell.kind != 1 && cell.kind != 2)
        return true;
    const LocalReference item = objectOf(cell.item);
    updateFocusCell(cell);
    if (cell.kind == 2)
        enterGroupLine(cell);
    if (!itemOf(cell).onRButtonDown(cell, p))
        postMouseEvent(item, sym(u"RClicked"), cell.row, mods);
    return true;
}

// --- focus ---

// A focus change made while an editor opens raises nothing; one made by a popup raises
// "LostFocus" but no second "GetFocus" when the focus comes back.
void FlexViewObject::performOnGetFocus(std::int64_t reason) {
    onCursorMoved(true);
    invalidate();
    if (mEditStarting || mFocusFlag)
        return;
    if (reason != Qt::PopupFocusReason)
        mFocusFlag = true;
    FocusObject::performOnGetFocus(reason);
}

void FlexViewObject::performOnLostFocus(std::int64_t reason) {
    if (mEditStarting || !mFocusFlag)
        return;
    if (reason != Qt::PopupFocusReason)
        mFocusFlag = false;
    FocusObject::performOnLostFocus(reason);
}

// --- events ---

void FlexViewObject::postMouseEvent(const LocalReference& target, const symbol_t& eventName, FlexRow* row,
                                    Qt::KeyboardModifiers) {
    postRowEvent(target, eventName, row, nullptr);
}

void FlexViewObject::postRowEvent(const LocalReference& target, const symbol_t& eventName, FlexRow* row, FlexCellPtr*) {
    IJEXObject::EventArguments arguments;
    arguments.emplace(sym(u"row"), Variant(LocalReference(createMappedRowObject(row))));
    IJEXObject::sendEvent(LocalReference(target), eventName, std::move(arguments), nullptr);
}

void FlexViewObject::postRowEvent2(const LocalReference& target, const symbol_t& eventName, FlexRow* row) {
    IJEXObject::EventArguments arguments;
    arguments.emplace(sym(u"row"), Variant(LocalReference(createMappedRowObject(row))));
    IJEXObject::postEvent(LocalReference(target), eventName, std::move(arguments));
}

void FlexViewObject::postTitleClickedEvent(const LocalReference& target, const symbol_t& eventName,
                                           Qt::KeyboardModifiers mods) {
    IJEXObject::sendEvent(LocalReference(target), eventName, DisplayObject::modifierArguments(mods), nullptr);
}

// Cell texts are shown as they are: a text that looks like markup is not interpreted.
void FlexViewObject::setToolTip(const FlexCellPtr& cell, const QString& text) {
    if (cell.kind == 0 || text.isEmpty()) {
        if ((mToolTipRow != -1 || mToolTipCol != -1) && !mToolTipText.isEmpty()) {
            mToolTipRow = mToolTipCol = -1;
            mToolTipText.clear();
            mToolTipKind = 0;
            QToolTip::hideText();
        }
        return;
    }
    if (cell.column == mToolTipCol && cell.mappedRow == mToolTipRow && cell.kind == mToolTipKind && text == mToolTipText)
        return;
    const QString shown = Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
    // Qt keeps a tip in place while its text stays the same.
    if (QToolTip::isVisible() && QToolTip::text() == shown)
        QToolTip::showText(QCursor::pos(), Qt::convertFromPlainText(text + QLatin1Char(' '), Qt::WhiteSpaceNormal),
                           mView);
    mToolTipCol = cell.column;
    mToolTipRow = cell.mappedRow;
    mToolTipText = text;
    mToolTipKind = cell.kind;
    QToolTip::showText(QCursor::pos(), shown, mView, QRect(), mView ? mView->toolTipDuration() : -1);
}

} // namespace jex::objects::ui
