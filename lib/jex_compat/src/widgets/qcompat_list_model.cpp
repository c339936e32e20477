#include <jex_compat/widgets/qcompat_list_model.h>

#include <QWidget>

namespace jex::objects::compatible {

QCompatListModel::QCompatListModel(QWidget* parent, const ListItemsSource& owner)
    : QAbstractTableModel(parent), mOwner(owner) {}

QCompatListModel::QCompatListModel(QWidget* parent, ListItemsSource& owner)
    : QAbstractTableModel(parent), mOwner(owner), mWritableOwner(&owner) {}

QCompatListModel::~QCompatListModel() = default;

void QCompatListModel::changeRowCount(int oldCount, int newCount, const std::function<void()>& change) {
    if (newCount > oldCount)
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
    else if (newCount < oldCount)
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
    change();
    if (newCount > oldCount)
        endInsertRows();
    else if (newCount < oldCount)
        endRemoveRows();
}

void QCompatListModel::changeColumnCount(int oldCount, int newCount, const std::function<void()>& change) {
    if (newCount > oldCount)
        beginInsertColumns(QModelIndex(), oldCount, newCount - 1);
    else if (newCount < oldCount)
        beginRemoveColumns(QModelIndex(), newCount, oldCount - 1);
    change();
    if (newCount > oldCount)
        endInsertColumns();
    else if (newCount < oldCount)
        endRemoveColumns();
}

void QCompatListModel::reportAllChanged() {
    const int rows = rowCount(), columns = columnCount();
    if (rows > 0 && columns > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
    if (columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

// A table: no item has rows of its own.
int QCompatListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mOwner.itemCount();
}

int QCompatListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mOwner.itemColumnCount();
}

QVariant QCompatListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    return mOwner.itemData(index.row(), index.column(), role);
}

QVariant QCompatListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= mOwner.itemColumnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return mOwner.headerData(section, role);
}

Qt::ItemFlags QCompatListModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    return index.isValid() ? mOwner.itemFlags(index.row(), index.column(), base) : mOwner.itemFlags(-1, -1, base);
}

bool QCompatListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (mWritableOwner && checkIndex(index, CheckIndexOption::IndexIsValid))
        mWritableOwner->setItemData(index.row(), index.column(), value, role);
    return true;
}

bool QCompatListModel::moveRows(const QModelIndex&, int sourceRow, int count, const QModelIndex&, int destinationChild) {
    return mWritableOwner && mWritableOwner->moveItemRows(sourceRow, count, destinationChild);
}

Qt::DropActions QCompatListModel::supportedDropActions() const {
    return mOwner.itemDropActions(QAbstractTableModel::supportedDropActions());
}

} // namespace jex::objects::compatible
