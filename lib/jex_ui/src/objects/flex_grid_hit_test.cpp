#include <jex_ui/objects/flex_grid.h>

#include <algorithm>

namespace jex::objects::ui {

bool FlexRowAc::seekMapped(int index) noexcept {
    for (FlexRow* r = mGrid->rowTop; r; r = r->next) {
        if (r->has(RowMapped)) {
            if (mappedIndex == index) {
                current = r;
                return true;
            }
            ++mappedIndex;
        }
        if (!r->has(RowRemoved))
            ++activeIndex;
    }
    return false;
}

bool FlexRowAc::seekActive(int index) noexcept {
    for (FlexRow* r = mGrid->rowTop; r; r = r->next) {
        if (!r->has(RowRemoved)) {
            if (activeIndex == index) {
                current = r;
                return true;
            }
            ++activeIndex;
        }
        if (r->has(RowMapped))
            ++mappedIndex;
    }
    return false;
}

bool FlexRowAc::nextMapped() noexcept {
    while (current) {
        current = current->next;
        if (!current)
            break;
        if (!current->has(RowRemoved))
            ++activeIndex;
        if (current->has(RowMapped)) {
            ++mappedIndex;
            return true;
        }
    }
    return false;
}

// Row deletion relies on the counts this leaves: forward to the next live row, else back to
// the previous one.
bool FlexRowAc::removeCurrent() noexcept {
    if (!current || current->has(RowRemoved))
        return false;
    FlexRow* removed = current;
    removed->set(RowRemoved, true);
    const std::int32_t mappedBefore = mappedIndex;
    for (FlexRow* r = removed; r; r = r->next) {
        if (r->has(RowMapped))
            ++mappedIndex;
        if (!r->has(RowRemoved)) {
            current = r;
            return true;
        }
    }
    mappedIndex = mappedBefore;
    for (FlexRow* r = removed; r; r = r->prev) {
        if (r->has(RowMapped))
            --mappedIndex;
        if (!r->has(RowRemoved)) {
            current = r;
            --activeIndex;
            return true;
        }
    }
    mappedIndex = mappedBefore;
    current = nullptr;
    return true;
}

bool FlexGrid::seekTopRow(FlexRowAc& ac) const noexcept {
    if (mTopCache && mTopCacheIndex == topRow) {
        // Right after a relayout every row is mapped and none removed: both indices agree.
        ac.current = mTopCache;
        ac.mappedIndex = ac.activeIndex = topRow;
        return true;
    }
    return ac.seekMapped(topRow);
}

FlexRow* FlexGrid::topRowRecord() const noexcept {
    FlexRowAc ac(*this);
    return seekTopRow(ac) ? ac.current : nullptr;
}

int FlexGrid::topRowHidden(const FlexRow* top) const noexcept {
    return calcSlideOffset(top, std::min(topRowLine, groupLevelCount));
}

FlexCellPtr FlexGrid::handle(std::uint32_t kind, const FlexTemplateItem* item) const noexcept {
    FlexCellPtr h;
    h.kind = kind;
    h.view = this;
    h.item = item;
    return h;
}

bool FlexGrid::calcCellRect(FlexCellPtr& cell, QRect& rect) const noexcept {
    const FlexRow* top = topRowRecord();
    if (!top)
        return false;
    if (!cell.row)
        cell.row = findMappedRow(cell.mappedRow);
    if (!cell.row)
        return false;
    int y = titleArea() + cell.row->top - top->top - topRowHidden(top);
    const auto& cells = cell.row->cells;
    for (int k = 0; k < int(cells.size()); ++k) {
        const FlexTemplateItem* item = findColumn(cells[k].get()).item;
        const bool match = cell.item ? item == cell.item : k == cell.column;
        if (match && item) {
            rect = item->cellRect.translated(-scrollX, y);
            return true;
        }
        // The group title lines of the sliding headers stand above the data band.
        if (k < slideLevelCount && cell.row->groupStart(k))
            y += groupLineHeight;
    }
    return false;
}

void FlexGrid::calcColRect(int index, QRect& rect) const noexcept {
    rect = dataColumns[std::size_t(index)]->cellRect.translated(-scrollX, 0);
}

FlexCellPtr FlexGrid::findColumn(const FlexCell* cell) const noexcept {
    for (const FlexTemplateItem* item : cellItems) {
        if (item->itemId == cell->itemId && item->name == cell->name) {
            FlexCellPtr h = handle(1, item);
            h.column = -1;
            return h;
        }
    }
    return {};
}

FlexCellPtr FlexGrid::findColumn(const FlexCell* cell, std::size_t hint) const noexcept {
    if (hint < cellItems.size()) {
        const FlexTemplateItem* item = cellItems[hint];
        if (item->itemId == cell->itemId && item->name == cell->name) {
            FlexCellPtr h = handle(1, item);
            h.column = -1;
            return h;
        }
    }
    return findColumn(cell);
}

FlexCellPtr FlexGrid::findColumn(int column, int line) const noexcept {
    if (line <= 0) {
        if (column < 0 || column >= int(dataColumns.size()))
            return {};
        FlexCellPtr h = handle(1, dataColumns[std::size_t(column)]);
        h.column = column;
        return h;
    }
    if (line - 1 >= int(headerItems.size()))
        return {};
    FlexCellPtr h = handle(2, headerItems[std::size_t(line - 1)]);
    h.column = line - 1;
    return h;
}

FlexCellPtr FlexGrid::findCell(int row, int column, int line) const noexcept {
    if (focusRow < 0)
        return {};
    FlexRow* r = findMappedRow(row);
    if (!r)
        return {};
    FlexCellPtr h = findColumn(column, line);
    if (h.kind == 0)
        return {};
    h.mappedRow = row;
    h.row = r;
    h.cell = h.kind == 1 ? r->cellOf(*h.item) : nullptr;
    return h;
}

FlexCellPtr FlexGrid::findPointCell(const QPoint& p, const QRect& clientRect) const noexcept {
    const double ex = scaler.effX(), ey = scaler.effY();
    QRect client;
    client.setX(int(clientRect.x() / ex));
    client.setY(int(clientRect.y() / ey));
    client.setWidth(int(clientRect.width() / ex));
    client.setHeight(int(clientRect.height() / ey));

    if (showTitle && p.y() < titleHeight) {
        const bool lockedZone = p.x() <= lockedWidth;
        const QPoint q = lockedZone ? p : p + QPoint(scrollX, 0);
        for (const FlexTemplateItem* item : titleItems) {
            if (!item->hasTitle() || item->isLockColumn() != lockedZone)
                continue;
            if (item->titleRect.contains(q)) {
                FlexCellPtr h = handle(3, item);
                h.mappedRow = h.activeRow = h.column = -1;
                return h;
            }
        }
        return {};
    }

    FlexRowAc ac(*this);
    if (!seekTopRow(ac))
        return {};
    const int area = titleArea();
    int y = area - topRowHidden(ac.current);
    int fold = 0;
    for (;;) {
        const FlexRow* r = ac.current;
        if (fold == 0 || r->groupStart(fold - 1)) {
            fold = 0;
            if (p.y() >= std::max(y, area) && p.y() < y + r->height)
                break;
            y += r->height;
            if (y >= client.bottom())
                return {};
            for (int i = 0; i < groupLevelCount; ++i) {
                if (r->groupStart(i) && r->folded(i)) {
                    fold = i + 1;
                    break;
                }
            }
        }
        if (!ac.nextMapped())
            return {};
    }

    FlexRow* row = ac.current;
    const auto hit = [&](std::uint32_t kind, const FlexTemplateItem* item, int column) {
        FlexCellPtr h = handle(kind, item);
        h.mappedRow = ac.mappedIndex;
        h.activeRow = ac.activeIndex;
        h.row = row;
        h.column = column;
        h.cell = row->cellOf(*item);
        return h;
    };
    int level = 0, lines = 0;
    for (const FlexTemplateItem* header : headerItems) {
        if (level >= slideLevelCount)
            break;
        if (row->groupStart(level)) {
            lines += groupLineHeight;
            if (p.y() < y + lines)
                return hit(2, header, level);
            if (row->folded(level))
                return {};
        }
        ++level;
    }
    y += lines;
    if (p.x() < lockedWidth) {
        for (std::size_t j = 0; j < headerItems.size(); ++j)
            if (headerItems[j]->cellRect.translated(0, y).contains(p))
                return hit(2, headerItems[j], level + int(j));
        return {};
    }
    for (std::size_t j = 0; j < dataColumns.size(); ++j)
        if (dataColumns[j]->cellRect.translated(-scrollX, y).contains(p))
            return hit(1, dataColumns[j], int(j));
    return {};
}

FlexTemplateItem* FlexGrid::findPointTitle(const QPoint& p) const noexcept {
    const bool lockedZone = p.x() <= lockedWidth;
    const QPoint q = lockedZone ? p : p + QPoint(scrollX, 0);
    for (FlexTemplateItem* item : titleItems)
        if (item->isLockColumn() == lockedZone && item->titleRect.contains(q))
            return item;
    return nullptr;
}

// A band 4 pixels wide around the right border of a resizable top-level title.
FlexTemplateItem* FlexGrid::findDragTitle(const QPoint& p) const noexcept {
    const bool lockedZone = p.x() <= lockedWidth;
    const int x = lockedZone ? p.x() : p.x() + scrollX;
    for (FlexTemplateItem* item : titleItems) {
        if (item->isLockColumn() != lockedZone)
            continue;
        const QRect& r = item->titleRect;
        if (!(r.right() - 2 <= x && x < r.right() + 2 && r.top() <= p.y() && p.y() < r.bottom()))
            continue;
        if (item->isLockWidth() || item->parent() != record || item->isSet())
            continue;
        return item;
    }
    return nullptr;
}

} // namespace jex::objects::ui
