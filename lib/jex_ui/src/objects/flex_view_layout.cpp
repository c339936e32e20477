// The FlexView's deferred work: record synchronisation (the column lists from the template),
// relayout (the rows' mapping, groups, key-tree indents, heights, the cursor kept in view and
// reported), the rows that come and go, and the columns that items bring and take away.

#include <jex_ui/objects/flex_view_object.h>

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_row_object.h>

#include "flex_declaration.h"

#include <jexrt/runtime/actor_context.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QScrollBar>

namespace jex::objects::ui {

void FlexViewObject::takeScales() {
    const ScaleFactor scale = totalGeometryScale();
    mGrid.scaler.x = scale.horizontal;
    mGrid.scaler.y = scale.vertical;
    mGrid.scaler.font = totalFontScale();
    const Reference::Local<FlexRecordObject> record = findRecord();
    mGrid.setRecord(record ? &record->node() : nullptr);
}

int FlexViewObject::clientBottom() const {
    if (!mView)
        return 0;
    const QRect client = mView->clientRect();
    const double ey = mGrid.scaler.effY();
    return int(client.y() / ey) + int(client.height() / ey) - 1;
}

void FlexViewObject::layoutItems() {
    takeScales();
    mGrid.layoutItems();
}

void FlexViewObject::updateDataColumnList() {
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!record)
        return;
    mTableColumns.clear();
    std::vector<FlexTemplateItem*> all;
    record->node().getAllItemObjects(all);
    for (const FlexTemplateItem* item : all)
        if (item->hasCells() && !item->skipDataColumn)
            mTableColumns.emplace_back(flexObjectOf<FlexDataObject>(item).handleId());
}

void FlexViewObject::syncRecord() {
    Log::v(LogType::Other, u"syncRecord");
    takeScales();
    // Cells of deleted items leave the rows: a press held on one ends first.
    if (mCaptured && mGrid.findRecord()) {
        std::vector<FlexTemplateItem*> items;
        mGrid.findRecord()->getAllItemObjects(items);
        if (std::any_of(items.begin(), items.end(), [](const FlexTemplateItem* i) { return i->deleted; }))
            cancelCapture();
    }
    mGrid.collectColumns();
    // The lists name the items by their nodes; the view holds the items while they are listed.
    mListed.clear();
    for (const auto* list : {&mGrid.titleItems, &mGrid.cellItems})
        for (const FlexTemplateItem* item : *list)
            mListed.emplace_back(handleId(), static_cast<const FlexItemNode*>(item)->owner().handleId());
    std::int64_t level = 0;
    for (const FlexTemplateItem* header : mGrid.headerItems)
        if (auto* grouping = dynamic_cast<FlexGHeaderObject*>(&flexObjectOf<FlexItemObject>(header)))
            grouping->setGroupLevel(++level);
    if (!mGrid.findRecord())
        return;
    updateDataColumnList();
    regRelayout();
}

namespace {

// The indent label cell of a row at a cell index, null when the row has another cell there.
FlexILabelCell* flexIndentCell(FlexRow* row, int index) {
    return index < int(row->cells.size()) ? dynamic_cast<FlexILabelCell*>(row->cells[std::size_t(index)].get())
                                          : nullptr;
}

FlexRow* flexPrevMapped(FlexRow* row) {
    do
        row = row->prev;
    while (row && !row->has(RowMapped));
    return row;
}

} // namespace

