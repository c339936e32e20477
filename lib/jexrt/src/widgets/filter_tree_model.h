#pragma once

// The two models behind the filter tree widget: the item model over the item tree, and the
// filter proxy between it and the view.

#include <jexrt/widgets/filter_tree_widget.h>

#include <QAbstractItemModel>
#include <QRegExp>
#include <QSortFilterProxyModel>

class QFilterTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit QFilterTreeModel(QFilterTreeWidget* widget);
    ~QFilterTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QMap<int, QVariant> itemData(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent) override;
    bool removeRows(int row, int count, const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;

    // --- for the items and the widget ---
    QFilterTreeWidgetItem* item(const QModelIndex& index) const;
    // The tree index of the item's cell, found through the item's row guess.
    QModelIndex index(const QFilterTreeWidgetItem* item, int column) const;
    void setColumnCount(int columns);
    void clearItems();
    void insertItems(QFilterTreeWidgetItem* parent, int row, const QList<QFilterTreeWidgetItem*>& items);
    void beginRemoveItem(QFilterTreeWidgetItem* parent, int row);
    void endRemoveItem() { endRemoveRows(); }
    void itemChanged(QFilterTreeWidgetItem* item, int column, const QVector<int>& roles);
    // Sorts the children of the item (and of its descendants when climbing) in one layout change.
    void sortChildren(QFilterTreeWidgetItem* item, int column, Qt::SortOrder order, bool climb);
    void setHeaderItem(QFilterTreeWidgetItem* item);

    QFilterTreeWidgetItem* rootItem;
    QFilterTreeWidgetItem* headerItem;
    QList<QFilterTreeWidgetItemIterator*> iterators;
    // Filled only while the tree model's mime data is being made.
    mutable QModelIndexList cachedIndexes;

private:
    void sortLevel(QFilterTreeWidgetItem* item, int column, Qt::SortOrder order, bool climb);

    QFilterTreeWidget* mView;
};

class QFilterTreeProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    bool topLevelOnly = false;
    QRegExp secondFilter;
    int secondKeyColumn = 0;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
