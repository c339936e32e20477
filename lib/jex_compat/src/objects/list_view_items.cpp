// The list view's lists of its items, sub-items and headers, kept in step with the object tree
// through the sync pass; the display order and sorting; the per-row cache the model answers
// from; and the model's questions.

#include <jex_compat/objects/list_view_object.h>

#include <jex_compat/objects/list_view_header_object.h>
#include <jex_compat/objects/list_view_item_object.h>
#include <jex_compat/objects/list_view_sub_item_object.h>

#include "objects/list_view_declaration.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace jex::objects::compatible {

using core::sym;
namespace lv = list_view;

namespace {

constexpr IJEXObject::EnumChildrenMode kSubItemMode =
    IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements;

template <class T>
T* asKind(const IJEXObject::LocalReference& object) {
    return dynamic_cast<T*>(object.get());
}

// The reference follows the object unless it already names it.
template <class T>
void hold(Reference::Strong<T>& ref, Handle::Id self, Handle::Id target) {
    if (ref.handleId() != target)
        ref.assign(self, target);
}

// A total order over keys of any kinds: the kind first, then the value, a NaN after every
// number; so no comparison of keys can break the sort.
bool keyLess(const Primitive& a, const Primitive& b) {
    if (a.type() != b.type())
        return a.type() < b.type();
    switch (a.type()) {
    case Primitive::Type::Void:
    case Primitive::Type::Null: return false;
    case Primitive::Type::Number: {
        const double x = a.toNumber(), y = b.toNumber();
        if (std::isnan(x))
            return false;
        return std::isnan(y) || x < y;
    }
    default: return a.compare(b) < 0;
    }
}

// The alignment flags of a CompatListHAlign: 0 and 1 left, 2 centred, 3 right.
int cellAlignment(std::int64_t align) {
    switch (align) {
    case 0:
    case 1: return Qt::AlignLeft | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    case 3: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignVCenter;
    }
}

} // namespace

// --- finding the rows and columns ---

std::pair<Reference::Local<IJEXArrayHolder>, IJEXObject::LocalReference> ListViewObject::findItemArray() const {
    std::pair<Reference::Local<IJEXArrayHolder>, LocalReference> found;
    enumChildren(
        [&found](LocalReference&& child) {
            if (!child->isArrayHolder())
                return;
            auto* holder = asKind<IJEXArrayHolder>(child);
            LocalReference prototype = holder ? holder->getArrayPrototype() : LocalReference();
            if (asKind<ListViewItemObject>(prototype))
                found = {Reference::Local<IJEXArrayHolder>(holder->handleId()), std::move(prototype)};
        },
        IJEXObject::EnumChildrenMode::None);
    return found;
}

std::int64_t ListViewObject::getRowCountDirect() const {
    if (!mItemsDirty)
        return std::int64_t(mItemRefs.size());
    const auto holder = findItemArray().first;
    return holder ? std::int64_t(holder->getArraySize()) : 0;
}

std::int64_t ListViewObject::getColumnCountDirect() const {
    if (!mItemsDirty && !mSubItemsDirty)
        return mItemArrayExists ? mSubItemCount + 1 : 0;
    const LocalReference prototype = findItemArray().second;
    if (!prototype)
        return 0;
    std::int64_t count = 0;
    prototype->enumChildren(
        [&count](LocalReference&& child) {
            if (asKind<ListViewSubItemObject>(child))
                ++count;
        },
        kSubItemMode);
    return count + 1;
}

// --- what the children report ---

void ListViewObject::registerPending(bool& pending) {
    if (pending)
        return;
    pending = true;
    regSync();
}

void ListViewObject::needUpdateItems() {
    mItemsDirty = true;
    mSubItemsDirty = true;
    mRowCacheStale = true;
    registerPending(mDataChangePending);
    registerPending(mSelectedChangePending);
    repaint();
}