void FlexViewObject::relayout() {
    Log::v(LogType::Other, u"relayout");
    if (mView)
        mView->viewport()->setMouseTracking(true);
    layoutItems();
    FlexGrid& g = mGrid;
    bool scrollInfo = mScrollInfoPending;
    if (mColumnPosition != -2 && mColumnPosition != g.focusCol) {
        g.focusCol = mColumnPosition;
        g.focusLine = 0;
    }
    if (mRowPosition != -2 && mRowPosition != g.focusRow) {
        g.focusRow = mRowPosition;
        g.focusLine = 0;
    }
    notifyChange(sym(u"columnPosition"));
    notifyChange(sym(u"rowPosition"));
    g.rowCount = 0;
    g.totalHeight = 0;

    const int levels = g.groupLevelCount;
    std::vector<std::pair<FlexRow*, int>> indents; // the tree ancestors of the current row
    bool foldFlag = false;
    std::vector<FlexRow*> groupStarts(std::size_t(levels), nullptr);
    std::vector<int> groupStartIndex(std::size_t(levels), 0);
    FlexRow* prev = nullptr;
    FlexRow* focus = nullptr;
    FlexRow* top = nullptr;
    for (FlexRow *r = g.rowTop, *next = nullptr; r; r = next) {
        next = r->next;
        if (r->has(RowRemoved)) {
            // A press held on a cell ends before the rows under it change.
            cancelCapture();
            g.unlinkRow(r);
            scrollInfo = true;
            continue;
        }
        if (int(r->groupState.size()) != 2 * levels)
            r->groupState.resize(std::size_t(2 * levels), 0);
        if (!r->has(RowMapped)) {
            cancelCapture();
            r->set(RowMapped, true);
            scrollInfo = true;
        }
        if (g.rowCount == 0)
            for (int i = 0; i < levels; ++i) {
                groupStarts[std::size_t(i)] = r;
                groupStartIndex[std::size_t(i)] = 0;
            }
        int e = 0, h = 0;
        for (std::size_t ci = 0; ci < r->cells.size();) {
            FlexCell* c = r->cells[ci].get();
            const FlexCellPtr column = g.findColumn(c, ci);
            if (column.kind == 0)
                break;
            auto& item = flexObjectOf<FlexItemObject>(column.item);
            if (c->dirty)
                item.applyCell(c);
            if (e < levels && h == 0) {
                if (g.rowCount == 0) {
                    h = 1;
                } else if (column.item->isGroupHeaderKind()) {
                    const std::int64_t n = static_cast<const FlexGHeaderObject&>(item).groupCount();
                    const bool starts = n > 0 ? g.rowCount % n == 0
                                              : (prev && std::size_t(e) < prev->cells.size() &&
                                                 prev->cells[std::size_t(e)]->value != c->value);
                    if (starts)
                        h = e + 1;
                }
            }
            if (column.item->kind() == FlexItemKind::IndentLabel) {
                const auto* label = static_cast<const FlexILabelObject*>(&item);
                auto* cell = static_cast<FlexILabelCell*>(c);
                int w = -1;
                if (label->indent() && h == 0 && !cell->parentKey.isEmpty()) {
                    // Keys are matched in full: the hash only rules out most keys quickly.
                    for (int k = 0; k < int(indents.size()); ++k) {
                        const FlexILabelCell* parent = flexIndentCell(indents[std::size_t(k)].first, indents[std::size_t(k)].second);
                        if (parent && parent->keyHash == cell->parentKeyHash && parent->key == cell->parentKey)
                            w = k;
                    }
                }
                cell->indentLevel = w + 1;
                cell->treeLines = QString(w + 1, QLatin1Char('0'));
                if (w < 0) {
                    r->set(RowHidden, false);
                    foldFlag = cell->folding;
                    indents.clear();
                } else {
                    r->set(RowHidden, foldFlag);
                    if (w + 1 < int(indents.size()) && indents[std::size_t(w + 1)].first != r) {
                        const int at = indents[std::size_t(w + 1)].second;
                        for (FlexRow* x = indents[std::size_t(w + 1)].first; x && x != r; x = x->next)
                            if (FlexILabelCell* line = flexIndentCell(x, at); line && line->treeLines.size() > w)
                                line->treeLines[w] = QLatin1Char('1');
                    }
                    indents.resize(std::size_t(w + 1));
                }
                indents.emplace_back(r, e);
            }
            ++e;
            ++ci;
        }
        for (int i = 0; i < levels; ++i) {
            std::uint8_t& state = r->groupState[std::size_t(2 * i)];
            if (h != 0 && i >= h - 1) {
                if (prev)
                    prev->groupState[std::size_t(2 * i)] |= GroupEnd;
                state = GroupStart | TreeLine;
            } else {
                state = TreeLine;
                r->groupState[std::size_t(2 * i + 1)] = 0;
            }
        }
        if (h != 0) {
            // A deeper group that began at or before f is the last of its parent group.
            if (h < levels && groupStarts[std::size_t(h)]) {
                int index = groupStartIndex[std::size_t(h)];
                for (FlexRow* f = groupStarts[std::size_t(h)]; f && f != r; f = f->next, ++index)
                    for (int m = h; m < levels; ++m)
                        if (groupStartIndex[std::size_t(m)] <= index)
                            f->groupState[std::size_t(2 * m)] &= std::uint8_t(~TreeLine);
            }
            for (int m = h - 1; m < levels; ++m) {
                groupStarts[std::size_t(m)] = r;
                groupStartIndex[std::size_t(m)] = g.rowCount;
            }
        }
        if (g.rowCount == g.focusRow) {
            focus = r;
            if (g.slideLevelCount != 0 && g.focusLine == 0) {
                int limit = g.slideLevelCount;
                for (FlexRow* q = r; q && limit > 0; q = flexPrevMapped(q))
                    for (int level = limit - 1; level >= 0; --level)
                        if (q->groupStart(level)) {
                            if (q->folded(level)) {
                                q->groupState[std::size_t(2 * level + 1)] = 0;
                                scrollInfo = true;
                            }
                            limit = level;
                        }
            }
        }
        if (g.rowCount == g.topRow)
            top = r;
        r->set(RowNew, false);
        ++g.rowCount;
        prev = r;
    }

    notifyChange(sym(u"rowCount"));
    if (prev) {
        for (int i = 0; i < levels; ++i)
            prev->groupState[std::size_t(2 * i)] |= GroupEnd;
        for (int m = 0; m < levels; ++m)
            for (FlexRow* f = groupStarts[std::size_t(m)]; f; f = f->next)
                f->groupState[std::size_t(2 * m)] &= std::uint8_t(~TreeLine);
    }
    g.calcTotalHeight();

    if (focus || scrollInfo) {
        if (g.rowCount == 0) {
            g.scrollX = g.topRow = g.topRowLine = 0;
            g.focusRow = g.focusCol = -1;
            g.focusLine = 0;
        } else {
            if (!focus)
                focus = g.findMappedRow(int(g.focusRow));
            if (!top)
                top = g.findMappedRow(g.topRow);
            if (!top || !focus || focus->top < top->top) {
                // Without a cursor row the grid shows its first row.
                g.topRow = std::int32_t(std::max<std::int64_t>(g.focusRow, 0));
                g.topRowLine = 0;
                scrollInfo = true;
            } else {
                const int bottom = clientBottom();
                int slide = g.calcSlideOffset(top, g.topRowLine);
                while (focus->top + focus->height - top->top + g.titleArea() - slide > bottom) {
                    FlexRow* successor = top->next;
                    while (successor && !successor->has(RowMapped))
                        successor = successor->next;
                    if (!successor)
                        break;
                    top = successor;
                    ++g.topRow;
                    g.topRowLine = 0;
                    slide = 0;
                    scrollInfo = true;
                }
            }
        }
    }
    mGrid.setTopRowCache(g.findMappedRow(g.topRow));
    if (scrollInfo)
        setScrollInfo();
    if (g.rowCount > 0)
        scrollHorzIn();
    if (mPositionChanged) {
        mPositionChanged = false;
        sendCursorMoved();
    }
    invalidate();
}

