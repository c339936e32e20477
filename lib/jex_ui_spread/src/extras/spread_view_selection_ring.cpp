// The frame of a single selected block is drawn partly in the cells around it, so a selection
// change repaints those cells as well: the ring of lines around each changed block, or the band
// between the new block's outline and its inner cells.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>

namespace jex::objects::spread {

namespace {

struct Edges {
    int up, down, left, right;
};

// The nearest shown lines outside the block, kept on the sheet.
Edges outside(const SpreadSheet& sheet, const QItemSelectionRange& r) {
    const int lastRow = int(std::max<std::int64_t>(sheet.maxRows() - 1, 0));
    const int lastColumn = int(std::max<std::int64_t>(sheet.maxColumns() - 1, 0));
    return {std::clamp(int(sheet.visibleUpperRow(r.top())), 0, lastRow),
            std::clamp(int(sheet.visibleLowerRow(r.bottom())), 0, lastRow),
            std::clamp(int(sheet.visibleLeftColumn(r.left())), 0, lastColumn),
            std::clamp(int(sheet.visibleRightColumn(r.right())), 0, lastColumn)};
}

// The block from (top, left) to (bottom, right), when it holds a cell.
void addBlock(QItemSelection& area, const QAbstractItemModel& model, int top, int left, int bottom, int right) {
    if (top <= bottom && left <= right)
        area.append(QItemSelectionRange(model.index(top, left), model.index(bottom, right)));
}

} // namespace

void JEXSpreadViewBase::addSelectionRing(QItemSelection& area, const QItemSelection& blocks) const {
    const SpreadSheet& sheet = mModel->sheet();
    const auto add = [&](int top, int left, int bottom, int right) { addBlock(area, *model(), top, left, bottom, right); };
    for (const QItemSelectionRange& r : blocks) {
        const Edges e = outside(sheet, r);
        add(e.up, e.left, e.up, e.right);
        add(r.top(), e.left, r.bottom(), e.left);
        add(r.top(), e.right, r.bottom(), e.right);
        add(e.down, e.left, e.down, e.right);
    }
}

void JEXSpreadViewBase::addSelectionBand(QItemSelection& area, const QItemSelection& blocks) const {
    const SpreadSheet& sheet = mModel->sheet();
    const auto add = [&](int top, int left, int bottom, int right) { addBlock(area, *model(), top, left, bottom, right); };
    for (const QItemSelectionRange& r : blocks) {
        const Edges e = outside(sheet, r);
        const int t = int(sheet.shrinkRowUpperSide(r.top())), b = int(sheet.shrinkRowLowerSide(r.bottom()));
        const int l = int(sheet.shrinkColumnLeftSide(r.left())), rt = int(sheet.shrinkColumnRightSide(r.right()));
        if (t < b && l < rt) {
            add(e.up, e.left, t, e.right);
            add(t, e.left, b, l);
            add(t, rt, b, e.right);
            add(b, e.left, e.down, e.right);
        } else {
            add(e.up, e.left, e.down, e.right);
        }
    }
}

void JEXSpreadViewBase::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    const bool wasSingle = mSingleRangeSelected;
    const QItemSelection now = selectionModel() ? selectionModel()->selection() : QItemSelection();
    mSingleRangeSelected = now.size() == 1;
    if (!(wasSingle || mSingleRangeSelected) || !mModel || !isVisible() || !updatesEnabled())
        return;
    QItemSelection area;
    if (wasSingle && mSingleRangeSelected) {
        addSelectionRing(area, selected);
        addSelectionRing(area, deselected);
    } else {
        addSelectionBand(area, now);
        if (wasSingle)
            addSelectionRing(area, deselected);
    }
    viewport()->update(visualRegionForSelection(area));
}

} // namespace jex::objects::spread
