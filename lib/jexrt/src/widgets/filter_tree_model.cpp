// The filter tree's item model and its filter proxy.

#include "filter_tree_model.h"

#include <algorithm>
#include <numeric>
#include <vector>

QFilterTreeModel::QFilterTreeModel(QFilterTreeWidget* widget)
    : QAbstractItemModel(widget), rootItem(new QFilterTreeWidgetItem), headerItem(new QFilterTreeWidgetItem),
      mView(widget) {
    rootItem->mView = widget;
    rootItem->mFlags = Qt::ItemIsDropEnabled;
    headerItem->mView = widget;
    setColumnCount(1);
}

QFilterTreeModel::~QFilterTreeModel() {
    clearItems();
    headerItem->mView = nullptr;
    delete headerItem;
    rootItem->mView = nullptr;
    delete rootItem;
}

QFilterTreeWidgetItem* QFilterTreeModel::item(const QModelIndex& index) const {
    return index.isValid() ? static_cast<QFilterTreeWidgetItem*>(index.internalPointer()) : rootItem;
}

QModelIndex QFilterTreeModel::index(const QFilterTreeWidgetItem* item, int column) const {
    if (!item || item == rootItem || item == headerItem || item->mView != mView || !item->mParent)
        return {};
    const QList<QFilterTreeWidgetItem*>& siblings = item->mParent->mChildren;
    int row = item->mRowGuess;
    if (row < 0 || row >= siblings.size() || siblings.at(row) != item) {
        row = siblings.lastIndexOf(const_cast<QFilterTreeWidgetItem*>(item));
        item->mRowGuess = row;
    }
    return row < 0 ? QModelIndex() : createIndex(row, column, const_cast<QFilterTreeWidgetItem*>(item));
}

QModelIndex QFilterTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const QFilterTreeWidgetItem* p = item(parent);
    if (row < 0 || row >= p->mChildren.size() || column < 0 || column >= columnCount())
        return {};
    QFilterTreeWidgetItem* child = p->mChildren.at(row);
    child->mRowGuess = row;
    return createIndex(row, column, child);
}

QModelIndex QFilterTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    return index(item(child)->mParent, 0);
}

int QFilterTreeModel::rowCount(const QModelIndex& parent) const {
    return parent.column() > 0 ? 0 : item(parent)->mChildren.size();
}

int QFilterTreeModel::columnCount(const QModelIndex&) const {
    return headerItem ? headerItem->columnCount() : 0;
}

bool QFilterTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid())
        return !rootItem->mChildren.isEmpty();
    const QFilterTreeWidgetItem* i = item(parent);
    switch (i->mPolicy) {
    case QFilterTreeWidgetItem::ShowIndicator:
        return true;
    case QFilterTreeWidgetItem::DontShowIndicator:
        return false;
    default:
        return !i->mChildren.isEmpty();
    }
}

QVariant QFilterTreeModel::data(const QModelIndex& index, int role) const {
    return index.isValid() ? item(index)->data(index.column(), role) : QVariant();
}

bool QFilterTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid())
        return false;
    item(index)->setData(index.column(), role, value);
    return true;
}

QMap<int, QVariant> QFilterTreeModel::itemData(const QModelIndex& index) const {
    QMap<int, QVariant> roles;
    if (!index.isValid())
        return roles;
    const QFilterTreeWidgetItem* i = item(index);
    if (index.column() < i->mValues.size())
        for (const auto& value : i->mValues.at(index.column()))
            roles.insert(value.role, value.value);
    for (const int role : {int(Qt::DisplayRole), int(Qt::CheckStateRole)}) {
        const QVariant value = i->data(index.column(), role);
        if (value.isValid())
            roles.insert(role, value);
    }
    return roles;
}

QVariant QFilterTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (headerItem)
        return headerItem->data(section, role);
    return role == Qt::DisplayRole ? QVariant(QString::number(section + 1)) : QVariant();
}

