// Undo and redo of the user's edits in the view: one step of the sheet's history taken back or
// done again, one "Change" per restored cell, and the view refreshes the step's result asks for.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>

#include <set>

namespace jex::objects::spread {

void SpreadObject::connectUndoKeys() {
    // Every key the platform gives the step, and the spreadsheets' own: Ctrl+Y and Ctrl+Shift+Z
    // both redo, whatever the desktop names first.
    const auto bind = [this](QKeySequence::StandardKey key, const QList<QKeySequence>& own, bool back) {
        QList<QKeySequence> keys = QKeySequence::keyBindings(key);
        for (const QKeySequence& sequence : own)
            if (!keys.contains(sequence))
                keys << sequence;
        for (const QKeySequence& sequence : keys) {
            // Only while the sheet itself has the focus: an open cell editor keeps its own undo.
            auto* shortcut = new QShortcut(sequence, mView, nullptr, nullptr, Qt::WidgetShortcut);
            QObject::connect(shortcut, &QShortcut::activated, mView,
                             inContext(context(), [this, back] { stepHistory(back); }));
        }
    };
    bind(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, true);
    bind(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, false);
}

void SpreadObject::undo() {
    stepHistory(true);
}

void SpreadObject::redo() {
    stepHistory(false);
}

void SpreadObject::stepHistory(bool back) {
    SpreadUndoBuffer& buffer = mSheet.undoBuffer();
    if (back ? !buffer.canUndo() : !buffer.canRedo())
        return;
    const SpreadIndex activeBefore = mSheet.activeCellIndex();
    std::set<SpreadIndex> restored;
    const int result = back ? buffer.undo(mSheet, restored) : buffer.redo(mSheet, restored);
    const SpreadIndex activeAfter = mSheet.activeCellIndex();
    // The set orders by row, then column.
    for (const SpreadIndex& cell : restored)
        raiseEvent(u"Change", {{symbol_t(string_t(u"column")), Variant(Primitive::Integer(cell.column()))},
                               {symbol_t(string_t(u"row")), Variant(Primitive::Integer(cell.row()))}});
    if (!(activeBefore == activeAfter) && activeAfter.row() > 0 && activeAfter.column() > 0)
        mView->scrollToIndex(mModel->index(int(activeAfter.row() - 1), int(activeAfter.column() - 1)),
                             QAbstractItemView::EnsureVisible, false);
    if (result & 1)
        regSyncUpdate();
    if (result & 2) {
        updateSelectionToWidget(true);
        regSyncUpdate();
    }
    if (result & 4)
        regSyncUpdateGeometry();
    if (result & 8) {
        regSyncUpdateMaxRows();
        regSyncUpdateRowHeight();
        regSyncUpdateRowHeader();
    }
    if (result & 0x10) {
        regSyncUpdateMaxColumns();
        regSyncUpdateColumnWidth();
        regSyncUpdateColumnHeader();
    }
    if (result & 0x20)
        regSyncMerge();
    if (result & 0x40)
        updateColumnHeaderSortIndicator();
    if (autoCalc())
        for (const SpreadIndex& cell : restored)
            updateDependencyStore(cell);
}

} // namespace jex::objects::spread
