// The filter tree widget: Qt's tree widget interface over the item model seen through the
// filter proxy; every view index is mapped to its item and back.

#include "filter_tree_model.h"

#include <QHeaderView>
#include <QMimeData>
#include <QtDebug>

QFilterTreeWidget::QFilterTreeWidget(QWidget* parent)
    : QTreeView(parent), mTreeModel(new QFilterTreeModel(this)), mProxy(new QFilterTreeProxyModel(this)),
      mDelegate(new QFilterTreeItemDelegate(this)) {
    mProxy->setSourceModel(mTreeModel);
    mProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    QTreeView::setModel(mProxy);
    setItemDelegate(mDelegate);
    const auto item = [this](void (QFilterTreeWidget::*signal)(QFilterTreeWidgetItem*, int)) {
        return [this, signal](const QModelIndex& index) { emit(this->*signal)(itemFromIndex(index), index.column()); };
    };
    connect(this, &QAbstractItemView::pressed, this, item(&QFilterTreeWidget::itemPressed));
    connect(this, &QAbstractItemView::clicked, this, item(&QFilterTreeWidget::itemClicked));
    connect(this, &QAbstractItemView::doubleClicked, this, item(&QFilterTreeWidget::itemDoubleClicked));
    connect(this, &QAbstractItemView::activated, this, item(&QFilterTreeWidget::itemActivated));
    connect(this, &QAbstractItemView::entered, this, item(&QFilterTreeWidget::itemEntered));
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { emit itemExpanded(itemFromIndex(index)); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { emit itemCollapsed(itemFromIndex(index)); });
    connect(mProxy, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft, const QModelIndex&) {
        if (QFilterTreeWidgetItem* changed = itemFromIndex(topLeft))
            emit itemChanged(changed, topLeft.column());
    });
    header()->setSectionsClickable(false);
}

QFilterTreeWidget::~QFilterTreeWidget() = default;

QRegExp QFilterTreeWidget::nameFilterOf(const QString& text) {
    return QRegExp(text, Qt::CaseInsensitive, QRegExp::FixedString);
}

void QFilterTreeWidget::setSelectionModel(QItemSelectionModel* model) {
    // A unique connection cannot tell lambdas apart: only a new model is connected, so that
    // each change of the current item is told once.
    const bool changed = model != selectionModel();
    if (changed)
        QTreeView::setSelectionModel(model);
    if (!model)
        return;
    if (changed)
        connect(model, &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current, const QModelIndex& previous) {
                    emit currentItemChanged(itemFromIndex(current), itemFromIndex(previous));
                });
    for (const QModelIndex& index : model->selectedIndexes())
        if (QFilterTreeWidgetItem* item = itemFromIndex(index))
            item->mSelected = true;
}

void QFilterTreeWidget::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTreeView::selectionChanged(selected, deselected);
    for (const QModelIndex& index : selected.indexes())
        if (QFilterTreeWidgetItem* item = itemFromIndex(index))
            item->mSelected = true;
    for (const QModelIndex& index : deselected.indexes())
        if (QFilterTreeWidgetItem* item = itemFromIndex(index))
            item->mSelected = false;
    emit itemSelectionChanged();
}

QFilterTreeWidgetItem* QFilterTreeWidget::itemFromIndex(const QModelIndex& viewIndex) const {
    if (!viewIndex.isValid() || viewIndex.model() != mProxy)
        return nullptr;
    return mTreeModel->item(mProxy->mapToSource(viewIndex));
}

QModelIndex QFilterTreeWidget::indexFromItem(const QFilterTreeWidgetItem* item, int column) const {
    return mProxy->mapFromSource(mTreeModel->index(item, column));
}

int QFilterTreeWidget::columnCount() const {
    return mTreeModel->columnCount();
}

void QFilterTreeWidget::setColumnCount(int columns) {
    mTreeModel->setColumnCount(columns);
}

QFilterTreeWidgetItem* QFilterTreeWidget::headerItem() const {
    return mTreeModel->headerItem;
}

void QFilterTreeWidget::setHeaderItem(QFilterTreeWidgetItem* item) {
    if (item)
        mTreeModel->setHeaderItem(item);
}

void QFilterTreeWidget::setHeaderLabels(const QStringList& labels) {
    if (columnCount() < labels.size())
        setColumnCount(labels.size());
    for (int i = 0; i < labels.size(); ++i)
        mTreeModel->headerItem->setText(i, labels.at(i));
}