void FlexViewObject::sendCursorMoved() {
    FlexRowAc ac(mGrid);
    FlexRow* row = nullptr;
    if (mGrid.focusRow >= 0) {
        if (ac.seekActive(int(mGrid.focusRow))) {
            row = ac.current;
        } else {
            mGrid.focusRow = 0;
            row = mGrid.findActiveRow(0);
        }
    }
    IJEXObject::EventArguments arguments;
    arguments.emplace(sym(u"row"), Variant(LocalReference(createMappedRowObject(row))));
    const Reference::Local<IJEXObject> col = context().makeNumberObject(double(mGrid.focusCol >= 0 ? mGrid.focusCol : -999));
    arguments.emplace(sym(u"col"), Variant(LocalReference(col)));
    IJEXObject::sendEvent(LocalReference(self()), sym(u"CursorMoved"), std::move(arguments), nullptr);
}

// --- rows ---

FlexRow* FlexViewObject::insertRow(const Reference::Local<FlexRecordObject>& record, int position, int count) {
    JEX_ASSERT(record);
    if (count <= 0)
        return nullptr;
    mGrid.setRecord(&record->node());
    FlexRow* first = mGrid.insertRows(position, count);
    invalidate();
    notifyChange(sym(u"rowCount"));
    return first;
}

bool FlexViewObject::markRowsRemoved() {
    mGrid.invalidateTopRowCache();
    bool marked = false;
    for (FlexRow* r = mGrid.rowTop; r; r = r->next) {
        if (!r->has(RowRemoved)) {
            r->set(RowRemoved, true);
            marked = true;
        }
    }
    return marked;
}