void ListViewObject::needUpdateSubItems() {
    mSubItemsDirty = true;
    mRowCacheStale = true;
    registerPending(mDataChangePending);
    repaint();
}

void ListViewObject::regSyncDataChange() {
    mRowCacheStale = true;
    repaint();
    registerPending(mDataChangePending);
}

// The cache holds the sub-items' texts and colours as well, so their changes are data changes.
void ListViewObject::regSyncSubDataChange() {
    regSyncDataChange();
}

void ListViewObject::regSyncHeaderChange() {
    mRowCacheStale = true;
    registerPending(mHeaderChangePending);
}

void ListViewObject::regSyncSelectedChange(bool deferred) {
    repaint();
    if (deferred || isBeforeFirstSync())
        registerPending(mSelectedChangePending);
    else
        applySelectedChange();
}

// --- the sync pass ---

void ListViewObject::onSyncing(bool& heavy) {
    FocusObject::onSyncing(heavy);
    if (mItemsDirty)
        updateItems(true);
    if (mSubItemsDirty)
        updateSubItems();
    if (mHeaderChangePending)
        applyHeaderChange();
    if (mDataChangePending)
        applyDataChange();
    if (mSelectedChangePending) {
        mSelectedChangePending = false;
        applySelectedChange();
    }
}

void ListViewObject::applyHeaderChange() {
    mHeaderChangePending = false;
    updateSubItemsIfNeeded();
    if (!mTableView)
        return;
    QHeaderView* header = mTableView->horizontalHeader();
    const std::int64_t count = mItemArrayExists ? mSubItemCount + 1 : 0;
    for (std::int64_t i = 0; i < count && i < std::int64_t(mHeaderRefs.size()); ++i) {
        const Reference::Local<ListViewHeaderObject> h = mHeaderRefs[std::size_t(i)].toLocal();
        if (!h)
            continue;
        header->resizeSection(int(i), int(h->width()));
        header->setSectionHidden(int(i), !h->visible());
    }
    if (mModel && count > 0)
        emit mModel->headerDataChanged(Qt::Horizontal, 0, int(count - 1));
    if (isReportStyle())
        mTableView->viewport()->update();
}

void ListViewObject::applyDataChange() {
    mDataChangePending = false;
    refreshRowCache();
    updateGridSize();
    refreshViews();
}

// The shown view repaints; the list view, which lays out every item, does so only while it is
// shown: a style change lays it out again (updateGridSize sets its grid).
void ListViewObject::refreshViews() {
    if (isReportStyle()) {
        if (mTableView)
            mTableView->viewport()->update();
        return;
    }
    if (mModel)
        mModel->reportAllChanged();
    if (mListView)
        mListView->doItemsLayout();
}

// --- rebuilding the lists ---

void ListViewObject::updateItemsIfNeeded() {
    if (mItemsDirty)
        updateItems(true);
}

void ListViewObject::updateSubItemsIfNeeded() {
    if (mSubItemsDirty)
        updateSubItems();
}

