#include <jex_ui/objects/flex_grid.h>

#include <algorithm>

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

namespace {

std::vector<std::unique_ptr<FlexCell>> flexCellPrototypes(const std::vector<FlexTemplateItem*>& items) {
    std::vector<std::unique_ptr<FlexCell>> cells;
    cells.reserve(items.size());
    for (const FlexTemplateItem* item : items)
        cells.push_back(item->createCell());
    return cells;
}

} // namespace

FlexRow* FlexGrid::newRow(FlexRow* before) {
    return newRow(before, flexCellPrototypes(cellItems));
}

FlexRow* FlexGrid::newRow(FlexRow* before, const std::vector<std::unique_ptr<FlexCell>>& prototypes) {
    invalidateTopRowCache();
    auto* row = new FlexRow;
    row->cells.reserve(prototypes.size());
    for (const auto& prototype : prototypes)
        row->cells.push_back(prototype->copy());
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
    std::vector<FlexTemplateItem*> items;
    cellTemplate(items);
    // The items' settings cannot change during one insertion: one cell each is copied.
    const std::vector<std::unique_ptr<FlexCell>> prototypes = flexCellPrototypes(items);
    for (int i = 0; i < count; ++i) {
        FlexRow* row = newRow(before, prototypes);
        if (!first)
            first = row;
    }
    return first;
}

void FlexGrid::unlinkRow(FlexRow* row) noexcept {
    invalidateTopRowCache();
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

namespace {

bool flexUnderDeleted(const FlexTemplateItem* item, const FlexTemplateItem* record) {
    for (const FlexTemplateItem* p = item->parent(); p && p != record; p = p->parent())
        if (p->deleted)
            return true;
    return false;
}

int flexCellCount(const FlexTemplateItem* item) {
    if (!item->isSet())
        return 1;
    std::vector<FlexTemplateItem*> below;
    item->getAllItemObjects(below);
    return int(std::count_if(below.begin(), below.end(), [](const FlexTemplateItem* i) { return i->hasCells(); }));
}

} // namespace

void FlexGrid::cellTemplate(std::vector<FlexTemplateItem*>& out) const {
    if (!record)
        return;
    std::vector<FlexTemplateItem*> all;
    record->getAllItemObjects(all);
    for (FlexTemplateItem* item : all)
        if (item->hasCells() && !item->deleted && !flexUnderDeleted(item, record))
            out.push_back(item);
}

void FlexGrid::collectColumns() {
    const int oldLevels = groupLevelCount;
    titleItems.clear();
    headerItems.clear();
    dataColumns.clear();
    cellItems.clear();
    groupLevelCount = slideLevelCount = 0;
    if (record) {
        std::vector<FlexTemplateItem*> all;
        record->getAllItemObjects(all);
        for (FlexTemplateItem* item : all) {
            if (item->deleted) {
                // The item's cells stand where its first cell would be listed.
                const std::size_t k = headerItems.size() + dataColumns.size();
                const std::size_t n = std::size_t(flexCellCount(item));
                for (FlexRow* r = rowTop; r; r = r->next) {
                    if (k < r->cells.size())
                        r->cells.erase(r->cells.begin() + std::ptrdiff_t(k),
                                       r->cells.begin() + std::ptrdiff_t(std::min(k + n, r->cells.size())));
                    if (int(k) < oldLevels && 2 * k + 2 <= r->groupState.size())
                        r->groupState.erase(r->groupState.begin() + std::ptrdiff_t(2 * k),
                                            r->groupState.begin() + std::ptrdiff_t(2 * k + 2));
                }
                continue;
            }
            if (flexUnderDeleted(item, record))
                continue;
            if (item->hasTitle())
                titleItems.push_back(item);
            if (item->isSet()) {
                const auto& kids = item->children();
                if (std::any_of(kids.begin(), kids.end(),
                                [](const FlexTemplateItem* c) { return c->isHeaderKind() && !c->deleted; }))
                    item->lockFlags |= LockColumn;
            }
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