bool FlexViewObject::truncateRow() {
    if (markRowsRemoved() && findRecord())
        regRelayout();
    return true;
}

bool FlexViewObject::deleteRecord(const Reference::Local<FlexRecordObject>& record) {
    const Reference::Local<FlexRecordObject> own = findRecord();
    if (!own || own.handleId() != record.handleId())
        return true;
    truncateRow();
    if (mRowPosition >= 0) {
        mRowPosition = -1;
        mColumnPosition = -1;
        mPositionChanged = true;
    }
    // The record leaves the tree: nothing lays it out or draws it any longer.
    mGrid.setRecord(nullptr);
    regSyncRecord();
    invalidate();
    mGrid.updateMagic();
    return true;
}

Reference::Local<FlexRowObject> FlexViewObject::createRowObject(FlexRow* row) {
    const Class& cls = Class::getClassFromSpec(context(), FlexRowObject::spec());
    const Reference::Local<FlexRowObject> object = Reference::Local<FlexRowObject>::make(context(), cls, symbol_t());
    object->setReference(self(), row);
    return object;
}

Reference::Local<FlexRowObject> FlexViewObject::createMappedRowObject(FlexRow* row) {
    const Reference::Local<FlexRowObject> object = createRowObject(row);
    object->mapColumns();
    return object;
}

// --- columns ---

namespace {

// Whether the item stands below the record.
bool flexBelongsTo(const FlexItemObject& item, const FlexRecordObject* record) {
    if (!record)
        return false;
    for (Reference::Local<IJEXObject> p = item.getParent(); p; p = p->getParent())
        if (p.get() == record)
            return true;
    return false;
}

} // namespace

bool FlexViewObject::insertCol(const Reference::Local<FlexItemObject>& item) {
    JEX_ASSERT(item);
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!flexBelongsTo(*item, record.get()))
        return true;
    std::vector<FlexDataObject*> makers;
    if (auto* data = dynamic_cast<FlexDataObject*>(item.get())) {
        makers.push_back(data);
    } else if (item->node().isSet()) {
        // Every item below the set, nested sets' included: the rows made later have their
        // cells too, and a row without an item's cell could never show or hold its value.
        std::vector<FlexTemplateItem*> below;
        item->node().getAllItemObjects(below);
        for (FlexTemplateItem* child : below)
            if (child->hasCells() && !child->deleted)
                makers.push_back(&flexObjectOf<FlexDataObject>(child));
    }
    for (FlexRow* r = mGrid.rowTop; r; r = r->next)
        for (FlexDataObject* maker : makers)
            r->cells.push_back(maker->createCell());
    mGrid.updateMagic();
    syncRecord();
    return true;
}

bool FlexViewObject::deleteCol(const Reference::Local<FlexItemObject>& item) {
    JEX_ASSERT(item);
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!flexBelongsTo(*item, record.get()))
        return true;
    const auto& children = record->node().children();
    const auto counted = [](const FlexTemplateItem* c) { return c->hasCells() && !c->deleted && !c->isHeaderKind(); };
    std::int64_t k = 0;
    auto at = children.begin();
    for (; at != children.end() && *at != &item->node(); ++at)
        if (counted(*at))
            ++k;
    if (at != children.end() && !item->node().isHeaderKind()) {
        const std::int64_t c = mColumnPosition;
        if (c > k) {
            --mColumnPosition;
        } else if (c == k) {
            const bool follows = std::any_of(at + 1, children.end(), counted);
            if (!follows && c >= getColCount() - 1)
                mColumnPosition = c - 1;
            mPositionChanged = true;
        }
    }
    mGrid.updateMagic();
    syncRecord();
    return true;
}

bool FlexViewObject::setColumnProp(const Reference::Local<FlexItemObject>& item, const symbol_t& name,
                                   const Variant& value) {
    JEX_ASSERT(item);
    const FlexTemplateItem& node = item->node();
    for (FlexRow* r = mGrid.rowTop; r; r = r->next) {
        if (r->has(RowRemoved))
            continue;
        for (const auto& cell : r->cells) {
            if (cell->itemId != node.itemId || cell->name != node.name)
                continue;
            if (cell->setProperty(context(), name, value)) {
                cell->dirty = true;
                regRelayout();
            }
        }
    }
    return true;
}

} // namespace jex::objects::ui
