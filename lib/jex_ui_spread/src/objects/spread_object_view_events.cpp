// The view's mouse reports, the end of a block selection, the fill handle's drag and the start
// of a block's drag, turned into script events, sheet edits and drags.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <QItemSelectionRange>

#include <set>

namespace jex::objects::spread {
namespace {

Variant eventInteger(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

Variant eventFlag(bool value) {
    return Variant(Primitive::Boolean(value));
}

symbol_t eventName(const char16_t* name) {
    return symbol_t(string_t(name));
}

SpreadRange oneBased(const QItemSelectionRange& range) {
    return SpreadRange(range.top() + 1, range.left() + 1, range.bottom() + 1, range.right() + 1);
}

} // namespace

void SpreadObject::connectViewEvents() {
    // Every handler runs inside the actor's context; a failed entry drops the signal.
    QObject::connect(mView, &JEXSpreadViewBase::jexMouseEvent, mView,
                     inContext(context(), [this](symbol_t name, int_t row, int_t column, int_t x, int_t y, bool shift,
                                                 bool ctrl, bool alt) {
                         jexMouseEvent(name, row, column, x, y, shift, ctrl, alt);
                     }),
                     Qt::DirectConnection);
    QObject::connect(mView, &JEXSpreadViewBase::jexBlockSelected, mView, inContext(context(), [this] { jexBlockSelected(); }),
                     Qt::DirectConnection);
    QObject::connect(mView, &JEXSpreadViewBase::startAutoFill, mView,
                     inContext(context(), [this](const QItemSelectionRange& source, const QItemSelectionRange& target) {
                         autoFillStarted(source, target);
                     }),
                     Qt::DirectConnection);
    QObject::connect(mView, &JEXSpreadViewBase::startDragRange, mView,
                     inContext(context(), [this](const QItemSelectionRange& area, const QPoint& offsetIndex,
                                                 const QPoint& offsetVisual, const QPoint&, Qt::DropActions) {
                         dragRangeStarted(area, offsetIndex, offsetVisual);
                     }),
                     Qt::DirectConnection);
}

void SpreadObject::jexMouseEvent(const symbol_t& name, std::int64_t row, std::int64_t column, std::int64_t x,
                                 std::int64_t y, bool shift, bool ctrl, bool alt) {
    if (name.str().empty())
        return;
    raiseEvent(name.str().c_str(), {{eventName(u"column"), eventInteger(column + 1)},
                                    {eventName(u"row"), eventInteger(row + 1)},
                                    {eventName(u"xPos"), eventInteger(x)},
                                    {eventName(u"yPos"), eventInteger(y)},
                                    {eventName(u"shiftKey"), eventFlag(shift)},
                                    {eventName(u"ctrlKey"), eventFlag(ctrl)},
                                    {eventName(u"altKey"), eventFlag(alt)}});
}

// The first selected range as stored: whole rows keep -1 columns, whole columns -1 rows.
void SpreadObject::jexBlockSelected() {
    const SpreadRangeArray selection = mSheet.selectedRanges();
    if (selection.empty())
        return;
    const SpreadRange& first = selection.front();
    raiseEvent(u"BlockSelected", {{eventName(u"leftColumn"), eventInteger(first.column1())},
                                  {eventName(u"topRow"), eventInteger(first.row1())},
                                  {eventName(u"rightColumn"), eventInteger(first.column2())},
                                  {eventName(u"bottomRow"), eventInteger(first.row2())}});
}

void SpreadObject::autoFillStarted(const QItemSelectionRange& source, const QItemSelectionRange& target) {
    const SpreadRange from = oneBased(source), to = oneBased(target);
    const SpreadSheet::CheckRangeResult check = mSheet.checkRangeAutoFillAvailable(from, to);
    if (!check.available) {
        jexEditError(from.row1() - 1, from.column1() - 1, check.error);
        return;
    }
    mSheet.autoFill(context(), *this, from, to, false, false, SpreadSheet::RowColumnCellIndices(), 2);
    std::set<SpreadIndex> changed;
    mSheet.undoBuffer().collectChangedCells(mSheet, changed);
    for (const SpreadIndex& index : changed) {
        // Overwriting the sorted column makes its indicator a lie; it goes once, undoably.
        if (lastSortIndex() >= 0 && index.column() == lastSortIndex() + 1)
            clearLastSort(14);
        raiseEvent(u"Change", {{eventName(u"column"), eventInteger(index.column())},
                               {eventName(u"row"), eventInteger(index.row())}});
    }
    const bool updates = mView->updatesEnabled();
    mView->setUpdatesEnabled(false);
    if (autoCalc())
        for (std::int64_t r = to.row1(); r <= to.row2(); ++r)
            for (std::int64_t c = to.column1(); c <= to.column2(); ++c)
                updateDependencyStore(SpreadIndex(r, c));
    updateCellType(to);
    mSheet.invalidateCellStyleCache(to);
    mSheet.invalidateCellContentSize(to);
    updateCellType(to);
    if (mSheet.invalidateAutoMergeCache(to)) {
        mSheet.invalidateCellStyleCache(to);
        mSheet.invalidateCellContentSize(to);
        updateCellType(to);
    }
    mView->setUpdatesEnabled(updates);
    regSyncUpdate();
    regSyncUpdateGeometry();
}

} // namespace jex::objects::spread