QFilterTreeWidgetItem* QFilterTreeWidget::invisibleRootItem() const {
    return mTreeModel->rootItem;
}

QFilterTreeWidgetItem* QFilterTreeWidget::topLevelItem(int index) const {
    return mTreeModel->rootItem->child(index);
}

int QFilterTreeWidget::topLevelItemCount() const {
    return mTreeModel->rootItem->childCount();
}

int QFilterTreeWidget::indexOfTopLevelItem(QFilterTreeWidgetItem* item) const {
    return mTreeModel->rootItem->indexOfChild(item);
}

void QFilterTreeWidget::insertTopLevelItem(int index, QFilterTreeWidgetItem* item) {
    mTreeModel->rootItem->insertChild(index, item);
}

void QFilterTreeWidget::insertTopLevelItems(int index, const QList<QFilterTreeWidgetItem*>& items) {
    mTreeModel->rootItem->insertChildren(index, items);
}

void QFilterTreeWidget::addTopLevelItem(QFilterTreeWidgetItem* item) {
    insertTopLevelItem(topLevelItemCount(), item);
}

void QFilterTreeWidget::addTopLevelItems(const QList<QFilterTreeWidgetItem*>& items) {
    insertTopLevelItems(topLevelItemCount(), items);
}

QFilterTreeWidgetItem* QFilterTreeWidget::takeTopLevelItem(int index) {
    return mTreeModel->rootItem->takeChild(index);
}

QFilterTreeWidgetItem* QFilterTreeWidget::currentItem() const {
    return itemFromIndex(currentIndex());
}

int QFilterTreeWidget::currentColumn() const {
    return currentIndex().column();
}

void QFilterTreeWidget::setCurrentItem(QFilterTreeWidgetItem* item, int column) {
    setCurrentIndex(indexFromItem(item, column));
}

void QFilterTreeWidget::setCurrentItem(QFilterTreeWidgetItem* item, int column, QItemSelectionModel::SelectionFlags command) {
    selectionModel()->setCurrentIndex(indexFromItem(item, column), command);
}

QFilterTreeWidgetItem* QFilterTreeWidget::itemAt(const QPoint& point) const {
    return itemFromIndex(indexAt(point));
}

QRect QFilterTreeWidget::visualItemRect(const QFilterTreeWidgetItem* item) const {
    const QModelIndex index = indexFromItem(item);
    if (!index.isValid())
        return {};
    const int first = header()->logicalIndexAt(0) < 0 ? 0 : header()->logicalIndex(0);
    QRect rect = visualRect(index.sibling(index.row(), first));
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int logical = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(logical))
            rect |= visualRect(index.sibling(index.row(), logical));
    }
    return rect;
}

QFilterTreeWidgetItem* QFilterTreeWidget::itemAbove(const QFilterTreeWidgetItem* item) const {
    if (item == mTreeModel->headerItem)
        return nullptr;
    return itemFromIndex(indexAbove(indexFromItem(item)));
}

QFilterTreeWidgetItem* QFilterTreeWidget::itemBelow(const QFilterTreeWidgetItem* item) const {
    if (item == mTreeModel->headerItem)
        return nullptr;
    return itemFromIndex(indexBelow(indexFromItem(item)));
}

void QFilterTreeWidget::editItem(QFilterTreeWidgetItem* item, int column) {
    edit(indexFromItem(item, column));
}

void QFilterTreeWidget::openPersistentEditor(QFilterTreeWidgetItem* item, int column) {
    QTreeView::openPersistentEditor(indexFromItem(item, column));
}

void QFilterTreeWidget::closePersistentEditor(QFilterTreeWidgetItem* item, int column) {
    QTreeView::closePersistentEditor(indexFromItem(item, column));
}

bool QFilterTreeWidget::isPersistentEditorOpen(QFilterTreeWidgetItem* item, int column) const {
    return QTreeView::isPersistentEditorOpen(indexFromItem(item, column));
}

QWidget* QFilterTreeWidget::itemWidget(QFilterTreeWidgetItem* item, int column) const {
    return indexWidget(indexFromItem(item, column));
}

void QFilterTreeWidget::setItemWidget(QFilterTreeWidgetItem* item, int column, QWidget* widget) {
    const QModelIndex index = indexFromItem(item, column);
    if (index.isValid())
        setIndexWidget(index, widget);
}