bool QFilterTreeModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || !headerItem || section < 0 || section >= columnCount())
        return false;
    headerItem->setData(section, role, value);
    return true;
}

Qt::ItemFlags QFilterTreeModel::flags(const QModelIndex& index) const {
    return item(index)->mFlags;
}

bool QFilterTreeModel::insertRows(int row, int count, const QModelIndex& parent) {
    QFilterTreeWidgetItem* p = item(parent);
    if (count < 1 || row < 0 || row > p->mChildren.size() || parent.column() > 0)
        return false;
    QList<QFilterTreeWidgetItem*> items;
    for (int i = 0; i < count; ++i)
        items << new QFilterTreeWidgetItem;
    p->insertChildren(row, items);
    return true;
}

bool QFilterTreeModel::removeRows(int row, int count, const QModelIndex& parent) {
    QFilterTreeWidgetItem* p = item(parent);
    if (count < 1 || row < 0 || row + count > p->mChildren.size())
        return false;
    for (int i = row + count - 1; i >= row; --i)
        delete p->takeChild(i);
    return true;
}

void QFilterTreeModel::sort(int column, Qt::SortOrder order) {
    if (column >= 0 && column < columnCount())
        sortChildren(rootItem, column, order, true);
}

QStringList QFilterTreeModel::mimeTypes() const {
    return mView ? mView->mimeTypes() : QStringList();
}

QMimeData* QFilterTreeModel::mimeData(const QModelIndexList& indexes) const {
    QList<QFilterTreeWidgetItem*> items;
    for (const QModelIndex& index : indexes)
        if (QFilterTreeWidgetItem* i = item(index); index.isValid() && !items.contains(i))
            items << i;
    cachedIndexes = indexes;
    QMimeData* data = mView->mimeData(items);
    cachedIndexes.clear();
    return data;
}

bool QFilterTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                    const QModelIndex& parent) {
    QFilterTreeWidgetItem* target = item(parent);
    if (row == -1 && column == -1)
        row = target->childCount();
    return mView->dropMimeData(target == rootItem ? nullptr : target, row, data, action);
}

Qt::DropActions QFilterTreeModel::supportedDropActions() const {
    return mView->supportedDropActions();
}

void QFilterTreeModel::setColumnCount(int columns) {
    if (columns < 0 || !headerItem)
        return;
    const int count = columnCount();
    if (columns > count) {
        beginInsertColumns(QModelIndex(), count, columns - 1);
        headerItem->mValues.resize(columns);
        for (int i = count; i < columns; ++i) {
            const QString label = QString::number(i + 1);
            if (headerItem->mDisplay.size() <= i)
                headerItem->mDisplay.resize(i + 1);
            headerItem->mDisplay[i] = label;
        }
        endInsertColumns();
    } else if (columns < count) {
        beginRemoveColumns(QModelIndex(), columns, count - 1);
        headerItem->mValues.resize(columns);
        if (headerItem->mDisplay.size() > columns)
            headerItem->mDisplay.resize(columns);
        endRemoveColumns();
    }
}

void QFilterTreeModel::setHeaderItem(QFilterTreeWidgetItem* item) {
    const int before = columnCount();
    const int after = item->columnCount();
    if (after > before)
        beginInsertColumns(QModelIndex(), before, after - 1);
    else if (after < before)
        beginRemoveColumns(QModelIndex(), after, before - 1);
    QFilterTreeWidgetItem* old = headerItem;
    headerItem = item;
    item->mView = mView;
    old->mView = nullptr;
    delete old;
    if (after > before)
        endInsertColumns();
    else if (after < before)
        endRemoveColumns();
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, after - 1));
}

void QFilterTreeModel::clearItems() {
    beginResetModel();
    const QList<QFilterTreeWidgetItem*> items = rootItem->mChildren;
    rootItem->mChildren.clear();
    for (QFilterTreeWidgetItem* i : items) {
        i->mParent = nullptr;
        i->setView(nullptr);
        delete i;
    }
    endResetModel();
}