void ListViewObject::updateItems(bool trackValue) {
    if (mInUpdateItems)
        return;
    mItemsDirty = false;
    mInUpdateItems = true;
    const bool guard = std::exchange(mSelectionGuard, true);
    const std::size_t oldCount = mItemRefs.size();
    const auto found = findItemArray();
    const Reference::Local<IJEXArrayHolder>& holder = found.first;
    const LocalReference& prototype = found.second;
    hold(mItemPrototypeRef, handleId(), prototype ? prototype->handleId() : Handle::Id());
    const std::size_t count = holder ? std::size_t(holder->getArraySize()) : 0;
    const Handle::Id chosen =
        mValue >= 0 && std::size_t(mValue) < oldCount ? mItemRefs[std::size_t(mValue)].handleId() : Handle::Id();
    std::int64_t newValue = -1;
    const auto rebuild = [&] {
        mItemRefs.resize(count);
        // The unsorted order stands until the rows are sorted again: never a partial one.
        std::vector<std::int64_t> order(count);
        std::iota(order.begin(), order.end(), std::int64_t(0));
        mSortOrder.swap(order);
        for (std::size_t i = 0; i < count; ++i) {
            const LocalReference element = holder->getArrayItemAt(i);
            const Handle::Id id = asKind<ListViewItemObject>(element) ? element->handleId() : Handle::Id();
            if (id.empty())
                mItemRefs[i].reset();
            else
                hold(mItemRefs[i], handleId(), id);
            if (!id.empty() && id == chosen)
                newValue = std::int64_t(i);
        }
    };
    if (mModel)
        mModel->changeRowCount(int(oldCount), int(count), rebuild);
    else
        rebuild();
    mRowCacheStale = true;
    if (trackValue && newValue != mValue) {
        mValue = newValue;
        notifyChange(sym(u"value"));
    }
    mInUpdateItems = false;
    updateSubItems();
    mSelectionGuard = guard;
    if (trackValue) {
        updateSortOrder();
        setSelectionFromItem();
    }
}

void ListViewObject::updateSubItems() {
    if (mItemsDirty) {
        updateItems(true);
        return;
    }
    if (mInUpdateItems || mInUpdateSubItems)
        return;
    mSubItemsDirty = false;
    mInUpdateSubItems = true;
    const bool guard = std::exchange(mSelectionGuard, true);
    const std::int64_t oldColumns = mItemArrayExists ? mSubItemCount + 1 : 0;
    const LocalReference prototype = mItemPrototypeRef.toLocal();
    const Reference::Local<IJEXArrayHolder> holder = prototype ? prototype->getArrayHolder() : Reference::Local<IJEXArrayHolder>();
    std::vector<symbol_t> names;
    if (prototype)
        prototype->enumChildren(
            [&names](LocalReference&& child) {
                if (asKind<ListViewSubItemObject>(child))
                    names.push_back(child->name());
            },
            kSubItemMode);
    const auto rebuild = [&] {
        mSubItemRefs.resize(mItemRefs.size());
        mSubItemCount = std::int64_t(names.size());
        mItemArrayExists = bool(holder);
        for (std::size_t i = 0; i < mSubItemRefs.size(); ++i) {
            auto& cells = mSubItemRefs[i];
            cells.resize(names.size());
            const LocalReference element =
                holder && i < holder->getArraySize() ? holder->getArrayItemAt(i) : LocalReference();
            auto* item = asKind<ListViewItemObject>(element);
            for (std::size_t c = 0; c < names.size(); ++c) {
                const LocalReference child = item ? item->getChild(names[c]) : LocalReference();
                if (asKind<ListViewSubItemObject>(child))
                    hold(cells[c], handleId(), child->handleId());
                else
                    cells[c].reset();
            }
        }
        mRowCacheStale = true;
    };
    const std::int64_t newColumns = holder ? std::int64_t(names.size()) + 1 : 0;
    if (mModel)
        mModel->changeColumnCount(int(oldColumns), int(newColumns), rebuild);
    else
        rebuild();
    mInUpdateSubItems = false;
    mSelectionGuard = guard;
}

// --- the display order ---

void ListViewObject::updateSortOrder() {
    const QHeaderView* header = mTableView ? mTableView->horizontalHeader() : nullptr;
    if (isReportStyle() && header && header->isSortIndicatorShown())
        updateSortOrder(header->sortIndicatorSection(), header->sortIndicatorOrder() == Qt::AscendingOrder);
    else
        updateSortOrder(-1, true);
}