QList<QFilterTreeWidgetItem*> QFilterTreeWidget::selectedItems() const {
    QList<QFilterTreeWidgetItem*> items;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        QFilterTreeWidgetItem* item = itemFromIndex(index);
        if (item && !item->isHidden() && !items.contains(item))
            items << item;
    }
    return items;
}

QList<QFilterTreeWidgetItem*> QFilterTreeWidget::findItems(const QString& text, Qt::MatchFlags flags, int column) const {
    QList<QFilterTreeWidgetItem*> items;
    const QModelIndexList hits = mProxy->match(mProxy->index(0, column), Qt::DisplayRole, text, -1, flags);
    for (const QModelIndex& index : hits)
        if (QFilterTreeWidgetItem* item = itemFromIndex(index))
            items << item;
    return items;
}

int QFilterTreeWidget::sortColumn() const {
    return mExplicitSortColumn != -1 ? mExplicitSortColumn : header()->sortIndicatorSection();
}

void QFilterTreeWidget::sortItems(int column, Qt::SortOrder order) {
    header()->setSortIndicator(column, order);
    mProxy->sort(column, order);
}

void QFilterTreeWidget::setFilterKeyColumn(int column) {
    mProxy->setFilterKeyColumn(column);
    if (auto* delegate = qobject_cast<QFilterTreeItemDelegate*>(itemDelegate()))
        delegate->setFilterKeyColumn(column);
}

void QFilterTreeWidget::set2ndFilterKeyColumn(int column) {
    mProxy->secondKeyColumn = column;
}

void QFilterTreeWidget::setSortRole(int role) {
    mProxy->setSortRole(role);
}

void QFilterTreeWidget::scrollToItem(const QFilterTreeWidgetItem* item, QAbstractItemView::ScrollHint hint) {
    scrollTo(indexFromItem(item), hint);
}

void QFilterTreeWidget::expandItem(const QFilterTreeWidgetItem* item) {
    expand(indexFromItem(item));
}

void QFilterTreeWidget::collapseItem(const QFilterTreeWidgetItem* item) {
    collapse(indexFromItem(item));
}

void QFilterTreeWidget::clear() {
    selectionModel()->clear();
    mTreeModel->clearItems();
}

void QFilterTreeWidget::setFilter(const QString& text) {
    if (auto* delegate = qobject_cast<QFilterTreeItemDelegate*>(itemDelegate()))
        delegate->setFilter(text);
    mProxy->setFilterRegExp(nameFilterOf(text));
    viewport()->update();
}

void QFilterTreeWidget::setFilterRegExp(const QString& pattern) {
    mProxy->setFilterRegExp(pattern);
}

void QFilterTreeWidget::setFilterOnlyTopLevelItems(bool enable) {
    mProxy->topLevelOnly = enable;
}

void QFilterTreeWidget::set2ndFilter(const QString& text) {
    mProxy->secondFilter = nameFilterOf(text);
    mProxy->setFilterRegExp(mProxy->filterRegExp());
    viewport()->update();
}

QStringList QFilterTreeWidget::mimeTypes() const {
    return mProxy->QAbstractItemModel::mimeTypes();
}

QMimeData* QFilterTreeWidget::mimeData(const QList<QFilterTreeWidgetItem*>& items) const {
    if (!mTreeModel->cachedIndexes.isEmpty())
        return mTreeModel->QAbstractItemModel::mimeData(mTreeModel->cachedIndexes);
    QModelIndexList indexes;
    for (const QFilterTreeWidgetItem* item : items) {
        if (!item) {
            qWarning("QFilterTreeWidget::mimeData: Null-item passed");
            return nullptr;
        }
        for (int c = 0; c < item->columnCount(); ++c) {
            const QModelIndex index = indexFromItem(item, c);
            if (!index.isValid()) {
                qWarning() << "QFilterTreeWidget::mimeData: No index associated with item :" << item;
                return nullptr;
            }
            indexes << index;
        }
    }
    return mProxy->QAbstractItemModel::mimeData(indexes);
}

bool QFilterTreeWidget::dropMimeData(QFilterTreeWidgetItem* parent, int index, const QMimeData* data,
                                     Qt::DropAction action) {
    const QModelIndex at = parent ? indexFromItem(parent) : QModelIndex();
    return mProxy->QAbstractItemModel::dropMimeData(data, action, index, 0, at);
}

Qt::DropActions QFilterTreeWidget::supportedDropActions() const {
    return mProxy->QAbstractItemModel::supportedDropActions() | Qt::MoveAction;
}
