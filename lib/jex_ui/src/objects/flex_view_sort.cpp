// The FlexView's row orders: "sort" by the values of one column, "indentSort" as a tree by
// the key and parent key of the indent label, and folding the groups of grouped rows. Sorts
// only relink the row list; the next relayout lays the new order out.

#include <jex_ui/objects/flex_view_object.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/flex_data_items.h>

#include "flex_declaration.h"

#include <algorithm>

namespace jex::objects::ui {

namespace {

// A chain of rows through their own links: the view's list, or the rows a tree sort has
// not placed yet.
struct FlexChain {
    FlexRow* head = nullptr;
    FlexRow* tail = nullptr;

    void append(FlexRow* r) noexcept {
        r->prev = tail;
        r->next = nullptr;
        (tail ? tail->next : head) = r;
        tail = r;
    }
    // Appends `first` and the rows after it (only the removed ones when asked).
    void appendFrom(FlexRow* first, bool removedOnly) noexcept {
        for (FlexRow *r = first, *next = nullptr; r; r = next) {
            next = r->next;
            if (!removedOnly || r->has(RowRemoved))
                append(r);
        }
    }
    // Makes the chain the grid's row list; the rows before the cached top row are others now.
    void adoptInto(FlexGrid& grid) const noexcept {
        grid.rowTop = head;
        grid.rowBottom = tail;
        grid.invalidateTopRowCache();
    }
    void unlink(FlexRow* r) noexcept {
        (r->prev ? r->prev->next : head) = r->next;
        (r->next ? r->next->prev : tail) = r->prev;
        r->next = r->prev = nullptr;
    }
};

// What both sorts read from their arguments and the template.
struct FlexSortArgs {
    std::int64_t col = -1;
    bool descending = false;
    bool quick = false;
    symbol_t property;                   // empty: the cell value
    FlexTemplateItem* column = nullptr;  // the item numbered `col` among the data items
    FlexTemplateItem* label = nullptr;   // the first indent label item
};

// One sort column: the cell index every row is read at, the property and the direction.
struct FlexSortProp {
    int column = 0;
    bool descending = false;
    bool data = false; // the cells' data texts instead of their values

    // Negative when `a` goes first, 0 when level, positive when `b` goes first.
    int compare(const FlexRow* a, const FlexRow* b) const {
        const int order = data ? propertyOf(a).compare(propertyOf(b)) : valueOf(a).compare(valueOf(b));
        return descending ? -order : order;
    }
    bool operator()(const FlexRow* a, const FlexRow* b) const { return compare(a, b) < 0; }

private:
    const Primitive& valueOf(const FlexRow* r) const noexcept {
        static const Primitive none;
        return std::size_t(column) < r->cells.size() ? r->cells[std::size_t(column)]->value : none;
    }
    // The cell's "data" property as its propertyValue gives it, without a name to look up
    // for every comparison.
    Primitive propertyOf(const FlexRow* r) const {
        return std::size_t(column) < r->cells.size() ? Primitive::String(string_t(r->cells[std::size_t(column)]->data))
                                                     : Primitive();
    }
};

FlexSortArgs flexSortArgs(const std::vector<Variant>& args, bool tree, const FlexTemplateItem& record) {
    FlexSortArgs a;
    if (!args.empty())
        a.col = args[0].toInteger();
    const QString arr = args.size() > 1 ? args[1].toQString() : QString();
    a.descending = arr == QLatin1String("d") || arr == QLatin1String("dq");
    a.quick = !tree && (arr == QLatin1String("aq") || arr == QLatin1String("dq"));
    if (args.size() > 2)
        a.property = symbol_t(args[2].toString());
    std::vector<FlexTemplateItem*> items;
    record.getAllItemObjects(items);
    std::int64_t number = 0;
    for (FlexTemplateItem* item : items) {
        if (!item->hasCells())
            continue;
        if (number++ == a.col)
            a.column = item;
        if (!a.label && item->kind() == FlexItemKind::IndentLabel)
            a.label = item;
    }
    return a;
}

// The property must be "value" or "data" and one the column's item has.
void flexCheckSortProperty(const FlexTemplateItem& column, const symbol_t& property) {
    if ((property != sym(u"value") && property != sym(u"data")) || !flexItemHasProperty(column, property))
        throw exceptions::UI::FlexView::General_CellPropNotFound();
}

// A row of the tree sort with its indent label cell (null when it has none).
struct FlexTreeRow {
    FlexRow* row;
    FlexILabelCell* label;
};

int flexKeyOrder(std::int64_t hashA, const QString& a, std::int64_t hashB, const QString& b) {
    if (hashA != hashB)
        return hashA < hashB ? -1 : 1;
    return string_t::compare_case(reinterpret_cast<const char16_t*>(a.utf16()), std::size_t(a.size()),
                                   reinterpret_cast<const char16_t*>(b.utf16()), std::size_t(b.size()));
}

} // namespace

Variant FlexViewObject::fncSort(Args&& args) {
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!record)
        throw exceptions::UI::FlexView::General_RecordNotFound();
    const FlexSortArgs a = flexSortArgs(args, false, record->node());
    if (!a.column)
        throw exceptions::UI::FlexView::General_ColumnNotFound();
    if (!a.property.empty())
        flexCheckSortProperty(*a.column, a.property);
    FlexRow* first = mGrid.rowTop;
    while (first && first->has(RowRemoved))
        first = first->next;
    std::vector<FlexRow*> rows;
    if (first) {
        FlexSortProp prop;
        prop.column = first->cellIndexOf(*a.column);
        if (prop.column < 0)
            throw exceptions::UI::FlexView::General_ColumnNotFound();
        prop.descending = a.descending;
        prop.data = a.property == sym(u"data");
        for (FlexRow* r = first; r; r = r->next)
            if (!r->has(RowRemoved))
                rows.push_back(r);
        // Both keep rows of equal value together; only the stable one keeps their order.
        if (a.quick)
            std::sort(rows.begin(), rows.end(), prop);
        else
            std::stable_sort(rows.begin(), rows.end(), prop);
    }
    // Removed rows stay in the list, ahead of the live ones, until the relayout drops them.
    FlexChain list;
    list.appendFrom(mGrid.rowTop, true);
    for (FlexRow* r : rows)
        list.append(r);
    list.adoptInto(mGrid);
    regRelayout();
    return Variant();
}