// The order is made aside and swapped in whole; the view's selection then follows the items,
// also back to the unsorted order.
void ListViewObject::updateSortOrder(std::int64_t section, bool ascending) {
    updateItemsIfNeeded();
    const std::size_t n = mItemRefs.size();
    std::vector<std::int64_t> order(n);
    std::iota(order.begin(), order.end(), std::int64_t(0));
    if (section >= 0) {
        updateSubItemsIfNeeded();
        if (section <= mSubItemCount) {
            std::vector<Primitive> keys(n);
            for (std::size_t i = 0; i < n; ++i) {
                if (section == 0) {
                    if (const auto item = mItemRefs[i].toLocal())
                        keys[i] = item->value();
                } else if (i < mSubItemRefs.size()) {
                    if (const auto sub = mSubItemRefs[i][std::size_t(section - 1)].toLocal())
                        keys[i] = sub->value();
                }
            }
            std::sort(order.begin(), order.end(), [&keys, ascending](std::int64_t a, std::int64_t b) {
                const Primitive& ka = keys[std::size_t(a)];
                const Primitive& kb = keys[std::size_t(b)];
                const bool before = ascending ? keyLess(ka, kb) : keyLess(kb, ka);
                const bool after = ascending ? keyLess(kb, ka) : keyLess(ka, kb);
                return before || (!after && a < b);
            });
        }
    }
    mSortOrder.swap(order);
    mRowCacheStale = true;
    setSelectionFromItem();
    refreshViews();
}

bool ListViewObject::moveRows(std::int64_t sourceRow, std::int64_t count, std::int64_t destination) {
    updateItemsIfNeeded();
    if (sourceRow == destination)
        return true;
    const std::int64_t n = std::int64_t(mSortOrder.size());
    if (count <= 0 || sourceRow < 0 || sourceRow + count - 1 >= n || destination < 0 || destination + count - 1 >= n)
        return false;
    std::vector<std::int64_t> order = mSortOrder;
    const auto at = [&order](std::int64_t i) { return order.begin() + i; };
    if (destination < sourceRow)
        std::rotate(at(destination), at(sourceRow), at(sourceRow + count));
    else
        std::rotate(at(sourceRow), at(sourceRow + count), at(destination + count));
    mSortOrder.swap(order);
    mRowCacheStale = true;
    setSelectionFromItem();
    return true;
}

// --- reading the lists ---

std::int64_t ListViewObject::getItemCount() {
    updateItemsIfNeeded();
    return std::int64_t(mItemRefs.size());
}

Reference::Local<ListViewItemObject> ListViewObject::getItem(std::int64_t index) {
    const std::int64_t n = getItemCount();
    return index >= 0 && index < n ? mItemRefs[std::size_t(index)].toLocal() : Reference::Local<ListViewItemObject>();
}

Reference::Local<ListViewItemObject> ListViewObject::getSortedItem(std::int64_t row) {
    updateItemsIfNeeded();
    return row >= 0 && row < std::int64_t(mSortOrder.size()) ? getItem(mSortOrder[std::size_t(row)])
                                                             : Reference::Local<ListViewItemObject>();
}

Reference::Local<ListViewSubItemObject> ListViewObject::getSubItem(std::int64_t index, std::int64_t column) {
    const std::int64_t n = getItemCount();
    updateSubItemsIfNeeded();
    if (index < 0 || index >= n || std::size_t(index) >= mSubItemRefs.size() || column < 0 || column >= mSubItemCount)
        return {};
    return mSubItemRefs[std::size_t(index)][std::size_t(column)].toLocal();
}

Reference::Local<ListViewSubItemObject> ListViewObject::getSortedSubItem(std::int64_t row, std::int64_t column) {
    updateItemsIfNeeded();
    updateSubItemsIfNeeded();
    return row >= 0 && row < std::int64_t(mSortOrder.size()) ? getSubItem(mSortOrder[std::size_t(row)], column)
                                                             : Reference::Local<ListViewSubItemObject>();
}

Reference::Local<ListViewHeaderObject> ListViewObject::getHeader(std::int64_t column) const {
    return column >= 0 && column < std::int64_t(mHeaderRefs.size()) ? mHeaderRefs[std::size_t(column)].toLocal()
                                                                     : Reference::Local<ListViewHeaderObject>();
}

