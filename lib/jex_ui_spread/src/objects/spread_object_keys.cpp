// The sheet object's keys: Tab and Backtab left to the view when the sheet moves with them,
// "Advance" when a key finds no cell further on, and Delete over the selected ranges.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <QItemSelectionModel>
#include <QKeyEvent>

namespace jex::objects::spread {

void SpreadObject::connectKeys() {
    static const symbol_t advanceNext(string_t(u"advanceNext"));
    // What the user selects becomes the sheet's selection, which Delete and the scripts read.
    QObject::connect(mView->selectionModel(), &QItemSelectionModel::selectionChanged, mView,
                     inContext(context(), [this](const QItemSelection&, const QItemSelection&) {
                         if (!mShowingSelection)
                             updateSelectionFromWidget();
                         raiseSelectChange();
                     }), Qt::DirectConnection);
    mView->eachView([this](JEXSpreadViewBase* pane) {
        QObject::connect(pane, &JEXSpreadViewBase::jexAdvance, pane, inContext(context(), [this](bool next) {
                             raiseEvent(u"Advance", {{advanceNext, Variant(Primitive::Boolean(next))}});
                         }), Qt::DirectConnection);
    });
    connectSpaceKey();
    connectClipboardKeys();
    connectActiveCell();
}

bool SpreadObject::performOnKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) {
    // The view moves the cursor with Tab; the script sees no key and the focus stays.
    if (processTab() != constants::PROCESSTAB_DISABLE && (key == Qt::Key_Tab || key == Qt::Key_Backtab))
        return false;
    if (FocusObject::performOnKeyDown(event, key, mods))
        return true;
    if (processDelete() == constants::DELETE_NONE || key != Qt::Key_Delete)
        return false;
    deleteSelectedCells();
    if (event)
        event->accept();
    return true;
}

void SpreadObject::deleteSelectedCells() {
    const SpreadRangeArray ranges = mSheet.selectedRanges();
    if (mSheet.isLocked(ranges, true)) {
        // Nothing is cleared; each locked cell is reported.
        for (const SpreadRange& stored : ranges) {
            const SpreadRange range = mSheet.loopRange(stored);
            for (std::int64_t row = range.row1(); row >= 1 && row <= range.row2(); ++row)
                for (std::int64_t column = range.column1(); column >= 1 && column <= range.column2(); ++column)
                    if (mSheet.isLocked(row - 1, column - 1, true))
                        jexEditError(row - 1, column - 1, constants::OPERATIONERROR_CELLLOCKED);
        }
        return;
    }
    SpreadUndoBuffer& undo = mSheet.undoBuffer();
    if (!ranges.empty())
        undo.pushStep(UNDOPUSH_RECORD, mSheet);
    for (const SpreadRange& stored : ranges)
        undo.pushRange(UNDOPUSH_RECORD | UNDOPUSH_NOMARKER | UNDOPUSH_NOSELECTION | UNDOPUSH_VALUEONLY, mSheet, stored);
    const bool clearFormulas = processDelete() == constants::DELETE_ALL;
    std::set<SpreadIndex> changed;
    for (const SpreadRange& stored : ranges) {
        clearLastSort(UNDOPUSH_RECORD);
        const SpreadRange range = mSheet.loopRange(stored);
        mSheet.invalidateCellStyleCache(range);
        mSheet.invalidateCellContentSize(range);
        mSheet.invalidateAutoMergeCache(range);
        for (std::int64_t row = range.row1(); row >= 1 && row <= range.row2(); ++row) {
            for (std::int64_t column = range.column1(); column >= 1 && column <= range.column2(); ++column) {
                SpreadCell* cell = mSheet.cell(row - 1, column - 1);
                if (!cell)
                    continue;
                changed.insert(SpreadIndex(row, column));
                if (cell->isFormula() && !clearFormulas)
                    continue;
                const bool held = !cell->value().isVoid();
                setFormula(row - 1, column - 1, string_t(), false);
                if ((cell = mSheet.cell(row - 1, column - 1))) {
                    cell->clearHtml();
                    cell->setValue(Primitive::Void());
                }
                if (held)
                    raiseEvent(u"Change", {{symbol_t(string_t(u"column")), Variant(Primitive::Integer(column))},
                                           {symbol_t(string_t(u"row")), Variant(Primitive::Integer(row))}});
            }
        }
    }
    if (autoCalc())
        for (const SpreadIndex& index : changed)
            updateDependencyStore(index);
    regSyncUpdate();
}

} // namespace jex::objects::spread