Variant FlexViewObject::fncIndentSort(Args&& args) {
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!record)
        throw exceptions::UI::FlexView::General_RecordNotFound();
    if (args.empty())
        args.emplace_back(Primitive::Integer(-1));
    const FlexSortArgs a = flexSortArgs(args, true, record->node());
    if (!a.label || (a.col >= 0 && !a.column))
        throw exceptions::UI::FlexView::General_ColumnNotFound();
    symbol_t property = sym(u"value");
    if (a.col >= 0 && !a.property.empty()) {
        flexCheckSortProperty(*a.column, a.property);
        property = a.property;
    }
    FlexRow* const first = mGrid.rowTop;
    if (!first)
        return Variant();
    const int labelIndex = first->cellIndexOf(*a.label);
    FlexSortProp prop;
    prop.column = a.column ? first->cellIndexOf(*a.column) : 0;
    prop.descending = a.descending;
    prop.data = property == sym(u"data");
    if (labelIndex < 0 || prop.column < 0)
        throw exceptions::UI::FlexView::General_ColumnNotFound();
    const FlexSortProp* sorted = a.col >= 0 ? &prop : nullptr;

    FlexChain rest{mGrid.rowTop, mGrid.rowBottom};
    FlexChain list;
    std::vector<FlexTreeRow> keyed, children, roots;
    for (FlexRow* r = rest.head; r; r = r->next) {
        r->set(RowPlaced, false);
        if (r->has(RowRemoved))
            continue;
        auto* label = std::size_t(labelIndex) < r->cells.size()
                          ? dynamic_cast<FlexILabelCell*>(r->cells[std::size_t(labelIndex)].get())
                          : nullptr;
        if (label && !label->key.isEmpty())
            keyed.push_back({r, label});
        if (label && !label->parentKey.isEmpty())
            children.push_back({r, label});
    }
    const auto byKey = [](const FlexTreeRow& x, const FlexTreeRow& y) {
        return flexKeyOrder(x.label->keyHash, x.label->key, y.label->keyHash, y.label->key) < 0;
    };
    const auto byParentKey = [](const FlexTreeRow& x, const FlexTreeRow& y) {
        return flexKeyOrder(x.label->parentKeyHash, x.label->parentKey, y.label->parentKeyHash, y.label->parentKey) < 0;
    };
    std::sort(keyed.begin(), keyed.end(), byKey);
    std::stable_sort(children.begin(), children.end(), byParentKey);

    for (FlexRow* r = rest.head; r; r = r->next) {
        if (r->has(RowRemoved))
            continue;
        auto* label = std::size_t(labelIndex) < r->cells.size()
                          ? dynamic_cast<FlexILabelCell*>(r->cells[std::size_t(labelIndex)].get())
                          : nullptr;
        bool root = !label || label->parentKey.isEmpty();
        if (!root) {
            // Sorted by hash, then text: the search goes straight to the equal key.
            const auto at = std::lower_bound(keyed.begin(), keyed.end(), label, [](const FlexTreeRow& x, const FlexILabelCell* l) {
                return flexKeyOrder(x.label->keyHash, x.label->key, l->parentKeyHash, l->parentKey) < 0;
            });
            root = at == keyed.end() || at->label->keyHash != label->parentKeyHash || at->label->key != label->parentKey;
        }
        if (root) {
            r->set(RowPlaced, true);
            roots.push_back({r, label});
        }
    }
    const auto bySortColumn = [sorted](const FlexTreeRow& x, const FlexTreeRow& y) { return (*sorted)(x.row, y.row); };
    if (sorted)
        std::stable_sort(roots.begin(), roots.end(), bySortColumn);

    // Depth first without recursion: a row's children go on the stack last to first, so the
    // first child's whole subtree is placed before its next sibling.
    std::vector<FlexTreeRow> stack, found;
    for (const FlexTreeRow& root : roots) {
        rest.unlink(root.row);
        stack.push_back(root);
        while (!stack.empty()) {
            const FlexTreeRow node = stack.back();
            stack.pop_back();
            list.append(node.row);
            if (!node.label || node.label->key.isEmpty())
                continue;
            auto at = std::lower_bound(children.begin(), children.end(), node.label,
                                       [](const FlexTreeRow& x, const FlexILabelCell* l) {
                                           return flexKeyOrder(x.label->parentKeyHash, x.label->parentKey, l->keyHash,
                                                               l->key) < 0;
                                       });
            for (; at != children.end() && at->label->parentKeyHash == node.label->keyHash &&
                   at->label->parentKey == node.label->key;
                 ++at) {
                if (at->row->has(RowPlaced))
                    continue;
                at->row->set(RowPlaced, true);
                rest.unlink(at->row);
                found.push_back(*at);
            }
            if (sorted && found.size() > 1)
                std::stable_sort(found.begin(), found.end(), bySortColumn);
            stack.insert(stack.end(), found.rbegin(), found.rend());
            found.clear();
        }
    }
    // Removed rows and rows whose parents never reach a root follow, in their old order.
    list.appendFrom(rest.head, false);
    list.adoptInto(mGrid);
    regRelayout();
    return Variant();
}

