#include <jex_ui/objects/flex_grid.h>

namespace jex::objects::ui {

FlexGrid::~FlexGrid() {
    while (rowTop)
        unlinkRow(rowTop);
}

FlexRow* FlexGrid::findActiveRow(int index) const noexcept {
    if (index < 0)
        return nullptr;
    for (FlexRow* r = rowTop; r; r = r->next)
        if (!r->has(RowRemoved) && index-- == 0)
            return r;
    return nullptr;
}

FlexRow* FlexGrid::findMappedRow(int index) const noexcept {
    if (index < 0)
        return nullptr;
    for (FlexRow* r = rowTop; r; r = r->next)
        if (r->has(RowMapped) && index-- == 0)
            return r;
    return nullptr;
}

FlexRow* FlexGrid::newRow(FlexRow* before) {
    auto* row = new FlexRow;
    row->cells.reserve(cellItems.size());
    for (const FlexTemplateItem* item : cellItems)
        row->cells.push_back(item->createCell());
    row->groupState.assign(std::size_t(2 * groupLevelCount), 0);
    row->next = before;
    row->prev = before ? before->prev : rowBottom;
    (row->prev ? row->prev->next : rowTop) = row;
    (before ? before->prev : rowBottom) = row;
    ++rowCount;
    return row;
}

FlexRow* FlexGrid::insertRows(int position, int count) {
    FlexRow* before = position >= 0 ? findActiveRow(position) : nullptr;
    FlexRow* first = nullptr;
    for (int i = 0; i < count; ++i) {
        FlexRow* row = newRow(before);
        if (!first)
            first = row;
    }
    return first;
}

void FlexGrid::unlinkRow(FlexRow* row) noexcept {
    (row->prev ? row->prev->next : rowTop) = row->next;
    (row->next ? row->next->prev : rowBottom) = row->prev;
    row->next = row->prev = nullptr;
    row->release();
}

int FlexGrid::calcSlideOffset(const FlexRow* row, int level) const noexcept {
    int lines = 0;
    for (int i = 0; i < level; ++i)
        if (row->groupStart(i))
            ++lines;
    return groupLineHeight * lines;
}

int FlexGrid::calcRowOffset(const FlexRow* row, int level) const noexcept {
    return row->top + calcSlideOffset(row, level);
}

// Rows inside a folded group take no space and share the top of the row that opened the fold;
// that row shows only its group title lines.
int FlexGrid::calcTotalHeight() noexcept {
    int total = 0, cur = 0, fold = 0;
    for (FlexRow* r = rowTop; r; r = r->next) {
        if (!r->has(RowMapped))
            continue;
        r->top = cur;
        if (r->has(RowHidden)) {
            r->groupLines = 0;
            r->height = 0;
        } else {
            int lines = 0, data = rowHeight, newFold = 0;
            for (int i = 0; i < slideLevelCount; ++i) {
                if (!r->groupStart(i))
                    continue;
                ++lines;
                if (r->folded(i)) {
                    data = 0;
                    newFold = i + 1;
                    break;
                }
            }
            r->groupLines = std::int16_t(lines);
            r->height = std::int16_t(lines * groupLineHeight + data);
            if (fold == 0) {
                r->top = total;
                cur = total;
                total += r->height;
                fold = newFold;
            }
        }
        if (fold != 0 && r->groupEnd(fold - 1))
            fold = 0;
    }
    totalHeight = total;
    return total;
}

void FlexGrid::hideRows(FlexRow* first, FlexRow* end, bool hide) noexcept {
    for (FlexRow* r = first; r && r != end; r = r->next)
        r->set(RowHidden, hide);
    calcTotalHeight();
}

int FlexGrid::getColCount() const noexcept {
    if (!record)
        return 0;
    int count = 0;
    for (const FlexTemplateItem* c : record->children())
        if (!c->isHeaderKind() && !c->deleted)
            count += c->getChildColCount();
    return count;
}

void FlexGrid::collectColumns() {
    titleItems.clear();
    headerItems.clear();
    dataColumns.clear();
    cellItems.clear();
    groupLevelCount = slideLevelCount = 0;
    if (record) {
        std::vector<FlexTemplateItem*> all;
        record->getAllItemObjects(all);
        for (FlexTemplateItem* item : all) {
            if (item->deleted)
                continue;
            if (item->hasTitle())
                titleItems.push_back(item);
            if (item->hasCells())
                cellItems.push_back(item);
            if (item->isHeaderKind()) {
                headerItems.push_back(item);
                if (item->isGroupHeaderKind())
                    ++groupLevelCount;
                if (item->isSlide())
                    ++slideLevelCount;
            } else if (item->isPlainData()) {
                dataColumns.push_back(item);
            }
        }
    }
    dataColumnCount = std::int32_t(dataColumns.size());
    headerCount = std::int32_t(headerItems.size());
}

// Every top-level item receives the whole title band and data band and divides them among its
// children; locked columns stand leftmost wherever they were declared.
void FlexGrid::layoutItems() noexcept {
    lockedWidth = slideWidth = 0;
    if (!record)
        return;
    QRect t(QPoint(0, 0), QPoint(-1, titleHeight));
    QRect c(QPoint(0, 0), QPoint(-1, rowHeight));
    for (bool locked : {true, false}) {
        for (FlexTemplateItem* child : record->children()) {
            if (child->deleted || child->isLockColumn() != locked)
                continue;
            t.setRight(t.left() + child->width);
            c.setRight(c.left() + child->width);
            child->layoutCell(t, c);
            std::int32_t& edge = locked ? lockedWidth : slideWidth;
            if (t.right() > edge)
                edge = t.right();
            t.setLeft(t.right());
            c.setLeft(c.right());
        }
    }
    if (slideWidth != 0)
        slideWidth -= lockedWidth;
}

} // namespace jex::objects::ui
