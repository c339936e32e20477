// Shift with the arrow keys in cell mode: the selected block grows or shrinks from the current
// cell, which stays, and never ends inside a merged area.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_merge.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include "spread_view_moves.h"

namespace jex::objects::spread {

namespace {

SpreadIndex oneBased(const QModelIndex& index) {
    return index.isValid() ? SpreadIndex(index.row() + 1, index.column() + 1) : SpreadIndex();
}

} // namespace

void JEXSpreadViewBase::extendByKey(int key, bool control) {
    const QModelIndex current = currentIndex();
    const QItemSelection selection = selectionModel()->selection();
    const SpreadRange block = selection.size() == 1
                                  ? SpreadRange(selection.first().top() + 1, selection.first().left() + 1,
                                                selection.first().bottom() + 1, selection.first().right() + 1)
                                  : SpreadRange(oneBased(current), oneBased(current));
    const SpreadIndex anchor = oneBased(current);
    // With Control the block's edges jump along the data: the first limit from the moving edge,
    // the second from the edge across.
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    const auto limit = [&](int code, std::int64_t edge) {
        if (!control)
            return SpreadIndex();
        const QModelIndex from = vertical ? model()->index(int(edge - 1), current.column())
                                          : model()->index(current.row(), int(edge - 1));
        return oneBased(cursorTarget(code, from, nullptr));
    };
    const SpreadMerge& merges = mModel->sheet().getMerges();
    SpreadRange result;
    switch (key) {
    case Qt::Key_Down:
        result = merges.cursorDown(block, anchor, limit(moves::JumpDown, block.row2()), limit(moves::JumpDown, block.row1()));
        break;
    case Qt::Key_Up:
        result = merges.cursorUp(block, anchor, limit(moves::JumpUp, block.row1()), limit(moves::JumpUp, block.row2()));
        break;
    case Qt::Key_Left:
        result = merges.cursorLeft(block, anchor, limit(moves::JumpLeft, block.column1()),
                                   limit(moves::JumpLeft, block.column2()));
        break;
    default:
        result = merges.cursorRight(block, anchor, limit(moves::JumpRight, block.column2()),
                                    limit(moves::JumpRight, block.column1()));
        break;
    }
    if (!result.isRange())
        return;
    const std::int64_t row = result.row1() != block.row1()   ? result.row1()
                             : result.row2() != block.row2() ? result.row2()
                                                             : anchor.row();
    const std::int64_t column = result.column1() != block.column1()   ? result.column1()
                                : result.column2() != block.column2() ? result.column2()
                                                                      : anchor.column();
    applyExtension(QItemSelectionRange(model()->index(int(result.row1() - 1), int(result.column1() - 1)),
                                       model()->index(int(result.row2() - 1), int(result.column2() - 1))),
                   model()->index(int(row - 1), int(column - 1)));
}

void JEXSpreadViewBase::applyExtension(const QItemSelectionRange& block, const QModelIndex& corner) {
    if (JEXSpreadView* whole = JEXSpreadView::of(this))
        whole->scrollToIndex(corner, EnsureVisible, true);
    emit targetCellChanged(corner);
    selectionModel()->select(QItemSelection(block.topLeft(), block.bottomRight()), QItemSelectionModel::ClearAndSelect);
}

} // namespace jex::objects::spread