std::int64_t ListViewObject::getSubItemCount() {
    updateSubItemsIfNeeded();
    return mSubItemCount;
}

bool ListViewObject::itemExist() {
    updateSubItemsIfNeeded();
    return mItemArrayExists;
}

IJEXObject::LocalReference ListViewObject::getItemArrayPrototype() {
    updateItemsIfNeeded();
    return mItemPrototypeRef.toLocal();
}

// --- the cache the model answers from ---

// Reads the lists as they stand, never rebuilding them: the model asks while Qt paints.
void ListViewObject::refreshRowCache() const {
    const std::size_t rows = std::min(mSortOrder.size(), mItemRefs.size());
    const int columns = mItemArrayExists ? int(mSubItemCount) + 1 : 1;
    mRowCache.assign(rows, RowCache());
    mCellCache.assign(rows * std::size_t(columns), CellCache());
    mCacheColumns = columns;
    mColumnAlign.assign(std::size_t(columns), int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine));
    for (int c = 0; c < columns; ++c)
        if (const Reference::Local<ListViewHeaderObject> header = getHeader(c))
            mColumnAlign[std::size_t(c)] = cellAlignment(header->horizontalAlign()) | Qt::TextSingleLine;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t index = std::size_t(mSortOrder[r]);
        if (index >= mItemRefs.size())
            continue;
        CellCache* cells = &mCellCache[r * std::size_t(columns)];
        if (const auto item = mItemRefs[index].toLocal()) {
            mRowCache[r] = {true, item->bold(), item->checked(), item->shownIcon()};
            cells[0] = {true, item->text(), item->bgQColor(), item->fgQColor()};
        }
        if (index >= mSubItemRefs.size())
            continue;
        const auto& subs = mSubItemRefs[index];
        for (std::size_t c = 0; c < subs.size() && int(c) + 1 < columns; ++c)
            if (const auto sub = subs[c].toLocal())
                cells[c + 1] = {true, sub->text(), sub->bgQColor(), sub->fgQColor()};
    }
    mRowCacheStale = false;
}

const ListViewObject::CellCache* ListViewObject::cachedCell(int row, int column) const {
    if (mRowCacheStale)
        refreshRowCache();
    if (row < 0 || std::size_t(row) >= mRowCache.size() || column < 0 || column >= mCacheColumns)
        return nullptr;
    return &mCellCache[std::size_t(row) * std::size_t(mCacheColumns) + std::size_t(column)];
}

QVariant ListViewObject::itemData(int row, int column, int role) const {
    const CellCache* cell = cachedCell(row, column);
    const CellCache* first = cachedCell(row, 0);
    const bool item = first && first->present;
    const bool present = cell && cell->present;
    switch (role) {
    case Qt::DisplayRole: return present ? cell->text : QString();
    case Qt::EditRole: return column == 0 && item ? first->text : QString();
    case Qt::DecorationRole: {
        if (column != 0 || !item)
            return QVariant();
        const std::int64_t icon = mRowCache[std::size_t(row)].icon;
        const std::vector<QPixmap>& icons = iconList();
        if (icon < 0 || icon >= std::int64_t(icons.size()) || icons[std::size_t(icon)].isNull())
            return QVariant();
        return icons[std::size_t(icon)];
    }
    case Qt::FontRole: {
        QFont f = font();
        if (isReportStyle() && item && mRowCache[std::size_t(row)].bold)
            f.setWeight(75);
        return f;
    }
    case Qt::TextAlignmentRole: {
        if (isReportStyle())
            return cell ? mColumnAlign[std::size_t(column)] : int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
        if (isLargeIconStyle())
            return int(Qt::AlignCenter | Qt::TextWordWrap);
        return int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const bool back = role == Qt::BackgroundRole;
        QColor color(0, 0, 0, 0);
        if (column >= 1 && present)
            color = back ? cell->bg : cell->fg;
        if (color.alpha() == 0 && item)
            color = back ? first->bg : first->fg;
        if (color.alpha() == 0)
            color = back ? mBackground.color() : fgColor();
        if (color.alpha() == 0)
            color = back ? QColor(255, 255, 255, 255) : QColor(0, 0, 0, 255);
        return QBrush(color);
    }
    case Qt::CheckStateRole:
        if (column == 0 && mCheckBoxes && item)
            return mRowCache[std::size_t(row)].checked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::SizeHintRole: return itemSizeHint(row, column);
    default: return QVariant();
    }
}