void FlexViewObject::foldGroup(const FlexCellPtr& cell, int level, bool folded) {
    FlexRow* row = cell.row;
    const std::size_t i = std::size_t(level - 1);
    if (!row || level < 1 || 2 * i + 1 >= row->groupState.size() || !row->groupStart(int(i)))
        return;
    std::uint8_t& state = row->groupState[2 * i + 1];
    if (state == std::uint8_t(folded))
        return;
    state = std::uint8_t(folded);
    mGrid.calcTotalHeight();
    setScrollInfo();
    invalidate();
}

bool FlexViewObject::expandFocusLine(FlexRow* row, int flag) {
    if (mGrid.slideLevelCount == 0 || flag != 0 || !row)
        return false;
    bool changed = false;
    int bound = mGrid.slideLevelCount;
    while (row) {
        const int levels = std::min(bound, int(row->groupState.size() / 2));
        for (int level = levels - 1; level >= 0; --level) {
            if (!row->groupStart(level))
                continue;
            if (row->folded(level)) {
                row->groupState[std::size_t(2 * level + 1)] = 0;
                changed = true;
            }
            bound = level;
        }
        if (bound == 0)
            break;
        do
            row = row->prev;
        while (row && !row->has(RowMapped));
    }
    return changed;
}

} // namespace jex::objects::ui