void QFilterTreeModel::insertItems(QFilterTreeWidgetItem* parent, int row, const QList<QFilterTreeWidgetItem*>& items) {
    const bool inTree = parent->mView == mView;
    if (inTree)
        beginInsertRows(index(parent, 0), row, row + items.size() - 1);
    for (int i = 0; i < items.size(); ++i) {
        parent->mChildren.insert(row + i, items.at(i));
        items.at(i)->mParent = parent;
        items.at(i)->mRowGuess = row + i;
    }
    if (inTree)
        endInsertRows();
}

void QFilterTreeModel::beginRemoveItem(QFilterTreeWidgetItem* parent, int row) {
    QFilterTreeWidgetItem* removed = parent->mChildren.at(row);
    for (QFilterTreeWidgetItemIterator* iterator : qAsConst(iterators))
        iterator->ensureValid(removed);
    beginRemoveRows(index(parent, 0), row, row);
}

void QFilterTreeModel::itemChanged(QFilterTreeWidgetItem* item, int column, const QVector<int>& roles) {
    if (signalsBlocked())
        return;
    if (item == headerItem) {
        if (column < 0)
            emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
        else
            emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    const QModelIndex first = index(item, column < 0 ? 0 : column);
    if (!first.isValid())
        return;
    const QModelIndex last = column < 0 ? index(item, std::max(0, columnCount() - 1)) : first;
    emit dataChanged(first, last, roles);
}

void QFilterTreeModel::sortChildren(QFilterTreeWidgetItem* item, int column, Qt::SortOrder order, bool climb) {
    if (!item->mView)
        return;
    const int savedColumn = mView->mExplicitSortColumn;
    mView->mExplicitSortColumn = column;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    sortLevel(item, column, order, climb);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    mView->mExplicitSortColumn = savedColumn;
}

void QFilterTreeModel::sortLevel(QFilterTreeWidgetItem* item, int column, Qt::SortOrder order, bool climb) {
    // The old rows sorted, so that each child's old row is known without a search: a folder of
    // many thousand entries sorts in n log n.
    const QList<QFilterTreeWidgetItem*>& children = item->mChildren;
    std::vector<int> oldRows(std::size_t(children.size()));
    std::iota(oldRows.begin(), oldRows.end(), 0);
    std::stable_sort(oldRows.begin(), oldRows.end(), [&children, order](int a, int b) {
        return order == Qt::AscendingOrder ? *children.at(a) < *children.at(b) : *children.at(b) < *children.at(a);
    });
    const int columns = columnCount();
    QModelIndexList from, to;
    QList<QFilterTreeWidgetItem*> sorted;
    sorted.reserve(children.size());
    for (int row = 0; row < children.size(); ++row) {
        const int old = oldRows[std::size_t(row)];
        QFilterTreeWidgetItem* child = children.at(old);
        sorted.append(child);
        // The next index of the child finds its row without a search.
        child->mRowGuess = row;
        if (old == row)
            continue;
        for (int c = 0; c < columns; ++c) {
            from << createIndex(old, c, child);
            to << createIndex(row, c, child);
        }
    }
    item->mChildren = sorted;
    changePersistentIndexList(from, to);
    if (climb)
        for (QFilterTreeWidgetItem* child : qAsConst(item->mChildren))
            sortLevel(child, column, order, true);
}

bool QFilterTreeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (topLevelOnly) {
        if (sourceParent.isValid())
            return true;
        const bool first = QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
        if (secondFilter.pattern().isEmpty())
            return first;
        const QString text = sourceModel()->data(sourceModel()->index(sourceRow, secondKeyColumn, sourceParent)).toString();
        return first && text.indexOf(secondFilter) != -1;
    }
    if (QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return true;
    const QModelIndex cell = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!sourceModel()->hasChildren(cell))
        return false;
    for (int row = 0; row < sourceModel()->rowCount(cell); ++row)
        if (filterAcceptsRow(row, cell))
            return true;
    return false;
}