QVariant ListViewObject::headerData(int column, int role) const {
    const Reference::Local<ListViewHeaderObject> header = getHeader(column);
    if (!header)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return header->text();
    case Qt::FontRole: return scaledFont();
    case Qt::TextAlignmentRole: return cellAlignment(header->colHorzAlign());
    default: return QVariant();
    }
}

Qt::ItemFlags ListViewObject::itemFlags(int row, int column, Qt::ItemFlags base) const {
    if (row < 0)
        return isIconMovable() ? base | Qt::ItemIsDropEnabled : base;
    if (column >= 1)
        return base;
    Qt::ItemFlags flags = mEditable ? base | Qt::ItemIsEditable : base & ~Qt::ItemIsEditable;
    if (mCheckBoxes)
        flags |= Qt::ItemIsUserCheckable;
    if (isIconMovable())
        flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return flags;
}

// The user's changes go to the item with a notification and without a sync of their own.
void ListViewObject::setItemData(int row, int column, const QVariant& value, int role) {
    if (column != 0)
        return;
    const bool edit = role == Qt::EditRole && mEditable;
    const bool check = role == Qt::CheckStateRole && mCheckBoxes;
    if (!edit && !check)
        return;
    const Reference::Local<ListViewItemObject> item = const_cast<ListViewObject*>(this)->getSortedItem(row);
    if (!item)
        return;
    if (edit)
        item->setValue(item->variantToSubtype(Variant(Primitive::String(string_t(value.toString())))), true, false);
    else
        item->setChecked(value.toInt() == Qt::Checked, true, false);
    mRowCacheStale = true;
}

bool ListViewObject::moveItemRows(int sourceRow, int count, int destination) {
    return moveRows(sourceRow, count, destination);
}

Qt::DropActions ListViewObject::itemDropActions(Qt::DropActions base) const {
    return isIconMovable() ? base | Qt::MoveAction : base;
}

QSize ListViewObject::itemSizeHint(int row, int column) const {
    const QAbstractItemView* view = isReportStyle() ? static_cast<QAbstractItemView*>(mTableView.data())
                                                    : static_cast<QAbstractItemView*>(mListView.data());
    if (!view || !mListView)
        return QSize();
    const QStyle* style = view->style();
    const int t = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int checkW = mCheckBoxes ? style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 2 * t : 0;
    const CellCache* cell = cachedCell(row, std::max(column, 0));
    const QString text = cell && cell->present ? cell->text : QString();
    const QFontMetrics fm(mListView->font());
    if (isLargeIconStyle()) {
        const int iconW = int(mLargeIconWidth) + 2 * t + checkW;
        const int maxW = int(mHorzIconSpacing) + iconW;
        const QRect r = fm.boundingRect(0, 0, maxW - 2 * t, 9999, Qt::TextWordWrap, text);
        return QSize(std::max(iconW, std::min(r.width() + 2 * t, maxW)),
                     r.height() + std::max(checkW, int(mLargeIconHeight)));
    }
    const QRect r = fm.boundingRect(0, 0, 9999, 9999, Qt::TextSingleLine, text);
    return QSize(int(mSmallIconWidth) + r.width() + 4 * t + checkW,
                 std::max({fm.height(), int(mSmallIconHeight), checkW}));
}

} // namespace jex::objects::compatible
